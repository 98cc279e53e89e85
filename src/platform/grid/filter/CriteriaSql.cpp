/*
 * Turns a tree of filter criteria into the text of an SQL condition. The fields must be registered
 * first, because each item looks up its field's kind, display format and lookup by name and an
 * unknown name is refused with an exception. Lists recurse and join their parts; items go through
 * one dispatcher that picks the form for value lists, ranges, blanks, booleans, dates, floats or
 * text. An empty string means "no condition" at each level and is dropped by the level above. The
 * dialect supplies quoting and date forms, the profile the variations in spelling.
 */
#include "platform/grid/filter/CriteriaSql.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/filter/CriteriaSqlValues_p.h"

namespace grid {

using namespace criteriasql;

namespace {

const QChar wildcard = QLatin1Char('%');

// A negated list is joined like its plain counterpart and then wrapped as a whole: NotOr over A
// and B gives NOT (A OR B).
bool isNegated(FilterBoolOperator op)
{
    return op == FilterBoolOperator::NotAnd || op == FilterBoolOperator::NotOr;
}

QString joinText(FilterBoolOperator op)
{
    return op == FilterBoolOperator::Or || op == FilterBoolOperator::NotOr ? QStringLiteral(" OR ")
                                                                           : QStringLiteral(" AND ");
}

bool isDateKind(db::FieldKind kind)
{
    return kind == db::FieldKind::Date || kind == db::FieldKind::DateTime;
}

bool isPattern(FilterOperator op)
{
    return op == FilterOperator::Like || op == FilterOperator::NotLike;
}

// Adds the wildcard only where it is missing: "AB" becomes "AB%", and "AB%" stays.
QString withWildcard(const QString& text)
{
    return text.endsWith(wildcard) ? text : text + wildcard;
}

const QChar likeEscape = QLatin1Char('\\');

// A typed value as plain text inside a LIKE pattern: on SQL Server each of
// "[", "%" and "_" in brackets, on SQLite each of "%", "_" and the escape
// character after the escape character (see likeEscapeClause).
QString likeLiteral(const db::SqlDialect& dialect, const QString& text)
{
    const bool sqlServer = dialect.kind() == db::SqlDialect::Kind::SqlServer;
    QString literal;
    literal.reserve(text.size());
    // With "5%_[" SQL Server gets "5[%][_][[]" and SQLite "5\%\_[". The brackets work without an
    // ESCAPE clause; the backslash does not.
    for (const QChar c : text) {
        if (sqlServer && (c == u'[' || c == u'%' || c == u'_'))
            literal += QLatin1Char('[') + c + QLatin1Char(']');
        else if (!sqlServer && (c == likeEscape || c == u'%' || c == u'_'))
            literal += QString(likeEscape) + c;
        else
            literal += c;
    }
    return literal;
}

// The clause a pattern made by likeLiteral from Text needs after it: on
// SQLite when Text holds a character it escapes.
QString likeEscapeClause(const db::SqlDialect& dialect, const QString& text)
{
    if (dialect.kind() == db::SqlDialect::Kind::SqlServer) return {};
    // Must test for the same three characters that likeLiteral escapes; otherwise a pattern could
    // carry a backslash that the database takes literally.
    const bool escaped = text.contains(likeEscape) || text.contains(u'%') || text.contains(u'_');
    return escaped ? QStringLiteral(" ESCAPE '") + likeEscape + QLatin1Char('\'') : QString();
}

// Decides in textCondition between a prefix search and a plain comparison; numbers and empty
// strings do not count as text.
bool isNonEmptyText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

// Values compared with an integer field are whole numbers the field can hold.
void checkIntegerValues(const FilterItem& item, db::FieldKind kind)
{
    // Patterns are exempt, since something like "12%" is no whole number.
    if (!db::isIntegerKind(kind) || isPattern(item.op)) return;
    for (const QVariant& value : item.values)
        if (!value.isNull()) integerValue(value, item.fieldName, kind);
}

// Never returns, which lets callers go on after it without a branch of their own.
[[noreturn]] void refuse(const QString& column, const QString& what)
{
    throw CriteriaSqlError(QStringLiteral("Column %1: %2").arg(column, what).toStdString());
}

} // namespace

CriteriaSqlProfile CriteriaSqlProfile::list(bool containsSearch)
{
    CriteriaSqlProfile profile;
    profile.nationalLike = true;
    profile.likeAsExpression = true;
    profile.quoteSingleFloat = true;
    // Fields named here get a wildcard in front as well, so a search for ABC looks for '%ABC%'
    // instead of 'ABC%'.
    if (containsSearch) profile.containsFields = QStringList{QStringLiteral("MADI1"), QStringLiteral("VNO")};
    return profile;
}

// Differs from the default profile in two points: a blank stands before the value, and booleans
// are written as bare digits, so False reads "= 0" and not "= '0'".
CriteriaSqlProfile CriteriaSqlProfile::preview()
{
    CriteriaSqlProfile profile;
    profile.valueSeparator = QStringLiteral(" ");
    profile.bareBooleans = true;
    return profile;
}

CriteriaSqlField CriteriaSqlField::of(const db::Field& field)
{
    CriteriaSqlField out;
    out.kind = field.kind();
    out.displayFormat = field.displayFormat();
    if (const db::LookupDefinition* definition = field.lookup()) {
        Lookup lookup;
        lookup.keyFields = definition->keyFields;
        lookup.lookupKeyFields = definition->lookupKeyFields;
        lookup.resultField = definition->resultField;
        // The field's own kind serves until the lookup dataset is found to have the result field,
        // whose kind then replaces it.
        lookup.resultKind = field.kind();
        // Without a dataset no table name is set, and lookupCondition later refuses to filter on
        // the field.
        if (definition->dataset) {
            lookup.table = definition->dataset->updateTableName();
            if (const db::Field* result = definition->dataset->findField(definition->resultField))
                lookup.resultKind = result->kind();
        }
        out.lookup = lookup;
    }
    return out;
}

CriteriaSql::CriteriaSql(const db::SqlDialect& dialect, CriteriaSqlProfile profile)
    : m_dialect(dialect), m_profile(std::move(profile))
{
}

void CriteriaSql::setField(const QString& name, const CriteriaSqlField& field)
{
    // Names are kept in upper case and fieldOf searches the same way, so "Name" and "NAME" are one
    // field.
    m_fields.insert(name.toUpper(), field);
}

void CriteriaSql::setFields(const db::Dataset& dataset)
{
    for (int i = 0; i < dataset.fieldCount(); ++i)
        setField(dataset.field(i).name(), CriteriaSqlField::of(dataset.field(i)));
}

// Returns an empty string when the filter is inactive or nothing in it compares anything. The root
// list gets no parentheses unless it is negated, so two items joined by OR come back bare; whoever
// appends an AND must add parentheses around the result.
QString CriteriaSql::condition(const FilterCriteria& criteria) const
{
    if (!criteria.active || criteria.isEmpty()) return {};
    const QString body = listCondition(criteria.root);
    if (body.isEmpty()) return {};
    return isNegated(criteria.root.boolOperator) ? QStringLiteral("NOT (") + body + QLatin1Char(')') : body;
}

QString CriteriaSql::listCondition(const FilterList& list) const
{
    QStringList parts;
    for (int i = 0; i < list.count(); ++i) {
        const QString part = nodeCondition(*list.at(i));
        // Dropping empty parts keeps the join from leaving an AND or OR with nothing beside it.
        if (!part.isEmpty()) parts << part;
    }
    return parts.join(joinText(list.boolOperator));
}

QString CriteriaSql::nodeCondition(const FilterNode& node) const
{
    if (!node.isList()) return itemCondition(static_cast<const FilterItem&>(node));
    const auto& list = static_cast<const FilterList&>(node);
    const QString body = listCondition(list);
    // A group whose items all came out empty disappears, NOT included; empty parentheses would not
    // be valid SQL.
    if (body.isEmpty()) return {};
    return (isNegated(list.boolOperator) ? QStringLiteral(" NOT (") : QStringLiteral(" (")) + body +
           QLatin1Char(')');
}

QString CriteriaSql::itemCondition(const FilterItem& item) const
{
    const CriteriaSqlField& field = fieldOf(item.fieldName);
    // For a lookup field the condition is put on the lookup table's result column and tied to the
    // record through the key.
    if (field.lookup) return lookupCondition(item, *field.lookup, field);
    return fieldCondition(item, item.fieldName, field.kind, field.displayFormat);
}

// "(KEY IN (SELECT LKEY FROM TABLE WHERE  (RESULT ...) )) "
QString CriteriaSql::lookupCondition(const FilterItem& item, const CriteriaSqlField::Lookup& lookup,
                                     const CriteriaSqlField& field) const
{
    // The IN subquery compares exactly one column with one column, so compound keys cannot be
    // expressed, and both the table and the result column must be known.
    if (lookup.keyFields.size() != 1 || lookup.lookupKeyFields.size() != 1 || lookup.table.isEmpty() ||
        lookup.resultField.isEmpty())
        refuse(item.fieldName, QStringLiteral("a lookup field is filtered only on one key field of a table"));
    const QString inner = fieldCondition(item, lookup.resultField, lookup.resultKind, field.displayFormat);
    // An item that compares nothing must not leave a WHERE without a condition.
    if (inner.isEmpty()) return {};
    return QLatin1Char('(') + columnName(lookup.keyFields.first()) + QStringLiteral(" IN (SELECT ") +
           columnName(lookup.lookupKeyFields.first()) + QStringLiteral(" FROM ") + lookup.table +
           QStringLiteral(" WHERE ") + inner + QStringLiteral(" )) ");
}

// The order of the tests matters. Value lists and ranges use several values and are handled before
// the test for a blank, which looks at the single value only. The forms by kind come last and are
// passed over by LIKE and NOT LIKE, because those compare text whatever the field holds.
QString CriteriaSql::fieldCondition(const FilterItem& item, const QString& column, db::FieldKind kind,
                                    const QString& displayFormat) const
{
    checkIntegerValues(item, kind);
    if (isListOperator(item.op)) return valueListCondition(item, column, kind);
    if (isRangeOperator(item.op)) {
        // A range with a missing or null end is refused, so the methods below may read values 0
        // and 1 without testing them.
        if (item.values.size() < 2 || item.values.at(0).isNull() || item.values.at(1).isNull())
            refuse(item.fieldName, item.operatorText() + QStringLiteral(" needs two values"));
    } else if (item.value().isNull()) {
        return nullCondition(item, column);
    }
    if (!isPattern(item.op)) {
        if (kind == db::FieldKind::Boolean) return booleanCondition(item, column);
        if (isDateKind(kind)) return dateCondition(item, column, kind, displayFormat);
        if (db::isFloatKind(kind)) return floatCondition(item, column);
    }
    return textCondition(item, column);
}

// Other operators than "=" and "<>" against a blank compare nothing.
QString CriteriaSql::nullCondition(const FilterItem& item, const QString& column) const
{
    // In SQL "= NULL" is never true, so blanks need IS NULL and IS NOT NULL.
    if (item.op == FilterOperator::Equal)
        return QStringLiteral(" (") + columnName(column) + QStringLiteral(" IS NULL)");
    if (item.op == FilterOperator::NotEqual)
        return QStringLiteral(" (") + columnName(column) + QStringLiteral(" IS NOT NULL)");
    return {};
}

// " (F IN ('a','b'))"; blanks in the list match nothing, as in the grid. An
// empty IN list matches no row, an empty NOT IN list every row.
QString CriteriaSql::valueListCondition(const FilterItem& item, const QString& column,
                                        db::FieldKind kind) const
{
    QStringList literals;
    for (const QVariant& value : item.values)
        if (!value.isNull()) literals << listLiteral(value, item, kind);
    // The two cases differ because an empty string drops the item from its list, which is right
    // for "not in nothing" but would let "in nothing" match every row.
    if (literals.isEmpty()) return item.op == FilterOperator::InList ? QStringLiteral(" (1=0)") : QString();
    // dayLiteral converts the values of a DateTime field with the same dialect call, so both sides
    // of the IN have the same form.
    const QString name = kind == db::FieldKind::DateTime ? m_dialect.comparableDateTime(columnName(column))
                                                         : columnName(column);
    return QStringLiteral(" (") + name + QLatin1Char(' ') + item.operatorText() + QStringLiteral(" (") +
           literals.join(QLatin1Char(',')) + QStringLiteral("))");
}

// Writes one value of an IN list by the field's kind. Whatever is not boolean, date or float is
// quoted as text, integers included.
QString CriteriaSql::listLiteral(const QVariant& value, const FilterItem& item, db::FieldKind kind) const
{
    if (kind == db::FieldKind::Boolean) return booleanLiteral(booleanValue(value, item.fieldName));
    if (isDateKind(kind)) return dayLiteral(value, item, kind);
    if (db::isFloatKind(kind)) {
        const QString number = numberText(numberValue(value, item.fieldName));
        return m_profile.quoteSingleFloat ? m_dialect.quoted(number) : number;
    }
    return m_dialect.quoted(plainText(value));
}

// True is "<> 0", False "= 0" (or "= '0'"); "<>" the other way round.
QString CriteriaSql::booleanCondition(const FilterItem& item, const QString& column) const
{
    const bool value = booleanValue(item.value(), item.fieldName);
    const QString name = columnName(column);
    if (item.op == FilterOperator::Equal || item.op == FilterOperator::NotEqual) {
        // Equal with True and NotEqual with False both ask for true, written "<> 0" so that any
        // number other than 0 counts. The two remaining pairs ask for false and compare with 0.
        if ((item.op == FilterOperator::Equal) == value)
            return QStringLiteral(" (") + name +
                   (m_profile.bareBooleans ? QStringLiteral(" <> 0)") : QStringLiteral(" <> 0 )"));
        return QStringLiteral(" (") + name + QStringLiteral(" =") + m_profile.valueSeparator +
               booleanLiteral(false) + QLatin1Char(')');
    }
    // Other operators, such as "less than", compare with the digit 1 or 0 itself.
    return QStringLiteral(" (") + name + QLatin1Char(' ') + item.operatorText() + m_profile.valueSeparator +
           booleanLiteral(value) + QLatin1Char(')');
}

QString CriteriaSql::booleanLiteral(bool value) const
{
    const QString digit = value ? QStringLiteral("1") : QStringLiteral("0");
    return m_profile.bareBooleans ? digit : m_dialect.quoted(digit);
}

// Dates compare by day literals; an "HH:MM" field compares its time of day,
// and a time of 00:00 compares nothing.
QString CriteriaSql::dateCondition(const FilterItem& item, const QString& column, db::FieldKind kind,
                                   const QString& displayFormat) const
{
    const QString name = columnName(column);
    // A DateTime column is brought into the dialect's comparable form, as dayLiteral does with its
    // literals; changing one side alone would compare unlike forms.
    const QString compared = kind == db::FieldKind::DateTime ? m_dialect.comparableDateTime(name) : name;
    if (isRangeOperator(item.op))
        return QStringLiteral(" (") + compared + QLatin1Char(' ') + item.operatorText() + QLatin1Char(' ') +
               dayLiteral(item.values.at(0), item, kind) + QStringLiteral(" AND ") +
               dayLiteral(item.values.at(1), item, kind) + QLatin1Char(')');
    // The comparison ignores case, so "hh:mm" counts too. Ranges have already returned above and
    // compare by day even in such a column.
    if (displayFormat.toUpper() == QLatin1String("HH:MM")) {
        // Seconds are cut off: 08:30:45 is compared as "08:30".
        const QString time = timeValue(item.value(), item.fieldName).toString(QStringLiteral("HH:mm"));
        if (time == QLatin1String("00:00")) return {};
        return QStringLiteral(" ( ") + m_dialect.hourMinuteText(name) + item.operatorText() +
               QLatin1Char(' ') + m_dialect.quoted(time) + QLatin1Char(')');
    }
    return QStringLiteral(" (") + compared + item.operatorText() + QLatin1Char(' ') +
           dayLiteral(item.value(), item, kind) + QLatin1Char(')');
}

// A pair stays bare; a single value is quoted or bare by profile.
QString CriteriaSql::floatCondition(const FilterItem& item, const QString& column) const
{
    // Holds the opening parenthesis, which each of the returns below must close.
    const QString head = QStringLiteral(" (") + columnName(column) + QLatin1Char(' ') + item.operatorText();
    if (isRangeOperator(item.op))
        return head + QLatin1Char(' ') + numberText(numberValue(item.values.at(0), item.fieldName)) +
               QStringLiteral(" AND ") + numberText(numberValue(item.values.at(1), item.fieldName)) +
               QLatin1Char(')');
    const QString number = numberText(numberValue(item.value(), item.fieldName));
    if (m_profile.quoteSingleFloat)
        return head + m_profile.valueSeparator + m_dialect.quoted(number) + QLatin1Char(')');
    return head + QLatin1Char(' ') + number + QLatin1Char(')');
}

// A text value compares by prefix (LIKE 'ABC%') unless the operator is "<>"
// or NOT LIKE; NOT LIKE keeps the wildcard. A compared value matches only
// itself before the wildcard.
QString CriteriaSql::textCondition(const FilterItem& item, const QString& column) const
{
    const QString name = columnName(column);
    const QString& separator = m_profile.valueSeparator;
    // The ends of a range get no wildcard: BETWEEN 'A' AND 'C' leaves out 'CAR', which sorts after
    // 'C'.
    if (isRangeOperator(item.op))
        return QStringLiteral(" (") + name + QLatin1Char(' ') + item.operatorText() + separator +
               m_dialect.quoted(plainText(item.values.at(0))) + QStringLiteral(" AND ") +
               m_dialect.quoted(plainText(item.values.at(1))) + QLatin1Char(')');
    const QVariant& value = item.value();
    // Returns before the leading wildcard is worked out, so a typed LIKE gets none here even for a
    // contains field. The closing wildcard is added without a test: "AB%" becomes "AB%%", which
    // matches the same texts.
    if (m_profile.likeAsExpression && item.op == FilterOperator::Like)
        return QStringLiteral(" (") + m_dialect.quotedName(column) + QStringLiteral(" LIKE ") +
               m_dialect.nationalQuoted(plainText(value) + wildcard) + QLatin1Char(')');
    // Looks for the item's own field name, not for the column; for a lookup field the column is
    // the result field of the other table.
    const QString prefix = m_profile.containsFields.contains(item.fieldName, Qt::CaseInsensitive)
                               ? QString(wildcard)
                               : QString();
    const bool text = isNonEmptyText(value);
    // Equal with "A_C" asks SQL Server for 'A[_]C%' and SQLite for 'A\_C%' with an ESCAPE clause,
    // so the underscore stands for itself. A typed LIKE keeps it as a pattern for any one
    // character, and then must not get the clause.
    if (text && item.op != FilterOperator::NotEqual && item.op != FilterOperator::NotLike) {
        // Only a LIKE typed as such keeps the value's own pattern characters.
        const bool typedPattern = item.op == FilterOperator::Like;
        // An escaped value never ends in a wildcard of its own.
        const QString pattern = prefix + (typedPattern ? withWildcard(value.toString())
                                                       : likeLiteral(m_dialect, value.toString()) + wildcard);
        return QStringLiteral(" (") + name + QStringLiteral("  LIKE ") + separator +
               (m_profile.nationalLike ? m_dialect.nationalQuoted(pattern) : m_dialect.quoted(pattern)) +
               (typedPattern ? QString() : likeEscapeClause(m_dialect, value.toString())) + QLatin1Char(')');
    }
    // The pattern is taken as typed, without escaping. A value that is not text, such as the
    // number 5, gets no closing wildcard.
    if (item.op == FilterOperator::NotLike)
        return QStringLiteral(" (") + name + QStringLiteral(" NOT LIKE") + separator +
               m_dialect.quoted(prefix + (text ? withWildcard(value.toString()) : plainText(value))) +
               QLatin1Char(')');
    // Left for "<>" and for values that are numbers or empty strings: these are compared as a
    // whole, not by prefix.
    return QStringLiteral(" (") + name + QLatin1Char(' ') + item.operatorText() + separator +
           m_dialect.quoted(plainText(value)) + QLatin1Char(')');
}

QString CriteriaSql::columnName(const QString& name) const
{
    // The namespace must be named, since a bare columnName would find this method itself.
    return criteriasql::columnName(m_dialect, name);
}

QString CriteriaSql::dayLiteral(const QVariant& value, const FilterItem& item, db::FieldKind kind) const
{
    const QString literal = m_dialect.dateLiteral(dayValue(value, item.fieldName));
    return kind == db::FieldKind::DateTime ? m_dialect.comparableDateTime(literal) : literal;
}

// The result refers to the entry inside m_fields, so setField must not run while a caller still
// uses it.
const CriteriaSqlField& CriteriaSql::fieldOf(const QString& name) const
{
    const auto it = m_fields.constFind(name.toUpper());
    if (it == m_fields.constEnd()) refuse(name, QStringLiteral("no such field in the list"));
    return *it;
}

} // namespace grid
