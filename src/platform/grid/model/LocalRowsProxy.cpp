/*
 * Keeps a filtered and sorted view of another model as two vectors of row numbers: one from proxy
 * row to source row, and its inverse. Filtering decides which source rows enter the first vector,
 * sorting permutes it, and the inverse is rebuilt from it. The source's signals drive the upkeep:
 * a reset collects everything again, while inserts and removals patch the vectors in place. The
 * comparison functions at the top define the order that sorting uses.
 */
#include "platform/grid/model/LocalRowsProxy.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/TurkishText.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <optional>

namespace grid {

// Looks at the type alone, so a null variant of a numeric type also counts as a number;
// compareGridValues therefore settles nulls before it asks. Booleans count too, which puts false
// before true.
bool isGridNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

namespace {

// Three-way order of two numbers.
template <typename Number> int compareNumbers(Number x, Number y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Plain stored integers and doubles in place, as toLongLong() and toDouble()
// read them; none for nulls and other types.
std::optional<int> comparePlainNumbers(const QVariant& a, const QVariant& b)
{
    const int ta = db::comparison::storedTypeId(a), tb = db::comparison::storedTypeId(b);
    const auto isInteger = [](int type) { return type == QMetaType::Int || type == QMetaType::LongLong; };
    // Reads the variant's storage directly, so the type passed in must be the one actually stored.
    const auto integerOf = [](const QVariant& v, int type) {
        return type == QMetaType::Int ? qlonglong(*static_cast<const int*>(v.constData()))
                                      : *static_cast<const qlonglong*>(v.constData());
    };
    // Integer pairs stay in 64-bit integers because a double cannot tell neighbours apart beyond
    // 2^53: 9007199254740992 and 9007199254740993 would compare as equal.
    if (isInteger(ta) && isInteger(tb)) return compareNumbers(integerOf(a, ta), integerOf(b, tb));
    const std::optional<double> x = db::comparison::storedNumber(a), y = db::comparison::storedNumber(b);
    if (x && y) return compareNumbers(*x, *y);
    return std::nullopt;
}

} // namespace

// Tries the cheapest comparison first and falls through from numbers to moments to text. A pair of
// different kinds, such as a number and a text, matches none of the earlier cases and is compared
// by its text.
int compareGridValues(const QVariant& a, const QVariant& b)
{
    if (const std::optional<int> order = comparePlainNumbers(a, b)) return *order;
    // Two nulls are equal, so the next sort key decides between them; a single null comes before a
    // value.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isGridNumber(a) && isGridNumber(b)) {
        if (a.typeId() != QMetaType::Double && b.typeId() != QMetaType::Double)
            return compareNumbers(a.toLongLong(), b.toLongLong());
        return compareNumbers(a.toDouble(), b.toDouble());
    }
    // Brings dates, times and date-times to one scale so that they can be mixed. A date counts as
    // its midnight, so 1 May sorts before 1 May 08:00 and after 30 April 23:59.
    const auto moment = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) return text::wallClock(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QTime) return text::onDelphiZeroDate(v.toTime());
        return text::wallClock(v.toDateTime());
    };
    const auto isMoment = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime ||
               v.typeId() == QMetaType::QDateTime;
    };
    if (isMoment(a) && isMoment(b)) {
        const QDateTime x = moment(a), y = moment(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return text::turkishCompareCaseInsensitive(a.toString(), b.toString());
}

// No evaluator and no sort keys exist yet, so the first collection takes every row in source
// order; sorting begins with the first applySorting() call.
LocalRowsProxy::LocalRowsProxy(GridDataModel* source, const GridColumns* columns, QObject* parent)
    : QAbstractProxyModel(parent), m_model(source), m_columns(columns)
{
    QAbstractProxyModel::setSourceModel(source);
    connectSource();
    collectRows();
}

LocalRowsProxy::~LocalRowsProxy() = default;

// The connections are kept in a list so that switching the row source can cut exactly these; a
// model no longer in use would otherwise go on changing the rows.
void LocalRowsProxy::connectSource()
{
    for (const QMetaObject::Connection& c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    const QAbstractItemModel* rows = sourceModel();
    m_sourceConnections << connect(rows, &QAbstractItemModel::modelAboutToBeReset, this,
                                   [this] { beginResetModel(); });
    m_sourceConnections << connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        // The evaluator has to be renewed before the rows are collected, since collectRows() asks
        // it about each row. The sort keys stay as they are.
        makeEvaluator();
        collectRows();
        endResetModel();
    });
    m_sourceConnections << connect(
        rows, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    m_sourceConnections << connect(
        rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int last) { removeRowsOf(first, last); });
    m_sourceConnections << connect(rows, &QAbstractItemModel::rowsRemoved, this,
                                   [this](const QModelIndex&, int first, int last) {
                                       // The removed rows have already left m_rows in
                                       // removeRowsOf(); what remains is to close the gap in the
                                       // source numbers. After rows 2 to 3 go, {5, 0, 4} becomes
                                       // {3, 0, 2}.
                                       const int count = last - first + 1;
                                       for (int& row : m_rows)
                                           if (row > last) row -= count;
                                       renumber();
                                   });
    m_sourceConnections << connect(
        rows, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            // Neighbouring source rows may be scattered or filtered out here, so a source range
            // has no matching proxy range. Changed values neither refilter nor move a row.
            if (topLeft.row() != bottomRight.row()) {
                // Many rows (a column's setting changed): one signal for every row.
                if (!m_rows.empty())
                    emit dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()),
                                     roles);
                return;
            }
            const QModelIndex first = mapFromSource(topLeft);
            if (first.isValid()) emit dataChanged(first, index(first.row(), bottomRight.column()), roles);
        });
    m_sourceConnections << connect(rows, &QAbstractItemModel::headerDataChanged, this,
                                   &QAbstractItemModel::headerDataChanged);
}

bool LocalRowsProxy::isPassThrough() const
{
    return sourceModel() != static_cast<const QAbstractItemModel*>(m_model);
}

// The criteria are kept while another model supplies the rows, so going back to the grid model
// filters by them again.
void LocalRowsProxy::setRowSource(QAbstractItemModel* rows)
{
    if (!rows) rows = m_model;
    if (rows == sourceModel()) return;
    beginResetModel();
    QAbstractProxyModel::setSourceModel(rows);
    connectSource();
    makeEvaluator();
    collectRows();
    endResetModel();
}

void LocalRowsProxy::setLocal(bool local)
{
    if (m_local == local) return;
    m_local = local;
    // Filtering is redone first, as a reset; applySorting() then reads the new m_local and either
    // loads the sort keys or drops them and restores source order.
    rebuildEvaluator();
    applySorting();
}

void LocalRowsProxy::setCriteria(const FilterCriteria& criteria, FilterEvaluationOptions options)
{
    m_criteria = criteria;
    m_options = options;
    rebuildEvaluator();
}

void LocalRowsProxy::clearCriteria()
{
    m_criteria = FilterCriteria{};
    // Without an evaluator every row is in already: nothing to reset.
    if (m_evaluator) rebuildEvaluator();
}

void LocalRowsProxy::rebuildEvaluator()
{
    beginResetModel();
    makeEvaluator();
    collectRows();
    endResetModel();
}

// Leaves no evaluator when filtering is off, the rows come from another model, the dataset is
// closed or the criteria are inactive or empty; accepts() then lets every row in.
void LocalRowsProxy::makeEvaluator()
{
    const db::Dataset* d = m_model->dataset();
    m_evaluator.reset();
    if (m_local && !isPassThrough() && d && d->isActive() && m_criteria.active && !m_criteria.isEmpty())
        m_evaluator = std::make_unique<FilterEvaluator>(m_criteria, *d, m_options);
}

bool LocalRowsProxy::accepts(int sourceRow) const
{
    return !m_evaluator || m_evaluator->matches(sourceRow);
}

// Emits no signals itself, so callers on a live view wrap it in a model reset.
void LocalRowsProxy::collectRows()
{
    m_rows.clear();
    const int count = sourceModel()->rowCount();
    m_rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row)
        if (accepts(row)) m_rows.push_back(row);
    sortRows();
}

// Works on a copy of the rows, so views hear of a change only when the order really differs. The
// set of rows stays the same; only their order can change.
void LocalRowsProxy::applySorting()
{
    m_sorted.clear();
    if (m_local && !isPassThrough()) {
        for (const SortedColumn& s : m_columns->sortedColumns())
            if (const db::Field* field = m_model->fieldAt(m_columns->indexOf(s.column)))
                m_sorted.push_back({field, s.order == SortOrder::Descending});
    }
    std::vector<int> rows = m_rows;
    // With no keys sortRows() leaves the vector alone, so source order is restored here by sorting
    // the row numbers themselves.
    if (m_sorted.empty()) std::sort(rows.begin(), rows.end());
    sortRows(rows);
    // The same order: no layout change for the views to redo.
    if (rows == m_rows) return;
    emit layoutAboutToBeChanged();
    m_layoutProxy = persistentIndexList();
    m_layoutSource.clear();
    // Persistent indexes such as the selection are remembered by source position. This must happen
    // before m_rows is replaced, because mapToSource() reads it; afterwards mapFromSource() finds
    // their new places through the renumbered inverse.
    for (const QModelIndex& i : std::as_const(m_layoutProxy))
        m_layoutSource << QPersistentModelIndex(mapToSource(i));
    m_rows = std::move(rows);
    renumber();
    for (int i = 0; i < m_layoutProxy.size(); ++i)
        changePersistentIndex(m_layoutProxy[i], mapFromSource(m_layoutSource[i]));
    m_layoutProxy.clear();
    m_layoutSource.clear();
    emit layoutChanged();
}

void LocalRowsProxy::sortRows()
{
    sortRows(m_rows);
    renumber();
}

void LocalRowsProxy::sortRows(std::vector<int>& rows) const
{
    if (!m_sorted.empty())
        std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) { return lessThan(a, b); });
}

// Must follow every change of m_rows, or mapFromSource() answers from old positions. With four
// source rows and m_rows {3, 0}, m_position becomes {1, -1, -1, 0}.
void LocalRowsProxy::renumber()
{
    m_position.assign(size_t(sourceModel()->rowCount()), -1);
    for (size_t at = 0; at < m_rows.size(); ++at)
        m_position[size_t(m_rows[at])] = int(at);
}

bool LocalRowsProxy::lessThan(int left, int right) const
{
    for (const SortKey& key : m_sorted) {
        const int order = compareGridValues(key.field->valueAt(left), key.field->valueAt(right));
        // Descending flips the test, which also moves nulls to the end; equal values go on to the
        // next key.
        if (order != 0) return key.descending ? order > 0 : order < 0;
    }
    // Rows equal in every key keep ascending source order, even under a descending key.
    return left < right;
}

void LocalRowsProxy::onRowsInserted(int first, int last)
{
    const int count = last - first + 1;
    // Rows at or after the insertion point have moved down in the source, so their numbers are
    // shifted before the new ones are added. Inserting rows 2 to 3 turns {0, 2, 3} into {0, 4, 5};
    // the new rows then go in at position 1, giving {0, 2, 3, 4, 5}.
    for (int& row : m_rows)
        if (row >= first) row += count;
    std::vector<int> added;
    for (int row = first; row <= last; ++row)
        if (accepts(row)) added.push_back(row);
    if (added.empty()) {
        // Even when the filter rejects all new rows, the shifted numbers and the larger source
        // need a new inverse.
        renumber();
        return;
    }
    // Unsorted lists keep the dataset's order; sorted ones take new rows at the end.
    const auto at = m_sorted.empty() ? std::lower_bound(m_rows.begin(), m_rows.end(), first) : m_rows.end();
    const int position = int(at - m_rows.begin());
    beginInsertRows({}, position, position + int(added.size()) - 1);
    m_rows.insert(m_rows.begin() + position, added.begin(), added.end());
    renumber();
    endInsertRows();
}

void LocalRowsProxy::removeRowsOf(int first, int last)
{
    // One run of adjacent proxy rows at a time, while the source still has the rows.
    const auto removed = [first, last](int row) { return row >= first && row <= last; };
    // Sorting can split a source range into several runs, and each removal signal can describe
    // only one. Removing rows 1 to 3 from {4, 1, 2, 7, 3} first drops positions 1 to 2, then
    // position 2 of the remaining {4, 7, 3}. The search restarts each time because erasing
    // invalidates the iterators.
    for (auto run = std::find_if(m_rows.begin(), m_rows.end(), removed); run != m_rows.end();
         run = std::find_if(m_rows.begin(), m_rows.end(), removed)) {
        const auto end = std::find_if_not(run, m_rows.end(), removed);
        const int begin = int(run - m_rows.begin());
        beginRemoveRows({}, begin, begin + int(end - run) - 1);
        m_rows.erase(run, end);
        endRemoveRows();
    }
}

QModelIndex LocalRowsProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= int(m_rows.size()) || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex LocalRowsProxy::parent(const QModelIndex&) const
{
    return {};
}

int LocalRowsProxy::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LocalRowsProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : sourceModel()->columnCount();
}

QModelIndex LocalRowsProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.row() >= int(m_rows.size())) return {};
    return sourceModel()->index(m_rows[size_t(proxyIndex.row())], proxyIndex.column());
}

// Gives an invalid index for a filtered-out row, so callers have to check the result before using
// it.
QModelIndex LocalRowsProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= int(m_position.size())) return {};
    const int at = m_position[size_t(sourceIndex.row())];
    return at < 0 ? QModelIndex() : index(at, sourceIndex.column());
}

} // namespace grid
