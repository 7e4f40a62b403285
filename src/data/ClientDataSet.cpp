/*
 * Keeps a query's rows in memory for browsing and editing, and sends the changes to the server in
 * one batch. rows_ is the visible order. Each Row points into stored_ (the values as read or last
 * applied) and, once written to, into a copy in edits_ keyed by its serial; deleted rows move to
 * deleted_ with their position. Editing goes edit or insert, then setValue, then post or cancel,
 * and checkBrowseMode posts or cancels before any move. applyUpdates turns pending rows into
 * Change records for provider_, and refused changes stay pending with their errors.
 */
#include "ClientDataSet.h"

#include "ConexaoFirebird.h"
#include "ConexaoSQL.h"

#include <QScopedValueRollback>

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw ErroPrograma(message);
}

} // namespace

ClientDataSet::ClientDataSet(const QString& name, ConexaoSQL& connection, const QString& commandText,
                             const QString& updateTable, const QString& keyField)
    : name_(name)
    , connection_(connection)
    , commandText_(commandText)
    , provider_(updateTable, keyField)
{
    setObjectName(name);
}

// Keyed by upper-case name and applied in take, so a format set while the dataset is open takes
// effect only at the next fetch.
void ClientDataSet::setFieldFormat(const QString& field, const QString& displayFormat, const QString& editMask)
{
    formats_.insert(field.toUpper(), {displayFormat, editMask});
}

void ClientDataSet::fetch()
{
    // Runs commandText_ and rebuilds the fields from the result's columns. The rows are moved into
    // take, not copied.
    ResultadoConsulta result = connection_.conexao().consultar(commandText_);
    QList<Campo> fields;
    for (const ColunaResultado& column : result.colunas)
        fields.append(Campo::daColuna(column));
    take(fields, std::move(result.linhas));
}

void ClientDataSet::take(const QList<Campo>& fields, QList<QList<QVariant>> rows)
{
    fields_.clear();
    fieldIndex_.clear();
    for (Campo field : fields) {
        // A name selected twice (a join's ESTACAO) gets _1, _2 ... as in the data framework.
        const QString name = field.nome;
        // The loop builds each candidate from the original name: a third ESTACAO becomes
        // ESTACAO_2, not ESTACAO_1_1.
        for (int n = 1; fieldIndex_.contains(field.nome.toUpper()); ++n)
            field.nome = name + QLatin1Char('_') + QString::number(n);
        const auto format = formats_.value(field.nome.toUpper());
        field.formatoExibicao = format.first;
        field.mascaraEdicao = format.second;
        fieldIndex_.insert(field.nome.toUpper(), static_cast<int>(fields_.size()));
        fields_.append(field);
    }
    // The provider gets the final list, with names already made unique.
    provider_.describe(fields_);
    edits_.clear();
    rows_.clear();
    rows_.reserve(rows.size());
    // stored_ is sized for the field and row count, then filled. Each Row starts Unchanged and
    // unedited, pointing at its place in the store. nextSerial_ is not reset, so serials keep
    // growing across reopens.
    stored_.reiniciar(static_cast<int>(fields_.size()), rows.size());
    stored_.acrescentarTodas(rows);
    stored_.ajustar();
    for (int stored = 0; stored < stored_.quantidade(); ++stored)
        rows_.append(Row{stored, Row::Status::Unchanged, false, nextSerial_++});
    // Every pending change of the previous contents is dropped here.
    deleted_.clear();
    pendingRows_ = 0;
}

QList<QVariant> ClientDataSet::values(const Row& row) const
{
    // Gives back a copy: the edit copy once the row has been written to, else the stored values.
    return row.edited ? edits_.value(row.serial) : stored_.linha(row.stored);
}

// Copy on write: the first write copies the stored values into edits_, and later writes go to that
// copy. stored_ keeps the original, which applyUpdates sends as an update's old values.
QList<QVariant>& ClientDataSet::editable(Row& row)
{
    if (!row.edited) {
        edits_.insert(row.serial, stored_.linha(row.stored));
        row.edited = true;
    }
    return edits_[row.serial];
}

void ClientDataSet::forgetEdits(Row& row)
{
    edits_.remove(row.serial);
    row.edited = false;
}

// An Unchanged row just drops its copy. A Modified or Inserted row already had pending values
// before this edit, so they are put back from beforeEdit_ instead of the stored ones.
void ClientDataSet::restoreBeforeEdit()
{
    Row& row = rows_[current_];
    if (row.status == Row::Status::Unchanged)
        forgetEdits(row);
    else
        editable(row) = beforeEdit_;
    beforeEdit_.clear();
}

void ClientDataSet::open()
{
    // Does nothing when already open. To read again, use refresh or requery.
    if (active())
        return;
    fetch();
    opened();
}

void ClientDataSet::openWithRows(const QList<Campo>& fields, QList<QList<QVariant>> rows)
{
    // close throws when refused changes remain, and then the rows are not replaced.
    close();
    take(fields, std::move(rows));
    opened();
}

void ClientDataSet::opened()
{
    state_ = State::Browse;
    // The cursor goes to the first row, or -1 when there is none. AfterScroll fires only when
    // there is a row.
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = rows_.isEmpty();
    modified_ = false;
    if (!controlsDisabled()) {
        emit dataReset();
        emit stateChanged();
    }
    if (!rows_.isEmpty())
        scrolled();
}

void ClientDataSet::close()
{
    if (!active())
        return;
    // An edit in progress is posted first, so it is counted among the changes below.
    checkBrowseMode();
    // Changes the server refused before are offered once more; still refused, they keep the
    // dataset open so that the user can correct or cancel them.
    if (changeCount() > 0 && applyUpdates(-1) > 0)
        throw lastErrors_.first();
    state_ = State::Inactive;
    rows_.clear();
    edits_.clear();
    // The store is emptied and left with zero fields.
    stored_.reiniciar(0);
    deleted_.clear();
    pendingRows_ = 0;
    current_ = -1;
    eof_ = true;
    modified_ = false;
    if (!controlsDisabled()) {
        emit dataReset();
        emit stateChanged();
    }
}

void ClientDataSet::requery(const QString& sql)
{
    // When close throws, the command text is not changed.
    close();
    setCommandText(sql);
    open();
}

void ClientDataSet::refresh()
{
    // Keeps the cursor's position by index, not by key.
    reread(QVariant());
}

void ClientDataSet::refreshKeepingRecord()
{
    const int key = provider_.keyIndex();
    // Remembers the current row's key value, so that reread can find the same record after the
    // fetch.
    reread(key >= 0 && current_ >= 0 ? cell(rows_.at(current_), key) : QVariant());
}

void ClientDataSet::reread(const QVariant& currentKey)
{
    checkActive();
    checkBrowseMode();
    // A fetch would replace rows that still have unapplied changes, so rereading is refused while
    // any remain.
    if (changeCount() > 0)
        fail(QStringLiteral("Must apply updates before refreshing data"));
    const int position = current_;
    fetch();
    // The old position is clamped: with the cursor at 7 and only 5 rows back, it lands on 4.
    current_ = rows_.isEmpty() ? -1 : std::clamp(position, 0, recordCount() - 1);
    if (currentKey.isValid()) {
        const int key = provider_.keyIndex();
        for (int row = 0; row < recordCount(); ++row) {
            // The first row whose key equals the remembered one wins. With no match, the clamped
            // position stays.
            if (cell(rows_.at(row), key) == currentKey) {
                current_ = row;
                break;
            }
        }
    }
    // Only dataReset is emitted: no AfterScroll and no stateChanged.
    eof_ = rows_.isEmpty();
    if (!controlsDisabled())
        emit dataReset();
}

void ClientDataSet::checkActive() const
{
    if (!active())
        fail(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
}

void ClientDataSet::checkEditing() const
{
    if (state_ != State::Edit && state_ != State::Insert)
        fail(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
}

// Before the current row is left or the list changes: what the controls still hold goes into
// the row, which is then posted (or dropped, when it is a new row nobody touched).
void ClientDataSet::checkBrowseMode()
{
    // An insert held by holdInsert blocks every move away from its row, with the held message.
    checkInsertNotHeld();
    // Text still in the controls reaches the row first, so modified_ includes it.
    writeControlTexts();
    if (state_ == State::Edit || state_ == State::Insert) {
        // post may fail, e.g. on a required field, and then the state stays as it was. An
        // untouched new row is dropped through cancel.
        if (modified_)
            post();
        else
            cancel();
    }
}

void ClientDataSet::checkInsertNotHeld() const
{
    if (state_ == State::Insert && !heldInsert_.isEmpty())
        fail(heldInsert_);
}

// Until post or cancel clears it, scrolling, closing, inserting or deleting fails with the
// message.
void ClientDataSet::holdInsert(const QString& message)
{
    if (state_ != State::Insert)
        fail(QStringLiteral("%1: Dataset not in insert mode").arg(name_));
    heldInsert_ = message;
}

void ClientDataSet::fire(const std::function<void()>& event)
{
    if (event)
        event();
}

void ClientDataSet::scrolled()
{
    // During a programWalk the scroll is only noted, and AfterScroll fires once when the outermost
    // walk ends.
    if (walking_ > 0)
        scrolledDuringWalk_ = true;
    else
        fire(AfterScroll);
}

void ClientDataSet::programWalk(const std::function<void()>& walk)
{
    // Controls stay disabled for the whole walk, through the guard's lifetime.
    const ControlesDesligados desligados(*this);
    // Only the outermost call clears the flag, so nested walks share it.
    if (walking_++ == 0)
        scrolledDuringWalk_ = false;
    try {
        walk();
    } catch (...) {
        // On an exception, the depth is restored and no AfterScroll fires.
        --walking_;
        throw;
    }
    // Fires only when something scrolled and a current row remains.
    if (--walking_ == 0 && scrolledDuringWalk_ && current_ >= 0)
        fire(AfterScroll);
}

void ClientDataSet::scrollTo(int row)
{
    checkActive();
    // Runs even when the target turns out to be the current row, so a pending edit is posted
    // anyway.
    checkBrowseMode();
    if (rows_.isEmpty())
        return;
    row = std::clamp(row, 0, recordCount() - 1);
    // Staying on the same row emits nothing and fires no AfterScroll.
    if (row == current_)
        return;
    current_ = row;
    if (!controlsDisabled())
        emit currentRowChanged(current_);
    scrolled();
}

void ClientDataSet::first()
{
    scrollTo(0);
    eof_ = rows_.isEmpty();
}

void ClientDataSet::last()
{
    scrollTo(recordCount() - 1);
    // eof_ is set while the cursor is on a row, so a loop testing eof ends right after last.
    eof_ = true;
}

void ClientDataSet::next()
{
    checkActive();
    checkBrowseMode();
    // On the last row the cursor stays and eof_ is set. With 3 rows and the cursor on 2, next only
    // sets eof_, so a while-not-eof loop visits each row once.
    if (current_ >= recordCount() - 1) {
        eof_ = true;
        return;
    }
    scrollTo(current_ + 1);
    eof_ = false;
}

void ClientDataSet::prior()
{
    checkActive();
    checkBrowseMode();
    // On the first row nothing changes, eof_ included.
    if (current_ <= 0)
        return;
    scrollTo(current_ - 1);
    eof_ = false;
}

void ClientDataSet::moveTo(int row)
{
    scrollTo(row);
    eof_ = false;
}

bool ClientDataSet::locate(const QString& field, const QVariant& value)
{
    checkActive();
    checkBrowseMode();
    const int index = requireField(field);
    // Searches from the top and stops at the first row whose value equals. With no match, the
    // cursor does not move.
    for (int row = 0; row < recordCount(); ++row) {
        if (cell(rows_.at(row), index) == value) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

void ClientDataSet::edit()
{
    checkActive();
    // Already editing or inserting: nothing happens. On an empty dataset, edit starts an insert
    // instead.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (rows_.isEmpty()) {
        insert();
        return;
    }
    // Snapshot of the row's values, for cancel to restore.
    beforeEdit_ = values(rows_.at(current_));
    modified_ = false;
    state_ = State::Edit;
    if (!controlsDisabled())
        emit stateChanged();
}

void ClientDataSet::startInsert(int position)
{
    checkActive();
    checkBrowseMode();
    position = std::clamp(position, 0, recordCount());
    const Row row{-1, Row::Status::Inserted, true, nextSerial_++};
    // A new row has no stored values (stored is -1): all its fields start as null in edits_.
    edits_.insert(row.serial, QList<QVariant>(fields_.size()));
    rows_.insert(position, row);
    current_ = position;
    eof_ = false;
    modified_ = false;
    state_ = State::Insert;
    if (!controlsDisabled()) {
        emit rowInserted(position);
        emit currentRowChanged(position);
        emit stateChanged();
    }
    try {
        // When AfterInsert throws, the row is taken out again.
        fire(AfterInsert);
    } catch (...) {
        // A row without its key (no key left, the server unreachable) is not left behind.
        Row removed = takeCurrentRow();
        forgetEdits(removed);
        throw;
    }
    scrolled();
}

void ClientDataSet::insert()
{
    // Before the current row, or at 0 when there is none.
    startInsert(std::max(current_, 0));
}

void ClientDataSet::append()
{
    startInsert(recordCount());
}

void ClientDataSet::post()
{
    checkActive();
    checkEditing();
    writeControlTexts();
    Row& row = rows_[current_];
    for (int i = 0; i < fields_.size(); ++i) {
        const QVariant v = cell(row, i);
        // A missing required value throws, and the dataset stays in edit or insert mode.
        if (fields_.at(i).obrigatorio && (!v.isValid() || v.isNull()))
            fail(QStringLiteral("Field '%1' must have a value").arg(fields_.at(i).nome));
    }
    // Each insert is counted once, when it is posted. Editing an Inserted or Modified row again
    // does not count it twice.
    if (state_ == State::Insert) {
        ++pendingRows_;
    } else if (modified_ && row.status == Row::Status::Unchanged) {
        // Its original stays in stored_ until the server takes the change.
        row.status = Row::Status::Modified;
        ++pendingRows_;
    }
    beforeEdit_.clear();
    modified_ = false;
    state_ = State::Browse;
    heldInsert_.clear();
    // Lets lastChangeRefusal find this row's refusal after the next applyUpdates.
    lastChangedSerial_ = row.serial;
    if (!controlsDisabled())
        emit stateChanged();
    fire(AfterPost);
}

void ClientDataSet::cancel()
{
    checkActive();
    // Three cases: an insert removes its row, an edit restores the snapshot, and in browse mode
    // every unapplied change is undone.
    if (state_ == State::Insert) {
        Row removed = takeCurrentRow();
        forgetEdits(removed);
        if (current_ >= 0)
            scrolled();
    } else if (state_ == State::Edit) {
        restoreBeforeEdit();
        state_ = State::Browse;
        modified_ = false;
        if (!controlsDisabled()) {
            emit rowChanged(current_);
            emit stateChanged();
        }
    } else if (changeCount() > 0) {
        revertPending();
    }
}

ClientDataSet::Row ClientDataSet::takeCurrentRow()
{
    const int position = current_;
    Row removed = rows_.takeAt(position);
    state_ = State::Browse;
    heldInsert_.clear();
    modified_ = false;
    // The cursor goes to the row now at the same position, or to the last row. The returned row
    // keeps its edit copy; the caller decides its fate.
    current_ = rows_.isEmpty() ? -1 : std::min(position, recordCount() - 1);
    eof_ = rows_.isEmpty();
    if (!controlsDisabled()) {
        emit rowRemoved(position);
        emit currentRowChanged(current_);
        emit stateChanged();
    }
    return removed;
}

void ClientDataSet::revertPending()
{
    // Walks backwards, so removeAt does not shift rows still to be visited.
    for (int row = recordCount() - 1; row >= 0; --row) {
        Row& r = rows_[row];
        if (r.status == Row::Status::Inserted) {
            forgetEdits(r);
            rows_.removeAt(row);
        } else if (r.status == Row::Status::Modified) {
            forgetEdits(r);
            r.status = Row::Status::Unchanged;
        }
    }
    // Reinserted in reverse order of deletion, at the recorded positions. Deleting A at 2 and then
    // B at 2 is undone by inserting B at 2 and then A at 2, which restores A, B. The clamp covers
    // a list shortened by removed inserts.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        forgetEdits(it->row);
        it->row.status = Row::Status::Unchanged;
        rows_.insert(std::clamp(it->position, 0, recordCount()), it->row);
    }
    deleted_.clear();
    pendingRows_ = 0;
    current_ = rows_.isEmpty() ? -1 : std::clamp(current_, 0, recordCount() - 1);
    eof_ = rows_.isEmpty();
    if (!controlsDisabled())
        emit dataReset();
    if (current_ >= 0)
        scrolled();
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    checkInsertNotHeld();
    // Deleting the row being inserted only cancels it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (rows_.isEmpty())
        fail(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name_));
    // An edit in progress is undone first, so the deleted row keeps its values from before the
    // edit.
    if (state_ == State::Edit)
        restoreBeforeEdit();
    const int position = current_;
    Row removed = takeCurrentRow();
    lastChangedSerial_ = removed.serial;
    // A Modified row leaves pendingRows_ and is counted through deleted_ instead. An Inserted row
    // never reached the server, so it is dropped altogether.
    if (removed.status != Row::Status::Unchanged)
        --pendingRows_;
    // A deleted row keeps its original in stored_ (and a pending change's values, which name it).
    if (removed.status == Row::Status::Inserted)
        forgetEdits(removed);
    else
        deleted_.append({removed, position});
    // AfterDelete fires first, then AfterScroll for the row that became current.
    fire(AfterDelete);
    if (current_ >= 0)
        scrolled();
}

int ClientDataSet::changeCount() const
{
    // Rows posted as inserts or changes, plus deletions.
    return pendingRows_ + static_cast<int>(deleted_.size());
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    lastErrors_.clear();
    refusals_.clear();

    // Deletions first, then the rows in list order.
    QList<Change> changes;
    // Runs parallel to changes. Deletions come first, so a deletion's index c is also its index in
    // deleted_.
    QList<int> rowOfChange;  // -1 for deletions
    for (const DeletedRow& d : deleted_) {
        // A deletion carries only the original values.
        changes.append({Change::Kind::Delete, {}, stored_.linha(d.row.stored)});
        rowOfChange << -1;
    }
    for (int row = 0; row < recordCount(); ++row) {
        const Row& r = rows_.at(row);
        if (r.status == Row::Status::Modified)
            changes.append({Change::Kind::Update, values(r), stored_.linha(r.stored)});
        else if (r.status == Row::Status::Inserted)
            changes.append({Change::Kind::Insert, values(r), {}});
        else
            continue;
        rowOfChange << row;
    }
    if (changes.isEmpty())
        return 0;

    // refusals holds one entry per change, in the same order. close passes -1 as maxErrors.
    const auto refusals = provider_.apply(connection_.conexao(), changes, maxErrors, keyGenerator);
    QList<DeletedRow> stillDeleted;
    for (int c = 0; c < changes.size(); ++c) {
        const int row = rowOfChange.at(c);
        if (refusals.at(c)) {
            // For a deletion, c indexes deleted_ directly, since deletions were appended first.
            const Row& refused = row < 0 ? deleted_.at(c).row : rows_.at(row);
            const QString what = row < 0 ? QStringLiteral("O registro %1 não foi excluído.\n%2")
                                         : QStringLiteral("O registro %1 não foi gravado.\n%2");
            const ErroBanco named(what.arg(rowName(refused), refusals.at(c)->mensagem()), refusals.at(c)->codigo(),
                                  refusals.at(c)->detalhes());
            lastErrors_.append(named);
            refusals_.append({refused.serial, named});
            // A refused deletion stays in deleted_. A refused insert or update keeps its status
            // and edit copy, so it stays pending.
            if (row < 0)
                stillDeleted.append(deleted_.at(c));
            continue;
        }
        if (row < 0) {
            Row done = deleted_.at(c).row;
            forgetEdits(done);
            continue;
        }
        // What the server now holds is stored as a new row of the store (the old one is left unused).
        Row& r = rows_[row];
        // The row's values are compared with the change's values after apply; when they differ,
        // the row is redrawn.
        const bool keyChanged = values(r) != changes.at(c).values;
        // The accepted values become a new store entry and the original for the next update. The
        // old entry stays unused.
        r.stored = stored_.acrescentar(changes.at(c).values);
        forgetEdits(r);
        r.status = Row::Status::Unchanged;
        --pendingRows_;
        if (keyChanged && !controlsDisabled())
            emit rowChanged(row);
    }
    deleted_ = stillDeleted;
    // The number of refused changes; 0 means everything was applied.
    return static_cast<int>(lastErrors_.size());
}

std::optional<ErroBanco> ClientDataSet::lastChangeRefusal() const
{
    // Only the refusals of the last applyUpdates count. nullopt when the last posted or deleted
    // row was accepted.
    for (const Refusal& refusal : refusals_)
        if (refusal.serial == lastChangedSerial_)
            return refusal.error;
    return std::nullopt;
}

QString ClientDataSet::rowName(const Row& row) const
{
    // The key as the server knows it; the description as the user sees it.
    const int key = provider_.keyIndex();
    QString name;
    if (key >= 0)
        name = (row.stored >= 0 ? stored_.valor(row.stored, key) : cell(row, key)).toString();
    const int description = fieldIndex(descriptionField_);
    const QString described = description >= 0 ? cell(row, description).toString() : QString();
    if (!described.isEmpty())
        name += QStringLiteral(" (%1)").arg(described);
    return name;
}

void ClientDataSet::registerTextWriter(QObject* control, const std::function<void()>& write)
{
    // The control is watched through a guarded pointer: writers of destroyed controls are dropped
    // at the next write.
    textWriters_.append({control, write});
}

void ClientDataSet::writeControlTexts()
{
    // A writer whose write leads back here (through post or checkBrowseMode) returns at once.
    if (writingTexts_)
        return;
    textWriters_.removeIf([](const TextWriter& writer) { return writer.control.isNull(); });
    // Iterates a copy, so writers may register new writers while the loop runs.
    const QList<TextWriter> writers = textWriters_;
    const QScopedValueRollback<bool> writing(writingTexts_, true);
    for (const TextWriter& writer : writers)
        if (writer.control)
            writer.write();
}

FecharAoSair::~FecharAoSair()
{
    // Only read, the dataset has nothing to send: closing cannot fail but for a lost connection,
    // which the reading itself has already reported.
    try {
        dataset_.close();
    } catch (const std::exception&) {
    }
}

void ClientDataSet::disableControls()
{
    // Nestable: each disableControls needs its own enableControls.
    ++disableCount_;
}

void ClientDataSet::enableControls()
{
    // Only the last enable emits, with one dataReset and one stateChanged in place of the signals
    // skipped. An extra enable does nothing.
    if (disableCount_ > 0 && --disableCount_ == 0) {
        emit dataReset();
        emit stateChanged();
    }
}

int ClientDataSet::fieldIndex(const QString& field) const
{
    // Fields are mostly named as the server names them, in upper case: no upper-case copy then.
    auto found = fieldIndex_.constFind(field);
    if (found == fieldIndex_.cend())
        found = fieldIndex_.constFind(field.toUpper());
    // -1 when no field has that name.
    return found == fieldIndex_.cend() ? -1 : *found;
}

int ClientDataSet::requireField(const QString& field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        fail(QStringLiteral("%1: Field '%2' not found").arg(name_, field));
    return index;
}

const Campo& ClientDataSet::field(const QString& name) const
{
    return fields_.at(requireField(name));
}

QVariant ClientDataSet::value(const QString& field) const
{
    const int index = requireField(field);
    // With no current row, an invalid QVariant comes back.
    return current_ < 0 ? QVariant() : cell(rows_.at(current_), index);
}

void ClientDataSet::setValue(const QString& field, const QVariant& value)
{
    const int index = requireField(field);
    checkEditing();
    // normalizar may throw, and then the row is not touched.
    QVariant normalized = fields_.at(index).normalizar(value);
    editable(rows_[current_])[index] = std::move(normalized);
    modified_ = true;
    if (!controlsDisabled())
        emit rowChanged(current_);
}

QString ClientDataSet::text(const QString& field) const
{
    return fields_.at(requireField(field)).textoExibicao(value(field));
}

void ClientDataSet::setText(const QString& field, const QString& text)
{
    // The text is converted before setValue's checks, so a conversion error comes before an
    // unknown-field or edit-mode error.
    setValue(field, fields_.at(requireField(field)).valorDeTexto(text));
}
