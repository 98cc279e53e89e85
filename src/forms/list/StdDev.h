#pragma once

#include "forms/base/FormsGlobals.h"

#include "forms/base/FormMLU.h"
#include "platform/db/dataset/DatasetEvents.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QDateEdit;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QTabBar;
class QWidgetAction;
class TDDSet;

namespace db {
class Dataset;
class DataSource;
class DbError;
enum class PostErrorAction;
} // namespace db

namespace grid {
struct EditorSettings;
enum class GridExportFormat;
class FieldEditor;
class FilterCriteria;
class GridColumn;
class GridPrintLink;
class GridTableView;
} // namespace grid

namespace ui {
class ButtonEdit;
}

// StdFormName, RightsFormCaption, CurrentOptionsSection: rows of forms/base/FormsGlobals.def.
// Opens the rights editor modally through the form router on the rows of
// FormCaption (RightsFormCaption), listed with Filter.
void OpenRightsEditor(TFormML* Form, const QString& FormCaption, const QString& Filter);

// The standard list form: a list of one table's records, a record page and a
// detail page, standard actions with rights, a date and branch bar, and the
// per-form settings of its FORMLAR row. Concrete list windows derive from it
// and replace its virtual operations where they need to.
class TFStdDev : public TFormML
{
    Q_OBJECT

public:
    explicit TFStdDev(QWidget* Owner = nullptr);
    ~TFStdDev() override;

    // What the form router sets and reads.
    TRoutedFormKind RoutedFormKind() const override { return TRoutedFormKind::ListForm; }
    TDDSet* ListDataSet() override;
    void SetAP(int Page) override { AP = Page; }
    void SetModal(bool AModal) override { Modal = AModal; }
    void SetSecModu(bool ASecModu) override { SecModu = ASecModu; }
    bool RecordChosen() const override { return Secildi; }
    void SetOrgEFilter(const QString& Filter) override { OrgEFilter = Filter; }
    void SetFCSRFilitre(const QString& Filter) override { FCSRFilitre = Filter; }

    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void FormKeyUp(QKeyEvent* Event, int& Key) override;
    // False keeps the window open.
    virtual bool FormCloseQuery();
    void FormDeactivate();
    void FormResize();

    // The overridable operations, in slot order.
    virtual void BtnVazgecClick();
    virtual void RecordShow();
    virtual void RecordNoShow();
    void ShowRecordInfo();
    virtual void PCChange();
    virtual void ADetayExecute();
    // Filters on the server: the grid's filter row and column filter lists, the
    // date bar and the filter tab become the list's condition, the branches its
    // branch condition; the list reopens when they changed.
    virtual void Filitrele();
    virtual void UpdateBatch_DigerDetayTablolar() {}
    virtual void CancelBatch_DigerDetayTablolar() {}

    // Steps of creation and showing that later parts of the form fill in.
    virtual void SetTarihAralik();
    // Column layouts: Tnm/<user>/<form>2.tnm while CONFIG Formlar "Kolon
    // Dizaynlari Kullaniciya Gore Degissin" is "1" (the default) and a user is
    // logged in, else Tnm/<form>2.tnm; the visible columns in <form>2.tnm.ini.
    virtual void SetLayoutPaths();
    virtual void BuildFilterTabs();
    virtual void PrepareOptionsCombos();
    // Loads the stored layouts of DBG, RDBD and DBD.
    virtual void AlanlariOku();
    // Saves the edited record (the record actions replace it).
    virtual void AKaydetExecute();

    void ReadFormValues();
    // The placement of a GQT program: over the main window's area.
    void PlaceUnderMainWindow();
    void FormTasariminiYukle();
    QString CTSD_Olustur() const;
    // The rights of user or group UG for the form key FC on the actions and SMenu's items.
    void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu);

    // The record page's dataset; assigning it chains the form's before-insert.
    TDDSet* tRec() const { return FtRec; }
    void SettRec(TDDSet* DataSet);

    // The grid, view and dataset of the active page.
    void AktifGridBul();
    void AktifTblViewBul();
    void AktifTableBul();
    // A hook for subclasses that change a view's navigator buttons.
    virtual void NavButtonDuzenle(grid::GridTableView* View, int ButtonIndex)
    {
        Q_UNUSED(View);
        Q_UNUSED(ButtonIndex);
    }
    // A key in a cell or filter-row editor of the list view.
    void DBGEditKeyDown(grid::GridColumn* Column, QKeyEvent* Event, bool InFilterRow, bool& Handled);
    void DBGFocusedRecordChanged() {}
    void cxStdRGridEnter() {}
    void TDBDBeforeOpen() {}

    void tDBGAfterScroll();
    // ---- record actions ----
    virtual void AEkleExecute();
    virtual void AYenileExecute();
    virtual void AGorExecute();
    void AOtoEditExecute();
    void KapatExecute();
    void ADgeriExecute();
    void BtnPostClick();
    virtual void ASilExecute();
    void KayitSil();
    void BtnDSilClick();
    void ARecSatirSilExecute();
    virtual void ACogaltExecute();
    void CloneRecClick();
    void BtnDCogaltClick();
    virtual void ASecExecute();
    void BtnDEkleClick();
    void RDBDDblClick();
    // False when the new header did not post: no line may be added then.
    bool RDBDEnter();
    void DBDExit();
    void ADYenileExecute();
    void cxBtnHazirlaClick();
    void BBDosyadanOkuClick();
    // Loads an ADO XML file into the record page's dataset.
    void LoadRecordLinesFromFile(const QString& FileName);
    void AZorunluExecute();
    void ZorunluAlanKontrol();
    void AKayitGecmisiExecute();
    void KaytTarihesiLog1Click();
    void ABelgelerExecute();
    void PersianDateExit(QWidget* Picker);
    void AExceldenOkuExecute();
    // Adds a record per line of the clipboard's tab-separated text.
    void ExceldenOku();
    void ExceldenOku(const QString& ClipboardText);
    void AddCloneIgnore(const QString& Name);
    const QStringList& CopyIgnoreList() const { return FIgnoreList; }
    // The enabling rules of the record actions.
    void UpdateRecordActions();
    // The post-error event of the list dataset.
    db::PostErrorAction tDBGPostError(db::Dataset& DataSet, const db::DbError& Error);

    // ---- lookup combos on the constants table ----
    // "SECTION = '<DATASET.FIELD>' AND ACTIVE = 1 AND DELETED = 0" of a combo bound to DataSet.Field.
    static QString OptionsFilterText(const QString& DataSetName, const QString& FieldName);
    // The shared constants dataset lists only the section of the combo.
    void ApplyOptionsFilter(const QString& DataSetName, const QString& FieldName);
    // F3: the constants list for choosing; the chosen key, or nothing after Escape.
    std::optional<QString> OptionsComboKeyDown(const QString& DataSetName, const QString& FieldName, int Key);

    // The record page's line grid is shown.
    bool RecordLinesShown() const;

    QString FBelgeBelgeNo;

    // Status text of the list dataset's state.
    static QString StateText(int State);

    // ---- list filtering ----
    // List page: the list is closed and filtered again; detail page: the detail reopens.
    void AFilitreExecute();
    void SpeedButton2Click() { Filitrele(); }
    void TabGChange(int Index);
    // The grid's criteria become FGridFilter (the grid never filters itself), then Filitrele.
    void DBGDataControllerFilterBeforeChange(const grid::FilterCriteria& Criteria, const QString& FilterText,
                                             bool* ApplyLocally);
    // The sorted data columns become the list's order, then Filitrele.
    void DBGDataControllerSortingChanged();
    void BESubelerPropertiesButtonClick();
    // The filter row focused: the newly focused column starts editing.
    void DBGFocusedItemChanged(grid::GridTableView* View);
    // In the filter row a lookup column is edited with a plain mask editor, without incremental search.
    void DBGClmGetPropertiesForEdit(grid::GridTableView* View, grid::GridColumn* Column, bool InFilterRow,
                                    grid::EditorSettings* Settings);
    // The grid criteria as the list's SQL condition; throws grid::CriteriaSqlError.
    QString GridFilterSQL(const grid::FilterCriteria& Criteria) const;

    // ---- date bar ----
    void mnuDatePeriodsClick(int Index);
    void BBBuayClick();
    void bbOncekGunClick();
    void bbSonrakiGunClick();
    void SDTP1Change();
    void mnuTarihEsitleClick();
    void mnuilktarihesitleClick();

    // ---- column layouts and view commands ----
    QString TnmFile, TnmFile2;
    void LoadViewLayout(const QString& ViewName);
    void ListeAlanlariniKaydet();
    void AKolonTasSifirlaExecute();
    void AFormSilExecute();
    void AOtoKolonGenisExecute();
    void AEkranaSigExecute();
    void AGruplamaExecute();
    void AAltBilgiExecute();
    void AGrupAltBilgiExecute();
    void AGFilitreExecute();
    void AHizliModExecute();
    void ATumunuSecExecute();
    void ATumBirakExecute();
    void HepsiniSe1Click();
    void ACopyClipExecute();
    void RDBDNavigatorButtonsButtonClick(int Index, bool* Handled);
    void DBDNavigatorButtonsButtonClick(int Index, bool* Handled);

    // Record navigation.
    void AIlkKayitExecute();
    void AOncekiExecute();
    void ASonrakiExecute();
    void ASonKayitExecute();
    // Enables the navigation actions by the list's position.
    void UpdateNavigationActions();

    // Tool commands.
    void AYetkilerExecute();
    void YetkiTanmlar1Click();
    void AFormTasAcExecute();
    void btnFormCalismaParametreleriClick();
    void btnFormBoyutlariniKaydetClick();
    void LanguageDesign1Click();
    void ADilTabloExecute();
    void elefonRehberi1Click();
    void HesapMakinesi1Click();
    void Manual1Click();
    void AShowSQLExecute();
    void bbislemPopup();
    // The text AShowSQLExecute shows.
    QString ShowSQLText() const;

    // Print, report and export actions.
    void AYazdirExecute();
    void KYazClick();
    void ReportClick();
    void ARaporlamaExecute();
    void AListeleExecute();
    void dxStdPrinterBeforePreview();
    void AExceleGonderExecute();
    void AHTMLGonderExecute();
    void AXMLGonderExecute();
    void ATextGonderExecute();
    void AElExcelExecute();
    void ADexcelExecute();
    void BtnDExcelClick();
    void RaporFormat1Click();
    void YazdrFormat1Click();
    void DetayRaporFormu1Click();
    void DetayYazdrFormu1Click();
    // The report folder of the print action (created when missing).
    QString ReportFolder() const;
    // The form's data set component of that name (any letter case), or
    // nullptr; forms with data sets of their own ("QBAKIYE") add them here.
    virtual db::Dataset* DataSetComponent(const QString& Name) const;
    // The folder the list exports write to: the user's folder.
    QString ListExportFolder() const;

    // Components.
    QTabWidget* PC;
    // The record and detail pages go when the form does not use them
    // (RemoveUnusedPages): what lives on them is held by guarded pointers.
    QPointer<QWidget> TSG, TSR, TSD;
    QPointer<QWidget> Panel3; // record panel of the record page
    QPointer<QWidget> LC;     // layout control of the record page (hidden)
    std::unique_ptr<TDDSet> tDBG;
    std::unique_ptr<TDDSet> TDBD;
    db::DataSource* dsDBG;
    db::DataSource* dsDBD;
    // The list, record-line and detail grids and their views.
    QWidget* cxStdGrid;
    grid::GridTableView* DBG;
    QPointer<QWidget> cxStdRGrid;
    QPointer<grid::GridTableView> RDBD;
    QPointer<QWidget> cxStdDGrid;
    QPointer<grid::GridTableView> DBD;
    QTabBar* TabG;
    QWidget* GBAlt;
    QLabel* LCount;
    // The list grid's printing.
    QObject* dxStdPrinter;
    grid::GridPrintLink* dxStdCPLink1;
    QToolBar* BMBarCaption;
    QToolBar* BMBarSmlStd;
    QToolBar* BMBarDBNav;
    QToolBar* PStdT;
    QAction* mnuFormCaption;
    QAction* mnuRecInfo;
    QMenu* mnuDateSetter;
    QActionGroup* mnuDatePeriods;
    QAction* BBBuay;
    QAction* bbOncekGun;
    QAction* bbSonrakiGun;
    QDateEdit* SDTP1;
    QDateEdit* SDTP2;
    ui::ButtonEdit* BESubeler;
    QWidgetAction* BESubelerItem;
    QMenu* mnuSTools;
    QMenu* pMnuAraclar;
    QMenu* PMnuListele;
    QMenu* bbislem;
    QAction* bbislemItem;
    QStatusBar* SBar;
    QMenuBar* StdMenu;

#define STDDEV_ACTION(Name, Caption, Category) QAction* Name;
#include "forms/list/StdDevActions.def"

    // Fields.
    TDDSet* tGrid = nullptr;
    TDDSet* tDetay = nullptr;
    int AP = 0;
    bool Modal = false;
    bool SecModu = false;
    bool Secildi = false;
    bool Browser = false;
    bool KaydettenSonraKapatma = false;
    bool YetkiEkle = true, YetkiYenile = true, YetkiSil = true, YetkiSec = true, YetkiCogalt = true,
         YetkiYazdir = true, YetkiListele = true, YetkiDetay = true;
    bool TasarimAktif = true;
    bool KayitSayfasiAktif = false;
    QString DETAYTABLO, DETAYKEY, MASTERKEY;
    QString FormMaxKayitSayisi;
    // The list opens for the first time: its rows come a chunk at a time.
    bool FFirstListOpen = false;
    QString CTSG, CTSR, CTSD;
    QString StdKayitFormCaption, StdDetayFormCaption;
    QString TarihFilitrelemeAlani;
    bool TarihFiltresiAktif = false;
    QString TarihFilitresi;
    QString FilitrelemeAlani;
    int TabGenisligi = 0;
    QString TabSql, Tabs, TabFilitresi;
    QString OrgEFilter, FCSRFilitre;
    QString ZorunluAlan;
    QStringList ZorunluAlanlar;
    QString IslemMode;
    QString RaporDizin, FOzelYazdirDizin;
    std::unique_ptr<TDDSet> qForm;
    QPointer<QWidget> AktifGrid;
    QPointer<grid::GridTableView> AktifTblView;
    TDDSet* AktifTable = nullptr;

protected:
    void done(int Result) override;
    QStringList FIgnoreList;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool UsesSolarPickers() const override
    {
        return true;
    }

    QString FGridFilter;

private:
    void CreateComponents();
    void CreateGrids();
    // The dataset behind the list view's data source (tDBG when it has none).
    TDDSet* ListViewDataSet() const;
    // DBG, RDBD and DBD, without those whose page is gone.
    QList<grid::GridTableView*> ExistingViews() const;
    static bool HasDataSource(const grid::GridTableView* View);
    void EnsureViewColumns(grid::GridTableView* View);
    void FocusListGrid();
    void FocusFirstRecordControl();
    void ApplyPrintTexts();
    void CreateBars();
    void CreateDateBar();
    void ConnectFilterHandlers();
    void ConnectLayoutHandlers();
    // The branch condition of the box's codes, and of the user's codes when the box is empty.
    QString BranchCondition() const;
    void ApplyListConditions(const QString& User, const QString& Branch);
    QString BranchConditionOf(const QString& Codes) const;
    void ApplyDateRange(const QDate& First, const QDate& Second);
    void MarkColumnStyle(grid::GridTableView* View);
    void SaveVisibleColumnsList();
    void CreateActions();
    void CreateMenus();
    void ConnectHandlers();
    void ConnectPrintActions();
    void EditTextLayout(const QString& Prefix, const QString& Extension);
    void ExportActiveGrid(grid::GridExportFormat Format, const QString& FileName, bool TypedValues);
    void PrepareDataSets();
    void PrepareDetailDataSet();
    void ApplyBarShortcuts();
    void ApplyBarColours();
    void InsertFormRow();
    void ApplyFormRow(db::Dataset& Row);
    void ApplyRequiredFields();
    void ApplyLabels(const QString& Labels);
    void ApplyStoredSize();
    void OpenListDataSet();
    void FocusOpeningPage();
    void RemoveUnusedPages();
    void ApplyOpeningPageCaption();
    void SetCaptionBar(const QString& Text);
    void dsDBGStateChange();
    void tRecBeforeInsert(db::Dataset& DataSet);
    void SaveBeforeMoving();
    void MoveList(void (db::Dataset::*Move)());
    bool OnListPage() const;
    bool OnRecordPage() const;
    bool OnDetailPage() const;
    void HandleEnter(QKeyEvent* Event, int& Key);
    // Delete and the arrow keys in a focused lookup combo; true when the key was used.
    bool LookupComboKey(QKeyEvent* Event, int& Key);
    bool EditsOnEnter() const;
    QAction* ActionOfDigit(int Digit) const;
    void ConnectRecordActions();
    // The menu bar shows only while it holds items (an empty one would take Alt).
    void HideEmptyMenuBar();
    // Alt with a caption's "&" letter runs its action; true when one ran.
    bool RunAccelerator(QKeyEvent* Event, int& Key);
    void AEkleUpdate();
    void AYenileUpdate();
    void ASilUpdate();
    void ACogaltUpdate();
    void ASecUpdate();
    void AKaydetUpdate();
    bool ListHasRecord() const;
    void DeleteSelectedRows(grid::GridTableView* View, TDDSet* DataSet, bool TranslateErrors);
    void CopyIntoSource(TDDSet& Source, bool ListCopy);
    void OpenRecordHistory(TDDSet* DataSet);
    void WireOptionsColumns(grid::GridTableView* View);
    void WireOptionsEditor(grid::FieldEditor* Editor);
    bool OptionsEditorKey(grid::FieldEditor* Editor, int& Key);

    TDDSet* FtRec = nullptr;
    db::DatasetEvents::Event FStoredBeforeInsert;
    bool FInResize = false;
};
