#pragma once

#include "reporting/tool/definition/Report.Designer.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
namespace db {
class DataSource;
}
namespace grid {
class ColumnCustomizationPopup;
class GridColumn;
class GridTableView;
class PivotView;
class ServerModeModel;
struct GridHitInfo;
} // namespace grid
namespace report {
class Report;
}
namespace ui {
class ButtonEdit;
class PropertyTable;
} // namespace ui

// Raised after a definition was saved.
using TKrvReportSaved = std::function<void(TKrvReportDesigner* ADesigner)>;
// Raised when the focused column of the result grid changes (null: none).
using TReportFocustedColumnChanged = std::function<void(grid::GridColumn* AColumn)>;

// The work area in which one report of the reporting tool is designed: the
// SQL editor, the title, the result grid (server mode) with the property
// table of its columns, the key field and the report id. The main window
// places the actions; the frame fixes their captions, effects and enabling.
class TfrmDesign : public QFrame
{
    Q_OBJECT

public:
    explicit TfrmDesign(QWidget* Owner = nullptr);
    ~TfrmDesign() override;

    // Shows a definition (not owned).
    void Load(TKrvReportDesigner* ADesigner);
    // Runs the editor's SQL into the grid; probe and open errors reach the caller.
    void ExecuteQuery();
    // Forgets the definition and frees the grid view.
    void FreeAll();
    bool isLoading() const { return FLoading; }
    TKrvReportDesigner* Designer() const { return FDesigner; }
    TKrvReportTypes GetDefatulReportType() const;
    void SetDefaultReportType(TKrvReportTypes Value);
    // The grid's column chooser opens: its entries take the current captions
    // of their columns, index by index.
    void CustomizationPopupShow(grid::ColumnCustomizationPopup* APopup);

    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value) { FDatabaseName = Value; }
    // The result grid's view; null before a definition is loaded.
    grid::GridTableView* GridView() const { return FGridView; }
    // The columns the property table and the summary commands act on.
    const QList<grid::GridColumn*>& SelectedCells() const { return FSelectedCells; }
    // Enables the actions by the definition's state.
    void UpdateActions();

    TKrvReportSaved OnReportSaved;
    TReportFocustedColumnChanged OnFocusedColumnChanged;
    // Shows a report-engine report modally (prepared first); replaceable.
    std::function<void(report::Report& Report)> ShowPreparedReport;

    // Components.
    QSplitter* Splitter1;
    QPlainTextEdit* FMemo;
    QLineEdit* txtReportTitle;
    QTabWidget* DPage;
    QWidget* tabListe;
    QWidget* tabCapraz;
    QWidget* cxGrid1; // holds the view
    grid::PivotView* Pivot;
    ui::PropertyTable* cxVerticalGrid1;
    QComboBox* cbKeyFields;
    ui::ButtonEdit* txtReportId;
    QMenu* popFooter;
    QMenu* popContent;
    QAction* mnuToplam;
    QAction* mnuEnAz;
    QAction* mnuEnFazla;
    QAction* mnuAdet;
    QAction* mnuOrtalama;
    QAction* mnuYok;
    QAction* mnuKopyala;
    QAction* mnuYapistir;

    // Actions.
    QAction* AExecuteQuery;
    QAction* AHideAllColumns;
    QAction* AShowAllColumns;
    QAction* AFocusPreColumn;
    QAction* AFocusNextColumn;
    QAction* AMoveColumnLeft;
    QAction* AMoveColumnRight;
    QAction* AColCaption;
    QAction* AColFilterCaption;
    QAction* ASaveReport;
    QAction* AResetColumns;
    QAction* ASqlWizard;
    QAction* ABestFitAllColumns;
    QAction* AShowAsFR;
    QAction* ACreateFRDesing;
    QAction* ADesignFR;
    QAction* ACreateFRDesingDM;
    QAction* AClearFRDesign;
    QAction* APageSetup;
    QAction* AShowGridPreview;
    QAction* ASaveToServer;
    QAction* AOpenRpr;
    QAction* AShowReport;
    QAction* AUpdateFromServer;
    QAction* ACloneReport;

    // Handlers.
    void FMemoChange();
    void txtReportTitlePropertiesChange();
    void cbKeyFieldsPropertiesChange();
    // Entering the grid marks the definition changed.
    void cxGrid1Enter();
    void txtReportIdPropertiesButtonClick();
    // The grid's popup at a point of the view: the footer menu on footer
    // cells, the content menu elsewhere. Returns the menu (not shown when
    // AShow is false).
    QMenu* cxGridPopupMenu1Popup(const QPoint& Pos, bool AShow = true);
    // What opening the footer menu on a column's footer (or group-footer) cell does.
    void PopupOnFooter(grid::GridColumn* Column, bool AGroupFooter);
    // A footer menu item's Tag applied as the summary kind.
    void mnuToplamClick(int Tag);
    void popFooterPopup();
    void popContentPopup();
    void mnuKopyalaClick();
    void mnuYapistirClick();
    // A value of the property table's row changed.
    void cxVerticalGrid1EditValueChanged(const QString& RowCaption, const QString& Value);
    // A cell click: Ctrl adds or removes the column, otherwise it is the only one.
    void CellClick(grid::GridColumn* Column, bool Ctrl);

    void AExecuteQueryExecute();
    void AHideAllColumnsExecute();
    void AShowAllColumnsExecute();
    void AFocusPreColumnExecute();
    void AFocusNextColumnExecute();
    void AMoveColumnLeftExecute();
    void AMoveColumnRightExecute();
    void ASaveReportExecute();
    void AResetColumnsExecute();
    void ASqlWizardExecute();
    void ABestFitAllColumnsExecute();
    void AShowAsFRExecute();
    void ACreateFRDesingExecute();
    void ADesignFRExecute();
    void ACreateFRDesingDMExecute();
    void AClearFRDesignExecute();
    void APageSetupExecute();
    void AShowGridPreviewExecute();
    void ASaveToServerExecute();
    void AOpenRprExecute();
    void AShowReportExecute();
    void AUpdateFromServerExecute();
    void ACloneReportExecute();

    // The clone statement of ACloneReport for a new GUID text and title.
    QString CloneReportSql(const QString& NewGuid, const QString& Title) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateComponents();
    void CreateActions();
    QAction* MakeAction(const char* Name, const QString& Caption, void (TfrmDesign::*Handler)());
    void CreateMenus();
    void FreeView();
    // The view over Q, set up and placed in the grid.
    void MakeView();
    void SetupView();
    void BindColumnProperties();
    void MarkChanged();
    // The pivot's layout goes into the definition's PivotDesign.
    void PivotLayoutEdited();
    // The summary entries made again from the view's columns.
    void TakeSummaryItemsFromView();
    void FocusColumnAt(int Index);
    void CreateFRLayout(int Kind);

    // Property table (column rows, type rows, summary rows, edits).
    void ShowColumnRows(grid::GridColumn* Column);
    void ShowTypeRows(grid::GridColumn* Column);
    void ShowSummaryRows(grid::GridColumn* Column);
    void ApplyRowValue(grid::GridColumn* Column, const QString& RowCaption, const QString& Value);
    void SetSummaryKind(int Position, int Kind);
    void ApplySummary(grid::GridColumn* Column, int Position);
    void AddSelected(grid::GridColumn* Column);
    void OnFocusedColumn(grid::GridColumn* Column);

    bool FLoading = false;
    bool FDestroying = false;
    TKrvReportDesigner* FDesigner = nullptr;
    QString FDatabaseName = QStringLiteral("DIVEROVIVI");
    QList<grid::GridColumn*> FSelectedCells;
    // What the last grid popup was opened on.
    int FLastHitKind = 0;
    QPointer<grid::GridColumn> FLastHitColumn;
    QVBoxLayout* FGridLayout = nullptr;

    // Q: the server-mode query of the view and a data source over its fields.
    grid::GridTableView* FGridView = nullptr;
    QPointer<grid::ServerModeModel> FQ;
    std::unique_ptr<db::DataSource> FQSource; // the view's source over FQ's fields
    QString FQSql;
    QStringList FQKeyFields;
    // A definition imported from an .rpr file while it is shown.
    std::unique_ptr<TKrvReportDesigner> FImported;
};
