/*
 * Turns the current record of a dataset into one LOG row and inserts that row. BuildLogRow fills
 * it: the first field gives the record number, and LogChangeSummary and LogFieldDump each walk the
 * fields, both passing over blobs, passwords, calculated and lookup fields. The texts come from
 * the dataset's old and current values, so the row has to be built while the edit is still open or
 * the record still there. WriteLogRow needs only the finished row and a connection, so it can run
 * later. Nothing is kept between calls.
 */
#include "core/data/DDSetLog.h"
#include "core/data/AuditTables.h"

#include "platform/db/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>

namespace {

// Column sizes of LOG and the cuts of the values written into them.
constexpr int UserCodeLength = 30;
constexpr int EditOperationLength = 25;
constexpr int TableLength = 50;
constexpr int EditRecordNoLength = 25;
constexpr int RecordNoLength = 50;
constexpr int ChangeLength = 100;
constexpr int NamePadding = 12;
constexpr int MaxDumpLineLength = 1000;

// Rows of this table are logged without field lines or change entries.
const QString CreditCardTable = QStringLiteral("QFO4_REZKREDIKARTI");

bool IsDataField(const db::Field& Field)
{
    return !Field.isCalculated() && !Field.isLookup();
}

bool IsDumpedField(const db::Field& Field)
{
    return IsDataField(Field) && !Field.isBlob() && !IsSecretLogField(Field.name());
}

// Decimal and unsigned byte values are dumped with their current value only.
bool CountsAsChanged(const db::Field& Field)
{
    if (Field.kind() == db::FieldKind::BCD || Field.kind() == db::FieldKind::Word) return false;
    return LogValueText(Field, true) != LogValueText(Field);
}

QString DumpLine(const db::Field& Field, bool ShowChange)
{
    // With ADET going from 3 to 5 the line is "ADET", eight blanks, ": 3", a tab and "--> 5";
    // unchanged it ends in ": 5". Names longer than the padding are not cut, their colon just
    // moves right.
    QString line = Field.name().leftJustified(NamePadding, QLatin1Char(' ')) + QLatin1Char(':');
    if (ShowChange) line += QLatin1Char(' ') + LogValueText(Field, true) + QStringLiteral("\t-->");
    return line + QLatin1Char(' ') + LogValueText(Field);
}

QString WithoutQuotes(QString Text, bool DoubleQuotesToo)
{
    // One character replaces one character, so a text already cut to its column size still fits
    // afterwards.
    Text.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (DoubleQuotesToo) Text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return Text;
}

QString SystemTimeText(const QDateTime& Now)
{
    const text::FormatSettings& settings = text::FormatSettings::turkish();
    return text::formatDateTime(settings.longTimeFormat, Now, settings);
}

} // namespace

bool IsCreditCardTable(const QString& Table)
{
    return Table.compare(CreditCardTable, Qt::CaseInsensitive) == 0;
}

bool IsSecretLogField(const QString& FieldName)
{
    const QString name = FieldName.trimmed();
    return name.compare(QLatin1String("SIFRESI"), Qt::CaseInsensitive) == 0 ||
           name.endsWith(QLatin1String("PAROLA"), Qt::CaseInsensitive);
}

QString LogValueText(const db::Field& Field, bool Old)
{
    return Old ? Field.oldAsString() : Field.asString();
}

bool EditChangedLoggedValue(const db::Dataset& DataSet)
{
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        const db::Field& field = DataSet.field(i);
        // Wider than the dump's filter: a changed password or decimal counts here too. Such an
        // edit gets its row although the summary may list nothing.
        if (IsDataField(field) && !field.isBlob() && LogValueText(field, true) != LogValueText(field))
            return true;
    }
    return false;
}

QString LogFieldDump(const db::Dataset& DataSet, const QString& Table, TDDSetLogKind Kind)
{
    if (IsCreditCardTable(Table)) return {};
    QString dump;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        const db::Field& field = DataSet.field(i);
        if (!IsDumpedField(field)) continue;
        const QString line = DumpLine(field, Kind == TDDSetLogKind::Edit && CountsAsChanged(field));
        // A line that is too long is dropped whole, not cut, so each line in the dump is complete.
        if (line.length() < MaxDumpLineLength) dump += line + QLatin1Char('\r');
    }
    return dump;
}

QString LogChangeSummary(const db::Dataset& DataSet, const QString& Table)
{
    // The prefix stands even when no field is listed, as for the credit-card table.
    QString summary = QStringLiteral("BP : ");
    if (!IsCreditCardTable(Table))
        for (int i = 0; i < DataSet.fieldCount(); ++i) {
            const db::Field& field = DataSet.field(i);
            if (!IsDumpedField(field) || !CountsAsChanged(field)) continue;
            // ADET going from 3 to 5 adds "ADET:3->5 / ".
            summary += field.name() + QLatin1Char(':') + LogValueText(field, true) + QStringLiteral("->") +
                       LogValueText(field) + QStringLiteral(" / ");
        }
    // The cut may fall in the middle of an entry.
    return summary.left(ChangeLength);
}

TDDSetLogRow BuildLogRow(const db::Dataset& DataSet, const QString& Table, const QString& UserCode,
                         TDDSetLogKind Kind)
{
    const bool edit = Kind == TDDSetLogKind::Edit;
    // The first field is taken as the record's key; a dataset without fields gives an empty record
    // number.
    const QString recordNo = DataSet.fieldCount() > 0 ? DataSet.field(0).asString() : QString();
    TDDSetLogRow row;
    row.UserCode = UserCode.left(UserCodeLength);
    row.Operation = edit ? QStringLiteral("YENILE").left(EditOperationLength) : QStringLiteral("SIL");
    row.Table = Table.left(TableLength);
    row.RecordNo = recordNo.left(edit ? EditRecordNoLength : RecordNoLength);
    row.Change = edit ? WithoutQuotes(LogChangeSummary(DataSet, Table), true) : QStringLiteral("BD");
    // Double quotes are blanked in an edit's dump but stay in a delete's; single quotes go in
    // both.
    row.Content = WithoutQuotes(LogFieldDump(DataSet, Table, Kind), edit);
    return row;
}

void WriteLogRow(db::Connection& Connection, const TDDSetLogRow& Row)
{
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    Connection.execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,"
                                      "ICERIK1) VALUES (?,?,?,?,?,?,?,?)"),
                       {now.date(), SystemTimeText(now), Row.UserCode, Row.Operation, Row.Table, Row.RecordNo,
                        Row.Change, Row.Content});
}
