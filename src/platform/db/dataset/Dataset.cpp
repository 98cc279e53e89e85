/*
 * Holds the rows of a query in memory with a cursor over them and writes edits to one base table,
 * or to a change cache under BatchOptimistic. Opening fills the row store and a list of records
 * pointing into it; an active filter shrinks the visible list while a full list is kept beside it.
 * Edits collect in a separate buffer that post writes out first and only then moves into the
 * record. Cursor moves and new records first pass checkBrowseMode, which ends a pending edit. A
 * single row entering or leaving is announced before the list changes and confirmed afterwards.
 */
#include "platform/db/dataset/Dataset.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/CachedUpdates.h"
#include "platform/db/dataset/ChunkedFetch.h"
#include "platform/db/dataset/DatasetFilter.h"
#include "platform/db/dataset/DatasetWriter.h"
#include "platform/db/dataset/MasterLink.h"
#include "platform/db/dataset/NullValue.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/db/sql/NamedParameters.h"
#include "platform/stop/SilentAbort.h"

#include <algorithm>

namespace db {

namespace {

// Runs change (a state change while the views wait for a row that enters or leaves), then
// finish, the notices that end the row's change: those also when a state handler throws.
template <typename Change, typename Finish> void finishingRowChange(Change change, Finish finish)
{
    try {
        change();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace

Dataset::Dataset(const QString& name) : m_name(name) {}

// Observers get datasetDestroyed in place of the close notices: close is not called, so its events
// do not run either. The loop goes over a copy since an observer may leave the list while it is
// told.
Dataset::~Dataset()
{
    const std::vector<DatasetObserver*> observers = m_observers;
    for (DatasetObserver* observer : observers)
        observer->datasetDestroyed(*this);
    m_observers.clear();
    m_masterLink.reset();
}

void Dataset::setConnection(Connection* connection)
{
    if (connection != m_connection) {
        close();
        // The writer inside was built on the former connection, so everything goes. setSql only
        // clears the resolved flag, which lets resolveBaseTable reuse a writer for the same table.
        m_base = {};
    }
    m_connection = connection;
}

void Dataset::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_base.resolved = false;
}

void Dataset::setParameterValue(const QString& name, const QVariant& value)
{
    m_parameterValues.insert(name.toUpper(), value);
}

QVariant Dataset::parameterValue(const QString& name) const
{
    return m_parameterValues.value(name.toUpper());
}

// --- Steps -------------------------------------------------------------------

// clang-format off
void Dataset::doBeforeOpen() { if (events.beforeOpen) events.beforeOpen(*this); }
void Dataset::doAfterOpen() { if (events.afterOpen) events.afterOpen(*this); }
void Dataset::doBeforeClose() { if (events.beforeClose) events.beforeClose(*this); }
void Dataset::doAfterClose() { if (events.afterClose) events.afterClose(*this); }
void Dataset::doBeforeInsert() { if (events.beforeInsert) events.beforeInsert(*this); }
void Dataset::doAfterInsert() { if (events.afterInsert) events.afterInsert(*this); }
void Dataset::doBeforeEdit() { if (events.beforeEdit) events.beforeEdit(*this); }
void Dataset::doAfterEdit() { if (events.afterEdit) events.afterEdit(*this); }
void Dataset::doBeforePost() { if (events.beforePost) events.beforePost(*this); }
void Dataset::doAfterPost() { if (events.afterPost) events.afterPost(*this); }
void Dataset::doBeforeCancel() { if (events.beforeCancel) events.beforeCancel(*this); }
void Dataset::doAfterCancel() { if (events.afterCancel) events.afterCancel(*this); }
void Dataset::doBeforeDelete() { if (events.beforeDelete) events.beforeDelete(*this); }
void Dataset::doAfterDelete() { if (events.afterDelete) events.afterDelete(*this); }
void Dataset::doBeforeScroll() { if (events.beforeScroll) events.beforeScroll(*this); }
void Dataset::doAfterScroll() { if (events.afterScroll) events.afterScroll(*this); }
void Dataset::doOnNewRecord() { if (events.onNewRecord) events.onNewRecord(*this); }
void Dataset::doOnStateChange() { if (events.onStateChange) events.onStateChange(*this); }
// clang-format on

PostErrorAction Dataset::doOnPostError(const DbError& error)
{
    return events.onPostError ? events.onPostError(*this, error) : PostErrorAction::Fail;
}

// --- Open and close ----------------------------------------------------------

QVariant Dataset::namedParameterValue(const QString& name) const
{
    QVariant value;
    if (m_masterLink && m_masterLink->masterValue(name, value)) return value;
    return m_parameterValues.value(name.toUpper());
}

// The command text with its ":name" parameters turned into "?" and their values.
QString Dataset::boundCommandText(QVariantList& parameters) const
{
    const QString text = commandText();
    // The positional parameters go out unless parse finds named ones; then the list is filled from
    // the names alone. A colon may also stand in the text without naming a parameter, hence the
    // second test after the quick one.
    parameters = m_parameters;
    if (!text.contains(QLatin1Char(':'))) return text;
    const NamedParameters named = NamedParameters::parse(text);
    if (named.names.isEmpty()) return text;
    parameters.clear();
    for (const QString& name : named.names)
        parameters.append(namedParameterValue(name));
    if (m_masterLink) m_masterLink->opened(named.names);
    return named.text;
}

void Dataset::open()
{
    if (isActive()) return;
    QVariantList parameters;
    const QString text = beginOpen(parameters);
    ResultSet result = m_connection->query(text, parameters, m_commandTimeout > 0 ? m_commandTimeout : -1);
    buildFields(result.columns);
    m_records.clear();
    if (result.rows.empty()) result.rows.setWidth(fieldCount()); // new records take a full row
    m_store = std::move(result.rows);
    m_records.reserve(size_t(m_store.size()));
    // close leaves the id counter alone, so ids go on rising from one open to the next and a
    // bookmark from an earlier open does not match a new row.
    for (std::size_t r = 0; r < m_store.size(); ++r)
        m_records.push_back(Record{m_nextRecordId++, m_store.row(r)});
    finishOpen();
}

// The before-open step and the command text with its parameters.
QString Dataset::beginOpen(QVariantList& parameters)
{
    doBeforeOpen(); // may assign the connection
    if (!m_connection)
        throw DbError(DbErrorKind::Configuration, QStringLiteral("%1: bağlantı atanmamış.").arg(m_name));
    return boundCommandText(parameters);
}

// From the fetched records on: browse state, the local filter, the after-open steps.
// The values that closed stores left and this fetch did not overwrite go now.
void Dataset::finishOpen()
{
    RowStore::releaseSpareValues();
    m_state = DatasetState::Browse;
    m_current = 0;
    if (m_filtered && !m_filterText.trimmed().isEmpty()) {
        try {
            m_filter = std::make_unique<DatasetFilter>(m_filterText, *this);
        } catch (...) {
            // When the filter cannot be built for the fields just opened, the dataset closes
            // before the exception goes on, instead of showing unfiltered rows.
            close();
            throw;
        }
        rebuildVisibleRecords();
    }
    m_bof = true;
    m_eof = m_records.empty();
    doOnStateChange();
    doAfterOpen();
    notify(DatasetChange::Opened);
    if (!m_records.empty()) doAfterScroll();
}

void Dataset::close()
{
    if (!isActive()) return;
    // The fetch timer stops before any handler or observer runs, so no further chunk arrives while
    // the dataset is taken down.
    if (isFetching()) m_fetch->end();
    finishControlInput(PendingInput::Discard);
    doBeforeClose();
    // An edit still open is dropped, not posted; beforeClose was the last chance to post it.
    discardEditBuffer();
    m_state = DatasetState::Inactive;
    m_modified = false;
    m_records.clear();
    m_allRecords.clear();
    m_viewFiltered = false;
    m_filter.reset();
    m_cache.reset();
    m_base.resolved = false;
    m_store.clear();
    // Field objects are parked, not destroyed, so pointers to them stay valid while the dataset is
    // closed. The next buildFields takes back those whose names match and destroys the rest.
    for (auto& f : m_fields)
        m_closedFields.push_back(std::move(f));
    m_fields.clear();
    m_fieldIndex.clear();
    m_upperNames.clear();
    m_current = 0;
    m_eof = m_bof = true;
    doOnStateChange();
    doAfterClose();
    notify(DatasetChange::Closed);
}

// A column keeps the field object (and its settings) of the last open with the same name.
void Dataset::buildFields(const QList<ColumnInfo>& columns)
{
    std::vector<std::unique_ptr<Field>> previous = std::move(m_closedFields);
    m_closedFields.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    m_upperNames.clear();
    for (int i = 0; i < columns.size(); ++i) {
        // Fields already taken are null after the move, hence the test of f. With two columns
        // named ID, the first takes the kept field, and the second takes another kept ID or gets a
        // new field.
        auto reused = std::find_if(previous.begin(), previous.end(), [&](const std::unique_ptr<Field>& f) {
            return f && f->name().compare(columns[i].name, Qt::CaseInsensitive) == 0;
        });
        if (reused != previous.end()) {
            (*reused)->rebind(columns[i], i);
            m_fields.push_back(std::move(*reused));
        } else {
            m_fields.push_back(std::make_unique<Field>(*this, columns[i], i));
        }
    }
    // The list kept by insertValues holds indexes of the former fields and would name the wrong
    // columns now.
    m_insertColumns = {};
    for (const ColumnInfo& column : columns)
        m_upperNames.push_back(column.name.toUpper());
    // Backwards, so that a later duplicate name does not hide the first.
    for (int i = int(columns.size()) - 1; i >= 0; --i)
        m_fieldIndex.insert(m_upperNames[size_t(i)], i);
}

void Dataset::throwInactive(const char* action) const
{
    throw DbError(
        DbErrorKind::Other,
        QStringLiteral("%1: kapalı veri kümesinde %2 yapılamaz.").arg(m_name, QString::fromLatin1(action)));
}

void Dataset::setState(DatasetState state)
{
    // The state is already switched when the handler runs. If that throws, StateChanged is not
    // sent, which is why callers that add or remove a row wrap this call in finishingRowChange.
    if (state == m_state) return;
    m_state = state;
    doOnStateChange();
    notify(DatasetChange::StateChanged, recNo() - 1);
}

// --- Cursor ------------------------------------------------------------------

void Dataset::setCursor(int index)
{
    // Clamps into the visible list: with 5 records, 7 becomes 4 and -1 becomes 0. An empty list
    // gives 0 too, so emptiness must be checked before m_current is used as an index.
    m_current = qBound(0, index, qMax(0, recordCount() - 1));
}

// Another row is another record: records have ids of their own.
void Dataset::moveTo(int index)
{
    const int before = m_current;
    setCursor(index);
    if (m_current != before && isActive() && !m_records.empty())
        notify(DatasetChange::CurrentChanged, recNo() - 1);
}

void Dataset::first()
{
    requireActive("First");
    checkBrowseMode();
    doBeforeScroll();
    moveTo(0);
    m_bof = true;
    m_eof = m_records.empty();
    doAfterScroll();
}

void Dataset::last()
{
    requireActive("Last");
    checkBrowseMode();
    doBeforeScroll();
    moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = m_records.empty();
    doAfterScroll();
}

void Dataset::next()
{
    requireActive("Next");
    checkBrowseMode();
    doBeforeScroll();
    if (m_eof) return;
    // Eof is raised by the step that finds no further row, not by arriving at the last one: with 3
    // rows and the cursor on the first, two calls move and the third sets eof, so a loop until eof
    // still handles the last row.
    if (m_current + 1 < recordCount()) {
        moveTo(m_current + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
    if (m_records.empty()) m_bof = true;
    doAfterScroll();
}

void Dataset::prior()
{
    requireActive("Prior");
    checkBrowseMode();
    doBeforeScroll();
    if (m_bof) return;
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
    if (m_records.empty()) m_eof = true;
    doAfterScroll();
}

void Dataset::setRecNo(int recNo)
{
    requireActive("RecNo");
    checkBrowseMode();
    if (m_records.empty()) return;
    doBeforeScroll();
    // Record numbers count from 1 and moveTo clamps, so 0 lands on the first record and too large
    // a number on the last.
    moveTo(recNo - 1);
    m_bof = m_eof = false;
    doAfterScroll();
}

// --- Fields and values -------------------------------------------------------

// A grid asks for every cell it shows: an upper-cased name is found among
// few fields without hashing or copying it.
Field* Dataset::findField(const QString& name) const
{
    constexpr std::size_t scanned = 32;
    // The stored names are upper-cased and compared exactly, so a name in other case misses this
    // scan and goes on to the hash. Both ways give the first of duplicate names.
    if (m_upperNames.size() <= scanned) {
        const auto same = std::find(m_upperNames.begin(), m_upperNames.end(), name);
        if (same != m_upperNames.end()) return m_fields[size_t(same - m_upperNames.begin())].get();
    }
    const auto it = m_fieldIndex.constFind(name.toUpper());
    return it == m_fieldIndex.cend() ? nullptr : m_fields[*it].get();
}

Field& Dataset::fieldByName(const QString& name) const
{
    if (Field* f = findField(name)) return *f;
    throw DbError(DbErrorKind::MissingColumn, QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names.append(f->name());
    return names;
}

const QVariant& Dataset::nullValue()
{
    static const QVariant null;
    return null;
}

qint64 Dataset::recordId() const
{
    return isActive() && !m_records.empty() ? m_records[size_t(m_current)].id : 0;
}

Bookmark Dataset::recordIdAt(int row) const
{
    return row >= 0 && row < recordCount() ? m_records[size_t(row)].id : 0;
}

const QVariant& Dataset::oldFieldValue(int column) const
{
    if (m_records.empty() || column < 0 || column >= fieldCount()) return nullValue();
    if (m_state == DatasetState::Insert) return nullValue();
    const Record& record = m_records[size_t(m_current)];
    // Looks past changes waiting in the cache: a record read as 5 and posted to the cache as 7
    // gives 5. Without a cached original the record's own values are the old ones, since a running
    // edit lives in the buffer apart from them.
    if (m_cache) {
        if (const CachedUpdates::Change* change = m_cache->find(record.id)) {
            if (change->status == UpdateStatus::Inserted) return nullValue();
            if (!change->original.empty()) return change->original[size_t(column)];
        }
    }
    return record.values[column];
}

void Dataset::setFieldValue(int column, const QVariant& value)
{
    if (!isEditing())
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    Field& f = field(column);
    if (f.isReadOnly())
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("%1: Field '%2' cannot be modified").arg(m_name, f.name()));
    // Conversion comes first: if it throws, neither the buffer nor the flags change. Setting an
    // equal value still marks the field, and writeEditBuffer later leaves it out of the update.
    m_editValues[size_t(column)] = f.converted(value);
    m_editChanged[size_t(column)] = true;
    m_modified = true;
    notify(DatasetChange::RecordChanged, m_current);
    if (f.onChange) f.onChange(f);
}

// --- Editing -----------------------------------------------------------------

void Dataset::edit()
{
    requireActive("Edit");
    if (isEditing()) return;
    if (m_records.empty()) {
        insert();
        return;
    }
    doBeforeEdit();
    requireActive("Edit"); // a handler may have closed it
    const QVariant* values = m_records[size_t(m_current)].values;
    // The buffer is a full copy and the record keeps its values until storeEditBuffer. So cancel
    // only has to drop the buffer, and the key for the update comes from the old values.
    m_editValues.assign(values, values + fieldCount());
    m_editChanged.assign(size_t(fieldCount()), false);
    m_modified = false;
    setState(DatasetState::Edit);
    notify(DatasetChange::RecordChanged, m_current);
    doAfterEdit();
}

void Dataset::insert()
{
    requireActive("Insert");
    checkBrowseMode();
    beginNewRecord(m_records.empty() ? 0 : m_current);
}

void Dataset::append()
{
    requireActive("Append");
    checkBrowseMode();
    beginNewRecord(recordCount());
}

void Dataset::beginNewRecord(int position)
{
    doBeforeInsert();
    doBeforeScroll();
    requireActive("Insert"); // a handler may have closed it
    notifyAboutToChange(DatasetChange::RecordInserted, position);
    // From here on the record is in the list, though its values sit in the edit buffer until post;
    // leaveEditState takes it out again when the insert is given up.
    insertRecordAt(position, Record{m_nextRecordId++, m_store.append()});
    m_current = position;
    m_bof = m_eof = false;
    m_editValues.assign(size_t(fieldCount()), QVariant());
    m_editChanged.assign(size_t(fieldCount()), false);
    finishingRowChange([&] { setState(DatasetState::Insert); },
                       [&] {
                           notify(DatasetChange::RecordInserted, position);
                           notify(DatasetChange::CurrentChanged, position);
                       });
    // An exception from a default expression or from onNewRecord undoes the insert, so no
    // half-made record stays in the list.
    try {
        applyDefaultExpressions();
        doOnNewRecord();
    } catch (...) {
        leaveEditState();
        throw;
    }
    // Defaults and values set in onNewRecord do not count as a modification: moving off an
    // otherwise untouched new record cancels it instead of posting it.
    m_modified = false;
    doAfterInsert();
    doAfterScroll();
}

void Dataset::applyDefaultExpressions()
{
    for (int i = 0; i < fieldCount(); ++i) {
        const Field& f = field(i);
        if (f.defaultExpression().isEmpty()) continue;
        const QVariant value = f.defaultValue();
        if (value.isNull()) continue;
        m_editValues[size_t(i)] = value;
        m_editChanged[size_t(i)] = true;
    }
}

void Dataset::checkBrowseMode()
{
    // Controls write first, because their pending input may make the record modified, which
    // decides below between post and cancel.
    if (isActive() && !m_observers.empty()) finishControlInput(PendingInput::Write);
    if (!isEditing()) return;
    // Cancelling an untouched new record removes it, so the row count and m_current may differ
    // after this call; insert, append and gotoBookmark work out their positions only afterwards.
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::checkRequiredFields() const
{
    for (int i = 0; i < fieldCount(); ++i) {
        const Field& f = field(i);
        if (f.isRequired() && m_editValues[size_t(i)].isNull() &&
            !(m_state == DatasetState::Insert && f.isAutoIncrement()))
            throw DbError(DbErrorKind::Other, QStringLiteral("Field '%1' must have a value").arg(f.name()));
    }
}

void Dataset::writeWithErrorHandling(const std::function<void()>& write)
{
    // Retry runs the write from its start, so write must bear repeating. For post this includes
    // the required-field check: a handler can fill in the missing value and answer Retry. Abort
    // replaces the error with a SilentAbort, Fail rethrows it, and exceptions other than DbError
    // pass through without asking the handler.
    for (;;) {
        try {
            write();
            return;
        } catch (const DbError& error) {
            switch (doOnPostError(error)) {
            case PostErrorAction::Retry:
                continue;
            case PostErrorAction::Abort:
                throw stop::SilentAbort();
            case PostErrorAction::Fail:
                throw;
            }
        }
    }
}

void Dataset::post()
{
    requireActive("Post");
    finishControlInput(PendingInput::Write);
    if (!isEditing()) return;
    doBeforePost();
    requireActive("Post");    // a handler may have closed it
    if (!isEditing()) return; // or ended the edit itself
    writeWithErrorHandling([this] {
        checkRequiredFields();
        writeEditBuffer();
    });
    // Reached only when the write succeeded. After an exception the buffer and the edit state are
    // still there, so the values can be corrected and posted again.
    storeEditBuffer();
    const int row = m_current;
    setState(DatasetState::Browse);
    m_modified = false;
    notify(DatasetChange::RecordChanged, row);
    // The posted values may no longer pass the filter. The record then leaves the visible list
    // only; the full list keeps it for a later filter.
    if (filterActive() && !passesFilter(m_records[size_t(row)].values)) {
        notifyAboutToChange(DatasetChange::RecordRemoved, row);
        hideRecordAt(row);
        notify(DatasetChange::RecordRemoved, row);
        notify(DatasetChange::CurrentChanged, recNo() - 1);
    }
    doAfterPost();
}

// The values in the key columns of a record as read from the database.
ColumnValues Dataset::keyValues(const QVariant* values)
{
    writer();
    if (!m_base.missingKeyFields.isEmpty())
        throw DbError(
            DbErrorKind::MissingColumn,
            QStringLiteral("%1: %2 tablosunun anahtar alanı sorguda yok (%3); kayıt bulunamaz.")
                .arg(m_name, m_base.writer->tableName(), m_base.missingKeyFields.join(QStringLiteral(", "))));
    // The callers here pass the record's stored values, not the edit buffer, so a changed key
    // still finds its row: key 5 edited to 6 updates the row whose key is 5.
    ColumnValues key;
    for (int index : m_base.keyFields)
        key.add(field(index).name(), values[index]);
    return key;
}

// The non-null values of the columns the base table takes. New records
// mostly fill the same columns: their list of names is kept and shared, and
// the list of values keeps its room from one insert to the next.
ColumnValues Dataset::insertValues(const QVariant* values)
{
    writer();
    QVariantList& keptValues = m_insertColumns.values;
    keptValues.resize(fieldCount());
    // Taken after the resize, which may move the buffer; the loop resizes only the names and
    // indexes, so out stays valid throughout.
    QVariant* out = keptValues.data();
    std::vector<int>& kept = m_insertColumns.fields;
    std::size_t taken = 0;
    bool same = true;
    for (int i = 0; i < fieldCount(); ++i) {
        // A column left out of an INSERT takes the table's default, where an explicit null would
        // override it.
        if (isNullValue(values[i]) || !m_base.writable[size_t(i)]) continue;
        out[taken] = values[i];
        // kept holds the field indexes of the last insert, and same stays true while this one
        // repeats them. If kept is {0, 1, 3} and now fields 0, 2 and 3 are filled, the lists part
        // at taken 1: kept is cut to {0}, then 2 and 3 are added to it and to the names.
        if (same && (taken >= kept.size() || kept[taken] != i)) {
            same = false;
            kept.resize(taken);
            m_insertColumns.names.resize(qsizetype(taken));
        }
        if (!same) {
            kept.push_back(i);
            m_insertColumns.names.append(field(i).name());
        }
        ++taken;
    }
    if (taken < kept.size()) { // the last insert filled more columns
        kept.resize(taken);
        m_insertColumns.names.resize(qsizetype(taken));
    }
    keptValues.resize(qsizetype(taken));
    ColumnValues row;
    row.columns = m_insertColumns.names;
    row.values = keptValues;
    return row;
}

// Writes the edit buffer to the base table, or to the cache.
void Dataset::writeEditBuffer()
{
    Record& record = m_records[size_t(m_current)];
    // This runs before storeEditBuffer, so record.values still holds the unedited values that
    // markModified copies. The cache also keeps the pointer, through which the new values show
    // once the buffer is stored.
    if (m_lockType == LockType::BatchOptimistic) {
        if (m_state == DatasetState::Insert)
            cacheForChange(record.id).markInserted(record.id, record.values);
        else if (m_modified)
            cacheForChange().markModified(record.id, record.values, fieldCount());
        return;
    }
    if (m_state == DatasetState::Insert) {
        const QVariant identity = writer().insertRow(insertValues(m_editValues.data()));
        // A returned identity goes into the buffer, so storeEditBuffer carries it into the record
        // with the other values.
        if (!isNullValue(identity) && m_base.identityField >= 0)
            m_editValues[size_t(m_base.identityField)] = field(m_base.identityField).converted(identity);
        return;
    }
    // Only fields that were set, differ from the stored value and are writable go out: a field set
    // from 5 to 7 and back to 5 is no change, and without changes no update is sent.
    ColumnValues changes;
    for (int i = 0; i < fieldCount(); ++i)
        if (m_editChanged[size_t(i)] && !comparison::sameValue(m_editValues[size_t(i)], record.values[i]) &&
            isWritableField(i))
            changes.add(field(i).name(), m_editValues[size_t(i)]);
    if (!changes.isEmpty()) writer().updateRow(changes, keyValues(record.values));
}

void Dataset::storeEditBuffer()
{
    QVariant* values = m_records[size_t(m_current)].values;
    for (int i = 0; i < fieldCount(); ++i)
        values[i].swap(m_editValues[size_t(i)]); // the buffer takes the old values away
    discardEditBuffer();
}

void Dataset::discardEditBuffer()
{
    m_editValues.clear();
    m_editChanged.clear();
}

void Dataset::cancel()
{
    if (isActive()) finishControlInput(PendingInput::Discard);
    if (!isEditing()) return;
    doBeforeCancel();
    if (!isEditing()) return; // a handler closed it or ended the edit
    leaveEditState();
    doAfterCancel();
}

// Back to browsing without the edit; a new record goes.
void Dataset::leaveEditState()
{
    // Row and state are read first: removing the record may move m_current and setState changes
    // the state, while the closing notices need the row that was left and whether it was new.
    const int row = m_current;
    const bool inserting = m_state == DatasetState::Insert;
    discardEditBuffer();
    if (inserting) {
        notifyAboutToChange(DatasetChange::RecordRemoved, row);
        removeRecordAt(row);
    }
    finishingRowChange([&] { setState(DatasetState::Browse); },
                       [&] {
                           m_modified = false;
                           if (inserting) {
                               notify(DatasetChange::RecordRemoved, row);
                               notify(DatasetChange::CurrentChanged, recNo() - 1);
                           } else {
                               notify(DatasetChange::RecordChanged, row);
                           }
                       });
}

void Dataset::deleteRecord()
{
    requireActive("Delete");
    finishControlInput(PendingInput::Discard);
    // A new record has not been posted yet, so deleting it means cancelling it.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_records.empty())
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
    doBeforeDelete();
    doBeforeScroll();
    requireActive("Delete"); // a handler may have closed it
    const int row = m_current;
    const Record record = m_records[size_t(row)];
    // The record leaves the list only after the delete was written or cached; if this throws, the
    // list, the buffer and the state stay as they are.
    writeWithErrorHandling([&] {
        if (m_lockType == LockType::BatchOptimistic)
            cacheForChange().markDeleted(record.id, record.values, fieldCount());
        else
            writer().deleteRow(keyValues(record.values));
    });
    discardEditBuffer();
    notifyAboutToChange(DatasetChange::RecordRemoved, row);
    removeRecordAt(row);
    finishingRowChange([&] { setState(DatasetState::Browse); },
                       [&] {
                           m_modified = false;
                           notify(DatasetChange::RecordRemoved, row);
                           notify(DatasetChange::CurrentChanged, recNo() - 1);
                       });
    doAfterDelete();
    doAfterScroll();
}

void Dataset::insertRecordAt(int position, const Record& record)
{
    // The full list goes first, while m_records[position] is still the record that will follow.
    // With A, B, C, D in full and A, D visible, position 1 puts the new record before D in both
    // lists, and position 2 puts it at the end of both.
    if (m_viewFiltered) {
        // Before the visible record it is put in front of, in the full list too.
        auto at = position < recordCount()
                      ? std::find_if(m_allRecords.begin(), m_allRecords.end(),
                                     [&](const Record& r) { return r.id == m_records[size_t(position)].id; })
                      : m_allRecords.end();
        m_allRecords.insert(at, record);
    }
    m_records.insert(m_records.begin() + position, record);
}

void Dataset::removeRecordAt(int position)
{
    const qint64 id = m_records[size_t(position)].id;
    if (m_viewFiltered)
        m_allRecords.erase(std::find_if(m_allRecords.begin(), m_allRecords.end(),
                                        [&](const Record& r) { return r.id == id; }));
    hideRecordAt(position);
}

// Out of the visible list only; a filtered view keeps it in the full list.
void Dataset::hideRecordAt(int position)
{
    m_records.erase(m_records.begin() + position);
    // The cursor stays at the gap, now filled by the next row: of rows 0 to 3, hiding 2 leaves it
    // on the former row 3, while hiding 3 clamps it to 2.
    setCursor(position);
    if (m_records.empty()) m_bof = m_eof = true;
}

void Dataset::refreshRecord()
{
    requireActive("RefreshRecord");
    checkBrowseMode();
    if (m_records.empty()) return;
    const Record& record = m_records[size_t(m_current)];
    QStringList columns;
    // A field whose name the base table lacks, such as a computed column, is not asked for and
    // keeps its value.
    for (int i = 0; i < fieldCount(); ++i)
        if (writer().hasColumn(field(i).name())) columns.append(field(i).name());
    const ResultSet result = writer().selectRow(columns, keyValues(record.values));
    if (result.rows.isEmpty())
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("%1: Key value for this row was changed or deleted at the data store.")
                          .arg(m_name));
    for (int c = 0; c < result.columns.size(); ++c)
        if (Field* f = findField(result.columns[c].name))
            record.values[f->index()] = f->converted(result.rows.value(0, c));
    notify(DatasetChange::RecordChanged, m_current);
}

// --- Base table --------------------------------------------------------------

QString Dataset::updateTableName() const
{
    return baseTableOf(commandText());
}

DatasetWriter& Dataset::writer() const
{
    // close, setSql and setKeyFields only clear the resolved flag, and the work is redone here at
    // the next need. That is why methods reading the field lists in m_base call writer first.
    if (!m_base.resolved) resolveBaseTable();
    return *m_base.writer;
}

// Once per open: the table, which fields it takes, the identity and the key.
void Dataset::resolveBaseTable() const
{
    const QString table = updateTableName();
    if (table.isEmpty())
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: güncellenecek tablo bulunamadı.").arg(m_name));
    if (!m_connection)
        throw DbError(DbErrorKind::Configuration, QStringLiteral("%1: bağlantı atanmamış.").arg(m_name));
    if (!m_base.writer || m_base.writer->tableName() != table)
        m_base.writer = std::make_unique<DatasetWriter>(*m_connection, table);
    DatasetWriter& w = *m_base.writer;
    m_base.writable.clear();
    for (int i = 0; i < fieldCount(); ++i)
        m_base.writable.push_back(w.isWritable(field(i).name()));
    const Field* identity = findField(w.identityColumn());
    m_base.identityField = identity ? identity->index() : -1;
    // The key is the one set by setKeyFields, else the table's primary key, else the first field.
    // Names missing from the query are collected, not thrown, because inserting needs no key;
    // keyValues throws when one is asked for.
    QStringList key = m_keyFields.isEmpty() ? w.primaryKey() : m_keyFields;
    if (key.isEmpty() && fieldCount() > 0) key.append(field(0).name());
    m_base.keyFields.clear();
    m_base.missingKeyFields.clear();
    for (const QString& name : key) {
        if (const Field* f = findField(name))
            m_base.keyFields.push_back(f->index());
        else
            m_base.missingKeyFields.append(name);
    }
    m_base.resolved = true;
}

bool Dataset::isWritableField(int index) const
{
    writer();
    return m_base.writable[size_t(index)];
}

QStringList Dataset::keyFields() const
{
    writer();
    if (!m_base.missingKeyFields.isEmpty()) return {};
    QStringList names;
    for (int index : m_base.keyFields)
        names.append(field(index).name());
    return names;
}

void Dataset::setKeyFields(const QStringList& names)
{
    m_keyFields = names;
    m_base.resolved = false;
}

// --- Bookmarks and search ----------------------------------------------------

int Dataset::rowOf(Bookmark bookmark) const
{
    // Searches the visible records only, so the bookmark of a record hidden by the filter gives -1
    // and counts as invalid until it shows again.
    const auto it =
        std::find_if(m_records.begin(), m_records.end(), [&](const Record& r) { return r.id == bookmark; });
    return it == m_records.end() ? -1 : int(it - m_records.begin());
}

bool Dataset::bookmarkValid(Bookmark bookmark) const
{
    return bookmark != 0 && rowOf(bookmark) >= 0;
}

bool Dataset::gotoBookmark(Bookmark bookmark)
{
    requireActive("GotoBookmark");
    checkBrowseMode();
    const int row = rowOf(bookmark);
    if (row < 0) return false;
    doBeforeScroll();
    moveTo(row);
    m_bof = m_eof = false;
    doAfterScroll();
    return true;
}

bool Dataset::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    requireActive("Locate");
    std::vector<const Field*> fields;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(&fieldByName(name.trimmed()));
    if (fields.empty() || qsizetype(fields.size()) != values.size())
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: Locate: %2 alan, %3 değer.")
                                              .arg(m_name)
                                              .arg(fields.size())
                                              .arg(values.size()));
    checkBrowseMode();
    // The search starts at the first record, not at the current one. A miss scrolls nothing,
    // though checkBrowseMode may already have posted or cancelled an edit.
    for (int row = 0; row < recordCount(); ++row) {
        bool all = true;
        for (std::size_t i = 0; i < fields.size() && all; ++i)
            all = locateMatches(m_records[size_t(row)].values[fields[i]->index()], values[qsizetype(i)],
                                fields[i]->kind(), options);
        if (!all) continue;
        doBeforeScroll();
        moveTo(row);
        m_bof = m_eof = false;
        doAfterScroll();
        return true;
    }
    return false;
}

// --- Local filter ------------------------------------------------------------

void Dataset::setFilterText(const QString& expression)
{
    if (expression == m_filterText) return;
    if (isActive()) {
        auto filter = std::make_unique<DatasetFilter>(expression, *this); // a refused text changes nothing
        checkBrowseMode();
        m_filterText = expression;
        m_filter = std::move(filter);
        if (m_filtered) rebuildVisibleRecords();
    } else {
        LocalFilter parsed(expression); // a syntax error is reported now
        m_filterText = expression;
    }
}

void Dataset::setFiltered(bool filtered)
{
    if (filtered == m_filtered) return;
    if (isActive()) {
        // Built before the edit is ended and the flag is switched, so a filter text that is
        // refused leaves the dataset as it was.
        if (filtered && !m_filter) m_filter = std::make_unique<DatasetFilter>(m_filterText, *this);
        checkBrowseMode();
    }
    m_filtered = filtered;
    if (isActive()) rebuildVisibleRecords();
}

// Every record in its order, those hidden by the filter too.
std::vector<Dataset::Record>& Dataset::allRecords()
{
    return m_viewFiltered ? m_allRecords : m_records;
}

void Dataset::setFilterOptions(FilterOptions options)
{
    if (options == m_filterOptions) return;
    if (filterActive()) checkBrowseMode();
    m_filterOptions = options;
    if (filterActive()) rebuildVisibleRecords();
}

bool Dataset::filterActive() const
{
    return m_filtered && m_filter && !m_filter->isEmpty();
}

bool Dataset::passesFilter(const QVariant* values) const
{
    return !filterActive() || m_filter->matches(values, m_filterOptions);
}

// The visible list from the full one, keeping the current record when it stays visible.
void Dataset::rebuildVisibleRecords()
{
    const Bookmark current = recordId();
    // Once filtered, m_records lacks the hidden records, so the full list is taken from it only
    // the first time. With 1, 2, 3 in full and 1, 3 visible, a new filter still tests 2. When no
    // filter is active any more, all records come back and the second list is emptied.
    if (!m_viewFiltered) m_allRecords = m_records;
    m_records.clear();
    for (const Record& r : m_allRecords)
        if (passesFilter(r.values)) m_records.push_back(r);
    m_viewFiltered = filterActive();
    if (!m_viewFiltered) m_allRecords.clear();
    const int row = rowOf(current);
    setCursor(row < 0 ? 0 : row);
    m_bof = row <= 0;
    m_eof = m_records.empty();
    notify(DatasetChange::Reset);
}

// --- Observers ---------------------------------------------------------------

void Dataset::addObserver(DatasetObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Dataset::removeObserver(DatasetObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void Dataset::enableControls()
{
    // A surplus call is ignored, so the count does not drop below zero. From 2, the first call
    // only lowers it to 1; the second reaches 0 and sends Reset, on which controls can read
    // everything anew.
    if (m_controlsDisabled == 0) return;
    if (--m_controlsDisabled == 0) notify(DatasetChange::Reset);
}

// Calls every observer that was there when the call began and still is (one may remove another).
template <typename Call> void Dataset::forEachObserver(const Call& call)
{
    // A pointer in the copy may belong to an observer destroyed during the loop, as DataSource
    // leaves the list in its destructor; so the live list is searched before each call.
    const std::vector<DatasetObserver*> observers = m_observers;
    for (DatasetObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) call(*observer);
}

void Dataset::tellObservers(DatasetChange::Kind kind, int row, int count)
{
    const DatasetChange change{kind, row, count};
    forEachObserver([&](DatasetObserver& observer) { observer.datasetChanged(*this, change); });
}

void Dataset::notifyAboutToChange(DatasetChange::Kind kind, int row)
{
    if (m_observers.empty() || m_controlsDisabled > 0) return;
    const DatasetChange change{kind, row, 1};
    forEachObserver([&](DatasetObserver& observer) { observer.datasetAboutToChange(*this, change); });
}

// Controls finish their input even while disabled: an editor left open would
// write into whichever record is current later.
void Dataset::finishControlInput(PendingInput what)
{
    if (m_observers.empty()) return;
    forEachObserver([&](DatasetObserver& observer) { observer.datasetFinishInput(*this, what); });
}

// --- Master-detail -----------------------------------------------------------

Dataset* Dataset::masterSource() const
{
    return m_masterLink ? m_masterLink->master() : nullptr;
}

void Dataset::setMasterSource(Dataset* master)
{
    if (master == masterSource()) return;
    // Walks up the chain of masters: if A is already the master of B, giving A the master B
    // reaches A again and is refused, as is a dataset given itself. The old link is still in place
    // then, so a refused call changes nothing.
    for (Dataset* m = master; m; m = m->masterSource())
        if (m == this)
            throw DbError(DbErrorKind::Other,
                          QStringLiteral("%1: Circular datalinks are not allowed").arg(m_name));
    m_masterLink.reset();
    if (master) m_masterLink = std::make_unique<MasterLink>(*this, *master);
    if (isActive()) {
        // Ends a pending edit by post or cancel first, because close would discard it; the
        // reopening then binds parameters with the new master's values.
        checkBrowseMode();
        close();
        open();
    }
}

} // namespace db
