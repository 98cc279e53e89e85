// The list form's filtering: the grid's criteria, the date range, the filter
// tabs and the branches become conditions of the list dataset, which builds
// and runs its SELECT again; the grid's sort becomes its order.
#include "forms/list/StdDev.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/login/Branches.h"
#include "core/messages/MessageDialogs.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/WaitForms.h"
#include "forms/base/RaiseError.h"
#include "forms/list/StdDevFilterTabs.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/grid/filter/CriteriaSqlClauses.h"
#include "platform/grid/view/GridFilterRow.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// The dataset's own connection decides the dialect; only a null or unconnected dataset falls back
// to the program-wide SQLServerMode flag.
const db::SqlDialect& dialectOf(const db::Dataset* DataSet)
{
    if (DataSet && DataSet->connection()) return DataSet->connection()->dialect();
    return SQLServerMode ? db::SqlDialect::sqlServer() : db::SqlDialect::sqlite();
}

// Left and Right joined by " AND ", either of them empty.
QString joinedAnd(const QString& Left, const QString& Right)
{
    // An empty side adds no " AND ", so conditions can be chained without testing each one: "A=1"
    // and "" give "A=1", while "A=1" and "B=2" give "A=1 AND B=2".
    if (Right.isEmpty()) return Left;
    if (Left.isEmpty()) return Right;
    return Left + QStringLiteral(" AND ") + Right;
}

bool containsSearch()
{
    return ReadConfigFlag(QStringLiteral("Rezervasyon"),
                          QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"), true);
}

} // namespace

// Needs the grids, the tab strip and the editors to exist already, so CreateGrids has to come
// first.
void TFStdDev::ConnectFilterHandlers()
{
    connect(AFilitre, &QAction::triggered, this, ui::guarded([this] { AFilitreExecute(); }));
    connect(TabG, &QTabBar::currentChanged, this, ui::guarded([this](int Index) { TabGChange(Index); }));
    connect(
        DBG, &grid::GridTableView::filterAboutToChange, this,
        ui::guarded([this](const grid::FilterCriteria& Criteria, const QString& Text, bool* ApplyLocally) {
            DBGDataControllerFilterBeforeChange(Criteria, Text, ApplyLocally);
        }));
    connect(DBG, &grid::GridTableView::sortingChanged, this,
            ui::guarded([this] { DBGDataControllerSortingChanged(); }));
    connect(BESubeler, &ui::ButtonEdit::buttonClicked, this,
            ui::guarded([this] { BESubelerPropertiesButtonClick(); }));
    connect(SDTP1, &QDateEdit::dateChanged, this, ui::guarded([this] { SDTP1Change(); }));
    // These two handlers serve every view that exists at this point, and the captured view tells
    // them which grid sent the signal.
    for (grid::GridTableView* view : ExistingViews()) {
        connect(view, &grid::GridTableView::focusedColumnChanged, this,
                ui::guarded([this, view] { DBGFocusedItemChanged(view); }));
        connect(view, &grid::GridTableView::editorSettingsForCell, this,
                ui::guarded([this, view](grid::GridColumn* Column, int, bool InFilterRow,
                                         grid::EditorSettings* Settings) {
                    DBGClmGetPropertiesForEdit(view, Column, InFilterRow, Settings);
                }));
    }
}

// Joins the grid criteria, the date range and the tab condition into one user condition, keeps the
// branch condition apart, and hands both to ApplyListConditions, which decides whether the list
// must be read again.
void TFStdDev::Filitrele()
{
    const HourglassScope hourglass;
    tGrid = ListViewDataSet();
    // A changed record is posted first, because the list may be closed and reopened further down.
    if (AP == 0 && tGrid->isEditing() && tGrid->modified()) {
        try {
            tGrid->post();
        } catch (const db::DbError& e) {
            RaiseError(QStringLiteral("Kayıt yapılamadı : %1").arg(e.text()));
        }
    }
    QString user = FGridFilter;
    // isVisibleTo(this) asks whether the editors would show once the form does, so the range also
    // counts while the form itself is still hidden.
    if (TarihFiltresiAktif && SDTP1->isVisibleTo(this) && SDTP2->isVisibleTo(this) &&
        !SDTP1->text().isEmpty() && !SDTP2->text().isEmpty())
        TarihFilitresi =
            grid::dayRangeSql(dialectOf(tGrid), TarihFilitrelemeAlani, SDTP1->date(), SDTP2->date());
    user = joinedAnd(user, TarihFilitresi);
    user = joinedAnd(user, TabFilitresi);
    // The row limit holds only while the user has set no condition; the branch condition does not
    // lift it. It is set before ApplyListConditions so that a reopen there already works with it.
    tGrid->eTop = user.trimmed().isEmpty() ? FormMaxKayitSayisi : QString();

    ApplyListConditions(user, BranchCondition());
    // A list opened for the first time knows its fields only now.
    if (tGrid->isActive() && BranchCondition() != tGrid->eFilterSube)
        ApplyListConditions(user, BranchCondition());
    RecordNoShow();
}

// Changed conditions reopen the list; a list that does not open
// shows its error and gets its missing columns.
void TFStdDev::ApplyListConditions(const QString& User, const QString& Branch)
{
    // An open list whose conditions are unchanged is not read again. Callers that need fresh rows
    // or a new order therefore close the dataset first.
    if (User != tGrid->eFilterUser || Branch != tGrid->eFilterSube) {
        tGrid->eFilterUser = User;
        tGrid->eFilterSube = Branch;
        try {
            if (FFirstListOpen)
                tGrid->CloseOpenInChunks();
            else
                tGrid->CloseOpen();
        } catch (const db::DbError&) {
            // opened again below, which reports the error
        }
    }
    // Reached with a closed list in two cases: the caller closed it beforehand, or the reopening
    // above failed.
    if (!tGrid->isActive()) {
        try {
            if (FFirstListOpen)
                tGrid->openInChunks();
            else
                tGrid->open();
        } catch (const db::DbError& e) {
            ShowMsg(e.text());
            try {
                tGrid->AlterTable();
            } catch (const db::DbError&) {
                // the list stays closed
            }
        }
    }
}

QString TFStdDev::BranchCondition() const
{
    // A hidden branch editor means no branch condition at all, whatever text it holds.
    if (!BESubelerItem->isVisible()) return {};
    QString branch = BranchConditionOf(BESubeler->text());
    // With nothing typed, the codes in UserBranchCodes narrow the list instead.
    if (BESubeler->text().isEmpty() && !UserBranchCodes.isEmpty())
        branch = joinedAnd(branch, BranchConditionOf(UserBranchCodes));
    return branch;
}

// The last of the three conditions that applies: the codes on KSKODU, on
// SKODU, or the branches of a branch-bound list.
QString TFStdDev::BranchConditionOf(const QString& Codes) const
{
    QString condition;
    if (tDBG->findField(QStringLiteral("KSKODU"))) condition = LikeFilterSQL(Codes, QStringLiteral("KSKODU"));
    if (tDBG->findField(QStringLiteral("SKODU"))) condition = LikeFilterSQL(Codes, QStringLiteral("SKODU"));
    // tGrid is tested because this can be asked before a list dataset has been chosen. SUBEID
    // counts only when the dataset also has eSubeZorunlu set.
    if (tGrid && tGrid->findField(QStringLiteral("SUBEID")) && tGrid->eSubeZorunlu)
        condition = BranchFilterSQL(Codes);
    return condition;
}

void TFStdDev::AFilitreExecute()
{
    if (OnDetailPage()) {
        if (tDetay) tDetay->CloseOpen();
        return;
    }
    if (!OnListPage()) return;
    tGrid = ListViewDataSet();
    // Closing first makes ApplyListConditions open the list again even when no condition has
    // changed.
    tGrid->close();
    Filitrele();
}

void TFStdDev::BuildFilterTabs()
{
    // Removing and adding tabs changes the current index; without the blocker TabGChange would run
    // a query for tabs that are still being built.
    const QSignalBlocker block(TabG);
    ShowFilterTabs(*TabG, FilterTabCaptions(FilitrelemeAlani, TabSql, Tabs), TabGenisligi);
}

void TFStdDev::TabGChange(int Index)
{
    // Qt reports index -1 when the strip has no current tab left.
    if (Index < 0) return;
    // The condition comes from the tab's text, not its index. If a date tab cannot be read,
    // FilterTabCondition throws, and both TabFilitresi and the list stay as they were.
    TabFilitresi = FilterTabCondition(dialectOf(ListViewDataSet()), FilitrelemeAlani, TabG->tabText(Index));
    Filitrele();
}

QString TFStdDev::GridFilterSQL(const grid::FilterCriteria& Criteria) const
{
    const TDDSet* list = tGrid ? tGrid : tDBG.get();
    grid::CriteriaSql sql(dialectOf(list), grid::CriteriaSqlProfile::list(containsSearch()));
    sql.setFields(*list);
    return sql.condition(Criteria);
}

void TFStdDev::DBGDataControllerFilterBeforeChange(const grid::FilterCriteria& Criteria,
                                                   const QString& FilterText, bool* ApplyLocally)
{
    // The grid must not filter the rows itself, since the criteria go into the SELECT.
    if (ApplyLocally) *ApplyLocally = false;
    try {
        // An empty filter text clears the condition. Criteria that cannot be turned into SQL are
        // reported, and the last good FGridFilter stays in force without a new query.
        FGridFilter = FilterText.isEmpty() ? QString() : GridFilterSQL(Criteria);
    } catch (const grid::CriteriaSqlError& e) {
        ShowMsg(QString::fromUtf8(e.what()));
        return;
    }
    Filitrele();
}

void TFStdDev::DBGDataControllerSortingChanged()
{
    tGrid = ListViewDataSet();
    // The order is worked out against the dataset, so it is opened before its fields are needed.
    if (!tGrid->isActive()) tGrid->open();
    const QString order = grid::sortOrderSql(dialectOf(tGrid), DBG->columns(), *tGrid);
    if (order.isEmpty()) return;
    // ApplyListConditions compares conditions but not eOrder, so a new order takes effect only
    // through this close.
    tGrid->close();
    tGrid->eOrder = order;
    Filitrele();
}

void TFStdDev::BESubelerPropertiesButtonClick()
{
    // The names replace the editor's text before the reload, because BranchCondition reads that
    // text.
    BESubeler->setText(BranchNames(BESubeler->text()));
    if (OnListPage())
        Filitrele();
    else if (OnDetailPage() && tDetay)
        tDetay->CloseOpen();
}

void TFStdDev::DBGFocusedItemChanged(grid::GridTableView* View)
{
    // Only the filter row is of interest: its line edit under the newly focused column takes the
    // keyboard focus. Data rows are left alone.
    if (!View->filterRowFocused()) return;
    auto* filterRow = View->findChild<grid::GridFilterRow*>();
    if (QLineEdit* editor = filterRow ? filterRow->editor(View->focusedColumn()) : nullptr)
        editor->setFocus();
}

void TFStdDev::DBGClmGetPropertiesForEdit(grid::GridTableView* View, grid::GridColumn* Column,
                                          bool InFilterRow, grid::EditorSettings* Settings)
{
    Q_UNUSED(View);
    Q_UNUSED(Column);
    // In the filter row a lookup column's combo becomes a mask editor with an empty mask; data
    // cells keep their combo.
    if (!InFilterRow || !Settings || Settings->kind != grid::EditorKind::LookupCombo) return;
    Settings->kind = grid::EditorKind::Mask;
    Settings->editMask.clear();
}
