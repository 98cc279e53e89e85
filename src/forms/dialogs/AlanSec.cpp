/*
 * Lets the user pick and order field names by moving them between two lists, then builds a SELECT
 * statement from the choice. Showing the form loads the fields of the target's chosen table, the
 * buttons and double clicks move items, and accepting hands the statement to the target. The lists
 * themselves hold the choice: the row order of DstList is the column order of the statement. A
 * derived dialog reuses the lists without a target and hides the SQL options.
 */
#include "forms/dialogs/AlanSec.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/NamedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidget* NamedList(QWidget* Parent, const char* Name)
{
    auto* list = new QListWidget(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

} // namespace

// Target may be null; showing and accepting then skip it. Otherwise it must stay valid while the
// dialog is in use, as both call it.
TFAlanSec::TFAlanSec(QWidget* Owner, TAlanSecTarget* Target) : TFormML(Owner), FTarget(Target)
{
    setObjectName(QStringLiteral("FAlanSec"));
    setWindowTitle(QStringLiteral("Alan Seçimi"));
    resize(460, 380);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Alan Seçenekleri"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Seçilenler"), this), 0, 2);
    SrcList = NamedList(this, "SrcList");
    DstList = NamedList(this, "DstList");
    layout->addWidget(SrcList, 1, 0);
    layout->addWidget(DstList, 1, 2);
    auto* moves = new QVBoxLayout;
    IncludeBtn = ui::namedButton(this, "IncludeBtn", QStringLiteral(">"));
    IncAllBtn = ui::namedButton(this, "IncAllBtn", QStringLiteral(">>"));
    ExcludeBtn = ui::namedButton(this, "ExcludeBtn", QStringLiteral("<"));
    ExAllBtn = ui::namedButton(this, "ExAllBtn", QStringLiteral("<<"));
    UpBtn = ui::namedButton(this, "UpBtn", QStringLiteral("^"));
    DownBtn = ui::namedButton(this, "DownBtn", QStringLiteral("v"));
    // The order here is the order of the buttons from top to bottom.
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn, UpBtn, DownBtn})
        moves->addWidget(button);
    moves->addStretch();
    layout->addLayout(moves, 1, 1);
    lblSiralama = new QLabel(QStringLiteral("Sıralama"), this);
    cbSiralama = new QComboBox(this);
    cbSiralama->setObjectName(QStringLiteral("cbSiralama"));
    Hepsi = new QCheckBox(QStringLiteral("Tüm Alanları Seç (*)"), this);
    Hepsi->setObjectName(QStringLiteral("Hepsi"));
    layout->addWidget(lblSiralama, 2, 0);
    layout->addWidget(cbSiralama, 2, 2);
    layout->addWidget(Hepsi, 3, 0);
    auto* buttons = new QHBoxLayout;
    OkBtn = ui::namedButton(this, "OkBtn", QStringLiteral("&Aktar"));
    BtnVazgec = ui::namedButton(this, "BtnVazgec", QStringLiteral("&Vazgeç"));
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(BtnVazgec);
    layout->addLayout(buttons, 4, 0, 1, 3);
    SetCancelButton(BtnVazgec);

    connect(IncludeBtn, &QPushButton::clicked, this, ui::guarded([this] { IncludeBtnClick(); }));
    connect(ExcludeBtn, &QPushButton::clicked, this, ui::guarded([this] { ExcludeBtnClick(); }));
    connect(IncAllBtn, &QPushButton::clicked, this, ui::guarded([this] { IncAllBtnClick(); }));
    connect(ExAllBtn, &QPushButton::clicked, this, ui::guarded([this] { ExcAllBtnClick(); }));
    connect(UpBtn, &QPushButton::clicked, this, ui::guarded([this] { UpBtnClick(); }));
    connect(DownBtn, &QPushButton::clicked, this, ui::guarded([this] { DownBtnClick(); }));
    // The clicked item is not passed on: the handler moves whatever is selected in the list.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, ui::guarded([this] { SrcListDblClick(); }));
    connect(DstList, &QListWidget::itemDoubleClicked, this, ui::guarded([this] { DstListDblClick(); }));
    connect(OkBtn, &QPushButton::clicked, this, ui::guarded([this] { OKBtnClick(); }));
    connect(BtnVazgec, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
}

void TFAlanSec::FormShow()
{
    TFormML::FormShow();
    if (!FTarget) return;
    const QStringList fields = FTarget->TableFields(FTarget->ChosenTable());
    // Both lists are emptied, so showing the dialog again starts with all fields on the left and
    // none listed twice.
    SrcList->clear();
    DstList->clear();
    SrcList->addItems(fields);
    cbSiralama->clear();
    // The empty first entry stands for no ordering; SelectText leaves out ORDER BY for it.
    cbSiralama->addItem(QString());
    cbSiralama->addItems(fields);
    SetButtons();
}

// Returns the topmost selected row, or -1 when nothing is selected.
int TFAlanSec::GetFirstSelection(QListWidget* List) const
{
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->isSelected()) return i;
    return -1;
}

void TFAlanSec::SetItem(QListWidget* List, int Index)
{
    List->setFocus();
    // An empty list has no row to select, and the upper bound below would be -1.
    if (List->count() == 0) return;
    // With five rows and the last two moved away, Index is 3 but only rows 0 to 2 remain, so row 2
    // is selected.
    const int row = qBound(0, Index, List->count() - 1);
    List->clearSelection();
    List->setCurrentRow(row);
    List->item(row)->setSelected(true);
}

void TFAlanSec::MoveSelected(QListWidget* List, QListWidget* Items)
{
    // Taking a row pulls the following ones up, so the index advances only past rows that stay.
    // With A and B selected in A, B, C, both are taken at index 0, and C is then skipped.
    for (int i = 0; i < List->count();) {
        if (List->item(i)->isSelected()) {
            // takeItem gives up ownership of the item and addItem passes it to the other list, so
            // it is neither copied nor deleted.
            Items->addItem(List->takeItem(i));
            continue;
        }
        ++i;
    }
}

void TFAlanSec::SetButtons()
{
    // The state depends on whether a list has items, not on its selection; a click with nothing
    // selected moves nothing.
    const bool sourceHas = SrcList->count() > 0;
    const bool destinationHas = DstList->count() > 0;
    IncludeBtn->setEnabled(sourceHas);
    IncAllBtn->setEnabled(sourceHas);
    ExcludeBtn->setEnabled(destinationHas);
    ExAllBtn->setEnabled(destinationHas);
}

void TFAlanSec::IncludeBtnClick()
{
    // Read before the move, since the selected rows are gone from the list afterwards. SetItem
    // then selects the row that took their place, or the last row when nothing was selected.
    const int first = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, first < 0 ? SrcList->count() - 1 : first);
    SetButtons();
}

void TFAlanSec::ExcludeBtnClick()
{
    const int first = GetFirstSelection(DstList);
    // Returned fields go to the end of SrcList, not back to their earlier place.
    MoveSelected(DstList, SrcList);
    SetItem(DstList, first < 0 ? DstList->count() - 1 : first);
    SetButtons();
}

void TFAlanSec::MoveAll(QListWidget* From, QListWidget* To)
{
    // Taking the top row each time keeps the order, and the items land after those already in the
    // other list.
    while (From->count() > 0)
        To->addItem(From->takeItem(0));
    SetButtons();
}

void TFAlanSec::IncAllBtnClick()
{
    MoveAll(SrcList, DstList);
}

void TFAlanSec::ExcAllBtnClick()
{
    MoveAll(DstList, SrcList);
}

// Moves only the topmost selected row, by Step places; a move past either end does nothing.
void TFAlanSec::MoveChosen(int Step)
{
    const int first = GetFirstSelection(DstList);
    const int target = first + Step;
    // first needs its own test: with nothing selected it is -1, and a step down would make target
    // a valid-looking 0.
    if (first < 0 || target < 0 || target >= DstList->count()) return;
    QListWidgetItem* item = DstList->takeItem(first);
    // The target index fits both directions although the row has been taken out: moving B down in
    // A, B, C leaves A, C, and inserting at 2 gives A, C, B.
    DstList->insertItem(target, item);
    // Selects just the moved row, so repeated clicks carry the same field on.
    SetItem(DstList, target);
}

void TFAlanSec::UpBtnClick()
{
    MoveChosen(-1);
}

void TFAlanSec::DownBtnClick()
{
    MoveChosen(1);
}

void TFAlanSec::SrcListDblClick()
{
    IncludeBtnClick();
}

void TFAlanSec::DstListDblClick()
{
    ExcludeBtnClick();
}

QString TFAlanSec::SelectText(const QString& Table) const
{
    QString fields;
    // The star takes precedence over whatever DstList holds.
    if (Hepsi->isChecked()) {
        fields = QStringLiteral("*");
    } else {
        QStringList names;
        for (int i = 0; i < DstList->count(); ++i)
            names << DstList->item(i)->text();
        fields = names.join(u',') + u' ';
    }
    // The condition 1=1 holds for every row, so it filters nothing. Fields ID and NAME of table T,
    // ordered by NAME, give SELECT ID,NAME FROM T WHERE 1=1 ORDER BY NAME, apart from doubled
    // blanks.
    QString sql =
        QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + Table + QStringLiteral(" WHERE 1=1 ");
    if (!cbSiralama->currentText().isEmpty()) sql += QStringLiteral(" ORDER BY ") + cbSiralama->currentText();
    return sql;
}

void TFAlanSec::OKBtnClick()
{
    // The target gets the statement before the result is set, so it is in place once the dialog
    // reports mrOk.
    if (FTarget) FTarget->SetSqlLine(SelectText(FTarget->ChosenTable()));
    SetModalResult(mrOk);
}

// Reuses the two lists and their buttons. The hidden controls are created by the base constructor,
// so they exist by the time this body runs.
TFKolonD::TFKolonD(QWidget* Owner) : TFAlanSec(Owner, nullptr)
{
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    cbSiralama->hide();
    lblSiralama->hide();
    Hepsi->hide();
}

void TFKolonD::FormShow()
{
    // Calls TFormML directly, so no field list is loaded here; with the null target, TFAlanSec's
    // version would stop before touching the lists as well.
    TFormML::FormShow();
}

void TFKolonD::OKBtnClick()
{
    // No SQL is built; the outcome is the items and their order in DstList.
    SetModalResult(mrOk);
}
