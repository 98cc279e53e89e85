/*
 * Builds the server-mode statements around a SELECT that is wrapped as the derived table T, so
 * filters, order and aggregates apply to its result columns. Names pass through column(), which
 * accepts only fields of the result and quotes them, while filter values become ? marks with their
 * values collected beside the text. ConditionWriter walks the filter tree for where(), which the
 * count, page, aggregate and group statements share, so they all see the same rows. The values
 * must be collected in the order their marks appear in the text.
 */
#include "platform/grid/model/ServerModeSql.h"

#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/filter/FilterCriteria.h"

namespace grid {

namespace {

// The texts carry their own spaces because item() joins them directly to the column and the mark.
// LIKE, range and list operators leave item() before this is reached.
const char* comparisonText(FilterOperator op)
{
    switch (op) {
    case FilterOperator::NotEqual:
        return " <> ";
    case FilterOperator::Less:
        return " < ";
    case FilterOperator::LessEqual:
        return " <= ";
    case FilterOperator::Greater:
        return " > ";
    case FilterOperator::GreaterEqual:
        return " >= ";
    default:
        return " = ";
    }
}

// Criteria as a condition of bound values. Dates compare by the day, so a
// date-time column matches a date whatever its time.
class ConditionWriter
{
public:
    // Both references are kept, so the writer must not outlive the statement builder or the list
    // it fills.
    ConditionWriter(const ServerModeSql& sql, QVariantList& parameters) : m_sql(sql), m_parameters(parameters)
    {
    }

    // Empty when the list holds no condition.
    QString list(const FilterList& list)
    {
        QStringList parts;
        for (int i = 0; i < list.count(); ++i) {
            const FilterNode* node = list.at(i);
            // The parameter hides the method of the same name, hence this->. Nested lists recurse
            // and come back with their own parentheses when they join several conditions.
            const QString part = node->isList() ? this->list(static_cast<const FilterList&>(*node))
                                                : item(static_cast<const FilterItem&>(*node));
            if (!part.isEmpty()) parts << part;
        }
        // Items without a usable value yield empty text, so a list can end up with none and then
        // adds nothing to its parent.
        if (parts.isEmpty()) return {};
        const bool negated =
            list.boolOperator == FilterBoolOperator::NotAnd || list.boolOperator == FilterBoolOperator::NotOr;
        // A single condition needs no joining, but a negated one still goes on to get its NOT.
        // NotOr over A = 1 and B = 2 becomes NOT ((T.A = ?) OR (T.B = ?)), with the names quoted
        // by the dialect.
        if (parts.size() == 1 && !negated) return parts.first();
        const bool orList =
            list.boolOperator == FilterBoolOperator::Or || list.boolOperator == FilterBoolOperator::NotOr;
        const QString joined = QLatin1Char('(') +
                               parts.join(orList ? QLatin1String(" OR ") : QLatin1String(" AND ")) +
                               QLatin1Char(')');
        return negated ? QStringLiteral("NOT ") + joined : joined;
    }

private:
    // Appends the value at the moment its mark is made, so calls must follow the order of the
    // marks in the finished text.
    QString bind(const QVariant& value)
    {
        m_parameters << value;
        return QStringLiteral("?");
    }

    // A QDateTime value is not a day and is compared exactly, time included.
    static bool isDay(const QVariant& value) { return value.typeId() == QMetaType::QDate; }

    QString item(const FilterItem& item)
    {
        const QString f = m_sql.column(item.fieldName);
        const QVariant v = item.value();
        switch (item.op) {
        case FilterOperator::Like:
        case FilterOperator::NotLike: {
            // LIKE against null would match no row, so a missing pattern drops the condition
            // instead.
            if (v.isNull()) return {};
            const QString mark = bind(v.toString());
            return QStringLiteral("(%1%2 %3)")
                .arg(f, QLatin1String(item.op == FilterOperator::Like ? " LIKE" : " NOT LIKE"), mark);
        }
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            return range(f, item);
        case FilterOperator::InList:
        case FilterOperator::NotInList:
            return valueList(f, item);
        default:
            break;
        }
        // In SQL a comparison with NULL is never true, so Equal and NotEqual turn into IS NULL and
        // IS NOT NULL. The remaining comparisons with a null value add no condition.
        if (v.isNull()) {
            if (item.op == FilterOperator::Equal) return QStringLiteral("(%1 IS NULL)").arg(f);
            if (item.op == FilterOperator::NotEqual) return QStringLiteral("(%1 IS NOT NULL)").arg(f);
            return {};
        }
        if (isDay(v)) return dayComparison(f, item.op, v.toDate());
        return QLatin1Char('(') + f + QLatin1String(comparisonText(item.op)) + bind(v) + QLatin1Char(')');
    }

    // Each operator is expressed through the start of the day or of the next one. Equal to the 5th
    // means from the 5th up to but not including the 6th, which takes in 23:59; Greater than the
    // 5th means from the 6th on.
    QString dayComparison(const QString& f, FilterOperator op, const QDate& day)
    {
        const QDate next = day.addDays(1);
        switch (op) {
        case FilterOperator::Equal: {
            // Bound in a statement of its own: C++ leaves the order of argument evaluation open,
            // so two bind() calls in one arg() could swap the values.
            const QString from = bind(day);
            return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(f, from, bind(next));
        }
        case FilterOperator::NotEqual: {
            const QString from = bind(day);
            return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(f, from, bind(next));
        }
        case FilterOperator::Less:
            return QStringLiteral("(%1 < %2)").arg(f, bind(day));
        case FilterOperator::LessEqual:
            // LessEqual takes in the whole day, so the bound is the start of the next one,
            // excluded.
            return QStringLiteral("(%1 < %2)").arg(f, bind(next));
        case FilterOperator::Greater:
            return QStringLiteral("(%1 >= %2)").arg(f, bind(next));
        default:
            return QStringLiteral("(%1 >= %2)").arg(f, bind(day));
        }
    }

    QString range(const QString& f, const FilterItem& item)
    {
        // An incomplete range throws, unlike a missing LIKE pattern, which is skipped.
        if (item.values.size() < 2 || item.values[0].isNull() || item.values[1].isNull())
            throw ServerModeError("A range filter on " + item.fieldName.toStdString() + " needs two values");
        const QVariant low = item.values[0];
        const QVariant high = item.values[1];
        QString condition;
        if (isDay(low) && isDay(high)) {
            const QString from = bind(low);
            // The upper day is moved on by one and excluded, so the 5th to the 7th covers all of
            // the 7th. Unless both ends are days, the plain BETWEEN below is used.
            condition = QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(f, from, bind(high.toDate().addDays(1)));
        } else {
            const QString from = bind(low);
            condition = QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(f, from, bind(high));
        }
        // NOT covers the whole parenthesised condition. Rows where the column is NULL match
        // neither form, as NOT of unknown is still unknown.
        return item.op == FilterOperator::NotBetween ? QStringLiteral("NOT ") + condition : condition;
    }

    QString valueList(const QString& f, const FilterItem& item)
    {
        const bool in = item.op == FilterOperator::InList;
        QStringList marks;
        bool blanks = false;
        for (const QVariant& v : item.values) {
            // A null cannot go among the marks: IN would never match it, and NOT IN with a NULL in
            // its list matches no row at all.
            if (v.isNull())
                blanks = true;
            else
                marks << bind(v);
        }
        QStringList parts;
        if (!marks.isEmpty())
            parts << QStringLiteral("%1%2 (%3)")
                         .arg(f, QLatin1String(in ? " IN" : " NOT IN"), marks.join(QLatin1String(", ")));
        // The values 1, null, 3 give IN (?, ?) OR IS NULL. The negated form needs both halves to
        // hold, so it joins NOT IN and IS NOT NULL with AND.
        if (blanks) parts << QStringLiteral("%1 IS%2 NULL").arg(f, QLatin1String(in ? "" : " NOT"));
        if (parts.isEmpty()) return {};
        return QLatin1Char('(') + parts.join(in ? QLatin1String(" OR ") : QLatin1String(" AND ")) +
               QLatin1Char(')');
    }

    const ServerModeSql& m_sql;
    QVariantList& m_parameters;
};

} // namespace

// resultFields must be the columns of this same sql, since column() checks names against them.
ServerModeSql::ServerModeSql(const db::SqlDialect& dialect, const QString& sql,
                             const QStringList& resultFields)
    : m_dialect(dialect), m_sql(sql), m_fields(resultFields)
{
}

QString ServerModeSql::probe(const QString& sql)
{
    // The condition is never true, so the server describes the columns without returning rows. The
    // text goes into parentheses, so it has to be valid as a subquery.
    return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") T WHERE 1=0");
}

QString ServerModeSql::from() const
{
    return QStringLiteral(" FROM (") + m_sql + QStringLiteral(") T");
}

// The match ignores case but the result's own spelling is quoted, so city finds City on servers
// where quoted names are case-sensitive. An unknown name throws and never enters the SQL text.
QString ServerModeSql::column(const QString& fieldName) const
{
    for (const QString& name : m_fields)
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return QStringLiteral("T.") + m_dialect.quotedName(name);
    throw ServerModeError("The server-mode SQL has no column " + fieldName.toStdString());
}

QString ServerModeSql::where(const FilterCriteria& criteria, QVariantList& parameters) const
{
    if (!criteria.active || criteria.isEmpty()) return {};
    // The values gather in a local list, so parameters stays untouched when column() throws or the
    // filter yields no condition.
    QVariantList values;
    const QString condition = ConditionWriter(*this, values).list(criteria.root);
    if (condition.isEmpty()) return {};
    parameters << values;
    return QStringLiteral(" WHERE ") + condition;
}

BoundStatement ServerModeSql::count(const FilterCriteria& criteria) const
{
    BoundStatement s;
    s.sql = QStringLiteral("SELECT COUNT(*)") + from();
    s.sql += where(criteria, s.parameters);
    return s;
}

BoundStatement ServerModeSql::page(const FilterCriteria& criteria, const QList<ServerSortKey>& sorting,
                                   const QStringList& keyFields, int offset, int rows) const
{
    QStringList order;
    QStringList used;
    for (const ServerSortKey& key : sorting) {
        const QString c = column(key.fieldName);
        // A column named twice keeps its first place and direction; SQL Server rejects a repeated
        // column in ORDER BY.
        if (used.contains(c, Qt::CaseInsensitive)) continue;
        used << c;
        order << (key.descending ? c + QStringLiteral(" DESC") : c);
    }
    const QStringList keys = keyFields.isEmpty() ? m_fields.mid(0, 1) : keyFields;
    // Pages are separate queries, so rows that tie could show up in two pages or in none. The keys
    // and then the other columns settle ties: sorting by City descending with key Id and fields
    // Id, City, Name orders by City DESC, Id, Name.
    const QStringList& tieBreakers = m_orderable.isEmpty() ? m_fields : m_orderable;
    for (const QString& name : keys + tieBreakers) {
        const QString c = column(name);
        if (!used.contains(c, Qt::CaseInsensitive)) order << c;
        used << c;
    }
    BoundStatement s;
    s.sql = QStringLiteral("SELECT *") + from();
    s.sql += where(criteria, s.parameters);
    s.sql +=
        QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(',')) + m_dialect.offsetFetch(offset, rows);
    return s;
}

QString ServerModeSql::aggregateList(const QList<ServerAggregate>& wanted) const
{
    QStringList parts;
    for (const ServerAggregate& a : wanted) {
        const QString c = column(a.fieldName);
        switch (a.kind) {
        case SummaryKind::Sum:
            parts << QStringLiteral("SUM(%1)").arg(c);
            break;
        case SummaryKind::Min:
            parts << QStringLiteral("MIN(%1)").arg(c);
            break;
        case SummaryKind::Max:
            parts << QStringLiteral("MAX(%1)").arg(c);
            break;
        case SummaryKind::Count:
            // COUNT of a column skips nulls, unlike the COUNT(*) used for row counts.
            parts << QStringLiteral("COUNT(%1)").arg(c);
            break;
        case SummaryKind::Average:
            // SQL Server's AVG over integers drops the fraction, so sum and count are fetched and
            // serverSummaryValue() divides them. Readers must step over two columns here.
            parts << QStringLiteral("SUM(%1)").arg(c) << QStringLiteral("COUNT(%1)").arg(c);
            break;
        case SummaryKind::None:
            // A placeholder column keeps the positions of the aggregates after it.
            parts << QStringLiteral("NULL");
            break;
        }
    }
    return parts.join(QLatin1Char(','));
}

BoundStatement ServerModeSql::aggregates(const FilterCriteria& criteria,
                                         const QList<ServerAggregate>& wanted) const
{
    BoundStatement s;
    // The aggregates are the only columns selected here, so wanted must name at least one.
    s.sql = QStringLiteral("SELECT ") + aggregateList(wanted) + from();
    s.sql += where(criteria, s.parameters);
    return s;
}

BoundStatement ServerModeSql::groups(const FilterCriteria& criteria, const QStringList& groupFields,
                                     const QList<ServerAggregate>& wanted) const
{
    QList<ServerSortKey> keys;
    for (const QString& g : groupFields)
        keys << ServerSortKey{g, false};
    return groups(criteria, keys, wanted);
}

BoundStatement ServerModeSql::groups(const FilterCriteria& criteria, const QList<ServerSortKey>& groupKeys,
                                     const QList<ServerAggregate>& wanted) const
{
    // Without keys the GROUP BY clause would be empty, so this throws before any text is built.
    if (groupKeys.isEmpty()) throw ServerModeError("Grouping needs a field");
    QStringList columns;
    QStringList order;
    for (const ServerSortKey& g : groupKeys) {
        columns << column(g.fieldName);
        // Directions go into a list of their own because GROUP BY takes plain columns only. City
        // and Year descending give GROUP BY City,Year but ORDER BY City,Year DESC.
        order << (g.descending ? columns.last() + QStringLiteral(" DESC") : columns.last());
    }
    const QString list = columns.join(QLatin1Char(','));
    BoundStatement s;
    // The order of keys, row count and aggregates is what ServerModeModel::queryGroups() reads by
    // position, so both must change together.
    s.sql = QStringLiteral("SELECT ") + list + QStringLiteral(",COUNT(*)");
    if (!wanted.isEmpty()) s.sql += QLatin1Char(',') + aggregateList(wanted);
    s.sql += from();
    s.sql += where(criteria, s.parameters);
    s.sql +=
        QStringLiteral(" GROUP BY ") + list + QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    return s;
}

} // namespace grid
