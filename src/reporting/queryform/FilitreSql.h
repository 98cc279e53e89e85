#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// The SQL of the legacy query form: a report's SQL line with the typed
// conditions, the free condition, grouping and ordering put in.

// A typed entry that cannot go into the SQL; the text is shown and nothing runs.
class TQueryFormError : public std::runtime_error
{
public:
    explicit TQueryFormError(const QString& Message)
        : std::runtime_error(Message.toStdString()), FMessage(Message)
    {
    }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

struct TConditionRow
{
    QString Field;
    QString Value1;
    QString Value2;
    bool Or = false; // connector "Veya"
};

struct TQueryFormRequest
{
    QString ReportSql;         // line 1 of the RPR file
    QString FieldDeclarations; // the layout text (":N" and ":D" markers)
    QStringList Fields;        // the layout's field list
    QList<TConditionRow> Rows;
    QString ExtraCondition; // "Ek Koşullar"
    QString OrderBy;
    QString GroupBy;
    QString BranchCondition; // the branch rule's condition, or empty
};

struct TQueryFormSql
{
    QString Sql;
    QString Condition; // what went after the WHEREs, parenthesised; empty without conditions
    QString ConditionsText;
    QString OrderBy; // the order after the group field was put in front
};

// The form's macros: BUGUN to the program date literal, "DATEDIFF(d" quoted
// on the file database, double quotes to single quotes, "*'" to "%'".
QString ExpandQueryMacros(const QString& Sql, const QString& DateLiteral, bool FileDatabase);

// Builds the statement. Typed values are checked by their declared kind
// (":N" numbers, ":D" dates or BUGUN) and quoted; fields, order and group
// entries must come from the field list; the free condition must be one
// condition; conditions go after the report's own WHERE tokens only.
// Throws TQueryFormError with the text to show.
TQueryFormSql BuildQueryFormSql(const TQueryFormRequest& Request, const QString& DateLiteral,
                                bool FileDatabase);

// True when Sql names a table the query form refuses ("USER", "CONFIG").
bool QueryFormTouchesForbiddenTable(const QString& Text);

// Positions of the word Word (a whole token outside literals, quoted names
// and brackets, any letter case) in Sql.
QList<qsizetype> SqlTokenPositions(const QString& Sql, const QString& Word);

// An RPR file of the query form: the SQL line, an optional output-type line
// and the text layout with its title and field markers.
struct TRprReport
{
    QString Sql;
    bool HasOutputType = false;
    int OutputType = 0;
    QStringList Layout;        // the lines after the SQL and output type
    QString Title;             // the last layout line that reads like a title
    QStringList Fields;        // the band markers' field names, in order
    QString FieldDeclarations; // the layout text, when it has band lines
};

// Splits an RPR file's lines. PerRecord: every line is a band line (".SBL").
TRprReport ReadRprReport(const QStringList& Lines, bool PerRecord);

// The layout grouped by Field: in the last band line (never the first line)
// the first "^" goes and the marker of Field gets one after its "[".
QStringList GroupedLayout(const QStringList& Layout, const QString& Field);
