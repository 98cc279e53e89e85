// The design frame's property table, column selection, footer menu and the
// summary entries that follow the columns.
#include "reporting/tool/ui/FrameDesign.h"
#include "reporting/tool/ui/ReportGridHelpers.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/PropertyTable.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>

namespace {

using Row = ui::PropertyTable::RowSpec;
using Editor = ui::PropertyTable::EditorKind;

const QString Yes = QStringLiteral("Evet");
const QString No = QStringLiteral("Hayır");

const QStringList CurrencyFormats = {QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00(A);#,##0.00(B);''"),
                                     QStringLiteral("#,##0.00 ;-#,##0.00 ;''"),
                                     QStringLiteral("#,##0.00 TL;-#,##0.00 TL; "), QStringLiteral("###0")};
const QStringList DateFormats = {QStringLiteral("dd.MM.yyyy"),         QStringLiteral("dd.MM.yy"),
                                 QStringLiteral("dd.MMM.yyyy"),        QStringLiteral("dd.MMMM.yyyy, ddd"),
                                 QStringLiteral("dd.MMMM.yyyy, dddd"), QStringLiteral("yyyy-MM-dd")};
const QStringList TypeValues = {QString(),
                                QStringLiteral("TcxCurrencyEditProperties"),
                                QStringLiteral("TcxDateEditProperties"),
                                QStringLiteral("TcxLookupComboBoxProperties"),
                                QStringLiteral("TcxCheckBoxProperties"),
                                QStringLiteral("TcxTextEditProperties")};
const QStringList TypeDescriptions = {QString(),
                                      QStringLiteral("Sayı"),
                                      QStringLiteral("Tarih"),
                                      QStringLiteral("Açılan Liste"),
                                      QStringLiteral("İşaret Kutusu"),
                                      QStringLiteral("Metin")};
const QStringList DateKinds = {QStringLiteral("ckTarih"), QStringLiteral("ckTarihSaat")};
const QStringList SummaryKindValues = {"0", "1", "2", "3", "4", "5"};
const QStringList SummaryKindNames = {QStringLiteral("Yok"),   QStringLiteral("Toplam"),
                                      QStringLiteral("En Az"), QStringLiteral("En Çok"),
                                      QStringLiteral("Adet"),  QStringLiteral("Ortalama")};

// Per position: category suffix, kind row, format row.
struct TSummaryRows
{
    const char* Category;
    const char* KindRow;
    const char* FormatRow;
};
const TSummaryRows SummaryRows[3] = {{" Dip Toplam", "DipHesaplama", "DipFormat"},
                                     {" Grup Dip Toplam", "GrupDipHesaplama", "GrupDipFormat"},
                                     {" Grup Toplam", "GrupHesaplama", "GrupFormat"}};

int summaryPositionOfRow(const QString& Caption, bool& IsFormat)
{
    for (int P = 0; P < 3; ++P) {
        if (Caption == QLatin1String(SummaryRows[P].KindRow)) {
            IsFormat = false;
            return P;
        }
        if (Caption == QLatin1String(SummaryRows[P].FormatRow)) {
            IsFormat = true;
            return P;
        }
    }
    return -1;
}

// The display-format choices of a column's editor; empty for other editors.
QStringList formatChoices(const grid::GridColumn* Column)
{
    switch (Column->editorKind()) {
    case grid::EditorKind::Currency:
        return CurrencyFormats;
    case grid::EditorKind::Date:
        return DateFormats;
    default:
        return {};
    }
}

Row formatRow(const QString& Caption, const QString& Value, const grid::GridColumn* Column)
{
    const QStringList Choices = formatChoices(Column);
    return Row{Caption, Value, Choices.isEmpty() ? Editor::Text : Editor::Choices, Choices, {}};
}

} // namespace

// ---- rows --------------------------------------------------------------------------------

void TfrmDesign::OnFocusedColumn(grid::GridColumn* Column)
{
    if (FDestroying) return;
    ShowColumnRows(Column);
    UpdateActions();
}

void TfrmDesign::ShowColumnRows(grid::GridColumn* Column)
{
    if (FDestroying) return;
    cxVerticalGrid1->clearRows();
    if (!Column) {
        AColCaption->setText(QString());
        AColFilterCaption->setText(QStringLiteral("Tip Ata"));
    } else {
        const QString ClassName = grid::editorKindName(Column->editorKind());
        AColCaption->setText(ShownColumnCaption(FGridView, Column));
        AColFilterCaption->setText(ClassName.isEmpty() ? QStringLiteral("Tip Ata") : ClassName);
        const QStringList YesNo = {Yes, No};
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("Alan Adı"), Column->fieldName(), Editor::ReadOnly, {}, {}});
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("Başlık"), ShownColumnCaption(FGridView, Column), Editor::Text, {}, {}});
        const QString Default1 = FDesigner ? DefaultValueOf(FDesigner->FDefaultValues, Column) : QString();
        const QString Default2 = FDesigner ? DefaultValueOf(FDesigner->FDefaultValues2, Column) : QString();
        cxVerticalGrid1->addRow(Row{QStringLiteral("VarsayılanDeğer1"), Default1, Editor::Text, {}, {}});
        cxVerticalGrid1->addRow(Row{QStringLiteral("VarsayılanDeğer2"), Default2, Editor::Text, {}, {}});
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("Görünürlük"), Column->isVisible() ? Yes : No, Editor::FixedList, YesNo, {}});
        cxVerticalGrid1->addRow(Row{QStringLiteral("FiltredeOtomatikGörünür"),
                                    Column->tag() == 1 ? Yes : No,
                                    Editor::FixedList,
                                    YesNo,
                                    {}});
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("Tip"), ClassName, Editor::FixedList, TypeValues, TypeDescriptions});
        ShowTypeRows(Column);
    }
    if (!FLoading && OnFocusedColumnChanged) OnFocusedColumnChanged(Column);
}

void TfrmDesign::ShowTypeRows(grid::GridColumn* Column)
{
    QTreeWidgetItem* Type = cxVerticalGrid1->findRow(QStringLiteral("Tip"));
    if (!Type) return;
    cxVerticalGrid1->removeChildRows(QStringLiteral("Tip"));
    const grid::EditorSettings& Settings = Column->editor();
    if (Settings.kind == grid::EditorKind::None) return;
    cxVerticalGrid1->addRow(
        Row{QStringLiteral("Hizalama"),
            QString::number(int(Settings.alignment)),
            Editor::FixedList,
            {"0", "2", "1"},
            {QStringLiteral("SolaDayalı"), QStringLiteral("Ortalı"), QStringLiteral("SağaDayalı")}},
        Type);
    if (Settings.kind == grid::EditorKind::LookupCombo) {
        cxVerticalGrid1->addRow(Row{QStringLiteral("Sorgu"), Column->headerHint(), Editor::Button, {}, {}},
                                Type);
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("AnahtarAlan"), Settings.keyFieldNames, Editor::Text, {}, {}}, Type);
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("ListelenecekAlan"), Settings.listFieldNames, Editor::Text, {}, {}}, Type);
    }
    if (Settings.kind == grid::EditorKind::Currency || Settings.kind == grid::EditorKind::Date)
        cxVerticalGrid1->addRow(formatRow(QStringLiteral("GörüntüBiçimi"), Settings.displayFormat, Column),
                                Type);
    if (Settings.kind == grid::EditorKind::Date)
        cxVerticalGrid1->addRow(
            Row{QStringLiteral("Tür"),
                Settings.dateKind == grid::DateEditorKind::DateTime ? DateKinds.at(1) : DateKinds.at(0),
                Editor::FixedList,
                DateKinds,
                {}},
            Type);
}

void TfrmDesign::ShowSummaryRows(grid::GridColumn* Column)
{
    if (!Column || !FGridView) return;
    if (FGridView->focusedColumn() != Column) FGridView->setFocusedColumn(Column);
    ShowColumnRows(Column);
    for (int P = 0; P < 3; ++P) {
        const grid::SummarySetting& Summary = Column->summary(grid::SummaryPosition(P));
        QTreeWidgetItem* Category =
            cxVerticalGrid1->addCategory(Column->objectName() + QLatin1String(SummaryRows[P].Category));
        cxVerticalGrid1->addRow(Row{QLatin1String(SummaryRows[P].KindRow), QString::number(int(Summary.kind)),
                                    Editor::FixedList, SummaryKindValues, SummaryKindNames},
                                Category);
        cxVerticalGrid1->addRow(formatRow(QLatin1String(SummaryRows[P].FormatRow), Summary.format, Column),
                                Category);
    }
}

// ---- edits ---------------------------------------------------------------------------------

void TfrmDesign::cxVerticalGrid1EditValueChanged(const QString& RowCaption, const QString& Value)
{
    if (!FGridView) return;
    MarkChanged();
    grid::GridColumn* Focused = FGridView->focusedColumn();
    QList<grid::GridColumn*> Columns = FSelectedCells;
    if (Columns.isEmpty() && Focused) Columns << Focused;
    bool IsFormat = false;
    const int Position = summaryPositionOfRow(RowCaption, IsFormat);
    if (Position >= 0) {
        if (IsFormat)
            for (grid::GridColumn* Column : Columns) {
                grid::SummarySetting Summary = Column->summary(grid::SummaryPosition(Position));
                Summary.format = Value;
                Column->setSummary(grid::SummaryPosition(Position), Summary);
            }
        const int Kind =
            IsFormat && Focused ? int(Focused->summary(grid::SummaryPosition(Position)).kind) : Value.toInt();
        SetSummaryKind(Position, Kind);
        return;
    }
    for (grid::GridColumn* Column : Columns)
        ApplyRowValue(Column, RowCaption, Value);
    if (RowCaption == QStringLiteral("Tip") && Focused) ShowTypeRows(Focused);
    if (Focused) {
        AColCaption->setText(ShownColumnCaption(FGridView, Focused));
        const QString ClassName = grid::editorKindName(Focused->editorKind());
        AColFilterCaption->setText(ClassName.isEmpty() ? QStringLiteral("Tip Ata") : ClassName);
    }
}

void TfrmDesign::ApplyRowValue(grid::GridColumn* Column, const QString& RowCaption, const QString& Value)
{
    grid::EditorSettings Settings = Column->editor();
    const bool HasEditor = Settings.kind != grid::EditorKind::None;
    if (RowCaption == QStringLiteral("Başlık")) {
        Column->setCaption(Value);
    } else if (RowCaption == QStringLiteral("VarsayılanDeğer1")) {
        if (FDesigner) SetDefaultValue(FDesigner->FDefaultValues, Column, Value);
    } else if (RowCaption == QStringLiteral("VarsayılanDeğer2")) {
        if (FDesigner) SetDefaultValue(FDesigner->FDefaultValues2, Column, Value);
    } else if (RowCaption == QStringLiteral("Görünürlük")) {
        Column->setVisible(Value == Yes);
    } else if (RowCaption == QStringLiteral("FiltredeOtomatikGörünür")) {
        Column->setTag(Value == Yes ? 1 : 0);
    } else if (RowCaption == QStringLiteral("Tip")) {
        Settings.kind = grid::editorKindFromName(Value);
        Column->setEditor(Settings);
    } else if (RowCaption == QStringLiteral("GörüntüBiçimi")) {
        Settings.displayFormat = Value;
        Column->setEditor(Settings);
        db::Field* Field = FQ && FQ->fields() ? FQ->fields()->findField(Column->fieldName()) : nullptr;
        if (Field && (db::isIntegerKind(Field->kind()) || db::isFloatKind(Field->kind()) ||
                      Field->kind() == db::FieldKind::Date || Field->kind() == db::FieldKind::DateTime ||
                      Field->kind() == db::FieldKind::Time))
            Field->setDisplayFormat(Value);
    } else if (RowCaption == QStringLiteral("Hizalama")) {
        if (!HasEditor) return;
        Settings.alignment = grid::ColumnAlignment(Value.toInt());
        Column->setEditor(Settings);
    } else if (RowCaption == QStringLiteral("Sorgu")) {
        Column->setHeaderHint(Value);
    } else if (RowCaption == QStringLiteral("AnahtarAlan")) {
        Settings.keyFieldNames = Value;
        Column->setEditor(Settings);
    } else if (RowCaption == QStringLiteral("ListelenecekAlan")) {
        Settings.listFieldNames = Value;
        Column->setEditor(Settings);
    } else if (RowCaption == QStringLiteral("Tür")) {
        Settings.dateKind =
            DateKinds.indexOf(Value) == 1 ? grid::DateEditorKind::DateTime : grid::DateEditorKind::Date;
        Column->setEditor(Settings);
    }
}

// ---- selection and summaries ------------------------------------------------------------------

void TfrmDesign::CellClick(grid::GridColumn* Column, bool Ctrl)
{
    if (!Column) return;
    if (!Ctrl) {
        FSelectedCells = {Column};
    } else if (FSelectedCells.contains(Column)) {
        FSelectedCells.removeAll(Column);
    } else {
        FSelectedCells << Column;
    }
    if (FGridView) FGridView->update();
    if (FGridView && FGridView->tableView()) FGridView->tableView()->viewport()->update();
}

void TfrmDesign::AddSelected(grid::GridColumn* Column)
{
    if (Column && !FSelectedCells.contains(Column)) FSelectedCells << Column;
}

void TfrmDesign::ApplySummary(grid::GridColumn* Column, int Position)
{
    const grid::SummarySetting& Summary = Column->summary(grid::SummaryPosition(Position));
    QList<TKrvGridSumItem>& Items = FDesigner->SummaryItems;
    for (int I = 0; I < Items.size(); ++I) {
        TKrvGridSumItem& Item = Items[I];
        if (Item.ColumnName != Column->objectName() || Item.Position != Position) continue;
        if (Summary.kind == grid::SummaryKind::None) {
            Items.removeAt(I);
        } else {
            Item.Kind = int(Summary.kind);
            Item.Format = Summary.format;
        }
        return;
    }
    if (Summary.kind != grid::SummaryKind::None)
        Items.append(
            TKrvGridSumItem::CreateItem(Column->objectName(), Summary.format, Position, int(Summary.kind)));
}

void TfrmDesign::SetSummaryKind(int Position, int Kind)
{
    if (!FDesigner || !FGridView || Position < 0 || Position > 2) return;
    grid::GridColumn* Focused = FGridView->focusedColumn();
    if (Position == 1) AddSelected(Focused);
    const QList<grid::GridColumn*> Columns =
        Position == 2 ? (Focused ? QList<grid::GridColumn*>{Focused} : QList<grid::GridColumn*>{})
                      : FSelectedCells;
    for (grid::GridColumn* Column : Columns) {
        grid::SummarySetting Summary = Column->summary(grid::SummaryPosition(Position));
        Summary.kind = grid::summaryKindFromCode(Kind);
        Column->setSummary(grid::SummaryPosition(Position), Summary);
        ApplySummary(Column, Position);
    }
    MarkChanged();
}

// ---- popups ----------------------------------------------------------------------------------

QMenu* TfrmDesign::cxGridPopupMenu1Popup(const QPoint& Pos, bool AShow)
{
    if (!FGridView) return nullptr;
    const grid::GridHitInfo Hit = FGridView->hitTest(Pos);
    FLastHitKind = Hit.kind;
    FLastHitColumn = Hit.column;
    const bool Footer = Hit.kind == grid::GridHitInfo::Footer || Hit.kind == grid::GridHitInfo::GroupFooter;
    QMenu* Menu = Footer ? popFooter : popContent;
    if (Footer)
        popFooterPopup();
    else
        popContentPopup();
    if (AShow) Menu->popup(FGridView->mapToGlobal(Pos));
    return Menu;
}

void TfrmDesign::PopupOnFooter(grid::GridColumn* Column, bool AGroupFooter)
{
    FLastHitKind = AGroupFooter ? grid::GridHitInfo::GroupFooter : grid::GridHitInfo::Footer;
    FLastHitColumn = Column;
    popFooterPopup();
}

void TfrmDesign::popFooterPopup()
{
    if (!FGridView) return;
    grid::GridColumn* Column = FLastHitColumn;
    if (Column && FGridView->focusedColumn() != Column) FGridView->setFocusedColumn(Column);
    grid::GridColumn* Focused = FGridView->focusedColumn();
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
        AddSelected(Focused);
    else if (Focused && !FSelectedCells.contains(Focused))
        FSelectedCells = {Focused};
    const int Position = FLastHitKind == grid::GridHitInfo::GroupFooter ? 1 : 0;
    const int Kind = Focused ? int(Focused->summary(grid::SummaryPosition(Position)).kind) : 0;
    for (QAction* Item : popFooter->actions())
        if (Item->isCheckable()) Item->setChecked(Item->data().toInt() == Kind);
}

void TfrmDesign::mnuToplamClick(int Tag)
{
    if (!FGridView) return;
    SetSummaryKind(FLastHitKind == grid::GridHitInfo::GroupFooter ? 1 : 0, Tag);
    ShowSummaryRows(FGridView->focusedColumn());
}
