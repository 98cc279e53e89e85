// The older list form's SELECT: the filter row, the tabs, the extra
// condition and the sort column; the incremental search and the counter.
#include "forms/ado/StdADO.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/ConfigInteger.h"
#include "core/data/DDSet.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/StatusText.h"
#include "core/windows/WaitForms.h"
#include "forms/ado/AdoColumnFilter.h"
#include "forms/ado/AdoExtraFilter.h"
#include "forms/list/StdDevFilterTabs.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/SilentAbort.h"
#include "platform/stop/UserError.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"
#include "platform/text/WallClock.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <cmath>
#include <stdexcept>

namespace {

// Turns what the user typed, picked or clicked into one SELECT for tDBG and reopens the list with
// it. Filitrele is the centre: the filter edits, tabs, extra condition, date box and title clicks
// change their own state, and it gathers the conditions in AllFilter, sets eTop and has
// ListStatement build the text. Much of that state lives in the controls, such as the sorted
// column's background colour. The incremental search works apart from this, moving through the
// rows already loaded without changing the SELECT.
const QString HesapKodu = QStringLiteral("HESAPKODU");

// The HESAPKODU column goes into SQL as KODU, both for sorting and for filtering; other names pass
// unchanged.
QString sqlFieldName(const QString& Name)
{
    return Name.compare(HesapKodu, Qt::CaseInsensitive) == 0 ? QStringLiteral("KODU") : Name;
}

TAdoFilterKind filterKind(db::FieldKind Kind)
{
    using db::FieldKind;
    constexpr db::FieldKindSet IntegerFilterKinds{FieldKind::SmallInt, FieldKind::Integer,
                                                  FieldKind::Word,     FieldKind::Boolean,
                                                  FieldKind::Float,    FieldKind::Currency};
    constexpr db::FieldKindSet DateFilterKinds{FieldKind::Date, FieldKind::DateTime};
    if (IntegerFilterKinds.contains(Kind)) return TAdoFilterKind::Integer;
    if (DateFilterKinds.contains(Kind)) return TAdoFilterKind::Date;
    return TAdoFilterKind::Text;
}

const db::SqlDialect& dialectOf(const db::Dataset& DataSet)
{
    return DataSet.connection() ? DataSet.connection()->dialect() : db::SqlDialect::sqlServer();
}

// The search limit of a Genel Tanimlar key; a stored text that is not a number counts 2500.
int searchLimit(const QString& Key, int Default)
{
    return ReadConfigIntegerOr(QStringLiteral("Genel Tanimlar"), Key, Default, 2500);
}

// A count rounded to five significant digits, with thousands separators.
QString countText(int Count)
{
    double value = Count;
    // 123456 has 6 digits, so scale is 10 and the result 123460; 12345 stays exact. Zero is kept
    // away from log10, which has no finite value there.
    const int digits = Count > 0 ? int(std::floor(std::log10(double(Count)))) + 1 : 1;
    if (digits > 5) {
        const double scale = std::pow(10.0, digits - 5);
        value = std::round(value / scale) * scale;
    }
    return text::formatFloat(QStringLiteral("#,##0"), value, text::FormatSettings::turkish());
}

// The conditions that are not blank joined with " AND "; each goes in
// parentheses when there are several, so that an OR stays inside its part.
QString joinedConditions(const QStringList& Parts)
{
    QStringList present;
    for (const QString& part : Parts)
        if (!part.trimmed().isEmpty()) present << part;
    // A lone condition goes back as it is and none gives an empty text, which ListStatement takes
    // as no WHERE. A=1 OR B=2 together with C=3 gives (A=1 OR B=2) AND (C=3).
    if (present.size() < 2) return present.join(QString());
    for (QString& part : present)
        part = u'(' + part.trimmed() + u')';
    return present.join(QStringLiteral(" AND "));
}

} // namespace

QLineEdit* TFStdAdo::FilterEdit(const QString& FieldName) const
{
    // A QDateEdit holds a QLineEdit of its own; searching direct children keeps that one out of
    // the filter edits.
    for (QLineEdit* edit : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        if (edit->objectName().compare(FieldName, Qt::CaseInsensitive) == 0) return edit;
    return nullptr;
}

QDateEdit* TFStdAdo::DatePicker() const
{
    return PFilter->findChild<QDateEdit*>(QStringLiteral("dtp") + TarihFilitrelemeAlani,
                                          Qt::FindDirectChildrenOnly);
}

grid::GridColumn* TFStdAdo::SortColumn() const
{
    grid::GridColumn* sorted = nullptr;
    // The colour is the form's record of the sort, so painting a column SortColour for another
    // reason would change the ORDER BY.
    for (grid::GridColumn* column : DBG->columns().all())
        if (column->contentStyle().background == SortColour) sorted = column;
    return sorted;
}

QString TFStdAdo::SortFieldName() const
{
    const grid::GridColumn* column = SortColumn();
    return column ? sqlFieldName(column->fieldName()) : QString();
}

QString TFStdAdo::ColumnCondition(grid::GridColumn* Column, const QString& Text) const
{
    const db::Field* field = tDBG->findField(Column->fieldName());
    if (!field) return {};
    const bool hesapKodu = Column->fieldName().compare(HesapKodu, Qt::CaseInsensitive) == 0;
    TAdoColumnFilter filter;
    filter.Text = Text;
    const db::Field* typed = field;
    const db::LookupDefinition* lookup = field->lookup();
    // The text is matched against the field the lookup shows, so name and kind come from the
    // lookup's dataset; a result field not found there counts as text.
    if (lookup && lookup->dataset) {
        filter.Field = lookup->resultField;
        typed = lookup->dataset->findField(lookup->resultField);
    } else if (field->isCalculated()) {
        // A calculated field is no column of the table and gives no condition; HESAPKODU is the
        // exception because KODU stands for it.
        if (!hesapKodu) return {};
        filter.Field = QStringLiteral("KODU");
    } else {
        filter.Field = field->name();
    }
    filter.Kind = typed ? filterKind(typed->kind()) : TAdoFilterKind::Text;
    filter.DayOfDateTime =
        TarihFiltreAlanSaatIceriyor && filter.Field.compare(TarihFilitrelemeAlani, Qt::CaseInsensitive) == 0;
    filter.NameSearch =
        filter.Field.compare(QLatin1String("MADI1"), Qt::CaseInsensitive) == 0 &&
        tDBG->findField(QStringLiteral("MADI2")) &&
        ReadConfigFlag(QStringLiteral("Onburo"),
                       QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"), true);
    const QString condition = filter.Condition(dialectOf(*tDBG));
    // An empty condition must not reach the subselect, where it would leave a bare WHERE.
    if (condition.isEmpty() || !lookup || !lookup->dataset) return condition;
    const auto* lookupSet = dynamic_cast<const TDDSet*>(lookup->dataset);
    const QString table = lookupSet ? lookupSet->TableNameFind() : lookup->dataset->updateTableName();
    // For a key field CITY, lookup key ID, shown field NAME and table CITIES this gives (CITY IN
    // (SELECT ID FROM CITIES WHERE ...)), with the condition on NAME inside.
    return QLatin1Char('(') + lookup->keyFields.join(QLatin1Char(',')) + QStringLiteral(" IN (SELECT ") +
           lookup->lookupKeyFields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table +
           QStringLiteral(" WHERE ") + condition + QStringLiteral("))");
}

QString TFStdAdo::UserCondition() const
{
    QStringList conditions;
    const QList<grid::GridColumn*> columns = DBG->columns().all();
    const int edits = int(PFilter->children().size());
    for (int i = 0; i < columns.size() && i < edits; ++i) {
        // The edit may be named after the SQL field or after the column, so for HESAPKODU both
        // KODU and HESAPKODU are tried.
        QLineEdit* edit = FilterEdit(sqlFieldName(columns[i]->fieldName()));
        if (!edit) edit = FilterEdit(columns[i]->fieldName());
        if (!edit || edit->text().isEmpty()) continue;
        conditions << ColumnCondition(columns[i], edit->text());
    }
    conditions << TabFilitresi;
    return joinedConditions(conditions);
}

// Reads AllFilter and eTop, so both must be set before the call. With eTop 500, table STOK, no
// columns or filter set and sort field KODU it gives SELECT TOP 500 * FROM [STOK] ORDER BY KODU,
// apart from spacing. A clicked sort replaces eOrder instead of adding to it.
QString TFStdAdo::ListStatement(const QString& SortField) const
{
    QString sql = tDBG->eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!tDBG->eTop.isEmpty()) sql += QStringLiteral("TOP ") + tDBG->eTop + QLatin1Char(' ');
    sql += (tDBG->eColumns.isEmpty() ? QStringLiteral(" *") : tDBG->eColumns) + QStringLiteral(" FROM [") +
           tDBG->eTableName + QLatin1Char(']');
    if (!AllFilter.isEmpty()) sql += QStringLiteral(" WHERE ") + AllFilter;
    if (!SortField.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + SortField + QLatin1Char(' ');
    else if (!tDBG->eOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + tDBG->eOrder + QLatin1Char(' ');
    return sql;
}

// Stores the edits pending in the current row before Filitrele closes the dataset. A failed post
// throws, which ends Filitrele before it changes a condition or the statement. Nothing is posted
// while AP is 1.
void TFStdAdo::PostBeforeFilter()
{
    if (AP == 1 || !tDBG->isActive() || !tDBG->isEditing() || !tDBG->modified()) return;
    try {
        tDBG->post();
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        throw stop::UserError(Translate(QStringLiteral("Kayıt yapılamadı : ")) +
                              QString::fromUtf8(Error.what()));
    }
}

void TFStdAdo::Filitrele()
{
    PostBeforeFilter();
    const HourglassScope hourglass;
    const QString sortField = SortFieldName();
    const QString user = UserCondition();
    AllFilter = joinedConditions({tDBG->eFilter, user, EkFilitre->text()});
    // The row limit applies while the user has no condition from the filter row or a tab; eFilter
    // and the extra condition alone keep it.
    tDBG->eTop = user.isEmpty() ? StdRecordCount : QString();
    const QString statement = ListStatement(sortField);
    SetStatusText(statement, 0);
    // An unchanged statement is not run again, so calling Filitrele does not refresh the rows of
    // an open list. A closed list opens in any case.
    if (tDBG->isActive() && statement == tDBG->sql()) return;
    tDBG->close();
    tDBG->setSql(statement);
    tDBG->open();
    RecordNoShow();
}

void TFStdAdo::RecordNoShow()
{
    const int count = tDBG->isActive() ? tDBG->recordCount() : 0;
    LCount->setText(MultiLanguage
                        ? QStringLiteral("Total : ") + countText(count) + QStringLiteral(" Records")
                        : QStringLiteral("Toplam : ") + countText(count) + QStringLiteral(" Kayıt"));
    // A count equal to eTop suggests that the limit cut the list, though a table with exactly that
    // many rows shows the text too. Once the user filters, eTop is empty and cannot match.
    if (count != 0 && QString::number(count) == tDBG->eTop)
        LCount->setText(Translate(QStringLiteral("İlk ")) + tDBG->eTop +
                        Translate(QStringLiteral(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... ")));
}

void TFStdAdo::PFilterDblClick()
{
    // Clears the column edits; the tab, the extra condition and the sort colour stay in force.
    for (QLineEdit* edit : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        edit->clear();
    Filitrele();
}

void TFStdAdo::TabGChange()
{
    // An empty tab bar reports -1; TabFilitresi then keeps its value.
    if (TabG->currentIndex() < 0) return;
    TabFilitresi =
        FilterTabCondition(dialectOf(*tDBG), FilitrelemeAlani, TabG->tabText(TabG->currentIndex()));
    Filitrele();
}

void TFStdAdo::SBEkFilitreClick()
{
    if (!AskSystemPassword(QStringLiteral("Ek Filitre Şifresi"), {})) return;
    const std::optional<QString> typed =
        ui::uiServices().inputText(Translate(QStringLiteral("Ek Filitreyi Giriniz")),
                                   Translate(QStringLiteral("Ek Filitre")), EkFilitre->text());
    if (!typed || *typed == EkFilitre->text()) return;
    SetEkFilitre(*typed);
}

void TFStdAdo::SetEkFilitre(const QString& Condition)
{
    try {
        // The check throws on refusal, so a refused condition leaves the label and the list as
        // they were.
        CheckExtraFilter(Condition, *tDBG);
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception& Error) {
        ShowMsg(QString::fromUtf8(Error.what()));
        return;
    }
    // Filitrele reads the condition from this label, so the text must be set before that call.
    EkFilitre->setText(Condition);
    EkFilitre->setVisible(!Condition.isEmpty());
    // isVisible is also false while a parent is hidden, so the check box moves when the label
    // really shows: a label at 600 puts it at 499.
    if (EkFilitre->isVisible()) cbTarihFiltreVar->move(EkFilitre->x() - 101, cbTarihFiltreVar->y());
    Filitrele();
}

void TFStdAdo::DBGTitleClick(grid::GridColumn* Column)
{
    const db::Field* field = Column ? tDBG->findField(Column->fieldName()) : nullptr;
    const bool hesapKodu = Column && Column->fieldName().compare(HesapKodu, Qt::CaseInsensitive) == 0;
    if (!Column || (!hesapKodu && (!field || !field->isDataField()))) return;
    const auto paint = [](grid::GridColumn* Target, const QColor& Colour) {
        grid::GridStyle style = Target->contentStyle();
        style.background = Colour;
        Target->setContentStyle(style);
    };
    // A second click on the sorted column takes the sort away, and the list falls back to eOrder.
    if (Column->contentStyle().background == SortColour) {
        paint(Column, Qt::white);
    } else {
        for (grid::GridColumn* column : DBG->columns().all()) {
            const QColor colour = column->contentStyle().background;
            // Clears the former sort, so that one column at most carries SortColour; the lookup
            // and calculated colours are kept.
            if (colour != LookupColour && colour != CalculatedColour) paint(column, Qt::white);
        }
        paint(Column, SortColour);
    }
    Filitrele();
}

void TFStdAdo::cbTarihFiltreVarClick()
{
    QLineEdit* edit = TarihFiltresiAktif ? FilterEdit(TarihFilitrelemeAlani) : nullptr;
    QDateEdit* picker = DatePicker();
    if (!edit) return;
    if (cbTarihFiltreVar->isChecked()) {
        if (picker) picker->show();
        const QDate typed = QDate::fromString(edit->text(), QStringLiteral("dd.MM.yyyy"));
        // A full date already in the edit is kept and handed to the picker, and with the edit
        // unchanged no new filtering is needed. Other text gives way to today's date.
        if (typed.isValid()) {
            if (picker) picker->setDate(typed);
            return;
        }
        edit->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        if (picker) picker->setDate(QDate::currentDate());
        Filitrele();
        return;
    }
    if (picker) picker->hide();
    if (edit->text().isEmpty()) return;
    edit->clear();
    Filitrele();
}

void TFStdAdo::dtpEFiltreCloseUp()
{
    QLineEdit* edit = TarihFiltresiAktif ? FilterEdit(TarihFilitrelemeAlani) : nullptr;
    if (!edit) return;
    if (cbTarihFiltreVar->isChecked())
        if (QDateEdit* picker = DatePicker())
            edit->setText(picker->date().toString(QStringLiteral("dd.MM.yyyy")));
    Filitrele();
}

void TFStdAdo::Bul()
{
    if (!tDBG->isActive()) return;
    const db::Field* field = tDBG->findField(LBul->text());
    if (!field) return;
    QVariant wanted = EAra->text();
    if (field->kind() == db::FieldKind::Date || field->kind() == db::FieldKind::DateTime) {
        const QString text = EAra->text();
        // Other lengths are taken as a date still being typed and end quietly. Five characters get
        // the current year: in 2023, 05.03 becomes 05.03.2023, while 29.02 is no valid date and
        // raises the error.
        if (text.size() != 5 && text.size() != 10) return;
        const QDate day =
            text.size() == 10
                ? QDate::fromString(text, QStringLiteral("dd.MM.yyyy"))
                : QDate::fromString(text + QLatin1Char('.') + QString::number(QDate::currentDate().year()),
                                    QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid()) throw stop::UserError(Translate(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
        wanted = text::wallClock(day, QTime(0, 0));
    }
    // The old row must lose its selection before locate moves the current record; when nothing
    // matches, no row is selected in its place.
    DBG->selectBookmark(tDBG->bookmark(), false);
    if (tDBG->locate(field->name(), {wanted},
                     db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey))
        DBG->selectBookmark(tDBG->bookmark(), true);
}

void TFStdAdo::BBulClick()
{
    EAra->setFocus();
    // Searches whatever the size of the list, unlike typing, which EAraChange limits.
    if (!EAra->text().isEmpty()) Bul();
}

void TFStdAdo::EAraChange()
{
    const int limit =
        SecModu
            ? searchLimit(QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi"), 2000)
            : searchLimit(QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"), 100);
    // Above the limit typing does nothing and the search waits for Enter or the button: outside
    // SecModu, with the default of 100, a list of 150 rows does not follow the typing.
    if (!tDBG->isActive() || tDBG->recordCount() > limit) return;
    if (!EAra->text().isEmpty()) {
        Bul();
        return;
    }
    if (!tDBG->isEmpty()) DBG->selectBookmark(tDBG->bookmark(), false);
    tDBG->first();
}

void TFStdAdo::EAraKeyUp(QKeyEvent* Event, int& Key)
{
    Q_UNUSED(Event);
    if (!tDBG->isActive()) return;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EAra->text().isEmpty()) return;
        Bul();
        // Zero marks the key as used up; the arrow, Home and End keys move the list's record but
        // leave Key as it was.
        Key = 0;
        return;
    case Qt::Key_End:
        tDBG->last();
        return;
    case Qt::Key_Home:
        tDBG->first();
        return;
    case Qt::Key_Up:
        tDBG->prior();
        return;
    case Qt::Key_Down:
        tDBG->next();
        return;
    default:
        return;
    }
}
