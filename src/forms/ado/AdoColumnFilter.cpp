/*
 * Turns what a user types in a filter cell into one SQL condition. Condition() first splits a
 * leading comparison operator from the text, then the field kind decides how the rest is read: as
 * a whole number, as a day or time, or as plain text. Input that cannot be read gives an empty
 * string, so callers have to take empty as no condition. Date conditions are worded one way for
 * SQL Server and another way for other dialects.
 */
#include "forms/ado/AdoColumnFilter.h"

#include "platform/db/sql/SqlDialect.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/WallClock.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace {

struct TypedOperator
{
    QString Operator; // with a blank on each side; empty for the kind's default
    QString Rest;
};

TypedOperator takeOperator(const QString& Text)
{
    TypedOperator typed{QString(), Text};
    // The two-character operators are tried first, or ">=5" would be taken as ">" with "=5" left
    // over.
    for (const char* two : {">=", "<=", "<>"}) {
        if (typed.Rest.startsWith(QLatin1String(two))) {
            typed.Operator = QLatin1Char(' ') + QLatin1String(two) + QLatin1Char(' ');
            typed.Rest = typed.Rest.mid(2);
            break;
        }
    }
    for (const char* one : {"<", "=", ">"}) {
        if (typed.Rest.startsWith(QLatin1String(one))) {
            typed.Operator = QLatin1Char(' ') + QLatin1String(one) + QLatin1Char(' ');
            typed.Rest = typed.Rest.mid(1);
            break;
        }
    }
    return typed;
}

QString bracketed(const QString& Field)
{
    return QLatin1Char('[') + Field + QLatin1Char(']');
}

// A day as typed in Turkish short form ("11.03.2024", "11.3.24", "11/03/2024").
QDate readDay(const QString& Text)
{
    for (const char* format : {"d.M.yyyy", "d.M.yy", "d/M/yyyy", "d/M/yy", "d-M-yyyy", "yyyy-MM-dd"}) {
        QDate day = QDate::fromString(Text.trimmed(), QLatin1String(format));
        if (day.isValid()) {
            // Qt reads a two-digit year as 19xx, so whole centuries are added without passing the
            // current year. In 2025, 24 is read as 1924 and becomes 2024, while 30 stays 1930
            // because 95 / 100 is 0.
            if (QLatin1String(format).endsWith(QLatin1String(".yy")) ||
                QLatin1String(format).endsWith(QLatin1String("/yy")))
                day = day.addYears(100 * ((QDate::currentDate().year() - day.year()) / 100));
            return day;
        }
    }
    return {};
}

// A short date-time text: a day of this year ("11.03") or a time ("10:30").
QDateTime readShortDateTime(const QString& Text)
{
    const QString text = Text.trimmed();
    // Appending the current year makes "11.03" a full date; "10:30" fails this parse and goes on
    // to the time format.
    const QDate day = QDate::fromString(
        text + QLatin1Char('.') + QString::number(QDate::currentDate().year()), QStringLiteral("d.M.yyyy"));
    if (day.isValid()) return text::wallClock(day, QTime(0, 0));
    const QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
    if (time.isValid()) return text::onDelphiZeroDate(time);
    return {};
}

QString dateCondition(const TAdoColumnFilter& Filter, const QString& Operator, const QString& Rest,
                      const db::SqlDialect& Dialect)
{
    const bool sqlServer = Dialect.kind() == db::SqlDialect::Kind::SqlServer;
    // Five characters hold at most a day with its month, or a time; a full date as short as
    // "1.3.24" already has six. Blanks count too, as Rest is not trimmed yet.
    if (Rest.size() <= 5) {
        const QDateTime moment = readShortDateTime(Rest);
        if (!moment.isValid()) return {};
        if (sqlServer)
            return bracketed(Filter.Field) + QLatin1Char(' ') + Operator + QLatin1Char('\'') +
                   moment.toString(QStringLiteral("MM.dd.yyyy HH:mm")) + QLatin1Char('\'');
        return Dialect.comparableDateTime(bracketed(Filter.Field)) + Operator +
               Dialect.comparableDateTime(Dialect.dateTimeLiteral(moment));
    }
    const QDate day = readDay(Rest);
    if (!day.isValid()) return {};
    const QString literal = Dialect.dateLiteral(day);
    // The stored value is reduced to its day first; otherwise "=11.03.2024" would miss the rows
    // whose time is after midnight.
    if (Filter.DayOfDateTime)
        return sqlServer ? QStringLiteral("CAST(CONVERT(NVARCHAR(10),") + bracketed(Filter.Field) +
                               QStringLiteral(",126) AS DATETIME) ") + Operator + literal
                         : Dialect.dayText(bracketed(Filter.Field)) + QLatin1Char(' ') + Operator + literal;
    if (sqlServer) return bracketed(Filter.Field) + QLatin1Char(' ') + Operator + literal;
    return Dialect.comparableDateTime(bracketed(Filter.Field)) + Operator +
           Dialect.comparableDateTime(literal);
}

} // namespace

QString TAdoColumnFilter::Condition(const db::SqlDialect& Dialect) const
{
    if (Text.isEmpty()) return {};
    const TypedOperator typed = takeOperator(Text);
    switch (Kind) {
    case TAdoFilterKind::Integer: {
        bool isInteger = false;
        const qlonglong number = typed.Rest.trimmed().toLongLong(&isInteger);
        // An input such as "1.5" or "abc" gives no condition at all, not a rounded one.
        if (!isInteger) return {};
        const QString op = typed.Operator.isEmpty() ? QStringLiteral(" = ") : typed.Operator;
        return bracketed(Field) + QLatin1Char(' ') + op + QString::number(number);
    }
    case TAdoFilterKind::Date:
        return dateCondition(*this, typed.Operator.isEmpty() ? QStringLiteral(" = ") : typed.Operator,
                             typed.Rest, Dialect);
    case TAdoFilterKind::Text:
        break;
    }
    if (NameSearch) {
        // Field plays no part in a name search, and neither does a typed operator; only the
        // remaining text is looked for.
        const QString contains = db::SqlDialect::quoted(QLatin1Char('%') + typed.Rest + QLatin1Char('%'));
        return QStringLiteral(" ((MADI1 LIKE ") + contains + QStringLiteral(") OR (MADI2 LIKE ") + contains +
               QStringLiteral("))");
    }
    // Without an operator the text is a prefix search: "ABC" gives LIKE 'ABC%', while "=ABC" asks
    // for exactly that text.
    if (typed.Operator.isEmpty())
        return bracketed(Field) + QLatin1Char(' ') + QStringLiteral(" LIKE ") +
               db::SqlDialect::quoted(typed.Rest + QLatin1Char('%'));
    return bracketed(Field) + QLatin1Char(' ') + typed.Operator + db::SqlDialect::quoted(typed.Rest);
}
