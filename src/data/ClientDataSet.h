#pragma once
#include "Campo.h"
#include "ErroBanco.h"
#include "LinhasEmColunas.h"
#include "Provider.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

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
//
// Nothing typed is lost by a list change: close, requery and refresh first collect the text still
// held by every bound control (a grid's open cell, a field's box), post the row being edited and
// send the changes still pending; if a control's text or the server is refused, the list stays as
// it was. A new row held by a form (holdInsert) is never posted on the way: the change refuses.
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
    // Opens on rows the program computed instead of a query's (a forecast): no provider writes
    // them; the fields' formats apply as to any open.
    void openWithRows(const QList<Campo>& fields, QList<QList<QVariant>> rows);
    // Posts the row being edited and sends what is pending first; a refusal leaves the dataset
    // open and unchanged.
    void close();
    // Close, give the SQL source the new text, open.
    void requery(const QString& sql);
    // Re-reads every row with the current command text, keeping the row position. Refuses while
    // changes are pending.
    void refresh();
    // The same, but the current row stays the same record (found by its key) when it is still
    // listed; otherwise the same position.
    void refreshKeepingRecord();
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
    // The new row being inserted belongs to a form that ends it with its own save or cancel (a
    // panel over the list): until post or cancel ends the insert, whatever would post it on the
    // way or leave it (a list change, a move, another new row, a delete) refuses with this
    // message.
    void holdInsert(const QString& message);
    void deleteRecord();
    bool modified() const { return modified_; }

    // Sends every pending change; gives the number the server refused (they stay pending, with
    // their reasons in lastErrors(), each naming its row). maxErrors -1: no limit.
    int applyUpdates(int maxErrors);
    int changeCount() const;
    const QList<ErroBanco>& lastErrors() const { return lastErrors_; }
    // The last apply's refusal of the row most recently posted or deleted, if it refused it.
    std::optional<ErroBanco> lastChangeRefusal() const;
    // The field whose text names a row in a refusal, beside its key (DESPESA for the chart).
    void setDescriptionField(const QString& field) { descriptionField_ = field; }
    // A key for a new row, drawn when the server refuses an insert because another station
    // already used the key drawn before.
    std::function<int()> keyGenerator;

    // Program walks: the controls are not updated until the last EnableControls (see
    // ControlesDesligados, which an error cannot leave disabled).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // A walk made by the program (a generation, a listing, an export): the controls are off, and
    // the after-scroll work waits for the end of the walk, when it runs once.
    void programWalk(const std::function<void()>& walk);

    // A control bound to the dataset (a field's box, a grid's open cell editor) registers how to
    // store the text it still holds; every post, move and list change stores it first. The
    // registration ends with the control. A writer whose text the field refuses throws, which
    // stops the operation.
    void registerTextWriter(QObject* control, const std::function<void()>& write);

    // Fields and values.
    const QList<Campo>& fields() const { return fields_; }
    int fieldIndex(const QString& field) const;  // -1 when none
    const Campo& field(const QString& name) const;
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, int fieldIndex) const { return cell(rows_.at(row), fieldIndex); }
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
    // A row of the list: its values as the server holds them are in stored_; what an edit or a
    // pending change made of them is in edits_, by the row's serial, until the server takes it.
    struct Row
    {
        enum class Status : quint8 { Unchanged, Modified, Inserted };
        qint32 stored = -1;   // its row in stored_ (the original of a Modified row); -1 for a new row
        Status status = Status::Unchanged;
        bool edited = false;  // its values are in edits_
        quint64 serial = 0;   // tells rows apart while their positions change
    };
    struct Refusal
    {
        quint64 serial;
        ErroBanco error;
    };
    struct TextWriter
    {
        QPointer<QObject> control;
        std::function<void()> write;
    };
    struct DeletedRow
    {
        Row row;
        int position;
    };

    void fetch();
    void take(const QList<Campo>& fields, QList<QList<QVariant>> rows);
    void opened();
    void reread(const QVariant& currentKey);
    QVariant cell(const Row& row, int field) const
    {
        return row.edited ? edits_.constFind(row.serial)->at(field) : stored_.valor(row.stored, field);
    }
    QList<QVariant> values(const Row& row) const;
    // The row's values to change: the stored ones are copied into edits_ first.
    QList<QVariant>& editable(Row& row);
    // Drops what an edit or a pending change made of the row.
    void forgetEdits(Row& row);
    // The row being edited goes back to what it held before edit().
    void restoreBeforeEdit();
    void writeControlTexts();
    QString rowName(const Row& row) const;
    void checkActive() const;
    void checkEditing() const;
    void checkBrowseMode();
    void checkInsertNotHeld() const;
    void scrollTo(int row);
    void startInsert(int position);
    void revertPending();
    // Takes the current row out of the list (the state goes back to browse) and gives it.
    Row takeCurrentRow();
    void fire(const std::function<void()>& event);
    // Raises AfterScroll, or notes it for the end of a program walk.
    void scrolled();
    int requireField(const QString& field) const;

    QString name_;
    ConexaoSQL& connection_;
    QString commandText_;
    Provider provider_;
    QHash<QString, QPair<QString, QString>> formats_;

    State state_ = State::Inactive;
    QList<Campo> fields_;
    QHash<QString, int> fieldIndex_;
    LinhasEmColunas stored_;
    QList<Row> rows_;
    QHash<quint64, QList<QVariant>> edits_;
    QList<DeletedRow> deleted_;
    int current_ = -1;
    bool eof_ = true;
    QList<QVariant> beforeEdit_;
    bool modified_ = false;
    int disableCount_ = 0;
    int walking_ = 0;
    bool scrolledDuringWalk_ = false;
    int pendingRows_ = 0;  // posted rows not yet applied (inserted or modified)
    QList<ErroBanco> lastErrors_;
    QList<Refusal> refusals_;
    quint64 nextSerial_ = 1;
    quint64 lastChangedSerial_ = 0;  // the row most recently posted or deleted
    QString descriptionField_;
    QList<TextWriter> textWriters_;
    bool writingTexts_ = false;  // a writer's own store moves or posts: the writers are not asked again
    QString heldInsert_;         // the refusal while a form holds the insert; empty when none does
};

// Turns a dataset's controls off for a program walk and on again when the walk ends, also when
// an error ends it.
class ControlesDesligados
{
public:
    explicit ControlesDesligados(ClientDataSet& dataset) : dataset_(dataset) { dataset_.disableControls(); }
    ~ControlesDesligados() { dataset_.enableControls(); }
    ControlesDesligados(const ControlesDesligados&) = delete;
    ControlesDesligados& operator=(const ControlesDesligados&) = delete;

private:
    ClientDataSet& dataset_;
};

// Closes a dataset that was opened only to be read, when the reading ends, also by an error.
class FecharAoSair
{
public:
    explicit FecharAoSair(ClientDataSet& dataset) : dataset_(dataset) {}
    ~FecharAoSair();
    FecharAoSair(const FecharAoSair&) = delete;
    FecharAoSair& operator=(const FecharAoSair&) = delete;

private:
    ClientDataSet& dataset_;
};
