#pragma once

#include "platform/db/Connection.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/dataset/DatasetEvents.h"
#include "platform/db/dataset/DatasetObserver.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/LocalFilter.h"
#include "platform/db/dataset/LocateMatch.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class CachedUpdates;
class ChunkedFetch;
struct ColumnValues;
class DatasetFilter;
class DatasetWriter;
class MasterLink;

// The internal id of a record; it stays with the record while the dataset is open.
using Bookmark = qint64;

// Optimistic: post and delete write to the base table at once.
// BatchOptimistic: they change only the buffer until applyUpdates().
enum class LockType
{
    Optimistic,
    BatchOptimistic
};

// The cached state of a record under BatchOptimistic locking.
enum class UpdateStatus
{
    Unmodified,
    Modified,
    Inserted,
    Deleted
};

// A buffered dataset: opening runs its SQL on its connection, fetches every
// row and frees the statement (a FreeTDS connection without MARS takes no
// second statement while results are pending). Fields are typed; the cursor
// moves over the buffered records. Records carry an internal id that stays
// with the record (the bookmark).
//
// Editing: edit(), insert() or append() put the current record into an edit
// buffer; post() writes it to the base table (or the cache under
// BatchOptimistic locking) and cancel() drops it. Moving the cursor while
// editing posts a changed record first (an unchanged one is cancelled);
// close() discards a pending edit.
class Dataset
{
public:
    explicit Dataset(const QString& name = {});
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    Connection* connection() const { return m_connection; }
    void setConnection(Connection* connection);

    // The command text; setting it closes the dataset.
    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql);
    // Values bound to "?" in the command text.
    void setParameters(const QVariantList& values) { m_parameters = values; }
    // The value of the command text's ":name" parameter when no master field of that name binds it.
    void setParameterValue(const QString& name, const QVariant& value);
    QVariant parameterValue(const QString& name) const;

    // Seconds; 0 means the connection's command time-out.
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }

    DatasetEvents events;

    void open();
    // Opens as open() does, but reads the rows a chunk at a time: the first
    // chunk (chunkRows) before it returns, every further one from the event
    // loop, so that windows repaint and react while rows arrive. A further
    // chunk is as large as all rows before it: views that lay out all their
    // rows again at every chunk do so a few times only. The records fetched so
    // far are browsable and recordCount() grows; observers get RecordsAppended.
    // events.fetchProgress follows every chunk, events.fetchComplete ends the
    // fetch. close() ends a running fetch without either.
    void openInChunks(int chunkRows = defaultFetchChunk);
    static constexpr int defaultFetchChunk = 1000;
    bool isFetching() const;
    // Ends a running fetch; the records that came stay.
    void stopFetch();
    // Reads the rest of a running fetch now, chunk by chunk with its events
    // (for work that needs every row).
    void finishFetch();
    void close();
    bool isActive() const { return m_state != DatasetState::Inactive; }

    // States.
    DatasetState state() const { return m_state; }
    bool isEditing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    void edit();
    // A new record before the current one.
    void insert();
    // A new record at the end.
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Ends a pending edit or insert: posts it when a value changed, else cancels it.
    void checkBrowseMode();
    // The current edit or insert changed a value.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Re-reads the current row from the base table by its key.
    void refreshRecord();

    // Base-table writes: the table and its key columns (default: the single
    // table after FROM in the command text; its primary key from the catalog,
    // else the first field). An insert needs no key; updating, deleting or
    // re-reading a record is a DbError while a key column is not a field.
    virtual QString updateTableName() const;
    // Empty while a key column is not a field.
    QStringList keyFields() const;
    void setKeyFields(const QStringList& names);

    // Cursor; moving it while editing ends the edit first (checkBrowseMode).
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_records.empty(); }
    int recordCount() const { return int(m_records.size()); }
    // 1-based; 0 when there is no current record.
    int recNo() const { return m_records.empty() ? 0 : m_current + 1; }
    void setRecNo(int recNo);

    // Fields; names compare case-insensitively.
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index) const { return *m_fields.at(index); }
    Field* findField(const QString& name) const;
    // Throws DbError (MissingColumn) naming the dataset and the field.
    Field& fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // The value of a column in the current record (null when there is none);
    // valid until the cursor moves, the value changes or the dataset closes.
    const QVariant& value(int column) const;
    // The internal id of the current record, 0 when there is none.
    qint64 recordId() const;

    // Bookmarks.
    Bookmark bookmark() const { return recordId(); }
    // Moves to the record (posting first); false when it is not in the visible list.
    bool gotoBookmark(Bookmark bookmark);
    bool bookmarkValid(Bookmark bookmark) const;

    // Without moving the cursor (for a grid model); row is 0-based in the visible list.
    const QVariant& value(int row, int column) const;
    Bookmark recordIdAt(int row) const;
    // The visible row of a record, -1 when it is not visible.
    int rowOf(Bookmark bookmark) const;

    // Moves to the first record whose fields ("A;B") hold the values; false
    // (the cursor stays) when none does.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});

    // Local filter over the buffered records; a bad expression is a DbError at set time.
    const QString& filterText() const { return m_filterText; }
    virtual void setFilterText(const QString& expression);
    bool isFiltered() const { return m_filtered; }
    virtual void setFiltered(bool filtered);
    // CaseInsensitive: texts compare with Turkish case folding.
    FilterOptions filterOptions() const { return m_filterOptions; }
    void setFilterOptions(FilterOptions options);

    // Observers and bound controls; the counter nests.
    void addObserver(DatasetObserver* observer);
    void removeObserver(DatasetObserver* observer);
    void disableControls() { ++m_controlsDisabled; }
    // Back at 0, observers get one Reset.
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Master-detail: the command text's ":name" parameters take the master's
    // current field of that name; the detail re-opens when the master moves,
    // opens or posts a changed key, and closes when the master closes.
    void setMasterSource(Dataset* master);
    Dataset* masterSource() const;

    // Cached updates.
    LockType lockType() const { return m_lockType; }
    // Only while no cached changes are pending.
    void setLockType(LockType lockType);
    UpdateStatus updateStatus() const { return updateStatusOf(bookmark()); }
    UpdateStatus updateStatusOf(Bookmark bookmark) const;
    bool hasCachedUpdates() const;
    // Writes the cached changes in one transaction; on failure everything is
    // rolled back and the cache stays as it was.
    void applyUpdates();
    // Back to the values read from the database: inserted records go, deleted ones return.
    void cancelUpdates();
    // Marks every record Unmodified (after the changes were written elsewhere).
    void commitUpdates();

protected:
    struct Record
    {
        qint64 id;
        QVariant* values; // fieldCount() values in m_store
    };

    // The text that open() runs; the suite's dataset builds its own.
    virtual QString commandText() const { return m_sql; }
    void requireActive(const char* action) const
    {
        if (!isActive()) throwInactive(action);
    }
    void setCursor(int index);

    // Steps of the actions; the base bodies call the matching event.
    virtual void doBeforeOpen();
    virtual void doAfterOpen();
    virtual void doBeforeClose();
    virtual void doAfterClose();
    virtual void doBeforeInsert();
    virtual void doAfterInsert();
    virtual void doBeforeEdit();
    virtual void doAfterEdit();
    virtual void doBeforePost();
    virtual void doAfterPost();
    virtual void doBeforeCancel();
    virtual void doAfterCancel();
    virtual void doBeforeDelete();
    virtual void doAfterDelete();
    virtual void doBeforeScroll();
    virtual void doAfterScroll();
    virtual void doOnNewRecord();
    virtual PostErrorAction doOnPostError(const DbError& error);
    virtual void doOnStateChange();

    RowStore m_store;
    std::vector<Record> m_records; // the visible records
    int m_current = 0;

private:
    friend class Field;

    friend class MasterLink;

    // Field writes (Field::setValue and friends); checks state and read-only.
    void setFieldValue(int column, const QVariant& value);
    const QVariant& oldFieldValue(int column) const;

    [[noreturn]] void throwInactive(const char* action) const;
    static const QVariant& nullValue();
    QString boundCommandText(QVariantList& parameters) const;
    QVariant namedParameterValue(const QString& name) const;
    void buildFields(const QList<ColumnInfo>& columns);
    void setState(DatasetState state);
    // Tells the observers of a change; with none (or controls disabled) it costs no call.
    void notify(DatasetChange::Kind kind, int row = -1, int count = 1)
    {
        if (!m_observers.empty() && m_controlsDisabled == 0) tellObservers(kind, row, count);
    }
    void tellObservers(DatasetChange::Kind kind, int row, int count);
    // Tells the observers of a record's insertion or removal before the list changes.
    void notifyAboutToChange(DatasetChange::Kind kind, int row);
    template <typename Call> void forEachObserver(const Call& call);
    QString beginOpen(QVariantList& parameters);
    void finishOpen();
    void adoptRows(std::size_t fromStoreRow);
    void fetchNextChunk();
    void endFetch(FetchEnd end);
    void finishControlInput(PendingInput what);
    void moveTo(int index);
    void beginNewRecord(int position);
    void applyDefaultExpressions();
    void checkRequiredFields() const;
    void writeEditBuffer();
    void storeEditBuffer();
    void discardEditBuffer();
    void leaveEditState();
    void insertRecordAt(int position, const Record& record);
    void removeRecordAt(int position);
    void hideRecordAt(int position);
    void writeWithErrorHandling(const std::function<void()>& write);
    DatasetWriter& writer() const;
    void resolveBaseTable() const;
    bool isWritableField(int index) const;
    CachedUpdates& cacheForChange(Bookmark newRecord = 0);
    ColumnValues keyValues(const QVariant* values);
    ColumnValues insertValues(const QVariant* values);
    void applyCachedChange(Bookmark bookmark, std::vector<std::pair<QVariant*, QVariant>>& identities);
    void rebuildVisibleRecords();
    std::vector<Record>& allRecords();
    bool filterActive() const;
    bool passesFilter(const QVariant* values) const;

    QString m_name;
    QPointer<Connection> m_connection;
    QString m_sql;
    QVariantList m_parameters;
    QHash<QString, QVariant> m_parameterValues; // upper-cased name -> value
    int m_commandTimeout = 0;
    DatasetState m_state = DatasetState::Inactive;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    qint64 m_nextRecordId = 1;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<std::unique_ptr<Field>> m_closedFields; // kept for their settings until the next open
    QHash<QString, int> m_fieldIndex;                   // upper-cased name -> index
    std::vector<QString> m_upperNames;                  // by index

    // The record being edited or inserted.
    std::vector<QVariant> m_editValues;
    std::vector<char> m_editChanged;

    QStringList m_keyFields;
    // The base table of the writes, resolved at the first write after an open.
    struct BaseTable
    {
        std::unique_ptr<DatasetWriter> writer;
        bool resolved = false;
        std::vector<char> writable;   // per field
        std::vector<int> keyFields;   // field indexes
        QStringList missingKeyFields; // key columns the command text does not select
        int identityField = -1;
    };
    mutable BaseTable m_base;
    // The columns of the last insert: the fields, their names and values.
    struct InsertColumns
    {
        std::vector<int> fields;
        QStringList names;
        QVariantList values;
    };
    InsertColumns m_insertColumns;
    LockType m_lockType = LockType::Optimistic;
    std::unique_ptr<CachedUpdates> m_cache;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    std::unique_ptr<DatasetFilter> m_filter;
    std::vector<Record> m_allRecords; // while filtered: every record, the hidden ones too
    bool m_viewFiltered = false;

    std::vector<DatasetObserver*> m_observers;
    int m_controlsDisabled = 0;
    std::unique_ptr<MasterLink> m_masterLink;
    std::unique_ptr<ChunkedFetch> m_fetch; // made at the first chunked open
};

inline const QVariant& Dataset::value(int column) const
{
    if (m_records.empty() || column < 0 || column >= fieldCount()) return nullValue();
    if (isEditing()) return m_editValues[size_t(column)];
    return m_records[size_t(m_current)].values[column];
}

inline const QVariant& Dataset::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount()) return nullValue();
    if (row == m_current && isEditing()) return m_editValues[size_t(column)];
    return m_records[size_t(row)].values[column];
}

} // namespace db
