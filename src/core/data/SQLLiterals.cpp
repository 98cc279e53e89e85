// Literal builders for SQL text and small date helpers.
#include "core/data/SQLLiterals.h"

#include "core/state/ProgramGlobals.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/IntegerText.h"

#include <stdexcept>

namespace {

const db::SqlDialect& modeDialect()
{
    // The mode is read on each call, so a literal follows the mode in force when it is built; text
    // built before a change of mode keeps the old dialect.
    return SQLServerMode ? db::SqlDialect::sqlServer() : db::SqlDialect::sqlite();
}

int numberPart(const QString& Text, int From, int Length)
{
    return text::strToInt(Text.mid(From, Length));
}

} // namespace

QString QuotedSQL(const QString& Text)
{
    return db::SqlDialect::quoted(Text);
}

QString SQLDateValue(const QDate& Date)
{
    return modeDialect().dateLiteral(Date);
}

QString SQLDateValue(const QDateTime& Date)
{
    return SQLDateValue(Date.date());
}

QString SQLDateTimeValue(const QDateTime& DateTime)
{
    return modeDialect().dateTimeLiteral(DateTime);
}

QString SQLTimeLiteral(const QString& Format, const QTime& Time)
{
    // SQLite takes the dialect's own time form and ignores Format. For SQL Server the time is set
    // on Delphi's zero date, because the formatter needs a full date and time.
    if (!SQLServerMode) return modeDialect().timeLiteral(Time);
    return QuotedSQL(
        text::formatDateTime(Format, text::onDelphiZeroDate(Time), text::FormatSettings::turkish()));
}

QDate ParseDDMMYYYY(const QString& Text)
{
    // The parts are cut at fixed positions: "05.03.2024" gives 2024, 3 and 5. The characters at
    // positions 2 and 5 are not looked at, so any separator will do.
    const QDate date(numberPart(Text, 6, 4), numberPart(Text, 3, 2), numberPart(Text, 0, 2));
    if (!date.isValid()) throw std::invalid_argument(("'" + Text + "' is not a valid date").toStdString());
    return date;
}

QDate FirstDayOfMonth(const QDate& Date)
{
    return QDate(Date.year(), Date.month(), 1);
}

QDate LastDayOfMonth(const QDate& Date)
{
    static const int daysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = Date.month();
    // Date must be valid, since its month picks the table entry. February 2024 gives 29, February
    // 2023 gives 28.
    const int days = month == 2 && QDate::isLeapYear(Date.year()) ? 29 : daysPerMonth[month - 1];
    return QDate(Date.year(), month, days);
}

QDate FirstDayOfYear(const QDate& Date)
{
    return QDate(Date.year(), 1, 1);
}

QDate LastDayOfYear(const QDate& Date)
{
    return QDate(Date.year(), 12, 31);
}
