/*
 * Runs a query, keeps its rows in memory and moves a cursor over them. open() takes the rows into
 * m_store, and the entries of m_records pair an id with a pointer into that store, so the two are
 * filled and emptied together. The navigation methods set m_current along with m_bof and m_eof,
 * while value() and recordId() read the record it points at. Field objects are built from the
 * result's columns and read their values back through value().
 */
#include "platform/db/Dataset.h"

#include "platform/db/CachedUpdates.h"
#include "platform/db/Connection.h"
#include "platform/db/DatasetWriter.h"
#include "platform/db/DbError.h"
#include "platform/db/MasterLink.h"

namespace db {

// Filled in with the local filter.
class DatasetFilter
{
};

Dataset::Dataset(const QString& name) : m_name(name) {}

Dataset::~Dataset() = default;

QString Dataset::updateTableName() const
{
    return {};
}

void Dataset::setFilterText(const QString& expression)
{
    m_filterText = expression;
}

void Dataset::setFiltered(bool filtered)
{
    m_filtered = filtered;
}

void Dataset::doBeforeOpen()
{
    if (events.beforeOpen) events.beforeOpen(*this);
}
void Dataset::doAfterOpen()
{
    if (events.afterOpen) events.afterOpen(*this);
}
void Dataset::doBeforeClose()
{
    if (events.beforeClose) events.beforeClose(*this);
}
void Dataset::doAfterClose()
{
    if (events.afterClose) events.afterClose(*this);
}
void Dataset::doBeforeInsert()
{
    if (events.beforeInsert) events.beforeInsert(*this);
}
void Dataset::doAfterInsert()
{
    if (events.afterInsert) events.afterInsert(*this);
}
void Dataset::doBeforeEdit()
{
    if (events.beforeEdit) events.beforeEdit(*this);
}
void Dataset::doAfterEdit()
{
    if (events.afterEdit) events.afterEdit(*this);
}
void Dataset::doBeforePost()
{
    if (events.beforePost) events.beforePost(*this);
}
void Dataset::doAfterPost()
{
    if (events.afterPost) events.afterPost(*this);
}
void Dataset::doBeforeCancel()
{
    if (events.beforeCancel) events.beforeCancel(*this);
}
void Dataset::doAfterCancel()
{
    if (events.afterCancel) events.afterCancel(*this);
}
void Dataset::doBeforeDelete()
{
    if (events.beforeDelete) events.beforeDelete(*this);
}
void Dataset::doAfterDelete()
{
    if (events.afterDelete) events.afterDelete(*this);
}
void Dataset::doBeforeScroll()
{
    if (events.beforeScroll) events.beforeScroll(*this);
}
void Dataset::doAfterScroll()
{
    if (events.afterScroll) events.afterScroll(*this);
}
void Dataset::doOnNewRecord()
{
    if (events.onNewRecord) events.onNewRecord(*this);
}
void Dataset::doOnStateChange()
{
    if (events.onStateChange) events.onStateChange(*this);
}

// Without a handler the answer is Fail, so an error is not passed over just because nobody
// listens.
PostErrorAction Dataset::doOnPostError(const DbError& error)
{
    return events.onPostError ? events.onPostError(*this, error) : PostErrorAction::Fail;
}

void Dataset::setConnection(Connection* connection)
{
    // Rows fetched through the old connection are dropped before the switch; setting the same
    // connection again leaves the dataset as it is.
    if (connection != m_connection) close();
    m_connection = connection;
}

void Dataset::setSql(const QString& sql)
{
    close();
    m_sql = sql;
}

void Dataset::open()
{
    if (isActive()) return;
    // m_connection is a QPointer, so a connection destroyed in the meantime also ends up here.
    if (!m_connection)
        throw DbError(DbErrorKind::Configuration, QStringLiteral("%1: bağlantı atanmamış.").arg(m_name));
    // Runs before any member changes, so a query that throws leaves the old buffers alone. A
    // time-out of 0 or less is passed on as -1.
    ResultSet result =
        m_connection->query(commandText(), m_parameters, m_commandTimeout > 0 ? m_commandTimeout : -1);
    buildFields(result.columns);
    // The old records point into m_store and go before it is replaced; the new pointers are taken
    // only after the move.
    m_records.clear();
    m_store = std::move(result.rows);
    m_records.reserve(size_t(m_store.size()));
    for (std::size_t r = 0; r < m_store.size(); ++r)
        m_records.push_back(Record{m_nextRecordId++, m_store.row(r)});
    m_state = DatasetState::Browse;
    first();
}

// Leaves the same cursor and flags as an empty result. The Field objects are destroyed here, so
// pointers from findField() must not outlive it. m_nextRecordId keeps counting: if three rows had
// ids 1 to 3, the next opening starts at 4 and an old bookmark matches no new record.
void Dataset::close()
{
    m_state = DatasetState::Inactive;
    m_records.clear();
    m_store.clear();
    m_fields.clear();
    m_fieldIndex.clear();
    m_current = 0;
    m_eof = m_bof = true;
}

void Dataset::buildFields(const QList<ColumnInfo>& columns)
{
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < columns.size(); ++i)
        m_fields.push_back(std::make_unique<Field>(*this, columns[i], i));
    // Backwards, so that a later duplicate name does not hide the first.
    for (int i = int(columns.size()) - 1; i >= 0; --i)
        m_fieldIndex.insert(columns[i].name.toUpper(), i);
}

void Dataset::requireActive(const char* action) const
{
    if (!isActive())
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: kapalı veri kümesinde %2 yapılamaz.")
                                              .arg(m_name, QString::fromLatin1(action)));
}

// Clamps the index to the buffered records: 9 among 4 records becomes 3, and the -1 that last()
// passes for an empty dataset becomes 0.
void Dataset::setCursor(int index)
{
    m_current = qBound(0, index, qMax(0, recordCount() - 1));
}

void Dataset::first()
{
    requireActive("First");
    setCursor(0);
    m_bof = true;
    m_eof = m_records.empty();
}

void Dataset::last()
{
    requireActive("Last");
    setCursor(recordCount() - 1);
    m_eof = true;
    m_bof = m_records.empty();
}

// On the last record the cursor stays and only m_eof is set: with 3 records, a call at index 2
// keeps index 2. A loop that runs until eof() therefore sees the last record too. With no records
// both flags are true.
void Dataset::next()
{
    requireActive("Next");
    if (m_current + 1 < recordCount()) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
    if (m_records.empty()) m_bof = true;
}

void Dataset::prior()
{
    requireActive("Prior");
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
    if (m_records.empty()) m_eof = true;
}

void Dataset::setRecNo(int recNo)
{
    requireActive("RecNo");
    if (m_records.empty()) return;
    setCursor(recNo - 1);
    // Both flags are cleared even on the first or last record; only a further prior() or next()
    // there sets them again.
    m_bof = m_eof = false;
}

Field* Dataset::findField(const QString& name) const
{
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

const QVariant& Dataset::value(int column) const
{
    // Static because the method returns a reference, which must stay valid when there is no value
    // to refer to.
    static const QVariant null;
    if (!isActive() || m_records.empty()) return null;
    return column >= 0 && column < fieldCount() ? m_records[size_t(m_current)].values[column] : null;
}

qint64 Dataset::recordId() const
{
    // Ids start at 1, so 0 cannot be mistaken for a record.
    return isActive() && !m_records.empty() ? m_records[m_current].id : 0;
}

} // namespace db
