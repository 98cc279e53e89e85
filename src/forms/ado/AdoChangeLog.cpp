/*
 * Builds one audit row out of a dataset's current record and the values it held before. Field 0
 * supplies the record number and opens the content; each later field is turned into text twice,
 * old and new, and the two texts decide whether it is skipped, listed, or listed as a change. The
 * host data comes from globals, not from the parameters, so the result also depends on program
 * state.
 */
#include "forms/ado/AdoChangeLog.h"

#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/text/WallClock.h"

#include <QDateTime>

namespace {

constexpr int LabelWidth = 12;
constexpr int UserLength = 50;
constexpr int OperationLength = 50;
constexpr int TableLength = 50;
constexpr int RecordNoLength = 50;
constexpr int ChangeLength = 100;

QString label(const db::Field& Field)
{
    // leftJustified() pads but does not cut, so a name longer than 12 characters stays whole and
    // pushes its colon to the right.
    return Field.name().leftJustified(LabelWidth) + QStringLiteral("\t:");
}

QString quoted(const QString& Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// A value as the field shows it, for an old value too.
QString valueText(const db::Field& Field, const QVariant& Value)
{
    // A null becomes an empty text, so the caller can drop null and blank fields with the same
    // test.
    if (Value.isNull()) return {};
    const QVariant converted = Field.converted(Value);
    switch (Field.kind()) {
    case db::FieldKind::Date:
        return converted.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case db::FieldKind::DateTime:
        return converted.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    default:
        return converted.toString();
    }
}

// A date-time whose value as a number is below 1: an empty date.
bool isEmptyDate(const db::Field& Field, const QVariant& Value)
{
    if (Field.kind() != db::FieldKind::DateTime && Field.kind() != db::FieldKind::Date) return false;
    const QDateTime moment = Field.converted(Value).toDateTime();
    return !moment.isValid() || moment < text::wallClock(QDate(1899, 12, 31), QTime(0, 0));
}

} // namespace

TDDSetLogRow AdoChangeLogRow(const db::Dataset& Source, const QString& Table,
                             const QVector<QVariant>& OldRecord, const QString& IslemMode,
                             const QString& UserCode)
{
    TDDSetLogRow row;
    row.UserCode = UserCode.left(UserLength);
    row.Operation = IslemMode.left(OperationLength);
    row.Table = Table.left(TableLength);
    const db::Field& first = Source.field(0);
    const QString firstText = valueText(first, first.value());
    row.RecordNo = firstText.left(RecordNoLength);
    const bool editing = IslemMode == QLatin1String("YENILE");
    if (!IsCreditCardTable(Table)) {
        if (!IsSecretLogField(first.name())) row.Content = label(first) + quoted(firstText);
        for (int i = 1; i < Source.fieldCount(); ++i) {
            const db::Field& field = Source.field(i);
            if (IsSecretLogField(field.name())) continue;
            // OldRecord may be shorter than the field list; a missing entry counts as null, and
            // the field is then listed without an old value.
            const QVariant old = i < OldRecord.size() ? OldRecord[i] : QVariant();
            const QString oldText = valueText(field, old);
            const QString current = valueText(field, field.value());
            if (current.isEmpty() && oldText.isEmpty()) continue;
            row.Content += QStringLiteral("\r\n") + label(field);
            // When an edit turns Ali into Veli, Change gains "Ali->Veli " and Content shows both
            // quoted texts around the arrow. A field that was null or an empty date before gets
            // only its new value.
            if (editing && !old.isNull() && !isEmptyDate(field, old) && current != oldText) {
                row.Change += oldText + QStringLiteral("->") + current + QLatin1Char(' ');
                row.Content += QLatin1Char(' ') + quoted(oldText) + QStringLiteral("\t-->\t");
            }
            row.Content += QLatin1Char(' ') + quoted(current);
        }
    }
    if (!HostName.isEmpty())
        row.Content += QStringLiteral("\r\nHost and IP : ") + HostName + QLatin1Char(' ') + HostIP;
    // Cut after the loop, because each changed field appends its own piece.
    row.Change = row.Change.left(ChangeLength);
    return row;
}
