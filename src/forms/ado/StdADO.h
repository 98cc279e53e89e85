#pragma once

#include "forms/base/FormMLU.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QToolButton;
class TDDSet;

namespace db {
class Dataset;
class DataSource;
class Field;
} // namespace db

namespace grid {
class GridColumn;
class GridTableView;
} // namespace grid

namespace ini {
class IniFile;
}

// The older list form: a plain list of one table's rows with a filter row
// above its columns, an incremental search box, a record page and a detail
// page, rights per button, and every setting in one layout file of the Tnm
// folder. It builds its own SELECT (Filitrele) and writes its own audit rows
// (LogTut). Concrete windows derive from it, bind the record-page grid RDBD
// and the detail grid DBD when they have them and design the record page.
class TFStdAdo : public TFormML
{
    Q_OBJECT

public:
    explicit TFStdAdo(QWidget* Owner = nullptr);
    ~TFStdAdo() override;

    // What the form router sets and reads.
    TRoutedFormKind RoutedFormKind() const override { return TRoutedFormKind::OlderList; }
    TDDSet* ListDataSet() override { return tDBG.get(); }
    void SetAP(int Page) override { AP = Page; }
    void SetModal(bool AModal) override { Modal = AModal; }
    void SetSecModu(bool ASecModu) override { SecModu = ASecModu; }
    bool RecordChosen() const override { return Secildi; }

    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void FormDeactivate();

    // The overridable operations, in slot order.
    virtual void RecordNoShow();
    virtual void PCChange();
    virtual void Filitrele();

    // ---- creation, pages and rights ----
    void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu);
    void CaptionKaydet();
    QString CTSD_Olustur() const;
    void RecordShow();
    void RFOlustur();
    static int GetNumScrollLines();
    // The layout file's base name: the first 8 characters of the form name
    // (of the caption for "FGeneric"), safe as a file name.
    QString Name8() const;
    QString Name7() const;

    // ---- layout file ----
    void AlanlariOku();
    // Tnm/<Name8>.tnm beside the executable.
    QString TnmFileName() const;
    void ListeAlanlarnKaydet1Click();
    void AlanlarListedenSe1Click();
    void ListeAlanlar1Click();
    // Applies a column chooser's right-hand list (field names in order) to "Alanlar".
    void ApplyChosenColumns(const QStringList& Chosen);

    // ---- filtering and search ----
    void Bul();
    void btnFilitreleClick() { Filitrele(); }
    void PFilterDblClick();
    void SBSilClick() { PFilterDblClick(); }
    void TabGChange();
    void SBEkFilitreClick();
    // Takes a new extra condition: refused unless it is one simple condition on the list's fields.
    void SetEkFilitre(const QString& Condition);
    void DBGTitleClick(grid::GridColumn* Column);
    void cbTarihFiltreVarClick();
    void dtpEFiltreCloseUp();
    void BBulClick();
    void EAraChange();
    void EAraKeyUp(QKeyEvent* Event, int& Key);
    // The filter-row edit of a field (null when none).
    QLineEdit* FilterEdit(const QString& FieldName) const;
    // The list column of the sort colour, null when none.
    grid::GridColumn* SortColumn() const;

    // ---- record actions and change log ----
    void NewRecClick();
    void EditRecClick();
    void KayitSil();
    void CloneRecClick();
    void SelectRecClick();
    void BtnDetayClick();
    void BtnPostClick();
    void BtnKaydetClick();
    void BtnVazgecClick();
    void BitBtn10Click();
    void KYazClick();
    void SatirSil();
    // False when the new header did not post.
    bool RDBDEnter();
    void RDBDColEnter();
    void DBGColEnter();
    void BtnAddClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn9Click();
    void BitBtn1Click();
    void DBDExit();
    void ZorunluAlanKontrol();
    void LogTut();
    void KaytTarihesiLog1Click();
    void LogImageClick() { KaytTarihesiLog1Click(); }

    // ---- printing ----
    void PrintRecClick();
    void IslemleriIleYazdir();
    void ReportClick();
    void RaporOlustur(grid::GridTableView* Grid);
    void BitBtn7Click();
    void BitBtn8Click();
    void ListektsnOtomaikDizaynEt1Click();
    void RaporFormat1Click();
    void YazdrFormat1Click();
    void DetayRaporFormu1Click();
    void DetayYazdrFormu1Click();
    void RaporTasarm1Click();
    void RapImgClick() { RaporTasarm1Click(); }

    // ---- tool commands ----
    void LanguageDesign1Click();
    void TumKayitlariSeciliYap1Click();
    void AktifParametreler1Click();
    void elefonRehberi1Click();
    void HesapMakinesi1Click();
    void YetkiTanmlar1Click();
    void GuvenlikImageClick() { YetkiTanmlar1Click(); }
    void SBHelpClick();
    // The text LOGO shows: the list's SQL and the detail's.
    QString LogoText() const;
    void LOGOClick();
    void BtncevirClick();
    void Manual1Click();

    // ---- components ----
    QTabWidget* PC;
    QWidget *TSG, *TSR, *TSD;
    QWidget* Panel1;
    QLabel* CaptionBar;
    QToolButton *LOGO, *LogImage, *GuvenlikImage, *RapImg, *SBHelp;
    grid::GridTableView* DBG;
    QWidget* GBALt;
    QLabel *LBul, *LCount, *EkFilitre;
    QLineEdit* EAra;
    QCheckBox* cbTarihFiltreVar;
    QToolButton* SBEkFilitre;
    QWidget* PFilter;
    QLabel* SBSil;
    QTabBar* TabG;
    QWidget *Panel4, *Panel5, *Panel8, *GB1;
    QWidget* Panel3;
    grid::GridTableView* RDBD;
    QWidget* PAltToplam;
    QScrollArea* SCB;
    grid::GridTableView* DBD;
    QLabel *LCountD, *DBakiye;
    QLineEdit* EAraD;
    QMenu* PupM;
    QMenuBar* StdMenu;
    db::DataSource* dsDBG;
    std::unique_ptr<TDDSet> tDBG;
#define STDADO_BUTTON(Name, Bar, Caption, Hint) QPushButton* Name;
#include "forms/ado/StdADOButtons.def"

    // ---- fields ----
    bool Modal = false;
    QString AllFilter;
    QString ws;
    int PMargin = 13;
    QVector<QVariant> OldRecord = QVector<QVariant>(301);
    QString FieldEditButton, FieldDown;
    QString FilitrelemeAlani;
    QString TabFilitresi;
    bool TarihFiltresiAktif = false, TarihFiltreAlanSaatIceriyor = false;
    QString TarihFilitresi, TarihFilitrelemeAlani;
    QString CTSG, CTSR, CTSD;
    int AP = 0;
    bool tAcik = false, tAcikD = false, tAcikRD = false;
    bool SecModu = false, Secildi = false;
    QString User, UserAdi;
    bool DeletingItems = false, LogAktif = false;
    QString IslemMode;
    QString FormBaslik;
    QString AllTab;
    Qt::KeyboardModifiers ShiftDurumu;
    QString SonFilitre;
    QStringList ZorunluAlanlar;
    QString OrgEFilter;
    bool KaydetYeni = false;

    // The datasets of the record-page and detail grids (null when unbound).
    TDDSet* RecordLinesDataSet() const;
    TDDSet* DetailDataSet() const;
    // The pages the form uses (a page without use leaves the page control).
    bool HasRecordPage() const;
    bool HasDetailPage() const;
    bool OnListPage() const;
    bool OnRecordPage() const;
    bool OnDetailPage() const;

    // Colours of the layout and the filter row.
    static const QColor SortColour, LookupColour, CalculatedColour, FilterEditColour, FilterFailedColour;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateComponents();
    void CreateCaptionBar();
    void CreateListPage();
    void CreateRecordPage();
    void CreateDetailPage();
    void CreateButtons();
    void CreateMenu();
    void ConnectHandlers();
    void ConnectWheel(grid::GridTableView* View);
    void SpreadButtons(QWidget* Bar, const QList<QPushButton*>& Buttons);
    void ReadCreationSettings();
    void OpenListOnShow();
    void OpenRecordLinesOnShow();
    void FocusOpeningPage();
    void RemoveUnusedPages();
    void ApplyOpeningPage();
    void RemovePage(QWidget* Page);
    void ApplySearchField();
    void NameSearchBox();
    void CentrePanel3();
    void SetCaptionBar(const QString& Text);
    void ShowPage(QWidget* Page);
    void ShowDetailBalance(TDDSet& Detail);
    bool PanelHoldsOwnControls(const QStringList& Extra) const;
    // The table-repair question of a dataset that failed to open.
    void AskTableRepair(TDDSet& DataSet, const QString& Error);
    void HandleEnter(QKeyEvent* Event, int& Key);
    bool FilterRowKey(QKeyEvent* Event, int& Key);

    // Layout file steps.
    void WriteLayoutFromGrid(ini::IniFile& File);
    // A layout written from columns without a stored width takes their
    // content's widths once the list shows its rows.
    void WriteFittedListWidths();
    void ReadListColumns(ini::IniFile& File);
    void ReadGridSection(ini::IniFile& File, grid::GridTableView* View, const QString& Section,
                         const QColor& TitleColour, bool KeepOpen);
    void ReadRecordGridParameters(ini::IniFile& File);
    void PrepareColumn(grid::GridTableView* View, grid::GridColumn* Column);
    void BuildFilterEdit(grid::GridColumn* Column, const db::Field* Field);
    void ClearFilterRow();
    void BuildFilterTabs(ini::IniFile& File);
    void SaveGridSection(grid::GridTableView* View, const QString& Section, int MinWidth, bool ByCaption);

    // Filter steps.
    QString UserCondition() const;
    QString ColumnCondition(grid::GridColumn* Column, const QString& Text) const;
    QString SortFieldName() const;
    QString ListStatement(const QString& SortField) const;
    void PostBeforeFilter();

    // Record action steps.
    void FillOldRecord(const db::Dataset* DataSet, bool Null);
    // The save steps; false when a post failed (shown).
    bool SaveRecord();
    // On a record dialog: the record's key for the caller, true.
    bool EndsRecordDialog();
    void ReturnToList();
    void SimulateAltDown();
    // The record card's label was clicked: asks for its new caption.
    void CardLabelClick(QLabel* Label);
    // Orders the list of a lookup field by its shown field before it opens (errors ignored).
    static void SortLookupList(const db::Field& Field);

    // Printing steps.
    QString TsrFile(const QString& Name) const;
    QString ChooseRecordLayout();
    void OpenTsrInNotepad(const QString& FileName);

    QLineEdit* FocusedPlainEdit() const;
    QDateEdit* DatePicker() const;
    bool FInFilter = false;
    // The layout file was written from columns the grid fits to their content.
    bool FListWidthsToWrite = false;
};

// The sort, lookup and calculated colours and the filter-row colours.
inline const QColor TFStdAdo::SortColour{255, 255, 187};
inline const QColor TFStdAdo::LookupColour{255, 255, 128};
inline const QColor TFStdAdo::CalculatedColour{128, 255, 255};
inline const QColor TFStdAdo::FilterEditColour{252, 253, 200};
inline const QColor TFStdAdo::FilterFailedColour{255, 128, 128};
