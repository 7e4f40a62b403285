#pragma once
#include "Campo.h"
#include "ErroBanco.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class ConexaoFirebird;

// One pending change of a client dataset, as the provider sends it.
struct Change
{
    enum class Kind { Insert, Update, Delete };
    Kind kind;
    QList<QVariant> values;    // the row as it stands now (insert, update)
    QList<QVariant> original;  // the row as it was read (update, delete)
};

// The provider of a dataset chain: writes the changes of the client dataset to its update table
// by key. Only the fields whose column belongs to that table are written (a join's other
// columns are carried, never written); an UPDATE sets only the columns that changed; values
// travel as bound parameters.
class Provider
{
public:
    Provider(const QString& table, const QString& keyField);

    const QString& table() const { return table_; }
    bool canWrite() const { return !table_.isEmpty() && keyIndex_ >= 0; }
    // Index of the key field among the dataset's fields; -1 when the dataset has none.
    int keyIndex() const { return keyIndex_; }

    // Learns which fields are the update table's columns, and which one is the key.
    void describe(const QList<Campo>& fields);

    // Sends the changes in one transaction and gives, for each, the server's refusal or nothing.
    // A refused insert whose key the server already holds (another station drew the same key) is
    // tried again with a fresh key from newKey, a few times; the key used is written back into
    // the change. With maxErrors >= 0 and more refusals than that, nothing is committed and every
    // change stays refused.
    QList<std::optional<ErroBanco>> apply(ConexaoFirebird& connection, QList<Change>& changes, int maxErrors,
                                          const std::function<int()>& newKey) const;

private:
    QString table_;
    QString keyField_;
    int keyIndex_ = -1;
    QList<int> tableFields_;    // indexes of the fields that are columns of the table
    QStringList columnNames_;   // their names in the table, same order
};
