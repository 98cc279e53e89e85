/*
 * Reads an RPR report's lines into SQL, title, fields and layout, and builds the statement that
 * the query form runs. The functions keep no state between calls: ReadRprReport yields the field
 * list and declarations, which the caller hands back in the request to BuildQueryFormSql. That
 * function turns rows, free condition and branch rule into one condition, puts it after the WHERE
 * tokens of the report, then replaces the ordering. An entry that cannot be used ends the build
 * with TQueryFormError, so no partial statement is returned.
 */
#include "reporting/queryform/FilitreSql.h"

#include "core/data/SQLCondition.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/Translate.h"
#include "platform/db/sql/SqlTokenizer.h"
#include "platform/text/TurkishText.h"

#include <QRegularExpression>

namespace {

enum class TValueKind
{
    Text,
    Number,
    Date
};

// Looks for the field name followed by its type suffix in the layout text, so "TUTAR:N" there
// makes TUTAR a number. A field without either suffix counts as text and its values are quoted.
TValueKind KindOf(const QString& Declarations, const QString& Field)
{
    if (Declarations.contains(Field + QStringLiteral(":N"), Qt::CaseInsensitive)) return TValueKind::Number;
    if (Declarations.contains(Field + QStringLiteral(":D"), Qt::CaseInsensitive)) return TValueKind::Date;
    return TValueKind::Text;
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// The result goes into the statement unquoted, so the pattern admits just a sign, digits and one
// decimal part. "1250,50" gives "1250.50"; "1.250,50" is refused because it has two separators.
QString NumberLiteral(const QString& Value)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    const QString text = Value.trimmed();
    if (!number.match(text).hasMatch())
        throw TQueryFormError(Translate(QStringLiteral("Sayı bekleniyor: ")) + Value);
    QString result = text;
    result.replace(u',', u'.');
    return result;
}

// Accepts BUGUN in any letter case, day.month.year, or an ISO date. "5.3.2024" is read as 5 March.
QString DateLiteralOf(const QString& Value, const QString& ProgramDateLiteral)
{
    const QString text = Value.trimmed();
    if (text.compare(QLatin1String("BUGUN"), Qt::CaseInsensitive) == 0) return ProgramDateLiteral;
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    QDate date;
    if (const QRegularExpressionMatch m = dotted.match(text); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else
        date = QDate::fromString(text, Qt::ISODate);
    // Catches impossible dates as well as unreadable text: "31.2.2024" fits the dotted pattern but
    // makes an invalid QDate.
    if (!date.isValid()) throw TQueryFormError(Translate(QStringLiteral("Tarih bekleniyor: ")) + Value);
    return SQLDateValue(date);
}

QString ValueLiteral(TValueKind Kind, const QString& Value, const QString& ProgramDateLiteral)
{
    switch (Kind) {
    case TValueKind::Number:
        return NumberLiteral(Value);
    case TValueKind::Date:
        return DateLiteralOf(Value, ProgramDateLiteral);
    case TValueKind::Text:
        break;
    }
    // Text is quoted exactly as typed, with its outer blanks, while the number and date branches
    // trim first.
    return QuotedSQL(Value);
}

// Blanks next to punctuation go ("ISNULL( A , 0 )" -> "ISNULL(A,0)"); blanks
// between words stay ("A + B" stays an expression of two words).
QString CompactExpression(const QString& Expression)
{
    QString result;
    const QString text = Expression.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u' ') {
            result += c;
            continue;
        }
        // A null QChar stands for "nothing there" and is not a word character, so no blank is put
        // at the start or end of the result.
        const QChar before = result.isEmpty() ? QChar() : result.back();
        qsizetype j = i;
        while (j < text.size() && text[j] == u' ')
            ++j;
        const QChar after = j < text.size() ? text[j] : QChar();
        // One blank is kept when both neighbours are word characters, however long the run was.
        // "CASE  WHEN" becomes "CASE WHEN", while "A + B" becomes "A+B" because the plus sign is
        // not a word character.
        if (IsWordChar(before) && IsWordChar(after)) result += u' ';
        // Leaves i on the last blank of the run, so the loop's own increment lands on the next
        // character to copy.
        i = j - 1;
    }
    return result;
}

// The select-list expression aliased "AS Field", or Field itself.
QString ColumnExpression(const QString& ReportSql, const QString& Field)
{
    // A WHERE clause generally cannot refer to a select-list alias, so the expression behind it is
    // needed. For TUTAR in "SELECT A, ISNULL( B , 0 ) AS TUTAR FROM T" the result is
    // "ISNULL(B,0)".
    const QList<qsizetype> aliases = SqlTokenPositions(ReportSql, QStringLiteral("AS"));
    const QList<qsizetype> selects = SqlTokenPositions(ReportSql, QStringLiteral("SELECT"));
    for (qsizetype as : aliases) {
        const QString rest = ReportSql.mid(as + 2).trimmed();
        if (!rest.startsWith(Field, Qt::CaseInsensitive)) continue;
        // The alias must end where the field name ends; otherwise AD would match "AS ADRES".
        if (rest.size() > Field.size() && IsWordChar(rest[Field.size()])) continue;
        qsizetype start = 0;
        // Positions ascend, so the last assignment leaves the nearest SELECT before this alias; 6
        // is the length of that word. This is also the start used when no separating comma is
        // found.
        for (qsizetype select : selects)
            if (select < as) start = select + 6;
        // From the preceding comma at bracket depth 0.
        int depth = 0;
        // Walking backwards, a closing bracket opens a nested level. The comma inside
        // "ISNULL(B,0)" is therefore met at depth 1 and passed over, and the one before ISNULL
        // ends the search.
        for (qsizetype i = as - 1; i >= start; --i) {
            const QChar c = ReportSql[i];
            if (c == u')')
                ++depth;
            else if (c == u'(')
                --depth;
            else if (c == u',' && depth == 0) {
                start = i + 1;
                break;
            }
        }
        const QString expression = CompactExpression(ReportSql.mid(start, as - start));
        if (!expression.isEmpty()) return expression;
    }
    return Field;
}

// Listed names go into the SQL without quoting, so each name must pass here before it is used.
// Letter case does not matter.
void RequireListedField(const QStringList& Fields, const QString& Field)
{
    if (!Fields.contains(Field, Qt::CaseInsensitive))
        throw TQueryFormError(Translate(QStringLiteral("Alan listede yok: ")) + Field);
}

// "A, B DESC" with every name from the list.
QString CheckedOrder(const QStringList& Fields, const QString& Order, const QString& ReportSql)
{
    // Each entry is a field with an optional ASC or DESC. The name is checked against the list
    // before it is replaced by its select expression, because the expression itself would not be
    // found there.
    QStringList parts;
    for (const QString& part : Order.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(u' ');
        if (words.size() > 2 ||
            (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0 &&
             words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0))
            throw TQueryFormError(Translate(QStringLiteral("Alan listede yok: ")) + part.trimmed());
        RequireListedField(Fields, words[0]);
        words[0] = ColumnExpression(ReportSql, words[0]);
        parts << words.join(u' ');
    }
    return parts.join(QStringLiteral(", "));
}

// The free condition split into its leading connector ("AND", "OR", or empty)
// and the condition after it.
struct TConnectedCondition
{
    QString Connector;
    QString Condition;
};

TConnectedCondition SplitLeadingConnector(const QString& Text)
{
    // The word boundary keeps a field such as ORDERNO whole, although it begins with "OR". "or KOD
    // = 1" gives the connector "OR" and the condition "KOD = 1".
    static const QRegularExpression connector(QStringLiteral("^\\s*(AND|OR)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = connector.match(Text);
    if (!match.hasMatch()) return {QString(), Text.trimmed()};
    return {match.captured(1).toUpper(), Text.mid(match.capturedEnd()).trimmed()};
}

// The typed free condition, checked as one condition; joined to the rows it
// goes in parentheses so that its OR cannot reach them.
QString JoinFreeCondition(const QString& Rows, const QString& Free)
{
    // The connector comes off before the check, since "OR B = 2" is not a condition by itself.
    // With rows "A >= 1" the result is "A >= 1 OR (B = 2)"; without rows the connector is dropped.
    const TConnectedCondition free = SplitLeadingConnector(Free);
    if (!IsSingleSQLCondition(free.Condition))
        throw TQueryFormError(Translate(QStringLiteral("Ek Koşullar tek bir koşul olmalıdır.")));
    if (Rows.trimmed().isEmpty()) return free.Condition;
    const QString connector = free.Connector.isEmpty() ? QStringLiteral("AND") : free.Connector;
    return Rows + u' ' + connector + QStringLiteral(" (") + free.Condition + u')';
}

bool IsBandLine(const QString& Line)
{
    return Line.contains(u'{') && Line.contains(u'}');
}

bool IsTitleLine(const QString& Line)
{
    static const char* const Words[] = {"LİSTESİ", "R A P O R U", "RAPORU",      "L İ S T E S İ",
                                        "L I S T", "LIST",        "R E P O R T", "REPORT"};
    // Turkish upper-casing turns "i" into "İ", so "Stok Listesi" becomes "STOK LİSTESİ" and
    // matches. Spaced-out headings need their own entries because the search is for exact text.
    const QString upper = text::turkishUpper(Line);
    for (const char* word : Words)
        if (upper.contains(QString::fromUtf8(word))) return true;
    return false;
}

// A marker's field name: kind and alignment characters and blanks go, then
// the type suffix (":N", ":D"). Currency kinds ("$", "€") go too.
QString MarkerField(const QString& Marker)
{
    QString name = Marker;
    for (const QChar c : QStringLiteral("~>+^[] $\u20AC"))
        name.remove(c);
    // Removes the colon and the one character after it, so "[^TUTAR:N]" ends as "TUTAR".
    if (const qsizetype colon = name.indexOf(u':'); colon >= 0) name.remove(colon, 2);
    return name;
}

struct TMarker
{
    qsizetype Start; // position of "["
    qsizetype End;   // position of "]"
};

// Pairs each "[" with the next "]" and resumes after it, so a further "[" inside a marker belongs
// to that marker. An unclosed "[" ends the scan.
QList<TMarker> MarkersOf(const QString& Line)
{
    QList<TMarker> markers;
    for (qsizetype start = Line.indexOf(u'['); start >= 0; start = Line.indexOf(u'[', start + 1)) {
        const qsizetype end = Line.indexOf(u']', start);
        if (end < 0) break;
        markers.append({start, end});
        start = end;
    }
    return markers;
}

} // namespace

// An empty file gives an empty SQL line and layout, because mid and value tolerate positions past
// the end. The line after the SQL counts as the output type when it is a whole number once blanks
// are removed; otherwise it stays as the first layout line.
TRprReport ReadRprReport(const QStringList& Lines, bool PerRecord)
{
    TRprReport report;
    report.Layout = Lines.mid(1);
    report.Sql = Lines.value(0);
    if (!report.Layout.isEmpty()) {
        QString type = report.Layout.first();
        type.remove(u' ');
        bool number = false;
        const int value = type.toInt(&number);
        if (number) {
            report.HasOutputType = true;
            report.OutputType = value;
            report.Layout.removeFirst();
        }
    }
    const QString text = report.Layout.join(QStringLiteral("\r\n"));
    for (const QString& line : report.Layout) {
        // The title is tested before band lines are filtered, so it can stand on a line of either
        // sort; a later match replaces an earlier one.
        if (IsTitleLine(line)) report.Title = line;
        if (!PerRecord && !IsBandLine(line)) continue;
        // Set once a band line is met. A layout without one leaves the declarations empty, and
        // KindOf then treats the fields as text.
        report.FieldDeclarations = text;
        for (const TMarker& marker : MarkersOf(line)) {
            const QString name = MarkerField(line.mid(marker.Start, marker.End - marker.Start + 1));
            if (!name.isEmpty() && !name.contains(u'#')) report.Fields << name;
        }
    }
    return report;
}

// Searches upwards from the end and changes the first band line found. Grouping "{[^A] [B]}" by B
// gives "{[A] [^B]}"; if the field has no marker there, the old "^" is still removed.
QStringList GroupedLayout(const QStringList& Layout, const QString& Field)
{
    QStringList result = Layout;
    for (qsizetype i = result.size() - 1; i > 0; --i) {
        if (!IsBandLine(result[i])) continue;
        QString line = result[i];
        // Must happen before MarkersOf runs, because removing a character shifts the positions of
        // the markers after it.
        if (const qsizetype caret = line.indexOf(u'^'); caret >= 0) line.remove(caret, 1);
        for (const TMarker& marker : MarkersOf(line)) {
            const QString name = MarkerField(line.mid(marker.Start, marker.End - marker.Start + 1));
            if (name.compare(Field, Qt::CaseInsensitive) == 0) {
                line.insert(marker.Start + 1, u'^');
                // The insertion makes the remaining marker positions stale, so the loop has to
                // stop here.
                break;
            }
        }
        result[i] = line;
        break;
    }
    return result;
}

QList<qsizetype> SqlTokenPositions(const QString& Sql, const QString& Word)
{
    QList<qsizetype> positions;
    qsizetype position = 0;
    // Positions are found by adding up token lengths, which relies on the tokens covering the text
    // without gaps, blanks included.
    for (const db::SqlToken& token : db::tokenizeSql(Sql)) {
        if (token.kind == db::SqlToken::Word && token.text.compare(Word, Qt::CaseInsensitive) == 0)
            positions << position;
        position += token.text.size();
    }
    return positions;
}

// Works on substrings in any letter case, so a column called USERNAME is refused just as a table
// would be.
bool QueryFormTouchesForbiddenTable(const QString& Text)
{
    const QString upper = Text.toUpper();
    return upper.contains(QLatin1String("USER")) || upper.contains(QLatin1String("CONFIG"));
}

QString ExpandQueryMacros(const QString& Sql, const QString& DateLiteral, bool FileDatabase)
{
    QString result = Sql;
    result.replace(QLatin1String("BUGUN"), DateLiteral);
    // The double quotes added here become single quotes in the next step, so the file database
    // finally receives DATEDIFF('d'. This line therefore has to come before the quote replacement.
    if (FileDatabase) result.replace(QLatin1String("DATEDIFF(d"), QLatin1String("DATEDIFF(\"d\""));
    result.replace(u'"', u'\'');
    // Runs after the quote change so that a pattern written "ABC*" in double quotes is caught too
    // and ends as 'ABC%'.
    result.replace(QLatin1String("*'"), QLatin1String("%'"));
    return result;
}

TQueryFormSql BuildQueryFormSql(const TQueryFormRequest& Request, const QString& DateLiteral,
                                bool FileDatabase)
{
    if (QueryFormTouchesForbiddenTable(Request.ReportSql) ||
        QueryFormTouchesForbiddenTable(Request.ExtraCondition))
        throw TQueryFormError(Translate(QStringLiteral("Bu tablolarla rapor alinamaz")));
    const QString extra = ExpandQueryMacros(Request.ExtraCondition.trimmed(), DateLiteral, FileDatabase);

    TQueryFormSql result;
    QString condition;
    for (const TConditionRow& row : Request.Rows) {
        // A row counts once it has a field and at least one value; others leave no trace, not even
        // their connector.
        if (row.Field.isEmpty() || (row.Value1.isEmpty() && row.Value2.isEmpty())) continue;
        RequireListedField(Request.Fields, row.Field);
        const bool both = !row.Value1.isEmpty() && !row.Value2.isEmpty();
        // Two values give an inclusive range, the first alone a lower bound and the second alone
        // an upper bound. A number field TUTAR with 10 and 20 gives "TUTAR BETWEEN 10 AND 20",
        // apart from extra blanks.
        const QString op = both ? QStringLiteral(" BETWEEN ")
                                : (!row.Value1.isEmpty() ? QStringLiteral(" >= ") : QStringLiteral(" <= "));
        // The connector joins a row to those before it, so that of the first used row is ignored.
        // Rows get no parentheses of their own, and AND binds tighter than OR among them.
        if (!condition.isEmpty()) condition += row.Or ? QStringLiteral("  OR  ") : QStringLiteral("  AND  ");
        if (result.ConditionsText.isEmpty()) result.ConditionsText = QStringLiteral(" Koşullar : ");
        result.ConditionsText += row.Field + QStringLiteral(": ") + row.Value1 + QStringLiteral(" .. ") +
                                 row.Value2 + QStringLiteral(", ");
        const TValueKind kind = KindOf(Request.FieldDeclarations, row.Field);
        QString value;
        if (both)
            value = ValueLiteral(kind, row.Value1, DateLiteral) + QStringLiteral(" AND ") +
                    ValueLiteral(kind, row.Value2, DateLiteral);
        else
            value = ValueLiteral(kind, row.Value1.isEmpty() ? row.Value2 : row.Value1, DateLiteral);
        condition += ColumnExpression(Request.ReportSql, row.Field) + QStringLiteral("  ") + op + value +
                     QStringLiteral("  ");
    }
    if (!extra.isEmpty()) condition = JoinFreeCondition(condition, extra);
    // The branch restricts whatever the user typed: no OR of the rows reaches past it.
    const QString branch = Request.BranchCondition.trimmed();
    if (!branch.isEmpty())
        condition = condition.trimmed().isEmpty()
                        ? branch
                        : branch + QStringLiteral(" AND (") + condition.trimmed() + u')';

    // The report SQL is expanded before the conditions go in. Expanding afterwards would also
    // rewrite typed values, turning a double quote inside one into a single quote that ends the
    // literal.
    QString sql = ExpandQueryMacros(Request.ReportSql, DateLiteral, FileDatabase);
    if (!condition.trimmed().isEmpty()) {
        result.Condition = u'(' + condition.trimmed() + u')';
        const QList<qsizetype> wheres = SqlTokenPositions(sql, QStringLiteral("WHERE"));
        if (wheres.isEmpty())
            throw TQueryFormError(
                Translate(QStringLiteral("Rapor SQL inde WHERE bulunmadığından koşullar uygulanamaz.")));
        // Works from the last WHERE to the first, so each insertion leaves the earlier positions
        // valid. "WHERE X = 1" becomes "WHERE (TUTAR >= 10) AND X = 1"; 5 is the length of WHERE.
        for (auto it = wheres.crbegin(); it != wheres.crend(); ++it) {
            const qsizetype after = *it + 5;
            sql = sql.left(after) + u' ' + result.Condition + QStringLiteral(" AND ") + sql.mid(after);
        }
    }

    QString order = Request.OrderBy.trimmed();
    // Grouping needs the group field in the ordering, so it is put in front unless an entry
    // already equals it: group AD with order TARIH gives "AD,TARIH".
    if (!Request.GroupBy.trimmed().isEmpty()) {
        const QString group = Request.GroupBy.trimmed();
        RequireListedField(Request.Fields, group);
        if (order.isEmpty())
            order = group;
        else if (!order.split(u',').contains(group, Qt::CaseInsensitive))
            order = group + u',' + order;
    }
    // Keeps the field names as entered, whereas the statement gets their select expressions.
    result.OrderBy = order;
    if (!order.isEmpty()) {
        const QString orderSql = CheckedOrder(Request.Fields, order, Request.ReportSql);
        const QList<qsizetype> orders = SqlTokenPositions(sql, QStringLiteral("ORDER"));
        for (qsizetype position : orders) {
            // An ORDER token counts only when BY follows. The statement is cut there to its end,
            // so the chosen order replaces the report's own instead of following it.
            if (sql.mid(position + 5).trimmed().startsWith(QLatin1String("BY"), Qt::CaseInsensitive)) {
                sql = sql.left(position).trimmed();
                break;
            }
        }
        sql += QStringLiteral(" ORDER BY ") + orderSql;
    }
    result.Sql = sql;
    return result;
}
