#pragma once

#include "forms/base/FormMLU.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TKrvReportDesigner;
class TfrmDesign;
class TfrmTree;
namespace db {
class Connection;
}
namespace ui {
class RibbonBar;
}

// The shell of the reporting tool: the report tree and the design frame on
// two pages, a ribbon whose tabs switch between them, and the commands that
// run, design and download reports. One browsing instance over a report
// table (ShowReports); modal instances that design one definition (DesignReport).
class TFReportingToolMain : public TFormML
{
    Q_OBJECT

public:
    // The ribbon's tabs, in their order on the tab bar.
    enum class TRibbonTab
    {
        rTabTree,        // "Rapor"
        rTabDesign,      // "Tasarım" (design)
        rTabGridTasarim, // "Grid Tasarım", context 0
        rTabServis,      // "Servis"
        rTabTreeDesign,  // "Ağaç Tasarım", context 1
        rTabTreeMain     // "Tasarım" (browsing)
    };
    static constexpr int RibbonTabCount = 6;
    static constexpr int NoContext = -1;

    explicit TFReportingToolMain(QWidget* Owner = nullptr);
    ~TFReportingToolMain() override;

    // Shows the browsing instance, making it (and loading its tree) on the first call.
    static void ShowReports(db::Connection* Cnn, int AModuleId, const QString& ADatabaseName,
                            db::Connection* AListCnn, const QString& AUserG);
    // Designs one definition in a new modal window; the definition stays the
    // caller's. Refused (message) unless ReportDesignAllowed.
    static void DesignReport(TKrvReportDesigner* dsg, const QString& ADatabaseName);
    // Copies the module's reports of the central server into the local table:
    // missing rows are inserted, existing rows change only MASTERGUID.
    static void DownloadReportsFromServer(db::Connection* ServerCnn, db::Connection* LocalCnn,
                                          int Aktif_Modul);
    // The level gate of designing: CONFIG Sistem/"Yetki Seviyesinin Altında
    // Kurulusu Gosterme" (default "4", 0 when not a number) below UserLevel.
    static bool ReportDesignAllowed();
    // The browsing instance, null when none.
    static TFReportingToolMain* BrowsingInstance();

    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);
    db::Connection* ReportConnection() const { return DB; }
    db::Connection* ListConnection() const { return DBList; }
    QString UserGroup() const { return FUserG; }

    void FormCreate() override;
    void FormClose(TCloseAction& Action) override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;

    // ---- ribbon
    bool TabVisible(TRibbonTab Tab) const;
    void SetTabVisible(TRibbonTab Tab, bool Visible);
    // The tab as the tab bar shows it: visible and, for a context tab, its context shown.
    bool TabShown(TRibbonTab Tab) const;
    int TabContext(TRibbonTab Tab) const { return FTabContext[std::size_t(Tab)]; }
    void SetTabContext(TRibbonTab Tab, int Context);
    bool ContextVisible(int Context) const;
    void SetContextVisible(int Context, bool Visible);
    TRibbonTab ActiveTab() const { return FActiveTab; }
    // Makes Tab the active tab (when the tab-change rule allows it); its page follows.
    void ActivateTab(TRibbonTab Tab);
    // The caption of a tab ("Tasarım" twice).
    static QString TabCaption(TRibbonTab Tab);
    // The group panel of a tab, with its groups (QGroupBox titled by the group caption).
    QWidget* TabGroups(TRibbonTab Tab) const;
    // The first ribbon button with the caption on a tab; null when none.
    QToolButton* RibbonButton(TRibbonTab Tab, const QString& Caption) const;

    // ---- commands
    // "Raporla", a double click and Enter in the tree: runs the focused report.
    void RaporlaClick();
    // "Rapor Düzenle": the focused report in a modal design window.
    void RaporDuzenleClick();
    // "Yetkilendirme": the rights of the focused node's row; nothing without one.
    void YetkilendirmeClick();
    int FocusedReportId() const;
    void UpdateRightsAction();
    // "Meroz Sunucudan Raporları İndir".
    void DownloadClick();
    // "Bakım Yap": the tool's tables on DB.
    void BakimYapClick();
    // "Varsayılan Rapor Çıktısı": the design frame's default output kind (index = TKrvReportTypes).
    void DefaultOutputClick(int Kind);
    // "Sütun Başlığı": the focused column of the design grid takes the text.
    void ColCaptionChanged(const QString& Text);
    // "Tip Ata": the focused column's editor ("" for "<Yok>").
    void TipAtaClick(const QString& EditorClass);

    // ---- components
    ui::RibbonBar* Ribbon;
    QStackedWidget* PC = nullptr;
    QWidget* tsTree;
    QWidget* tsDesign;
    TfrmTree* frmTree1 = nullptr;
    TfrmDesign* frmDesign1 = nullptr;
    QPushButton* btnRaporla;
    QLineEdit* edColCaption;
    QMenu* mnuDefaultOutput;
    QActionGroup* DefaultOutputGroup;
    QMenu* mnuTipAta;
    QAction* ARaporla;
    QAction* ARaporDuzenle;
    QAction* AYetkilendirme = nullptr;
    QAction* ADownloadFromServer;
    QAction* ABakimYap;

    // Editor classes of "Tip Ata", in menu order ("" for "<Yok>").
    static const QStringList& TipAtaEditorClasses();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateComponents();
    void CreateRibbon();
    void CreateTreeTabs();
    void CreateDesignTabs();
    QGroupBox* AddGroup(TRibbonTab Tab, const QString& Caption);
    void UpdateTabBar();
    bool TabChangeAllowed(TRibbonTab To) const;
    void ShowPageOf(TRibbonTab Tab);
    void RibbonTabChanged(int Index);
    void ApplyBrowsingLevel();
    void BindFrameEvents();
    void FocusChanged(QWidget* Old, QWidget* Now);
    bool InRibbon(const QWidget* Widget) const;
    bool InDesignGrid(const QWidget* Widget) const;
    bool InTree(const QWidget* Widget) const;
    void ShowDefaultOutput();
    // The focused report's GUID, prepared; empty for a category, no node or an error.
    QString FocusedReportGuid();
    // The tree's start-design and new-report events: the design tab is activated.
    void StartDesign(bool NewReport);
    void AddTreeDesignGroup(TRibbonTab Tab);
    void LoadTree(int AModuleId);
    // The tool's tables (DBBakim) where the listed table lives.
    void CreateToolTables();

    db::Connection* DB = nullptr;
    db::Connection* DBList = nullptr;
    QString FDatabaseName;
    QString FUserG;
    int FModuleId = 0;
    bool FStartNewReport = false;
    bool FStartDesign = false;
    bool FChangingTab = false;
    TRibbonTab FActiveTab = TRibbonTab::rTabTreeMain;
    std::array<bool, RibbonTabCount> FTabVisible{};
    std::array<int, RibbonTabCount> FTabContext{};
    std::array<bool, 2> FContextVisible{};
};

// ---- entry routines of the tool

// The day of Date as 'yyyy-mm-dd', quoted.
QString DateToSqlStr(const QDate& Date);
// Value in the Delphi date-time format AFormat, quoted.
QString DateTimeToSqlStr(const QDateTime& Value, const QString& AFormat);
// The tool in server mode: ShowReports(DB, ModuleId, "STD_REPORTS", dbKORVANA, UserG).
void ShowReportingTool();
// Loads the report AReportId, asks its filter and runs it. Cnn null: the data
// module's DB; CnnList null: the data module's DB. A report without SQL shows
// "Raporun Sql i yok!"; one hidden for the user's group "Bu raporu görme yetkiniz yok.".
void ShowReportById(const QString& AReportId, db::Connection* Cnn = nullptr,
                    db::Connection* CnnList = nullptr);
// The report whose RPRNAME is ARprName in the local table; else, with
// ATryServer, the central server's copy, saved locally first. Null when none.
std::unique_ptr<TKrvReportDesigner> GetReportByRprName(const QString& ARprName, bool ATryServer);
