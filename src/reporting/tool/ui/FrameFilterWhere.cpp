// The WHERE text of the filter frame.

#include "reporting/tool/ui/FrameFilter.h"

#include "core/data/SQLCondition.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/NumberText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

bool isStringKind(db::FieldKind Kind)
{
    return Kind == db::FieldKind::String;
}

bool isNumberKind(db::FieldKind Kind)
{
    using K = db::FieldKind;
    return Kind == K::SmallInt || Kind == K::Integer || Kind == K::LargeInt || Kind == K::Float ||
           Kind == K::Currency;
}

bool isDateKind(db::FieldKind Kind)
{
    using K = db::FieldKind;
    return Kind == K::Date || Kind == K::Time || Kind == K::DateTime;
}

} // namespace

// The row's field is found by the caption shown in its combo box, so with two equal captions the
// first item in FItems wins. Null means the text matches no item, and GetWhere then skips the row.
const db::Field* TfrmFilter::RowField(int Row) const
{
    const QString Text = TableCB[Row]->currentText();
    for (const TFieldItem& Item : FItems)
        if (Item.Caption == Text) return Item.Field;
    return nullptr;
}

// A number typed with "," or "." as decimal separator, written in the invariant form.
QString TfrmFilter::NumberLiteral(const db::Field& Field, const QString& Text) const
{
    const std::optional<double> Number = text::numberFromText(QString(Text).remove(QLatin1Char(' ')));
    // ShowError does not return (message, then SilentAbort), and the dereference below depends on
    // that.
    if (!Number)
        ShowError(QStringLiteral("\"%1\" alanı için girilen \"%2\" bir sayı değil.").arg(Field.name(), Text));
    const double Value = *Number;
    // A whole number is written without a decimal point or exponent, so "1 500,00" becomes 1500.
    if (Value == double(qint64(Value)) && qAbs(Value) < 1e15) return QString::number(qint64(Value));
    // The C locale writes a point whatever the user's language is: "2,5" becomes 2.5.
    return QLocale::c().toString(Value, 'g', 15);
}

QString TfrmFilter::DateLiteral(const QString& Text) const
{
    // Month first, the same form FilterValueText produces: 03.04.2024 is the 4th of March.
    const QDate Date = QDate::fromString(Text, QStringLiteral("MM.dd.yyyy"));
    if (!Date.isValid()) ShowError(QStringLiteral("\"%1\" bir tarih değil.").arg(Text));
    if (Dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return db::SqlDialect::quoted(Date.toString(QStringLiteral("MM.dd.yyyy")));
    return Dialect().dateLiteral(Date);
}

// A day literal means that day's midnight: on SQLite stored date-times and
// day literals meet in the dialect's comparable form (unchanged on SQL Server).
QString TfrmFilter::DateOperand(const QString& Operand, db::FieldKind Kind) const
{
    return Kind == db::FieldKind::Time ? Operand : Dialect().comparableDateTime(Operand);
}

// V1 must not be empty; GetWhere sees to that. An empty V2 gives a single comparison, otherwise
// both bounds are included. A single text value is compared with like, so a typed % or _ works as
// a wildcard: "A%" gives NAME like 'A%'.
QString TfrmFilter::FieldCondition(const db::Field& Field, const QString& V1, const QString& V2) const
{
    const QString F = Field.name();
    const db::FieldKind Kind = Field.kind();
    if (isStringKind(Kind))
        return V2.isEmpty() ? F + QStringLiteral(" like ") + QuotedSQL(V1)
                            : F + QStringLiteral(" between ") + QuotedSQL(V1) + QStringLiteral(" and ") +
                                  QuotedSQL(V2);
    if (isNumberKind(Kind))
        return V2.isEmpty() ? F + QStringLiteral(" = ") + NumberLiteral(Field, V1)
                            : F + QStringLiteral(" between ") + NumberLiteral(Field, V1) +
                                  QStringLiteral(" and ") + NumberLiteral(Field, V2);
    if (isDateKind(Kind)) {
        const QString D = DateOperand(F, Kind);
        return V2.isEmpty() ? D + QStringLiteral(" = ") + DateOperand(DateLiteral(V1), Kind)
                            : D + QStringLiteral(" between ") + DateOperand(DateLiteral(V1), Kind) +
                                  QStringLiteral(" and ") + DateOperand(DateLiteral(V2), Kind);
    }
    return {};
}

QString TfrmFilter::FreeCondition(const QString& SoFar) const
{
    const QString Free = txtEkKosul->text();
    if (Free.isEmpty()) return {};
    // The text goes unquoted between the parentheses added below, so it has to close whatever it
    // opens or it would change the conditions around it.
    if (!IsSingleSQLCondition(Free))
        ShowError(QStringLiteral("Özel filtre tek bir koşul olmalı (\";\", açıklama, alt sorgu ve kapanmayan "
                                 "parantez ya da tırnak kullanılamaz)."));
    // With no row condition before it, the text lands directly after "1=1", where an "or" would
    // make the whole filter true. The operator on the button therefore counts only when SoFar
    // holds something.
    const QString Join =
        SoFar.trimmed().isEmpty() ? QStringLiteral(" AND ") : QLatin1Char(' ') + cxButton1->text();
    return Join + QStringLiteral(" (") + Free + QLatin1Char(')');
}

// Turns the comma-separated names into a list: "A,B," gives OTEL IN('A','B'). A text of commas
// only adds nothing, because an empty IN() is not valid SQL.
QString TfrmFilter::HotelCondition() const
{
    QString List = txtOtelAdi->text();
    if (List.isEmpty()) return {};
    if (List.endsWith(QLatin1Char(','))) List.chop(1);
    QStringList Quoted;
    for (const QString& Name : List.split(QLatin1Char(','), Qt::SkipEmptyParts))
        Quoted << QuotedSQL(Name);
    if (Quoted.isEmpty()) return {};
    return QStringLiteral(" AND ( OTEL IN(") + Quoted.join(QLatin1Char(',')) + QStringLiteral(") )");
}

// A row counts only with a field and a first value; a last value alone is ignored. The leading 1=1
// lets each part start with its own operator: NAME from A to M in row 0 gives "( 1=1  and (NAME
// between 'A' and 'M') )". The free condition comes before the hotel list, so that it is judged by
// the rows alone.
QString TfrmFilter::GetWhere()
{
    QString Result;
    for (int N = 0; N < RowCount; ++N) {
        if (TableCB[N]->currentText().isEmpty()) continue;
        const QString V1 = FilterValueText(RowEditor(N, false));
        if (V1.isEmpty()) continue;
        const db::Field* Field = RowField(N);
        if (!Field) continue;
        // A field type without a condition form adds nothing.
        const QString Condition = FieldCondition(*Field, V1, FilterValueText(RowEditor(N, true)));
        if (Condition.isEmpty()) continue;
        Result += (N == 0 ? QStringLiteral(" and (") : butOp[N]->text() + QStringLiteral(" (")) + Condition +
                  QLatin1Char(')');
    }
    Result += FreeCondition(Result);
    Result += HotelCondition();
    if (Result.trimmed().isEmpty()) return {};
    return QStringLiteral("  ( 1=1 ") + Result + QStringLiteral(" )");
}
