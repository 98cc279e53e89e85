// The list form's column layouts (per form, optionally per user, under Tnm),
// the visible-columns list, the reset commands and the grid view commands.
#include "forms/list/StdDev.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/db/DbError.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/grid/layout/GridLayout.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These are object names: LoadViewLayout finds each view by its name and reads its layout from the
// file under the same name. ListeAlanlariniKaydet has its own list of the same three, so a new
// view must be added to both.
const QStringList layoutViews = {QStringLiteral("DBG"), QStringLiteral("RDBD"), QStringLiteral("DBD")};

// The data module's looks of lookup and calculated columns.
grid::GridStyle lookupColumnStyle()
{
    grid::GridStyle style;
    style.background = QColor(255, 255, 225);
    return style;
}

grid::GridStyle calculatedColumnStyle()
{
    grid::GridStyle style;
    style.background = QColor(235, 235, 235);
    return style;
}

bool perUserLayouts()
{
    return ReadConfigFlag(QStringLiteral("Formlar"),
                          QStringLiteral("Kolon Dizaynlari Kullaniciya Gore Degissin"), true);
}

} // namespace

// Tnm/<user>/ with per-user layouts and a logged-in user, else Tnm/; the
// user code is one path component.
void TFStdDev::SetLayoutPaths()
{
    QString folder = ProgramFolder() + QStringLiteral("Tnm/");
    // FSDM may be null; an empty user then leads to the shared folder, even with per-user layouts
    // on.
    const QString user = FSDM ? FSDM->User : QString();
    if (perUserLayouts() && !user.isEmpty()) {
        folder += SafeFileName(user) + QLatin1Char('/');
        // Only the user's folder is made here; ListeAlanlariniKaydet makes whichever folder is
        // needed before it writes.
        files::createFolders(folder);
    }
    const QString form = SafeFileName(objectName());
    TnmFile = folder + form + QStringLiteral(".tnm");
    // The column layouts are read from and written to this second file. With per-user layouts,
    // user "ali" and form "FStok" give Tnm/ali/FStok2.tnm under the program folder.
    TnmFile2 = folder + form + QStringLiteral("2.tnm");
}

// Needs the views from CreateGrids and the paths from SetLayoutPaths.
void TFStdDev::AlanlariOku()
{
    for (const QString& view : layoutViews)
        LoadViewLayout(view);
}

void TFStdDev::LoadViewLayout(const QString& ViewName)
{
    auto* view = findChild<grid::GridTableView*>(ViewName);
    // A view that does not exist or has no dataset yet is passed over, which also protects the
    // dereference below.
    if (!HasDataSource(view)) return;
    db::Dataset& data = *view->dataset();
    bool openedHere = false;
    // Columns are made from the fields of an open dataset, so a detail view still without columns
    // has its dataset opened briefly. openedHere makes sure that only a dataset opened here is
    // closed again at the end.
    if (view->columns().isEmpty() && view == DBD && !data.isActive()) {
        try {
            data.open();
            openedHere = true;
        } catch (const db::DbError&) {
            // no columns to make
        }
    }
    // The columns must exist before the saved layout can be laid over them. Without a layout file
    // the view simply keeps these.
    EnsureViewColumns(view);
    if (QFileInfo::exists(TnmFile2)) {
        const ini::IniFile file(TnmFile2);
        try {
            grid::GridLayout::restore(*view, file, ViewName);
        } catch (const grid::GridLayoutError&) {
            // a damaged layout leaves the view as it is
        }
    }
    // Comes after the restore, so the lookup and calculated colours are set last.
    MarkColumnStyle(view);
    if (openedHere) data.close();
}

void TFStdDev::MarkColumnStyle(grid::GridTableView* View)
{
    const db::Dataset* data = View->dataset();
    for (grid::GridColumn* column : View->columns().all()) {
        const db::Field* field = data ? data->findField(column->fieldName()) : nullptr;
        // A column without a matching field keeps its style.
        if (!field) continue;
        // Lookup is tested first, so a field that is both lookup and calculated gets the lookup
        // colour.
        if (field->isLookup())
            column->setContentStyle(lookupColumnStyle());
        else if (field->isCalculated())
            column->setContentStyle(calculatedColumnStyle());
    }
}

void TFStdDev::ListeAlanlariniKaydet()
{
    // The password is asked for only when the setting demands it; a refused one leaves the layout
    // file and the visible-columns list untouched.
    if (ReadConfigFlag(QStringLiteral("Genel"), QStringLiteral("Form Tasarımını Kaydet Şifreli"), false) &&
        !AskMainSystemPassword())
        return;
    files::createFolders(QFileInfo(TnmFile2).path());
    ini::IniFile file(TnmFile2);
    // Views the form does not have are skipped, and each of the others is saved under its object
    // name, where LoadViewLayout looks for it.
    for (const QString& name : {QStringLiteral("DBG"), QStringLiteral("DBD"), QStringLiteral("RDBD")})
        if (auto* view = findChild<grid::GridTableView*>(name)) grid::GridLayout::save(*view, file, name);
    SaveVisibleColumnsList();
}

// <TnmFile2>.ini: "FIELD=Caption" per visible list column, in the order shown.
void TFStdDev::SaveVisibleColumnsList()
{
    QStringList lines;
    const db::Dataset* data = DBG->dataset();
    for (const grid::GridColumn* column : DBG->visibleColumnsInShownOrder()) {
        // The field may be null, and shownCaption is given it as it is. A column AD shown as "Adı"
        // becomes the line "AD=Adı".
        const db::Field* field = data ? data->findField(column->fieldName()) : nullptr;
        lines << column->fieldName() + QLatin1Char('=') + grid::shownCaption(*column, field);
    }
    if (!SaveTextLines(TnmFile2 + QStringLiteral(".ini"), lines))
        ShowMsg(QStringLiteral("Dosya yazılamadı : ") + TnmFile2 + QStringLiteral(".ini"));
}

void TFStdDev::AKolonTasSifirlaExecute()
{
    files::removeFile(TnmFile2);
    AlanlariOku();
}

void TFStdDev::AFormSilExecute()
{
    if (!Confirm(QStringLiteral("Kullanıcı Form Dizaynı Silinecektir; Emin misiniz ?"))) return;
    // The name is upper-cased before it is quoted, so the rows are looked up by the upper-case
    // form name.
    const QString form = QuotedSQL(objectName().toUpper());
    // A failed deletion is shown and the others still run.
    for (const QString& table : {QStringLiteral("FORMDETAY"), QStringLiteral("FORMLAR")}) {
        try {
            ExecQuery(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE FORMADI=") + form);
        } catch (const db::DbError& e) {
            ShowMsg(e.text());
        }
    }
    // The column layout is a separate choice: answering no keeps the file, although the deletions
    // from both tables have already run.
    if (Confirm(QStringLiteral("Kolon Tasarımları da Silinsin mi ?"))) files::removeFile(TnmFile2);
    ShowMsg(QStringLiteral("Lütfen Formu Kapatıp Tekrar Açınız"));
}

// ---- view commands --------------------------------------------------------------------------------

void TFStdDev::ConnectLayoutHandlers()
{
    // Ties a parameterless method of the form to an action; the guarded wrapper is applied here
    // once for every command below.
    const auto on = [this](QAction* Action, void (TFStdDev::*Handler)()) {
        connect(Action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
    };
    on(AFormTasKaydet, &TFStdDev::ListeAlanlariniKaydet);
    on(AKolonTasSifirla, &TFStdDev::AKolonTasSifirlaExecute);
    on(AFormSil, &TFStdDev::AFormSilExecute);
    on(AOtoKolonGenis, &TFStdDev::AOtoKolonGenisExecute);
    on(AEkranaSig, &TFStdDev::AEkranaSigExecute);
    on(AGruplama, &TFStdDev::AGruplamaExecute);
    on(AAltBilgi, &TFStdDev::AAltBilgiExecute);
    on(AGrupAltBilgi, &TFStdDev::AGrupAltBilgiExecute);
    on(AGFilitre, &TFStdDev::AGFilitreExecute);
    on(AHizliMod, &TFStdDev::AHizliModExecute);
    on(ATumunuSec, &TFStdDev::ATumunuSecExecute);
    on(ATumBirak, &TFStdDev::ATumBirakExecute);
    on(ACopyClip, &TFStdDev::ACopyClipExecute);
    // The action is checked while grid mode is off, the reverse of the view's flag. Setting it
    // here matches the button to the mode CreateGrids chose.
    AHizliMod->setChecked(!DBG->gridMode());
    connect(
        RDBD, &grid::GridTableView::navigatorButtonClicked, this,
        ui::guarded([this](int Index, bool* Handled) { RDBDNavigatorButtonsButtonClick(Index, Handled); }));
    connect(
        DBD, &grid::GridTableView::navigatorButtonClicked, this,
        ui::guarded([this](int Index, bool* Handled) { DBDNavigatorButtonsButtonClick(Index, Handled); }));
}

void TFStdDev::AOtoKolonGenisExecute()
{
    // The active view is looked up anew on each command, since the page may have changed since the
    // last one. It is null on a page without a grid, and the command then does nothing.
    AktifTblViewBul();
    if (AktifTblView) AktifTblView->bestFit();
}

void TFStdDev::AEkranaSigExecute()
{
    AktifTblViewBul();
    if (AktifTblView) AktifTblView->setColumnAutoWidth(!AktifTblView->columnAutoWidth());
}

void TFStdDev::AGruplamaExecute()
{
    const bool pressed = AGruplama->isChecked();
    // Groups are removed before the box disappears; otherwise the list would stay grouped with no
    // box left to ungroup it.
    if (!pressed) DBG->ungroupAll();
    DBG->setGroupByBoxVisible(pressed);
}

// While the footer shows, the list loads all its records so that the totals cover it.
void TFStdDev::AAltBilgiExecute()
{
    const bool pressed = AAltBilgi->isChecked();
    DBG->setFooterVisible(pressed);
    DBG->setGridMode(!pressed);
    // The footer command changes grid mode too, so the button of AHizliMod has to be brought back
    // in line.
    AHizliMod->setChecked(!DBG->gridMode());
}

void TFStdDev::AGrupAltBilgiExecute()
{
    DBG->setGroupFooterMode(AGrupAltBilgi->isChecked() ? grid::GroupFooterMode::Always
                                                       : grid::GroupFooterMode::Never);
}

void TFStdDev::AGFilitreExecute()
{
    DBG->setFilterBoxVisibility(AGFilitre->isChecked() ? grid::FilterBoxVisibility::Always
                                                       : grid::FilterBoxVisibility::WhenFiltered);
}

void TFStdDev::AHizliModExecute()
{
    // Toggles from the view's real mode rather than the button's state, because AAltBilgiExecute
    // changes the mode as well; the button is then set from the result.
    DBG->setGridMode(!DBG->gridMode());
    AHizliMod->setChecked(!DBG->gridMode());
}

void TFStdDev::ATumunuSecExecute()
{
    AktifTblViewBul();
    if (AktifTblView) AktifTblView->selectAll();
}

void TFStdDev::ATumBirakExecute()
{
    AktifTblViewBul();
    if (AktifTblView) AktifTblView->clearSelection();
}

void TFStdDev::HepsiniSe1Click()
{
    // Selects in the list view whichever page is showing, unlike ATumunuSecExecute, which follows
    // the active view.
    DBG->selectAll();
}

void TFStdDev::ACopyClipExecute()
{
    // Chosen by page; on any other page, or when the page's view is missing, the clipboard is left
    // as it was.
    if (OnListPage())
        DBG->copyToClipboard(true);
    else if (OnRecordPage() && RDBD)
        RDBD->copyToClipboard(false);
    else if (OnDetailPage() && DBD)
        DBD->copyToClipboard(false);
}

namespace {

// Positions in the grid navigator's button row, as navigatorButtonClicked reports them; they must
// change together with that row.
constexpr int SaveBookmarkButton = 13;
constexpr int FilterButton = 15;

} // namespace

// Save-bookmark toggles the column auto width; the filter button shows the
// filter row, which then filters all rows case-insensitively.
void TFStdDev::RDBDNavigatorButtonsButtonClick(int Index, bool* Handled)
{
    if (Index == SaveBookmarkButton) {
        RDBD->setColumnAutoWidth(!RDBD->columnAutoWidth());
        *Handled = true;
    } else if (Index == FilterButton) {
        const bool shown = !RDBD->filterRowVisible();
        RDBD->setFilterRowVisible(shown);
        // Grid mode goes off while the filter row shows, so that the filter covers all rows, and
        // comes back when the row is hidden.
        RDBD->setGridMode(!shown);
        grid::FilterEvaluationOptions options = RDBD->filterOptions();
        options.caseInsensitive = shown;
        RDBD->setFilterOptions(options);
        // Hiding the row only switches the criteria off and does not clear them. applyFilter comes
        // last because it has to see the new mode, options and active flag.
        RDBD->filterCriteria().active = shown;
        RDBD->applyFilter();
        *Handled = true;
    }
}

void TFStdDev::DBDNavigatorButtonsButtonClick(int Index, bool* Handled)
{
    // Same column-width toggle as in the record-line grid. The filter button is only marked as
    // handled and changes nothing in the detail view; every other button leaves Handled as it
    // came.
    if (Index == SaveBookmarkButton) {
        DBD->setColumnAutoWidth(!DBD->columnAutoWidth());
        *Handled = true;
    } else if (Index == FilterButton) {
        *Handled = true;
    }
}
