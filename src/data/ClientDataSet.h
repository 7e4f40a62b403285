#pragma once
#include "Campo.h"
#include "ErroBanco.h"
#include "Provider.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

#include <functional>

class ConexaoSQL;

// One dataset chain: the SQL source (command text on a connection), the provider (writes to the
// update table by key) and the client dataset (every row fetched at open and kept in memory, a
// current row, an edit buffer, pending changes until they are applied). The windows' controls
// bind to it directly.
//
// Events, in the order the data framework raises them: AfterInsert (then AfterScroll to the new
// row), AfterPost, AfterDelete (then AfterScroll to the row that takes its place), AfterScroll
// whenever another row becomes current (also the first row at open, and the row current after an
// insert is cancelled). An error raised by an event handler reaches the caller of the operation.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    ClientDataSet(const QString& name, ConexaoSQL& connection, const QString& commandText,
                  const QString& updateTable = QString(), const QString& keyField = QString());

    const QString& name() const { return name_; }

    // SQL source: the text the next open or refresh runs.
    const QString& commandText() const { return commandText_; }
    void setCommandText(const QString& sql) { commandText_ = sql; }
    // Field formats, applied to the field of that name whenever the dataset opens.
    void setFieldFormat(const QString& field, const QString& displayFormat, const QString& editMask = QString());

    void open();
    void close();
    // Close, give the SQL source the new text, open.
    void requery(const QString& sql);
    // Re-reads every row with the current command text, keeping the row position. Refuses while
    // changes are pending.
    void refresh();
    bool active() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Navigation. Leaving a row that is being edited posts it (or drops an untouched new row).
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool eof() const { return eof_; }
    // Moves to the first row whose field equals the value; false (and no move) when none.
    bool locate(const QString& field, const QVariant& value);

    int recordCount() const { return static_cast<int>(rows_.size()); }
    // Index of the current row; -1 when there is none.
    int currentRow() const { return current_; }
    bool isEmpty() const { return rows_.isEmpty(); }

    // Editing. Edit on an empty dataset starts a new row, as the framework does.
    void edit();
    void insert();
    void append();
    void post();
    // Drops the edit in progress; in browse, reverts the changes still pending (those the server
    // refused).
    void cancel();
    void deleteRecord();
    bool modified() const { return modified_; }

    // Sends every pending change; gives the number the server refused (they stay pending, with
    // their reasons in lastErrors()). maxErrors -1: no limit.
    int applyUpdates(int maxErrors);
    int changeCount() const;
    const QList<ErroBanco>& lastErrors() const { return lastErrors_; }
    // A key for a new row, drawn when the server refuses an insert because another station
    // already used the key drawn before.
    std::function<int()> keyGenerator;

    // Program walks: the controls are not updated until the last EnableControls.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Fields and values.
    const QList<Campo>& fields() const { return fields_; }
    int fieldIndex(const QString& field) const;  // -1 when none
    const Campo& field(const QString& name) const;
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, int fieldIndex) const { return rows_.at(row).values.at(fieldIndex); }
    void setValue(const QString& field, const QVariant& value);
    QString text(const QString& field) const;      // display text
    void setText(const QString& field, const QString& text);

    std::function<void()> AfterInsert;
    std::function<void()> AfterPost;
    std::function<void()> AfterDelete;
    std::function<void()> AfterScroll;

signals:
    // For the data-aware controls; not emitted while controls are disabled.
    void dataReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged();

private:
    struct Row
    {
        enum class Status { Unchanged, Modified, Inserted };
        QList<QVariant> values;
        QList<QVariant> original;  // as read from the server, kept while the row is Modified
        Status status = Status::Unchanged;
    };
    struct DeletedRow
    {
        Row row;
        int position;
    };

    void fetch();
    void checkActive() const;
    void checkEditing() const;
    void checkBrowseMode();
    void scrollTo(int row);
    void startInsert(int position);
    void revertPending();
    // Takes the current row out of the list (the state goes back to browse) and gives it.
    Row takeCurrentRow();
    void fire(const std::function<void()>& event);
    int requireField(const QString& field) const;

    QString name_;
    ConexaoSQL& connection_;
    QString commandText_;
    Provider provider_;
    QHash<QString, QPair<QString, QString>> formats_;

    State state_ = State::Inactive;
    QList<Campo> fields_;
    QHash<QString, int> fieldIndex_;
    QList<Row> rows_;
    QList<DeletedRow> deleted_;
    int current_ = -1;
    bool eof_ = true;
    QList<QVariant> beforeEdit_;
    bool modified_ = false;
    int disableCount_ = 0;
    int pendingRows_ = 0;  // posted rows not yet applied (inserted or modified)
    QList<ErroBanco> lastErrors_;
};
