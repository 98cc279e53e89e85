#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmDesign;
class TfrmFilter;
class TKrvReportDesigner;
enum class TKrvReportTypes;
namespace db {
class Connection;
class Dataset;
} // namespace db

using TReportDesignEvent = std::function<void(TKrvReportDesigner* ADesigner)>;
using TReportReportTypeClick = std::function<void(TKrvReportTypes AReportType)>;

// The report tree of the reporting tool: the categories and reports of one
// module from RT_REPORTS, without those the user group may not see, with the
// commands that edit the tree and a definition of the focused report that is
// prepared, run or handed to the design frame. The right panel holds the
// filter frame and the output kind buttons.
class TfrmTree : public QFrame
{
    Q_OBJECT

public:
    // The columns of TTree; only the title is shown.
    enum TTreeColumn
    {
        TTreePARENTID,
        TTreeREPORTID,
        TTreeTITLE,
        TTreeIMGINDEX,
        TTreeORDERNO,
        TTreeORDERNO2,
        TTreeREPORTTYPE,
        TTreeGUID,
        TTreeMASTERGUID,
        TTreeColumnCount
    };
    static constexpr int OutputButtonCount = 6;

    explicit TfrmTree(QWidget* Owner = nullptr);
    ~TfrmTree() override;

    // Makes the frame's definition and loads the tree of module AAktif_Modul
    // from ListDB. Errors of the tree query reach the caller.
    void PrepareReports(db::Connection* DB, TfrmDesign* AFrameDesign, int AAktif_Modul,
                        const QString& ADatabaseName, db::Connection* ListDB, const QString& FUserG);
    // The focused report's GUID with braces (prepared when needed); empty for
    // no node, and for a category when OnlyReport.
    QString GetSelectedReportUUID(bool OnlyReport);
    // Puts a saved definition into the tree; the node is focused and returned.
    QTreeWidgetItem* ReportSaved(TKrvReportDesigner* ADesigned);
    // ORDERNO of every listed row := its node's absolute index.
    void Reorder();
    void FreeAll();
    bool isLoading() const { return FLoading; }
    // A title is being edited ("İsim Değiştir" or a new report node).
    bool isRenaming() const { return FRenaming; }

    // ---- properties
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& Value);
    TKrvReportDesigner* Designer() const { return dsg.get(); }
    TfrmDesign* FrameDesign() const;
    // The output kind of the pressed button (tkrvRTGrid when none).
    TKrvReportTypes SelectedReportType() const;
    TReportDesignEvent OnStartDesign;
    TReportDesignEvent OnNewReport;
    TReportReportTypeClick OnReportTypeClick;

    // ---- public fields
    int FAktif_Modul = -1;
    // The "Sonraki" search has wrapped to the top once.
    bool FIsNode = false;

    // ---- nodes
    static bool IsReportNode(const QTreeWidgetItem* Node);
    static QString NodeGuid(const QTreeWidgetItem* Node);
    static QString NodeTitle(const QTreeWidgetItem* Node);
    QTreeWidgetItem* FocusedNode() const;
    QTreeWidgetItem* FindNodeByGuid(const QString& Guid) const;
    // The node's position among all nodes, depth first, from 0.
    int AbsoluteIndex(const QTreeWidgetItem* Node) const;
    // Stores the node's row (insert or update by GUID); a node without
    // REPORTID takes the stored row's.
    void SaveNode(QTreeWidgetItem* Node);
    // The node has a row in RT_REPORTS (it carries its REPORTID).
    static bool HasStoredRow(const QTreeWidgetItem* Node);
    // Deletes the node's own row; its descendants' rows stay.
    void DeleteNodeRow(QTreeWidgetItem* Node);
    // The part of Title that the search text matches (its "%" removed,
    // compared upper-cased): start and length, length 0 when none.
    static std::pair<int, int> SearchMatch(const QString& Title, const QString& SearchText);
    // A LIKE pattern ("%" any text, "_" one character), compared upper-cased.
    static bool LikeMatch(const QString& Text, const QString& Pattern);

    // ---- components
    db::Dataset* TAgac;
    QTreeWidget* TTree;
    QLineEdit* txtSearch;
    QPushButton* btnSearchNext;
    QPushButton* btnSearchClear;
    QWidget* pnlRight;
    TfrmFilter* frmFilter1;
    QButtonGroup* grpOutput;
    // "Liste (Grid)" .. "Excel'e Gönder", by TKrvReportTypes value.
    std::array<QPushButton*, OutputButtonCount> btnOutput;

    // ---- actions
    QAction* APrepare;
    QAction* APreview;
    QAction* AEditReport;
    QAction* ANewReport;
    QAction* ATreeNewNode;
    QAction* ATreeNewSubNode;
    QAction* ATreeNewReport;
    QAction* ATreeRename;
    QAction* ATreeDeleteNode;
    QAction* ATreeExpand;
    QAction* ATreeColapse;
    QAction* ATreeMoveUp;
    QAction* ATreeMoveDown;
    QAction* ATreeMoveLeft;
    QAction* ATreeReorderAll;
    QAction* ATreeCloneReport;

    // ---- handlers
    void APrepareExecute();
    void APreviewExecute();
    void AEditReportExecute();
    void ANewReportExecute();
    void ATreeNewNodeExecute();
    void ATreeNewSubNodeExecute();
    void ATreeNewReportExecute();
    void ATreeRenameExecute();
    // Declining the question stops the action (stop::SilentAbort).
    void ATreeDeleteNodeExecute();
    void ATreeExpandExecute();
    void ATreeColapseExecute();
    void ATreeMoveUpExecute();
    void ATreeMoveDownExecute();
    void ATreeMoveLeftExecute();
    void ATreeReorderAllExecute() { Reorder(); }
    void ATreeCloneReportExecute();
    void OutputButtonClick(int Tag);
    void txtSearchPropertiesChange();
    void btnSearchNextClick();
    void btnSearchClearClick();
    // Drag and drop of the focused node: only a category takes it.
    bool TTreeDragOver(const QTreeWidgetItem* Target) const;
    void TTreeDragDrop(QTreeWidgetItem* Target);
    // The title editor closed (Cancelled: with Escape). A cancelled edit is
    // not stored; a node without a row that got no title goes again.
    void TTreeEdited(QTreeWidgetItem* Node, bool Cancelled = false);

private:
    void CreateComponents();
    void CreateActions();
    QWidget* CreateSearchBar();
    QWidget* CreateRightPanel();
    void UpdateActions();
    void LoadTree();
    void PrepareFocusedReport();
    void ReleaseDefinition();
    void ShowDefaultReportType();
    QTreeWidgetItem* NewNode(QTreeWidgetItem* Parent, QTreeWidgetItem* After, int ReportType);
    // The parent a new sub-node or report gets: the focused category, else the focused report's parent.
    QTreeWidgetItem* ParentForNewChild(bool& AtTop) const;
    void PlaceNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent, int Index);
    void NodeMoved(QTreeWidgetItem* Node);
    void FocusNode(QTreeWidgetItem* Node);
    // TTreeREPORTID := the REPORTID of the node's row, when it has none yet.
    void ReadReportId(QTreeWidgetItem* Node);
    // The first node from Start on (depth first) whose title matches Pattern.
    QTreeWidgetItem* FindNodeFrom(QTreeWidgetItem* Start, const QString& Pattern) const;
    QString ReportsTable() const;
    QString RightsTable() const;
    db::Connection& TreeConnection() const;

    std::unique_ptr<TKrvReportDesigner> dsg;
    std::unique_ptr<db::Dataset> FAgac;
    QPointer<TfrmDesign> frmDesign;
    db::Connection* FDB = nullptr;
    bool FLoading = false;
    bool FRenaming = false;
    // The node being renamed and its title before.
    QString FEditedGuid;
    QString FTitleBeforeEdit;
    QString FDatabaseName = QStringLiteral("DIVEROVIVI");
    QString FUserG;
};
