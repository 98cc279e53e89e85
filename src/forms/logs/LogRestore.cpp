/*
 * Rebuilds a deleted record's INSERT from the text dump kept in the log. The dump is split into
 * name and value lines, and each name is looked up both in the catalog, for spelling and
 * writability, and in an empty probe query, for the field kind. The value text is then read as
 * that kind and bound as a parameter. A value that cannot be read refuses the whole restore rather
 * than leaving the column out. The statement is only built here; running it is up to the caller.
 */
#include "forms/logs/LogRestore.h"

#include "core/messages/Translate.h"
#include "core/schema/DMSetupTablo.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/UserError.h"
#include "platform/text/DelphiDateTime.h"
#include "platform/text/WallClock.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <stdexcept>

namespace {

// The zero day of date-time values: a bare time was dumped after it.
const QString ZeroDate = text::delphiZeroDate().toString(QStringLiteral("dd.MM.yyyy"));

// The text is translated but the name is appended as it stands, giving for example "Tablo
// bulunamadı : CARI".
[[noreturn]] void refuse(const QString& Text, const QString& Name)
{
    throw stop::UserError(Translate(Text) + QStringLiteral(" : ") + Name);
}

struct CatalogColumn
{
    QString Name; // as the catalog spells it
    bool Writable = true;
};

// The columns of the table by upper-case name; empty when the catalog has no such table.
QHash<QString, CatalogColumn> catalogColumns(const QString& Table, db::Connection& Connection)
{
    // The table name is later joined into SQL text, where it cannot be bound. The pattern lets
    // through names such as dbo.[CARI] but no blanks, quotes or semicolons; the Unicode option
    // admits Turkish letters.
    static const QRegularExpression tableName(QStringLiteral("^[\\w.\\[\\]]+$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QHash<QString, CatalogColumn> columns;
    if (!tableName.match(Table).hasMatch() || !TableExists(Table, &Connection)) return columns;
    const db::ResultSet result = Connection.query(Connection.dialect().tableColumnsQuery(Table));
    for (const auto& row : result.rows) {
        // A column is writable only when both flags, in result columns 2 and 3, are 0.
        CatalogColumn column{row[0].toString(), row[2].toInt() == 0 && row[3].toInt() == 0};
        columns.insert(column.Name.toUpper(), column);
    }
    return columns;
}

// Takes digits with an optional sign only: "1.250" and "12,0" are refused, not rounded. A number
// beyond 64 bits passes the pattern but fails in toLongLong and gives nothing.
std::optional<qlonglong> integerOf(const QString& Text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    if (!integer.match(Text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong value = Text.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

// Turkish form: "." groups thousands, "," is the decimal separator.
std::optional<double> numberOf(const QString& Text)
{
    // Groups must have exactly three digits: "1.234,50" and "1234,5" are read, and "1.234" means
    // 1234, while "12.34" is refused.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?([eE][+-]?\\d+)?$"));
    if (!number.match(Text).hasMatch()) return std::nullopt;
    QString plain = Text;
    // The points have to go before the comma becomes one: "1.234,50" turns into "1234.50". In the
    // other order the decimal separator would be removed as well.
    plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Takes TRUE and FALSE in any case, or 1 and 0; other texts give nothing, so that they are refused
// instead of being taken for false.
std::optional<bool> booleanOf(const QString& Text)
{
    if (Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || Text == QLatin1String("1"))
        return true;
    if (Text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || Text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The last pattern takes an hour without its leading zero, as in 8:05:09. If none fits, the result
// is an invalid QTime, which callers must check.
QTime timeOf(const QString& Text)
{
    QTime time = QTime::fromString(Text, QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(Text, QStringLiteral("HH:mm"));
    if (!time.isValid()) time = QTime::fromString(Text, QStringLiteral("H:mm:ss"));
    return time;
}

// dd.mm.yyyy, dd.mm.yyyy HH:mm[:ss] or a bare time (after the zero date was removed).
std::optional<QVariant> dateValueOf(db::FieldKind Kind, const QString& Text)
{
    // In "08:30" the first colon is at position 2; in "03.05.2021 08:30" it is at 13, so the
    // position tells the two forms apart.
    const bool bareTime = Text.indexOf(QLatin1Char(':')) == 2;
    QDate date = text::delphiZeroDate();
    QTime time(0, 0);
    if (bareTime) {
        time = timeOf(Text);
        if (!time.isValid()) return std::nullopt;
    } else {
        const qsizetype blank = Text.indexOf(QLatin1Char(' '));
        date = QDate::fromString(blank < 0 ? Text : Text.left(blank), QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid()) return std::nullopt;
        if (blank >= 0) {
            time = timeOf(Text.mid(blank + 1).trimmed());
            if (!time.isValid()) return std::nullopt;
        }
    }
    // A bare time cannot fill a date field and is refused. A time field drops the day, and a
    // date-time field given a bare time gets the zero day.
    switch (Kind) {
    case db::FieldKind::Date:
        return bareTime ? std::nullopt : std::optional<QVariant>(QVariant(date));
    case db::FieldKind::Time:
        return QVariant(time);
    default:
        return QVariant(text::wallClock(date, time));
    }
}

// The value of a dump text as the field's kind; nothing when it does not read.
// An empty optional value (a null QVariant) means the line adds nothing.
std::optional<QVariant> typedValue(db::FieldKind Kind, QString Text)
{
    if (db::isIntegerKind(Kind)) {
        if (auto value = integerOf(Text)) return QVariant(*value);
        return std::nullopt;
    }
    if (db::isFloatKind(Kind)) {
        if (auto value = numberOf(Text)) return QVariant(*value);
        return std::nullopt;
    }
    switch (Kind) {
    case db::FieldKind::Boolean:
        if (auto value = booleanOf(Text)) return QVariant(*value);
        return std::nullopt;
    case db::FieldKind::Date:
    case db::FieldKind::Time:
    case db::FieldKind::DateTime:
        // "30.12.1899 08:30" becomes "08:30" and is read as a bare time. The zero date alone
        // leaves nothing, and the null QVariant then makes the caller skip the column instead of
        // refusing it.
        Text = Text.remove(ZeroDate).trimmed();
        if (Text.isEmpty()) return QVariant();
        return dateValueOf(Kind, Text);
    default:
        return QVariant(Text);
    }
}

// The older list form ends its labels with a tab before the colon and
// quotes each value; the dataset's dump holds the value as it stands.
QString dumpValue(const QString& Label, const QString& Text)
{
    const QString value = Text.trimmed();
    const bool olderForm = Label.endsWith(QLatin1Char('\t'));
    // The size test keeps a lone quote character from counting as both ends. "ABC" with its quotes
    // has five characters, of which the middle three are kept; quotes further inside stay.
    if (olderForm && value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
        value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QList<TLogDumpLine> ParseLogDump(const QString& Dump)
{
    QList<TLogDumpLine> lines;
    // The two-character break comes first in the pattern, so it counts as one break and not as
    // two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : Dump.split(lineBreak)) {
        // Only the first colon separates, so "SAAT : 08:30:00" gives the name SAAT and the whole
        // time as its value.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString label = line.left(colon);
        // The label goes to dumpValue untrimmed, because its closing tab is what marks the older
        // form.
        lines << TLogDumpLine{label.trimmed(), dumpValue(label, line.mid(colon + 1))};
    }
    return lines;
}

TLogRestoreStatement BuildLogRestoreStatement(const QString& Table, const QString& Dump,
                                              db::Connection& Connection)
{
    const QHash<QString, CatalogColumn> columns = catalogColumns(Table, Connection);
    if (columns.isEmpty()) refuse(QStringLiteral("Tablo bulunamadı"), Table);
    db::Dataset probe(QStringLiteral("qRestore"));
    probe.setConnection(&Connection);
    // Fetches no rows; the probe is opened only so that its fields tell each column's kind.
    probe.setSql(Connection.dialect().adaptFixedStatement(QStringLiteral("SELECT TOP 0 * FROM ") + Table));
    probe.open();

    QStringList names;
    TLogRestoreStatement statement;
    for (const TLogDumpLine& line : ParseLogDump(Dump)) {
        const auto column = columns.constFind(line.Name.toUpper());
        const db::Field* field = probe.findField(line.Name);
        // Skipped columns do not appear in the INSERT, so the database gives them their default or
        // NULL.
        if (line.Value.isEmpty() || column == columns.constEnd() || !column->Writable || !field ||
            field->isAutoIncrement())
            continue;
        const std::optional<QVariant> value = typedValue(field->kind(), line.Value);
        if (!value)
            refuse(QStringLiteral("Alan değeri okunamadı"), line.Name + QStringLiteral(" = ") + line.Value);
        if (value->isNull()) continue;
        // Names and values are added as a pair, after the last skip. The parameters are bound by
        // position, so the two lists must stay equally long and in the same order.
        names << QLatin1Char('[') + column->Name + QLatin1Char(']');
        statement.Values << *value;
    }
    if (names.isEmpty()) refuse(QStringLiteral("Geri alınacak alan yok"), Table);
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // For the columns KOD and AD of CARI the text is INSERT INTO CARI([KOD],[AD]) VALUES (?,?).
    statement.SQL = QStringLiteral(" INSERT INTO ") + Table + QLatin1Char('(') +
                    names.join(QLatin1Char(',')) + QLatin1Char(')') + QStringLiteral(" VALUES (") +
                    marks.join(QLatin1Char(',')) + QStringLiteral(") ");
    return statement;
}
