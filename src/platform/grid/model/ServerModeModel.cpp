/*
 * Presents the result of a SELECT as a Qt table while holding only a few pages of rows, leaving
 * sorting, filtering, summaries and grouping to the server. open() reads the columns through an
 * empty probe dataset and builds the ServerModeSql whose presence marks the model active; reload()
 * then counts the rows. A view's data() call goes through value() to pageOf(), which returns a
 * kept page or queries the one pageRange() computes. Pages, summaries and group starts belong to
 * one count, so reload() and close() drop them together. After a reload, groupRows() has to run
 * again before pages follow group borders.
 */
#include "platform/grid/model/ServerModeModel.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/summary/SummaryCalculator.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// With the default page size of 100 this keeps at most 800 rows in memory.
constexpr size_t KeptPages = 8;

// Columns a page may be ordered by; SQL Server orders no text/ntext values.
QStringList orderableFields(const db::Dataset& fields, const db::SqlDialect& dialect)
{
    QStringList names;
    for (int i = 0; i < fields.fieldCount(); ++i) {
        const db::Field& field = fields.field(i);
        // On other dialects memo columns stay in. The list goes to ServerModeSql::page(), which
        // appends it to ORDER BY as tie-breakers.
        if (field.kind() == db::FieldKind::Memo && dialect.kind() == db::SqlDialect::Kind::SqlServer)
            continue;
        names << field.name();
    }
    return names;
}

// A scale of 0 or less counts as unset and becomes 4, and anything above 9 is cut to 9; a scale of
// 2 stays 2.
int scaleOf(const db::Field& field)
{
    if (field.kind() == db::FieldKind::Currency) return 4;
    return std::clamp(field.scale() > 0 ? field.scale() : 4, 0, 9);
}

double roundedTo(double value, int decimals)
{
    // std::round takes halves away from zero, so with 0 decimals 2.5 gives 3 and -2.5 gives -3.
    // For 10/3 at two decimals, 333.33 rounds to 333 and comes back as 3.33.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Upper-casing lets Price and PRICE share one entry, and the kind keeps a field's Sum apart from
// its Count.
QString summaryKey(const QString& fieldName, SummaryKind kind)
{
    return fieldName.toUpper() + QLatin1Char('/') + QString::number(int(kind));
}

} // namespace

// For Average, value is the sum and count the number of non-null values, the pair aggregateList()
// selects; the other kinds ignore count.
QVariant serverSummaryValue(const db::Field& field, SummaryKind kind, const QVariant& value,
                            const QVariant& count)
{
    const bool exact = db::isExactDecimalKind(field.kind());
    switch (kind) {
    case SummaryKind::None:
        return {};
    case SummaryKind::Count:
        return value.isNull() ? qlonglong(0) : value.toLongLong();
    case SummaryKind::Average: {
        const qlonglong n = count.toLongLong();
        // With no values the average is null instead of a division by zero. A sum of 10 over 3
        // values in a decimal field of scale 2 gives 3.33.
        if (value.isNull() || n == 0) return {};
        const double average = value.toDouble() / double(n);
        return exact ? roundedTo(average, scaleOf(field)) : average;
    }
    case SummaryKind::Sum:
        if (value.isNull()) return {};
        // Integer sums skip the conversion to double, which cannot hold every integer above 2^53.
        if (db::isIntegerKind(field.kind())) return value.toLongLong();
        return exact ? roundedTo(value.toDouble(), scaleOf(field)) : value.toDouble();
    case SummaryKind::Min:
    case SummaryKind::Max:
        return value;
    }
    return {};
}

ServerModeModel::ServerModeModel(const GridColumns* columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns),
      m_probe(std::make_unique<db::Dataset>(QStringLiteral("ServerMode")))
{
    // A layout change affects only how model columns map to fields. Pages are stored by field
    // position, so they stay valid and no query runs.
    connect(columns, &GridColumns::layoutChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // A new order puts other rows into each page, so the kept pages have to go.
    connect(columns, &GridColumns::sortingChanged, this, [this] {
        if (isActive()) reload();
    });
}

ServerModeModel::~ServerModeModel() = default;

void ServerModeModel::setConnection(db::Connection* connection)
{
    // Closing comes first, so no page or field list read through the old connection is left
    // behind.
    close();
    m_connection = connection;
}

void ServerModeModel::setSql(const QString& sql)
{
    close();
    m_sqlText = sql;
}

void ServerModeModel::setKeyFieldNames(const QStringList& names)
{
    m_keyFields = names;
    if (isActive()) reload();
}

void ServerModeModel::setPageSize(int rows)
{
    // pageRange() divides by the page size, so it must never be 0.
    m_pageSize = qMax(1, rows);
    if (isActive()) reload();
}

void ServerModeModel::open()
{
    close();
    if (!m_connection)
        throw db::DbError(db::DbErrorKind::Configuration, QStringLiteral("Server mode has no connection"));
    m_probe->setConnection(m_connection);
    // The probe has to be open before ServerModeSql is built, because its field names are what
    // column names are checked against.
    m_probe->setSql(ServerModeSql::probe(m_sqlText));
    m_probe->open();
    try {
        m_sql = std::make_unique<ServerModeSql>(m_connection->dialect(), m_sqlText, m_probe->fieldNames());
        m_sql->setOrderableFields(orderableFields(*m_probe, m_connection->dialect()));
        // column() throws for a key the SQL does not return, so a wrong key stops open() here
        // instead of failing at the first page.
        for (const QString& key : m_keyFields)
            m_sql->column(key);
        reload();
    } catch (...) {
        // Dropping m_sql makes isActive() false again, and the reset tells views that no rows are
        // left before the exception goes on to the caller.
        m_sql.reset();
        m_probe->close();
        beginResetModel();
        m_count = 0;
        endResetModel();
        throw;
    }
}

void ServerModeModel::close()
{
    if (!isActive()) return;
    beginResetModel();
    // The filter and m_groupKeys outlast closing, so a later open() applies them again.
    m_sql.reset();
    m_probe->close();
    m_count = 0;
    m_pages.clear();
    m_groupStarts.clear();
    m_summaries.clear();
    endResetModel();
}

void ServerModeModel::refresh()
{
    if (isActive()) reload();
}

void ServerModeModel::reload()
{
    // The count runs before the reset begins, so a failing query throws while the old rows and
    // pages are still in place.
    const BoundStatement count = m_sql->count(m_criteria);
    const db::ResultSet result = m_connection->query(count.sql, count.parameters);
    beginResetModel();
    m_count = result.rows.isEmpty() ? 0 : int(result.rows.at(0).at(0).toLongLong());
    m_pages.clear();
    // m_groupKeys stays, so rows are still ordered by group, but without starts pageRange() falls
    // back to pages of fixed length.
    m_groupStarts.clear();
    m_summaries.clear();
    m_lastError.clear();
    endResetModel();
}

void ServerModeModel::setFilter(const FilterCriteria& criteria)
{
    // Building the condition looks up the names of an active filter and throws on an unknown one.
    // While the model is closed there is nothing to check against, so such a name shows up in
    // open(), when the count is built.
    if (isActive()) {
        QVariantList unused;
        m_sql->where(criteria, unused); // names checked before the filter is taken
    }
    m_criteria = criteria;
    if (isActive()) reload();
}

// Model columns follow GridColumns, not the order of the result, so the field is found by name.
// The result is null while closed or when the SQL returns no such field.
db::Field* ServerModeModel::fieldAt(int modelColumn) const
{
    if (!isActive() || modelColumn < 0 || modelColumn >= m_columns->count()) return nullptr;
    return m_probe->findField(m_columns->at(modelColumn)->fieldName());
}

QStringList ServerModeModel::fieldNames() const
{
    return isActive() ? m_probe->fieldNames() : QStringList();
}

int ServerModeModel::fieldIndex(const QString& fieldName) const
{
    const db::Field* field = isActive() ? m_probe->findField(fieldName) : nullptr;
    return field ? field->index() : -1;
}

// Names the result lacks are left out, since ServerModeSql::column() would throw on them. A field
// that is both grouped and sorted appears twice here; page() keeps the first, so the group's
// direction wins.
QList<ServerSortKey> ServerModeModel::sorting() const
{
    QList<ServerSortKey> keys;
    for (const ServerSortKey& g : m_groupKeys)
        if (fieldIndex(g.fieldName) >= 0) keys << g;
    for (const SortedColumn& s : m_columns->sortedColumns())
        if (fieldIndex(s.column->fieldName()) >= 0)
            keys << ServerSortKey{s.column->fieldName(), s.order == SortOrder::Descending};
    return keys;
}

std::pair<int, int> ServerModeModel::pageRange(int row) const
{
    // Without group starts, pages begin at multiples of the page size: row 250 with size 100 lies
    // in the page from 200.
    if (m_groupStarts.empty()) return {row / m_pageSize * m_pageSize, m_pageSize};
    // The last start not after the row opens its group, and pages are counted from there. With
    // starts 0, 250 and 300 and size 100, row 230 gives first 200 and length 50, because the group
    // ends at 250; row 270 gives first 250 and length 50.
    const auto next = std::upper_bound(m_groupStarts.begin(), m_groupStarts.end(), row);
    const int start = next == m_groupStarts.begin() ? 0 : *(next - 1);
    const int end = next == m_groupStarts.end() ? m_count : *next;
    const int first = start + (row - start) / m_pageSize * m_pageSize;
    return {first, qMax(1, qMin(m_pageSize, end - first))};
}

void ServerModeModel::reportLoadError(const std::exception& error) const
{
    m_lastError = QString::fromUtf8(error.what());
    // Fetching happens in const methods such as data(), while the signal is a non-const member,
    // hence the cast.
    emit const_cast<ServerModeModel*>(this)->loadError(m_lastError);
}

// The returned pointer holds only until the next call, which may rotate, erase or append pages.
const ServerModeModel::Page* ServerModeModel::pageOf(int row) const
{
    if (!isActive() || row < 0 || row >= m_count) return nullptr;
    const auto [first, size] = pageRange(row);
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first != first) continue;
        // Moves the hit to the back and keeps the order of the others: a hit on 0 in pages 0, 100,
        // 200 leaves 100, 200, 0. The front is thus the page to drop first.
        std::rotate(it, it + 1, m_pages.end());
        return &m_pages.back();
    }
    try {
        const BoundStatement s = m_sql->page(m_criteria, sorting(), m_keyFields, first, size);
        db::ResultSet result = m_connection->query(s.sql, s.parameters);
        // Dropping the oldest page waits until the query has succeeded, so a failed fetch costs no
        // kept page.
        if (m_pages.size() >= KeptPages) m_pages.erase(m_pages.begin());
        m_pages.push_back(Page{first, std::move(result.rows)});
        m_lastError.clear();
        return &m_pages.back();
    } catch (const std::exception& error) {
        // Nothing is stored for a failed page, so the next request for one of its rows queries
        // again.
        reportLoadError(error);
        return nullptr;
    }
}

QVariant ServerModeModel::value(int row, const QString& fieldName) const
{
    // The probe and the page both select * from the same SQL, so a field's index in one is its
    // column in the other.
    const int column = fieldIndex(fieldName);
    const Page* page = column >= 0 ? pageOf(row) : nullptr;
    const int inPage = page ? row - page->first : -1;
    // A page can come back shorter than the count promised when rows were deleted in between; such
    // rows read as null.
    if (!page || inPage >= int(page->rows.size()) || column >= page->rows.width()) return {};
    return page->rows.at(inPage).at(column);
}

QVariantList ServerModeModel::keyValues(int row) const
{
    QVariantList values;
    // The same default as in ServerModeSql::page(). Rows share a page, so after a successful fetch
    // the further keys need no query.
    const QStringList keys = m_keyFields.isEmpty() ? fieldNames().mid(0, 1) : m_keyFields;
    for (const QString& key : keys)
        values << value(row, key);
    return values;
}

QString ServerModeModel::displayText(int row, int modelColumn) const
{
    const db::Field* field = fieldAt(modelColumn);
    if (!field) return {};
    return columnText(*m_columns->at(modelColumn), *field, value(row, field->name()));
}

QVariant ServerModeModel::summary(const QString& fieldName, SummaryKind kind) const
{
    const db::Field* field = isActive() ? m_probe->findField(fieldName) : nullptr;
    if (!field || kind == SummaryKind::None) return {};
    const QString key = summaryKey(fieldName, kind);
    const auto cached = m_summaries.constFind(key);
    // A null result is cached too, as the test is for the entry and not its value. A failing query
    // throws before the insert and is tried again next time.
    if (cached != m_summaries.constEnd()) return *cached;
    const BoundStatement s = m_sql->aggregates(m_criteria, {ServerAggregate{fieldName, kind}});
    const db::ResultSet result = m_connection->query(s.sql, s.parameters);
    QVariant value;
    if (!result.rows.isEmpty()) {
        const auto row = result.rows.at(0);
        // Average selects two columns, sum and count; the other kinds select one.
        value = serverSummaryValue(*field, kind, row.at(0), row.size() > 1 ? row.at(1) : QVariant());
    }
    m_summaries.insert(key, value);
    return value;
}

QString ServerModeModel::footerText(const GridColumn* column) const
{
    const SummarySetting& setting = column->summary(SummaryPosition::Footer);
    const db::Field* field = isActive() ? m_probe->findField(column->fieldName()) : nullptr;
    if (!field || setting.kind == SummaryKind::None) return {};
    try {
        return summaryText(*field, setting, summary(column->fieldName(), setting.kind));
    } catch (const std::exception& error) {
        // The error text is kept but loadError is not emitted, and the footer stays blank.
        m_lastError = QString::fromUtf8(error.what());
        return {};
    }
}

QList<ServerGroup> ServerModeModel::groups(const QStringList& groupFields,
                                           const QList<ServerAggregate>& wanted) const
{
    // The groups come in ascending order, and neither the paging nor m_groupKeys changes.
    QList<ServerSortKey> keys;
    for (const QString& name : groupFields)
        keys << ServerSortKey{name, false};
    return queryGroups(keys, wanted);
}

QList<ServerGroup> ServerModeModel::queryGroups(const QList<ServerSortKey>& keys,
                                                const QList<ServerAggregate>& wanted) const
{
    QList<ServerGroup> out;
    if (!isActive()) return out;
    const BoundStatement s = m_sql->groups(m_criteria, keys, wanted);
    const db::ResultSet result = m_connection->query(s.sql, s.parameters);
    const int n = int(keys.size());
    // The running sum of group sizes gives row positions because the groups use the same filter as
    // the pages and the same leading order. Sizes 3, 5 and 2 start at rows 0, 3 and 8.
    int firstRow = 0;
    for (const auto row : result.rows) {
        ServerGroup group;
        for (int i = 0; i < n; ++i)
            group.values << row.at(i);
        group.rowCount = row.at(n).toLongLong();
        group.firstRow = firstRow;
        firstRow += int(group.rowCount);
        // Columns come as keys, COUNT(*), then aggregates, with two for an Average. With two keys,
        // a Sum and an Average, the count is column 2, the Sum 3 and the Average 4 and 5. This
        // must match ServerModeSql::groups().
        int at = n + 1;
        for (const ServerAggregate& a : wanted) {
            const db::Field& field = m_probe->fieldByName(a.fieldName);
            const QVariant v = row.at(at++);
            const QVariant count = a.kind == SummaryKind::Average ? row.at(at++) : QVariant();
            group.summaries << serverSummaryValue(field, a.kind, v, count);
        }
        out << group;
    }
    return out;
}

QList<QList<ServerGroup>> ServerModeModel::groupRows(const QList<ServerSortKey>& keys,
                                                     const QList<ServerAggregate>& wanted)
{
    m_groupKeys = keys;
    m_groupStarts.clear();
    m_pages.clear(); // they were ordered otherwise
    QList<QList<ServerGroup>> levels;
    if (!isActive() || keys.isEmpty()) return levels;
    try {
        // One query per level: keys A and B give the groups by A, then those by A and B.
        for (qsizetype level = 1; level <= keys.size(); ++level)
            levels << queryGroups(keys.mid(0, level), wanted);
    } catch (const std::exception& error) {
        // Without the keys, sorting() returns to the columns' order. The starts and pages were
        // already cleared above.
        m_groupKeys.clear();
        reportLoadError(error);
        return {};
    }
    // Only the innermost level sets page borders; an outer group starts where its first inner
    // group does.
    for (const ServerGroup& group : levels.last())
        m_groupStarts.push_back(group.firstRow);
    return levels;
}

int ServerModeModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_count;
}

int ServerModeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns->count();
}

QVariant ServerModeModel::data(const QModelIndex& index, int role) const
{
    const db::Field* field = index.isValid() ? fieldAt(index.column()) : nullptr;
    if (!field) return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
    case FieldValueRole:
        return value(index.row(), field->name());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnAlignment(*m_columns->at(index.column()), field));
    default:
        return {};
    }
}

QVariant ServerModeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns->count())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn* column = m_columns->at(section);
    // The field is null while the model is closed, so the caption is asked for without one then.
    return shownCaption(*column, fieldAt(section));
}

} // namespace grid
