/*
 * Turns the flat rows of the source proxy into one list of group rows, records and footers;
 * ungrouped, the source rows pass through unchanged. A rebuild ranks the values of the grouped
 * columns, sorts the records by rank, cuts them into nested ranges and lists the rows that the
 * expanded groups show. Three numberings meet here: the proxy row, the record (its position in
 * group order, counted in collapsed groups too) and the source row, linked by m_rows, m_order and
 * their inverse tables. The tables are refilled between the model's begin and end notices, and
 * expanded states survive a rebuild as paths of group values.
 */
#include "platform/grid/model/GroupingProxy.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/ValueComparison.h"
#include "platform/grid/columns/ColumnText.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/model/LocalRowsProxy.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/summary/SummaryCalculator.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/TurkishText.h"
#include "platform/text/WallClock.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>

namespace grid {

namespace {

// What makes two values one group: grid order compares them equal (numbers
// by value, moments by time, texts case-insensitively in Turkish).
struct ValueKey
{
    int kind = 0; // 0 null, 1 number, 2 moment, 3 text
    double number = 0;
    qint64 moment = 0;
    QString text;

    // The kind is compared too, so null and the number 0 stay apart although their other members
    // are equal.
    bool operator==(const ValueKey&) const = default;
};

// Values of different types can share a key: a date equals the date-time at its midnight, and an
// integer equals the double of the same value. A null of whatever type keeps kind 0.
ValueKey keyOf(const QVariant& v)
{
    ValueKey key;
    if (v.isNull()) return key;
    if (isGridNumber(v)) {
        key.kind = 1;
        key.number = (v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData())
                      : v.typeId() == QMetaType::Int  ? *static_cast<const int*>(v.constData())
                                                      : v.toDouble()) +
                     0.0; // -0 and 0 alike
        return key;
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        key.kind = 2;
        key.moment = v.toDate().toJulianDay() * 86400000LL;
        return key;
    case QMetaType::QTime:
        key.kind = 2;
        // A bare time is placed on the zero date, so 06:00 gets that day's milliseconds plus
        // 21600000 and equals a date-time of 06:00 on that day.
        key.moment = text::delphiZeroDate().toJulianDay() * 86400000LL + v.toTime().msecsSinceStartOfDay();
        return key;
    case QMetaType::QDateTime: {
        const QDateTime moment = v.toDateTime();
        key.kind = 2;
        // Date and clock time are taken as they read, without converting between time zones, so
        // two moments that show the same clock time share a key.
        key.moment = moment.date().toJulianDay() * 86400000LL + moment.time().msecsSinceStartOfDay();
        return key;
    }
    default:
        key.kind = 3;
        key.text = text::turkishUpper(v.toString());
        return key;
    }
}

// QHash finds this by argument type. It must cover no member that the equality ignores, or equal
// keys could land in different places.
size_t qHash(const ValueKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.number, key.moment, key.text);
}

// A bare time is not a moment here, so the date format is not applied to it and it is grouped by
// its own value.
bool isMoment(const QVariant& v)
{
    return !v.isNull() && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime);
}

// Expects a value that passed isMoment. A date becomes its midnight, so that a format with a time
// part can be applied as well.
QDateTime momentOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? text::wallClock(v.toDate(), QTime(0, 0))
                                          : text::wallClock(v.toDateTime());
}

bool isDateField(const db::Field* field)
{
    return field && (field->kind() == db::FieldKind::Date || field->kind() == db::FieldKind::DateTime);
}

// Buckets of number values by their value, in an open-addressing table:
// grouped columns mostly hold codes, and this is the lookup of every row.
class NumberBuckets
{
public:
    // The bucket of the number; a new one numbered next when it is new.
    int bucketOf(double number, int next)
    {
        // Growing at half full keeps empty slots in the table, which the probing below needs in
        // order to end for a new number. It also makes the first table, since 0 * 2 >= 0 holds on
        // the first call.
        if (m_used * 2 >= m_slots.size()) grow();
        quint64 bits;
        // Numbers are compared by their bits, so a NaN finds its own slot again, which it would
        // not with ==. In return the caller must turn -0 into 0 first, as their bits differ.
        std::memcpy(&bits, &number, sizeof bits);
        for (size_t at = slotOf(bits);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            // The bucket, not the bits, marks a slot as empty: bits of 0 are the valid number 0.
            if (slot.bucket < 0) {
                slot = {bits, next};
                ++m_used;
                return next;
            }
            if (slot.bits == bits) return slot.bucket;
        }
    }

private:
    struct Slot
    {
        quint64 bits = 0;
        int bucket = -1;
    };
    // The high bits of the product: doubles of small whole numbers differ only in their high bits.
    size_t slotOf(quint64 bits) const { return size_t((bits * 0x9E3779B97F4A7C15ull) >> m_shift); }
    void grow()
    {
        // The size goes 64, 128, 256 and so on. It must stay a power of two, because the probing
        // wraps with size - 1 as a mask and the shift is taken from its trailing zeros.
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        // Leaves as many high bits as the size needs: 64 slots give a shift of 58, and the 6 bits
        // left address slots 0 to 63.
        m_shift = 64 - std::countr_zero(m_slots.size());
        for (const Slot& slot : old) {
            if (slot.bucket < 0) continue;
            // Slots must be placed anew because the shift has changed. The old table holds
            // distinct bits, so looking for a free slot is enough and no comparison is needed.
            size_t at = slotOf(slot.bits);
            while (m_slots[at].bucket >= 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    // A shift by 64 would be undefined for a 64-bit value; bucketOf grows the empty table before
    // it asks for a slot, so this start value is not used for shifting.
    int m_shift = 64;
};

// A plain stored number read in place (as keyOf reads it); none for other values.
std::optional<double> plainNumber(const QVariant& v)
{
    // The stored type decides, and what is not one of these three types, nulls included, goes
    // through keyOf and the hash instead.
    switch (db::comparison::storedTypeId(v)) {
    case QMetaType::Int:
        return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong*>(v.constData()));
    case QMetaType::Double:
        return *static_cast<const double*>(v.constData());
    default:
        return std::nullopt;
    }
}

} // namespace

// The field's values on the rows, bucketed by hashing (one pass, no
// comparison sort), then the distinct values sorted in grid order and
// numbered: ranks by source row, one value per rank.
void GroupingProxy::rankValues(const db::Field* field, const std::vector<int>& datasetRows, Level& level)
{
    level.values.clear();
    // Without a field the rows share rank 0 and one null value, so the level still exists and
    // forms one group within its parent.
    if (!field) {
        level.ranks.assign(datasetRows.size(), 0);
        level.values.push_back({});
        return;
    }
    // Each row's bucket first, its rank once the buckets are in order.
    std::vector<int>& bucket = level.ranks;
    // The ranks' own memory holds the bucket numbers until the last loop turns them into ranks,
    // which saves a second list as long as the rows.
    bucket.resize(datasetRows.size());
    NumberBuckets numberBuckets;
    QHash<ValueKey, int> bucketOf;
    std::vector<QVariant> firstValues;
    // A data field is read by its column index straight from the dataset; other fields are asked
    // for their value row by row.
    const int column = field->isDataField() ? field->index() : -1;
    // Declared outside the loop so that the reference to a computed value has an object to refer
    // to while the row is handled.
    QVariant computed;
    for (size_t r = 0; r < datasetRows.size(); ++r) {
        const QVariant& value = column >= 0 ? field->dataset().value(datasetRows[r], column)
                                            : (computed = field->valueAt(datasetRows[r]));
        // Both tables number new buckets from this one count, so a bucket number is also an index
        // into firstValues. Rows holding 7, A, 7 get the buckets 0, 1, 0.
        const int next = int(firstValues.size());
        if (const std::optional<double> number = plainNumber(value)) {
            bucket[r] = numberBuckets.bucketOf(*number + 0.0, next); // -0 and 0 alike
        } else {
            const ValueKey key = keyOf(value);
            auto found = bucketOf.constFind(key);
            if (found == bucketOf.cend()) found = bucketOf.insert(key, next);
            bucket[r] = *found;
        }
        // The row got the next free number, so it opened a bucket and its value stands for it.
        // Skipping this once would shift the numbers of later buckets against their values.
        if (bucket[r] == next) firstValues.push_back(value);
    }
    // Must come before the sort, as it renumbers the buckets and shortens firstValues.
    if (!level.dateFormat.isEmpty()) mergeByDateText(level.dateFormat, firstValues, bucket);
    std::vector<int> byValue(firstValues.size());
    std::iota(byValue.begin(), byValue.end(), 0);
    // Sorts bucket numbers rather than values, so the cost depends on the number of distinct
    // values and not on the number of rows. Descending order swaps the test, which keeps it a
    // strict ordering.
    std::stable_sort(byValue.begin(), byValue.end(), [&](int a, int b) {
        const int order = compareGridValues(firstValues[size_t(a)], firstValues[size_t(b)]);
        return level.descending ? order > 0 : order < 0;
    });
    std::vector<int> rankOfBucket(firstValues.size());
    for (size_t i = 0; i < byValue.size(); ++i) {
        const QVariant& value = firstValues[size_t(byValue[i])];
        // Buckets that grid order calls equal get one rank here, even if the two tables kept them
        // apart, as can happen with equal numbers of different stored types. Being neighbours
        // after the sort, they need only the last value compared.
        if (level.values.empty() || compareGridValues(level.values.back(), value) != 0)
            level.values.push_back(value);
        rankOfBucket[size_t(byValue[i])] = int(level.values.size()) - 1;
    }
    // Ascending example: the values 30, 10, 30, 20 have the buckets 0, 1, 0, 2; the sorted values
    // are 10, 20, 30, so buckets 0, 1, 2 have the ranks 2, 0, 1 and the rows end as 2, 0, 2, 1.
    for (int& rank : level.ranks)
        rank = rankOfBucket[size_t(rank)];
}

// Joins the buckets of moments that read the same in the format; a joined
// bucket keeps its earliest value, so groups still follow time order.
void GroupingProxy::mergeByDateText(const QString& format, std::vector<QVariant>& firstValues,
                                    std::vector<int>& bucket)
{
    // With a format showing month and year, 15 March and 2 March 2024 give the same text and
    // become one bucket, whose value is 2 March.
    QHash<QString, int> mergedOfText;
    std::vector<QVariant> merged;
    std::vector<int> mergedOf(firstValues.size());
    for (size_t b = 0; b < firstValues.size(); ++b) {
        const QVariant& value = firstValues[b];
        // Nulls and values that are no moments keep a bucket of their own and are not looked up by
        // text, so they cannot join a date that reads alike.
        if (!isMoment(value)) {
            mergedOf[b] = int(merged.size());
            merged.push_back(value);
            continue;
        }
        const QString text = text::formatDateTime(format, momentOf(value), text::FormatSettings::turkish());
        const auto found = mergedOfText.constFind(text);
        if (found == mergedOfText.cend()) {
            mergedOfText.insert(text, int(merged.size()));
            mergedOf[b] = int(merged.size());
            merged.push_back(value);
            continue;
        }
        mergedOf[b] = *found;
        if (compareGridValues(value, merged[size_t(*found)]) < 0) merged[size_t(*found)] = value;
    }
    for (int& b : bucket)
        b = mergedOf[size_t(b)];
    // The rows now carry merged numbers, so the caller must get the merged values along with them;
    // the two lists have to match by index.
    firstValues.swap(merged);
}

// A group value as its group row and its path show it.
QString GroupingProxy::valueText(const Level& level, const QVariant& value)
{
    // This text goes into the remembered paths, so it must come out the same for the same group
    // after a rebuild.
    if (level.dateFormat.isEmpty() || !isMoment(value)) return value.toString();
    return text::formatDateTime(level.dateFormat, momentOf(value), text::FormatSettings::turkish());
}

GroupingProxy::GroupingProxy(LocalRowsProxy* source, const GridColumns* columns, QObject* parent)
    : QAbstractProxyModel(parent), m_source(source), m_columns(columns)
{
    QAbstractProxyModel::setSourceModel(source);
    connectSource();
    connect(columns, &GridColumns::columnChanged, this, [this] {
        // The cache key holds group, column and position but not the kind of summary, so after a
        // change of kind the old result would still be found.
        m_summaryCache.clear();
        // Server groups bring only the summaries asked for: ask again for new ones.
        if (m_byServer && isGrouped() && !m_changing && !m_resetOpen &&
            wantedServerAggregates() != m_serverWanted)
            resetWith([this] { rebuild(); });
    });
}

GridDataModel* GroupingProxy::gridModel() const
{
    return m_source->gridModel();
}

const GridColumn* GroupingProxy::columnAt(int modelColumn) const
{
    return modelColumn >= 0 && modelColumn < m_columns->count() ? m_columns->at(modelColumn) : nullptr;
}

// --- source signals ----------------------------------------------------------

void GroupingProxy::connectSource()
{
    // One inserted or removed record can move rows anywhere among the groups, so while grouped the
    // whole model is reset. The flag lets several notices share one reset, and nothing is opened
    // inside the reset of beginSourceChange.
    const auto openReset = [this] {
        if (m_changing) return;
        if (!m_resetOpen) beginResetModel();
        m_resetOpen = true;
    };
    // The tables are rebuilt before the reset ends, because views read the new rows as soon as it
    // does. A closing notice without an open reset is ignored.
    const auto closeReset = [this] {
        if (m_changing || !m_resetOpen) return;
        rebuild();
        m_resetOpen = false;
        endResetModel();
    };
    connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, openReset);
    connect(m_source, &QAbstractItemModel::modelReset, this, closeReset);
    connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, openReset](const QModelIndex&, int first, int last) {
                // If this does not apply, proxy rows and source rows have the same numbers and the
                // range is passed on as it is.
                if (groupedBySource()) return openReset();
                beginInsertRows({}, first, last);
            });
    connect(m_source, &QAbstractItemModel::rowsInserted, this, [this, closeReset] {
        if (groupedBySource()) return closeReset();
        endInsertRows();
    });
    connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, openReset](const QModelIndex&, int first, int last) {
                if (groupedBySource()) return openReset();
                beginRemoveRows({}, first, last);
            });
    connect(m_source, &QAbstractItemModel::rowsRemoved, this, [this, closeReset] {
        if (groupedBySource()) return closeReset();
        endRemoveRows();
    });
    connect(m_source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        if (m_changing) return;
        emit layoutAboutToBeChanged();
        // The persistent indexes of views are kept together with their source indexes, because
        // their proxy rows lose their meaning once the order changes. The source side is
        // persistent too, so it follows the source's own reordering.
        m_layoutProxy = persistentIndexList();
        m_layoutSource.clear();
        for (const QModelIndex& i : std::as_const(m_layoutProxy))
            m_layoutSource << QPersistentModelIndex(mapToSource(i));
    });
    connect(m_source, &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_changing) return;
        // Must precede the mapping below, which reads the new tables. Group rows and footers had
        // no source index, so their persistent indexes become invalid, as do those of records now
        // hidden in a collapsed group.
        rebuild();
        for (int i = 0; i < m_layoutProxy.size(); ++i)
            changePersistentIndex(m_layoutProxy[i], mapFromSource(m_layoutSource[i]));
        m_layoutProxy.clear();
        m_layoutSource.clear();
        emit layoutChanged();
    });
    connect(m_source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (m_changing) return;
                if (!isGrouped()) {
                    emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                    return;
                }
                // One changed value can alter summaries in its group, in the outer groups and in
                // footers, so the shown rows are reported as a whole. The records keep their
                // places until the next rebuild.
                m_summaryCache.clear();
                if (!m_rows.empty())
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
            });
    connect(m_source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

// The change runs while the views regard the model as being reset, so it may refill the tables
// freely, but it must not begin another reset itself.
void GroupingProxy::resetWith(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
}

// Ungrouped this does nothing and the source's own signals pass through. Grouped, it opens one
// reset that covers whatever the source reports until endSourceChange.
void GroupingProxy::beginSourceChange()
{
    if (!isGrouped() || m_changing) return;
    beginResetModel();
    m_changing = true;
}

void GroupingProxy::endSourceChange()
{
    // Nothing is open if the begin call was skipped, so callers can pair the two calls without
    // asking whether rows are grouped.
    if (!m_changing) return;
    m_changing = false;
    rebuild();
    endResetModel();
}

// --- building ----------------------------------------------------------------

void GroupingProxy::regroup()
{
    resetWith([this] {
        // A path lists the values level by level from the outermost group, so paths made under
        // other levels would not fit the new groups.
        m_collapsed.clear();
        m_expanded.clear();
        rebuild();
    });
}

void GroupingProxy::setFooterMode(GroupFooterMode mode)
{
    if (m_footerMode == mode) return;
    resetWith([this, mode] {
        m_footerMode = mode;
        // Footers affect neither the order nor the groups, so listing the rows again is enough and
        // summaries stay cached.
        buildRows();
    });
}

void GroupingProxy::setDateGroupFormat(const QString& format)
{
    if (m_dateGroupFormat == format) return;
    // Kept even while ungrouped; buildLevels picks it up when date columns are grouped later.
    m_dateGroupFormat = format;
    if (isGrouped()) resetWith([this] { rebuild(); });
}

void GroupingProxy::buildLevels()
{
    m_levels.clear();
    // Set before the return below, because rebuild and the column handler also read it when there
    // are no levels.
    m_byServer = serverRows() != nullptr;
    if (m_source->isPassThrough() && !m_byServer) return; // rows of another model are not grouped
    for (const GridColumn* column : m_columns->groupedColumns()) {
        const db::Field* field = fieldOf(m_columns->indexOf(column));
        // A server group needs a field to group by. Locally such a column stays a level, and
        // rankValues puts its rows into one group.
        if (m_byServer && !field) continue;
        const bool byDateText = !m_byServer && isDateField(field);
        m_levels.push_back({column,
                            column->sortOrder() == SortOrder::Descending,
                            byDateText ? m_dateGroupFormat : QString(),
                            {},
                            {},
                            {}});
    }
}

void GroupingProxy::rebuild()
{
    // Cached summaries are keyed by group number, and the numbers are given out anew below, so an
    // old entry could belong to a different group.
    m_summaryCache.clear();
    m_order.clear();
    m_recordOf.clear();
    m_datasetRows.clear();
    m_groups.clear();
    m_topGroups.clear();
    m_rows.clear();
    m_rowOfRecord.clear();
    buildLevels();
    // The server rows still hold the keys of an earlier grouping although no column is grouped
    // now, so they are told to drop them.
    if (m_byServer && m_levels.empty() && !serverRows()->groupKeys().isEmpty()) serverRows()->groupRows({});
    if (m_levels.empty()) return;
    const int count = m_source->rowCount();
    const std::vector<int>& datasetRows = m_source->rows();
    if (m_byServer)
        rankServerGroups(count);
    else
        for (Level& level : m_levels)
            rankValues(fieldOf(m_columns->indexOf(level.column)), datasetRows, level);
    // The steps below read the first level and need a filled m_order, so building stops when
    // ranking left no level.
    if (m_levels.empty()) return;
    orderRecords(count);
    // m_order leads from record to source row and m_recordOf back: an order of 2, 0, 1 gives the
    // inverse 1, 2, 0. Both are needed, one for reading cells and one for finding a record's row.
    m_recordOf.assign(size_t(count), -1);
    m_datasetRows.resize(size_t(count));
    for (int record = 0; record < count; ++record) {
        const int sourceRow = m_order[size_t(record)];
        m_recordOf[size_t(sourceRow)] = record;
        m_datasetRows[size_t(record)] = datasetRows[size_t(sourceRow)];
    }
    buildGroups(0, 0, count, -1);
    buildRows();
}

// Stable counting sorts of the source rows, innermost level first: the
// source order stays inside a group. The first pass reads the rows in
// source order without a list of them.
void GroupingProxy::orderRecords(int count)
{
    std::vector<int> previous;
    for (auto level = m_levels.rbegin(); level != m_levels.rend(); ++level) {
        // Counts are stored one place further on, so the running sum gives each rank its first
        // position. Ranks 1, 0, 1 count as 0, 1, 2 and sum to 0, 1, 3: rank 0 starts at 0 and rank
        // 1 at 1, and the order becomes 1, 0, 2.
        std::vector<int> starts(level->values.size() + 1, 0);
        for (int rank : level->ranks)
            ++starts[size_t(rank) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        m_order.resize(size_t(count));
        const auto place = [&](int row) {
            // Moves the start of the rank on by one, so rows of equal rank are placed in the order
            // they are read. This stability carries the inner level's order through the outer
            // passes.
            m_order[size_t(starts[size_t(level->ranks[size_t(row)])]++)] = row;
        };
        if (level == m_levels.rbegin()) {
            for (int row = 0; row < count; ++row)
                place(row);
        } else {
            for (int row : previous)
                place(row);
        }
        // Hands the finished order to the next pass and reuses the old buffer. The outermost pass
        // skips the swap, so its result stays in m_order.
        if (std::next(level) != m_levels.rend()) previous.swap(m_order);
    }
}

// Expects records begin to end, end excluded, to be sorted by this level, so that equal ranks lie
// side by side. Parents get their number before their children, which leaves m_groups in the order
// outer before inner.
void GroupingProxy::buildGroups(int level, int begin, int end, int parent)
{
    const Level& values = m_levels[size_t(level)];
    const auto rankOf = [&](int record) { return values.ranks[size_t(m_order[size_t(record)])]; };
    for (int first = begin; first < end;) {
        int next = first + 1;
        while (next < end && rankOf(next) == rankOf(first))
            ++next;
        Group group;
        group.level = level;
        group.begin = first;
        group.end = next;
        group.parent = parent;
        const int id = int(m_groups.size());
        m_groups.push_back(std::move(group));
        // Local groups start expanded unless remembered as collapsed; server groups start
        // collapsed unless remembered as expanded. The group must already be in m_groups with its
        // parent set, since the path is read from there.
        m_groups.back().expanded = m_byServer ? isRemembered(m_expanded, id) : !isRemembered(m_collapsed, id);
        (parent >= 0 ? m_groups[size_t(parent)].children : m_topGroups).push_back(id);
        // Groups are reached by number from here on, because the recursion appends to m_groups and
        // may move its elements.
        if (level + 1 < int(m_levels.size())) buildGroups(level + 1, first, next, id);
        first = next;
    }
}

void GroupingProxy::buildRows()
{
    m_rows.clear();
    // A record keeps -1 unless an expanded group lists it below, which is how a hidden record is
    // told from a shown one.
    m_rowOfRecord.assign(m_order.size(), -1);
    for (int group : m_topGroups)
        appendGroupRows(group);
}

void GroupingProxy::appendGroupRows(int id)
{
    const Group& group = m_groups[size_t(id)];
    m_rows.push_back({GroupRow, id, -1});
    if (group.expanded) {
        // Records hang on the innermost groups alone; a group with children shows those instead,
        // or its records would be listed twice.
        if (group.children.empty()) {
            for (int record = group.begin; record < group.end; ++record) {
                m_rowOfRecord[size_t(record)] = int(m_rows.size());
                m_rows.push_back({DataRow, id, record});
            }
        }
        for (int child : group.children)
            appendGroupRows(child);
    }
    if (m_footerMode == GroupFooterMode::Always ||
        (m_footerMode == GroupFooterMode::WhenExpanded && group.expanded))
        m_rows.push_back({GroupFooterRow, id, -1});
}

// The group's values from the outer level in, as its expanded state is remembered by.
QString GroupingProxy::groupPath(int id) const
{
    const Group& group = m_groups[size_t(id)];
    const Level& level = m_levels[size_t(group.level)];
    // The first record stands for the group: its source row leads to the rank and the rank to the
    // value, which is shared by the records of the range.
    const QVariant& value = level.values[size_t(level.ranks[size_t(m_order[size_t(group.begin)])])];
    // The separator before each value keeps different splits apart: A then BC would otherwise give
    // the same path as AB then C.
    return (group.parent >= 0 ? groupPath(group.parent) : QString()) + QChar(0x1f) + valueText(level, value);
}

// Whether the paths hold the group's; no path is made when there are none.
bool GroupingProxy::isRemembered(const QSet<QString>& paths, int id) const
{
    return !paths.isEmpty() && paths.contains(groupPath(id));
}

// Both sets are kept because local groups consult one and server groups the other. A path is taken
// out of one as it enters the other, so the two cannot contradict each other.
void GroupingProxy::rememberExpanded(const QString& path, bool expanded)
{
    if (expanded) {
        m_collapsed.remove(path);
        m_expanded.insert(path);
    } else {
        m_collapsed.insert(path);
        m_expanded.remove(path);
    }
}

// --- records and rows ----------------------------------------------------------

int GroupingProxy::recordCount() const
{
    return isGrouped() ? int(m_order.size()) : m_source->rowCount();
}

int GroupingProxy::datasetRowOfRecord(int record) const
{
    // Bounds the record by the count for the current mode, so the lookups below stay inside their
    // lists.
    if (record < 0 || record >= recordCount()) return -1;
    return isGrouped() ? m_datasetRows[size_t(record)] : m_source->rows()[size_t(record)];
}

int GroupingProxy::recordOfDatasetRow(int datasetRow) const
{
    const QAbstractItemModel* rows = m_source->sourceModel();
    if (datasetRow < 0 || datasetRow >= rows->rowCount()) return -1;
    // A dataset row that the source does not show maps to an invalid index with row -1, which is
    // returned as no record.
    const int sourceRow = m_source->mapFromSource(rows->index(datasetRow, 0)).row();
    if (!isGrouped() || sourceRow < 0) return sourceRow;
    return m_recordOf[size_t(sourceRow)];
}

GroupingProxy::RowKind GroupingProxy::rowKind(int row) const
{
    // Ungrouped rows are records, and a row out of range counts as one too, so callers needing a
    // real row must check the range themselves.
    if (!isGrouped() || row < 0 || row >= int(m_rows.size())) return DataRow;
    return m_rows[size_t(row)].kind;
}

int GroupingProxy::groupOfRow(int row) const
{
    if (!isGrouped() || row < 0 || row >= int(m_rows.size())) return -1;
    return m_rows[size_t(row)].group;
}

int GroupingProxy::rowLevel(int row) const
{
    const int group = groupOfRow(row);
    if (group < 0) return 0;
    const int level = m_groups[size_t(group)].level;
    // Records lie one level deeper than their innermost group: with two grouped columns the groups
    // have levels 0 and 1 and the records 2.
    return rowKind(row) == DataRow ? level + 1 : level;
}

int GroupingProxy::datasetRow(int row) const
{
    if (!isGrouped()) return datasetRowOfRecord(row);
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].kind != DataRow) return -1;
    return m_datasetRows[size_t(m_rows[size_t(row)].record)];
}

int GroupingProxy::rowOfDatasetRow(int datasetRow) const
{
    const int record = recordOfDatasetRow(datasetRow);
    if (!isGrouped() || record < 0) return record;
    // Yields -1 for a record in a collapsed group, although the record itself exists; expandTo
    // makes it visible.
    return m_rowOfRecord[size_t(record)];
}

bool GroupingProxy::isExpanded(int row) const
{
    // For a record or a footer this tells the state of the group it belongs to.
    const int group = groupOfRow(row);
    return group >= 0 && m_groups[size_t(group)].expanded;
}

void GroupingProxy::setExpanded(int row, bool expanded)
{
    const int group = groupOfRow(row);
    if (group < 0 || rowKind(row) != GroupRow || m_groups[size_t(group)].expanded == expanded) return;
    // The new list is built first and compared with this copy. Group numbers do not change here,
    // so equal entries in both lists mean the same row.
    const std::vector<Row> before = m_rows;
    m_groups[size_t(group)].expanded = expanded;
    rememberExpanded(groupPath(group), expanded);
    const std::vector<int> rowOfRecordBefore = m_rowOfRecord;
    buildRows();
    const std::vector<Row> after = std::move(m_rows);
    const std::vector<int> rowOfRecordAfter = std::move(m_rowOfRecord);
    // Only the rows after the group row change: replace that block.
    size_t prefix = 0;
    // Example without footers: group 0, two records, group 1 collapses to group 0, group 1. One
    // row matches at the front and one at the end, so rows 1 to 2 are removed and nothing is
    // inserted.
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    // The limits leave out the rows already matched at the front, so that no row is counted in
    // both parts and the block cannot get a negative length.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix) {
        if (!(before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])) break;
        ++suffix;
    }
    // Views must still find the old rows when the removal is announced, so the old list is put
    // back before the change is told step by step.
    m_rows = before;
    m_rowOfRecord = rowOfRecordBefore;
    if (before.size() - suffix > prefix) {
        beginRemoveRows({}, int(prefix), int(before.size() - suffix - 1));
        m_rows.erase(m_rows.begin() + qsizetype(prefix), m_rows.end() - qsizetype(suffix));
        endRemoveRows();
    }
    m_rowOfRecord = rowOfRecordAfter;
    if (after.size() - suffix > prefix) {
        beginInsertRows({}, int(prefix), int(after.size() - suffix - 1));
        m_rows = after;
        endInsertRows();
    }
    m_rows = after;
    // The group row stays in its place and compares equal in both lists, so its changed state has
    // to be reported separately.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {ExpandedRole});
}

void GroupingProxy::expandTo(int datasetRow)
{
    const int record = recordOfDatasetRow(datasetRow);
    if (!isGrouped() || record < 0) return;
    // Outer groups first, so each inner group row is shown when it is expanded.
    std::vector<int> chain;
    // m_groups lists outer groups before inner ones, so the groups whose range holds the record
    // are collected in that order.
    for (size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].begin <= record && record < m_groups[g].end) chain.push_back(int(g));
    for (int group : chain) {
        for (int row = 0; row < rowCount(); ++row)
            if (m_rows[size_t(row)].kind == GroupRow && m_rows[size_t(row)].group == group) {
                // Expanding inserts rows and shifts those below, so the search ends here and the
                // next group is looked up afresh. A group already expanded is left as it is.
                setExpanded(row, true);
                break;
            }
    }
}

void GroupingProxy::setAllExpanded(bool expanded)
{
    if (!isGrouped()) return;
    // One reset replaces a removal or insertion per group. Each state is remembered as well, so it
    // survives the next rebuild.
    resetWith([this, expanded] {
        for (size_t group = 0; group < m_groups.size(); ++group) {
            m_groups[group].expanded = expanded;
            rememberExpanded(groupPath(int(group)), expanded);
        }
        buildRows();
    });
}

// --- texts and summaries -----------------------------------------------------

QString GroupingProxy::groupRowText(int row) const
{
    return groupText(groupOfRow(row));
}

QVariant GroupingProxy::groupSummary(int row, const GridColumn* column, SummaryPosition position) const
{
    return groupSummaryOf(groupOfRow(row), column, position);
}

QString GroupingProxy::groupSummaryText(int row, const GridColumn* column, SummaryPosition position) const
{
    return groupSummaryTextOf(groupOfRow(row), column, position);
}

// Lists the rows as if no group were collapsed, without touching the expanded states or the rows
// shown. Ungrouped rows carry -1 as their group.
std::vector<GroupingProxy::ExpandedRow> GroupingProxy::expandedRows() const
{
    std::vector<ExpandedRow> rows;
    if (!isGrouped()) {
        for (int record = 0; record < recordCount(); ++record)
            rows.push_back({DataRow, -1, datasetRowOfRecord(record)});
        return rows;
    }
    for (int group : m_topGroups)
        appendExpanded(group, rows);
    return rows;
}

void GroupingProxy::appendExpanded(int id, std::vector<ExpandedRow>& rows) const
{
    const Group& group = m_groups[size_t(id)];
    rows.push_back({GroupRow, id, -1});
    if (group.children.empty())
        for (int record = group.begin; record < group.end; ++record)
            rows.push_back({DataRow, id, m_datasetRows[size_t(record)]});
    for (int child : group.children)
        appendExpanded(child, rows);
    // Groups count as expanded here, so the footer mode for expanded groups adds a footer just as
    // the constant one does.
    if (m_footerMode != GroupFooterMode::Never) rows.push_back({GroupFooterRow, id, -1});
}

int GroupingProxy::groupLevel(int group) const
{
    return group >= 0 && group < int(m_groups.size()) ? m_groups[size_t(group)].level : 0;
}

QString GroupingProxy::groupText(int group) const
{
    if (group < 0 || group >= int(m_groups.size())) return {};
    const Group& g = m_groups[size_t(group)];
    const Level& level = m_levels[size_t(g.level)];
    const int modelColumn = m_columns->indexOf(level.column);
    // The result reads like "City : Ankara (3; 12,50)": header, group value, then the non-empty
    // summaries in column order. Without summaries the brackets are left out.
    QString text = m_source->sourceModel()->headerData(modelColumn, Qt::Horizontal).toString() +
                   QStringLiteral(" : ") + groupValueText(group);
    QStringList summaries;
    for (const GridColumn* c : m_columns->all()) {
        const QString s = groupSummaryTextOf(group, c, SummaryPosition::GroupRow);
        if (!s.isEmpty()) summaries << s;
    }
    if (!summaries.isEmpty())
        text += QStringLiteral(" (") + summaries.join(QStringLiteral("; ")) + QLatin1Char(')');
    return text;
}

// The group's value as its column shows it; a server group's from its value,
// so that painting a collapsed group fetches no rows.
QString GroupingProxy::groupValueText(int group) const
{
    const Group& g = m_groups[size_t(group)];
    const Level& level = m_levels[size_t(g.level)];
    const int modelColumn = m_columns->indexOf(level.column);
    const QVariant& value = level.values[size_t(level.ranks[size_t(m_order[size_t(g.begin)])])];
    if (m_byServer) {
        const db::Field* field = fieldOf(modelColumn);
        return field ? columnText(*level.column, *field, value) : value.toString();
    }
    if (!level.dateFormat.isEmpty() && isMoment(value)) return valueText(level, value);
    // The first record's cell text stands for the group, so the group row shows the column's
    // display format and display values.
    return gridModel()->displayText(m_datasetRows[size_t(g.begin)], modelColumn);
}

std::vector<int> GroupingProxy::groupDatasetRows(int group) const
{
    if (group < 0 || group >= int(m_groups.size())) return {};
    const Group& g = m_groups[size_t(group)];
    // The records of a group are one unbroken range at any level, so an outer group's rows include
    // those of its inner groups, collapsed or not.
    return std::vector<int>(m_datasetRows.begin() + g.begin, m_datasetRows.begin() + g.end);
}

QVariant GroupingProxy::groupSummaryOf(int group, const GridColumn* column, SummaryPosition position) const
{
    const int modelColumn = m_columns->indexOf(column);
    const db::Field* field = fieldOf(modelColumn);
    const SummaryKind kind = column ? column->summary(position).kind : SummaryKind::None;
    if (group < 0 || group >= int(m_groups.size()) || !field || kind == SummaryKind::None) return {};
    // Packs three numbers into one key: position in the lowest 2 bits, column in the 22 above,
    // group from bit 24 up. Group 1, column 3, position 1 give 16777216 + 12 + 1 = 16777229.
    const quint64 key = (quint64(group) << 24) | (quint64(modelColumn) << 2) | quint64(position);
    const auto cached = m_summaryCache.constFind(key);
    if (cached != m_summaryCache.cend()) return *cached;
    // A server group's value comes from the server's summaries; a local one is computed over the
    // dataset rows of the group. Either is then kept until a rebuild, a data change or a column
    // change clears the cache.
    const QVariant value = m_byServer ? serverGroupSummary(group, column, kind)
                                      : computeSummary(*field, kind, groupDatasetRows(group));
    m_summaryCache.insert(key, value);
    return value;
}

QString GroupingProxy::groupSummaryTextOf(int group, const GridColumn* column, SummaryPosition position) const
{
    const db::Field* field = fieldOf(m_columns->indexOf(column));
    if (!field) return {};
    return summaryText(*field, column->summary(position), groupSummaryOf(group, column, position));
}

// --- model -------------------------------------------------------------------

QModelIndex GroupingProxy::index(int row, int column, const QModelIndex& parent) const
{
    // The list is flat: groups are rows among the others and not parents, so a valid parent has no
    // children here.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
    return createIndex(row, column);
}

QModelIndex GroupingProxy::parent(const QModelIndex&) const
{
    return {};
}

int GroupingProxy::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return isGrouped() ? int(m_rows.size()) : m_source->rowCount();
}

QVariant GroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class finds the source column by mapping a cell of row 0. That row is a group row
    // when grouped and maps to nothing, so the source is asked directly.
    if (orientation == Qt::Horizontal) return m_source->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

int GroupingProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->columnCount();
}

QModelIndex GroupingProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this) return {};
    if (!isGrouped()) return m_source->index(proxyIndex.row(), proxyIndex.column());
    const int row = proxyIndex.row();
    // Group rows and footers have no counterpart in the source. Callers get an invalid index for
    // them, on which the base class's reads and flags would rest.
    if (row >= int(m_rows.size()) || m_rows[size_t(row)].kind != DataRow) return {};
    return m_source->index(m_order[size_t(m_rows[size_t(row)].record)], proxyIndex.column());
}

QModelIndex GroupingProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid()) return {};
    if (!isGrouped()) return index(sourceIndex.row(), sourceIndex.column());
    if (sourceIndex.row() >= int(m_recordOf.size())) return {};
    const int record = m_recordOf[size_t(sourceIndex.row())];
    // Two lookups can fail: the source row may have no record, and the record may lie in a
    // collapsed group. Both end in an invalid index.
    const int row = record < 0 ? -1 : m_rowOfRecord[size_t(record)];
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant GroupingProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const RowKind kind = rowKind(index.row());
    // Answered before rows are told apart by kind, so records, group rows and footers alike report
    // their kind and level.
    if (role == RowKindRole) return int(kind);
    if (role == GroupLevelRole) return rowLevel(index.row());
    // The base class maps the cell to the source and reads it there; the roles below concern group
    // rows and footers, which have no source cell.
    if (kind == DataRow) return QAbstractProxyModel::data(index, role);
    if (role == ExpandedRole) return isExpanded(index.row());
    if (role != Qt::DisplayRole) return {};
    if (kind == GroupRow) return groupRowText(index.row());
    return groupSummaryText(index.row(), columnAt(index.column()), SummaryPosition::GroupFooter);
}

Qt::ItemFlags GroupingProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Group rows and footers stay enabled but can be neither selected nor edited.
    if (rowKind(index.row()) != DataRow) return Qt::ItemIsEnabled;
    return QAbstractProxyModel::flags(index);
}

} // namespace grid
