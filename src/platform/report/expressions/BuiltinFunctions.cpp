/*
 * Implements the functions that report expressions can call, in the style of Delphi's runtime
 * library. Each wrapper takes the evaluated arguments and the format settings, converts the
 * arguments through the value helpers and returns a QVariant. One table ties the names to the
 * wrappers, their argument counts and their signatures, and both public functions read it. The
 * wrappers index their arguments without checking how many there are, so a caller must compare the
 * count with the table's limits first.
 */
#include "platform/report/expressions/BuiltinFunctions.h"

#include "platform/report/ReportError.h"
#include "platform/report/expressions/Value.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/IntegerText.h"
#include "platform/text/TurkishText.h"

#include <cmath>

namespace report {

namespace {

using Args = QVariantList;
using FS = text::FormatSettings;

QString str(const Args& a, int i, const FS& fs)
{
    return value::toText(a.at(i), fs);
}
double num(const Args& a, int i)
{
    return value::toDouble(a.at(i));
}

// Picks between two values that are already computed; it does not hold back the evaluation of
// either.
QVariant fnIif(const Args& a, const FS&)
{
    return value::toBool(a[0]) ? a[1] : a[2];
}
QVariant fnIntToStr(const Args& a, const FS&)
{
    return QString::number(value::toInteger(a[0]));
}
QVariant fnFloatToStr(const Args& a, const FS& fs)
{
    return value::toText(num(a, 0), fs);
}
// Surrounding spaces are allowed, but the rest must be a whole decimal number: " 12 " gives 12,
// while "12.5" throws. The message quotes the text untrimmed.
QVariant fnStrToInt(const Args& a, const FS& fs)
{
    bool ok = false;
    qlonglong v = str(a, 0, fs).trimmed().toLongLong(&ok);
    if (!ok) throw ExpressionError(text::notAnIntegerMessage(str(a, 0, fs)));
    return v;
}
QVariant fnStrToFloat(const Args& a, const FS&)
{
    return num(a, 0);
}
QVariant fnFormatFloat(const Args& a, const FS& fs)
{
    return text::formatFloat(str(a, 0, fs), num(a, 1), fs);
}
QVariant fnFormatDateTime(const Args& a, const FS& fs)
{
    return text::formatDateTime(str(a, 0, fs), value::toDateTime(a[1]), fs);
}
QVariant fnFormat(const Args& a, const FS& fs)
{
    try {
        // Everything after the format text is passed on as its arguments.
        return text::format(str(a, 0, fs), a.mid(1), fs);
    } catch (const text::FormatError& e) {
        // Rethrown as the error type that evaluating code such as ReportEngine's groupValue
        // catches.
        throw ExpressionError(QString::fromStdString(e.what()));
    }
}
QVariant fnDateToStr(const Args& a, const FS& fs)
{
    return text::formatDateTime(fs.shortDateFormat, value::toDateTime(a[0]), fs);
}
QVariant fnTimeToStr(const Args& a, const FS& fs)
{
    return text::formatDateTime(fs.longTimeFormat, value::toDateTime(a[0]), fs);
}
QVariant fnDateTimeToStr(const Args& a, const FS& fs)
{
    // In Delphi's format language "c" stands for the short date followed by the long time.
    return text::formatDateTime(QStringLiteral("c"), value::toDateTime(a[0]), fs);
}
QVariant fnCopy(const Args& a, const FS& fs)
{
    QString s = str(a, 0, fs);
    // Positions count from 1, and smaller ones are raised to 1 without shortening the count.
    // Copy('report', 3, 2) becomes mid(2, 2) and gives "po"; with index -1 it gives "re".
    qlonglong index = std::max<qlonglong>(1, value::toInteger(a[1]));
    qlonglong count = value::toInteger(a[2]);
    if (count <= 0 || index > s.size()) return QString();
    // mid stops at the end of the text, so a count that is too large returns the rest.
    return s.mid(index - 1, count);
}
QVariant fnLength(const Args& a, const FS& fs)
{
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    return static_cast<qlonglong>(str(a, 0, fs).size());
}
QVariant fnPos(const Args& a, const FS& fs)
{
    // The text to find is the first argument. Adding 1 makes the position count from 1 and turns
    // indexOf's -1 into 0 for not found: Pos('po', 'report') is 3. The search is case-sensitive.
    return str(a, 1, fs).indexOf(str(a, 0, fs)) + 1;
}
QVariant fnTrim(const Args& a, const FS& fs)
{
    return str(a, 0, fs).trimmed();
}
QVariant fnUpperCase(const Args& a, const FS& fs)
{
    return text::turkishUpper(str(a, 0, fs));
}
QVariant fnLowerCase(const Args& a, const FS& fs)
{
    return text::turkishLower(str(a, 0, fs));
}
QVariant fnRound(const Args& a, const FS&)
{
    return value::toInteger(num(a, 0));
}
QVariant fnTrunc(const Args& a, const FS&)
{
    // The fraction is cut off first, so the conversion has nothing left to round: 2.7 gives 2 and
    // -2.7 gives -2.
    return value::toInteger(std::trunc(num(a, 0)));
}
QVariant fnInt(const Args& a, const FS&)
{
    // Cuts like Trunc but stays a double, so values beyond the integer range survive.
    return std::trunc(num(a, 0));
}
QVariant fnFrac(const Args& a, const FS&)
{
    // Keeps the sign of the value: -2.75 gives -0.75.
    return num(a, 0) - std::trunc(num(a, 0));
}
QVariant fnAbs(const Args& a, const FS&)
{
    // Integers stay integers, since a double cannot hold every whole number above 2^53 exactly.
    if (value::isInteger(a[0])) return std::abs(a[0].toLongLong());
    return std::fabs(num(a, 0));
}
QVariant fnYearOf(const Args& a, const FS&)
{
    // QDate returns 0 for the year, month or day of an invalid date, so these three functions do
    // not fail on one.
    return value::toDateTime(a[0]).date().year();
}
QVariant fnMonthOf(const Args& a, const FS&)
{
    return value::toDateTime(a[0]).date().month();
}
QVariant fnDayOf(const Args& a, const FS&)
{
    return value::toDateTime(a[0]).date().day();
}
QVariant fnIncDay(const Args& a, const FS&)
{
    // A Delphi date-time counts days, with the time of day as the fraction. Adding 1 to 45000.25
    // gives 45001.25, the next day at the same 06:00, and adding 0.5 moves it by twelve hours.
    // Without a second argument one day is added.
    return text::fromDelphiDateTime(num(a, 0) + (a.size() > 1 ? num(a, 1) : 1));
}
QVariant fnVarToStr(const Args& a, const FS& fs)
{
    return str(a, 0, fs);
}
QVariant fnChr(const Args& a, const FS&)
{
    // Makes a single UTF-16 unit and keeps only the low 16 bits of the code: 65 gives "A", and so
    // does 65601.
    return QString(QChar(static_cast<char16_t>(value::toInteger(a[0]))));
}

// Each row holds the name, the least and greatest number of arguments, the wrapper and the
// signature text; -1 means no upper limit. The limits must agree with the indexes the wrapper
// reads, and a wrapper with an optional argument has to test the size itself, as fnIncDay does.
constexpr BuiltinFunction kFunctions[] = {
    {"IIF", 3, 3, fnIif, "function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant"},
    {"IntToStr", 1, 1, fnIntToStr, "function IntToStr(Value: Integer): String"},
    {"FloatToStr", 1, 1, fnFloatToStr, "function FloatToStr(Value: Extended): String"},
    {"StrToInt", 1, 1, fnStrToInt, "function StrToInt(S: String): Integer"},
    {"StrToFloat", 1, 1, fnStrToFloat, "function StrToFloat(S: String): Extended"},
    {"FormatFloat", 2, 2, fnFormatFloat, "function FormatFloat(Fmt: String; Value: Extended): String"},
    {"FormatDateTime", 2, 2, fnFormatDateTime,
     "function FormatDateTime(Fmt: String; Value: TDateTime): String"},
    {"Format", 1, -1, fnFormat, "function Format(Fmt: String; Args...): String"},
    {"DateToStr", 1, 1, fnDateToStr, "function DateToStr(Value: TDateTime): String"},
    {"TimeToStr", 1, 1, fnTimeToStr, "function TimeToStr(Value: TDateTime): String"},
    {"DateTimeToStr", 1, 1, fnDateTimeToStr, "function DateTimeToStr(Value: TDateTime): String"},
    {"Copy", 3, 3, fnCopy, "function Copy(S: String; Index, Count: Integer): String"},
    {"Length", 1, 1, fnLength, "function Length(S: String): Integer"},
    {"Pos", 2, 2, fnPos, "function Pos(SubStr, S: String): Integer"},
    {"Trim", 1, 1, fnTrim, "function Trim(S: String): String"},
    {"UpperCase", 1, 1, fnUpperCase, "function UpperCase(S: String): String"},
    {"LowerCase", 1, 1, fnLowerCase, "function LowerCase(S: String): String"},
    {"Round", 1, 1, fnRound, "function Round(Value: Extended): Integer"},
    {"Trunc", 1, 1, fnTrunc, "function Trunc(Value: Extended): Integer"},
    {"Int", 1, 1, fnInt, "function Int(Value: Extended): Extended"},
    {"Frac", 1, 1, fnFrac, "function Frac(Value: Extended): Extended"},
    {"Abs", 1, 1, fnAbs, "function Abs(Value: Variant): Variant"},
    {"YearOf", 1, 1, fnYearOf, "function YearOf(Value: TDateTime): Integer"},
    {"MonthOf", 1, 1, fnMonthOf, "function MonthOf(Value: TDateTime): Integer"},
    {"DayOf", 1, 1, fnDayOf, "function DayOf(Value: TDateTime): Integer"},
    {"IncDay", 1, 2, fnIncDay, "function IncDay(Value: TDateTime; Days: Integer = 1): TDateTime"},
    {"VarToStr", 1, 1, fnVarToStr, "function VarToStr(Value: Variant): String"},
    {"Chr", 1, 1, fnChr, "function Chr(Code: Integer): Char"},
};

} // namespace

// Ignores case, so "iif" finds IIF. The result points into the static table: it stays valid for
// the whole program and must not be deleted. An unknown name gives nullptr.
const BuiltinFunction* findBuiltinFunction(const QString& name)
{
    for (const auto& f : kFunctions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// Lists the names in table order, with the spelling used there.
QStringList builtinFunctionNames()
{
    QStringList names;
    for (const auto& f : kFunctions)
        names.append(QString::fromLatin1(f.name));
    return names;
}

} // namespace report
