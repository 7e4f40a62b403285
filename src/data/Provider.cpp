/*
 * Writes a dataset's pending changes back to one table. describe picks out the fetched columns
 * that belong to the table and the key among them, and apply turns each change into a delete,
 * update or insert, all in one transaction. Each change gets its own refusal slot, so the caller
 * learns which rows the server refused. The whole batch is rolled back only when the refusals pass
 * maxErrors. describe must run before apply, since apply's column names and key position come from
 * it.
 */
#include "Provider.h"

#include "ConexaoFirebird.h"

#include <firebird/Interface.h>

namespace {

// How many fresh keys an insert may draw after a clash: with attempt counting from 0, the insert
// runs at most six times.
constexpr int KeyRetries = 5;

bool isDuplicateKey(const ErroBanco& error, const QString& keyColumn)
{
    // Only a clash naming the key column in quotes counts, so a row refused by another unique
    // index is not retried with a new key.
    return (error.codigo() == isc_unique_key_violation || error.codigo() == isc_no_dup)
        && error.mensagem().contains(QLatin1Char('"') + keyColumn + QLatin1Char('"'));
}

// Another station deleted the row, or changed its key, since it was read.
[[noreturn]] void recordChanged()
{
    throw ErroBanco(QStringLiteral("Record not found or changed by another user"));
}

} // namespace

Provider::Provider(const QString& table, const QString& keyField)
    : table_(table)
    , keyField_(keyField)
{
}

void Provider::describe(const QList<Campo>& fields)
{
    tableFields_.clear();
    columnNames_.clear();
    keyIndex_ = -1;
    for (int i = 0; i < fields.size(); ++i) {
        const Campo& field = fields.at(i);
        // With an empty table name no column is kept, and keyIndex_ stays -1.
        if (table_.isEmpty() || field.relacao.compare(table_, Qt::CaseInsensitive) != 0)
            continue;
        tableFields_ << i;
        columnNames_ << field.origem;
        // keyIndex_ is a position in fields, not in tableFields_, and only the first column
        // matching keyField_ is taken.
        if (keyIndex_ < 0 && field.origem.compare(keyField_, Qt::CaseInsensitive) == 0)
            keyIndex_ = i;
    }
}

QList<std::optional<ErroBanco>> Provider::apply(ConexaoFirebird& connection, QList<Change>& changes, int maxErrors,
                                                const std::function<int()>& newKey) const
{
    QList<std::optional<ErroBanco>> refusals(changes.size());
    if (changes.isEmpty())
        return refusals;
    if (!canWrite()) {
        refusals.fill(ErroBanco(QStringLiteral("Unable to find table to update")));
        return refusals;
    }
    // keyIndex_ indexes the row values; its place in tableFields_ gives the column's name.
    const QString keyColumn = columnNames_.at(tableFields_.indexOf(keyIndex_));
    const QString whereKey = QStringLiteral(" where %1 = ?").arg(keyColumn);

    TransacaoFirebird transaction(connection);
    int errors = 0;
    for (int c = 0; c < changes.size(); ++c) {
        Change& change = changes[c];
        try {
            if (change.kind == Change::Kind::Delete) {
                if (transaction.executar(QStringLiteral("delete from ") + table_ + whereKey, {change.original.at(keyIndex_)}) == 0)
                    recordChanged();
            } else if (change.kind == Change::Kind::Update) {
                QStringList assignments;
                QList<QVariant> parameters;
                for (int t = 0; t < tableFields_.size(); ++t) {
                    const int f = tableFields_.at(t);
                    if (change.values.at(f) != change.original.at(f)) {
                        assignments << columnNames_.at(t) + QStringLiteral(" = ?");
                        parameters << change.values.at(f);
                    }
                }
                // A row whose table columns all match what was read sends nothing and gets no
                // refusal.
                if (assignments.isEmpty())
                    continue;
                // The key as last read finds the row, so an update that changes the key itself
                // still reaches it.
                parameters << change.original.at(keyIndex_);
                const QString sql = QStringLiteral("update ") + table_ + QStringLiteral(" set ") + assignments.join(QStringLiteral(", ")) + whereKey;
                if (transaction.executar(sql, parameters) == 0)
                    recordChanged();
            } else {
                for (int attempt = 0;; ++attempt) {
                    QStringList columns;
                    QList<QVariant> parameters;
                    for (int t = 0; t < tableFields_.size(); ++t) {
                        const QVariant& value = change.values.at(tableFields_.at(t));
                        // NULL and invalid values are left out of the insert, so the server fills
                        // those columns itself.
                        if (value.isValid() && !value.isNull()) {
                            columns << columnNames_.at(t);
                            parameters << value;
                        }
                    }
                    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                            .arg(table_, columns.join(QStringLiteral(", ")),
                                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
                    try {
                        transaction.executar(sql, parameters);
                        break;
                    } catch (const ErroBanco& error) {
                        if (!newKey || attempt >= KeyRetries || !isDuplicateKey(error, keyColumn))
                            throw;
                        // The new key is written into the change, so the caller sees the key the
                        // row was stored with, and the next attempt rebuilds the statement from
                        // it.
                        change.values[keyIndex_] = newKey();
                    }
                }
            }
        } catch (const ErroBanco& error) {
            refusals[c] = error;
            ++errors;
        }
    }
    // A negative maxErrors never rolls back, and the changes that went through are committed
    // beside the refused ones. With maxErrors 0, a single refusal cancels them all.
    if (maxErrors >= 0 && errors > maxErrors) {
        transaction.rollback();
        for (auto& refusal : refusals)
            if (!refusal)
                refusal = ErroBanco(QStringLiteral("Apply updates canceled: too many errors"));
        return refusals;
    }
    transaction.commit();
    return refusals;
}
