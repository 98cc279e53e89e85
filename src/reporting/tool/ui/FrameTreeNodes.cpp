/*
 * Keeps the report tree on screen and its rows in the reports table in step while nodes are
 * created, renamed, moved, deleted and cloned. The handlers start from the focused node, and edits
 * and moves end in SaveNode, which writes that node's texts to its row. A new node exists only in
 * the widget at first, and its empty REPORTID column marks it as not stored. A move passes through
 * PlaceNode and NodeMoved, so that position, parent GUID and row change in that order. Saving
 * numbers one node and any unstored ancestors; Reorder brings the other rows into line.
 */
#include "reporting/tool/ui/FrameTree.h"

#include "core/data/SQLLiterals.h"
#include "core/messages/MessageDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/GuidText.h"
#include "platform/db/Transaction.h"
#include "platform/db/backends/ResultSet.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/UiServices.h"
#include "reporting/tool/definition/Report.Designer.h"
#include "reporting/tool/definition/ReportClone.h"
#include "reporting/tool/ui/FrameTreeView.h"

#include <QHash>
#include <QTreeWidget>

namespace {
// A null QString compares equal to an empty one, so only isNull() tells them apart.
QString NonNullText(const QString& Text)
{
    return Text.isNull() ? QStringLiteral("") : Text;
}

QVariant IntegerOrNull(const QString& Text)
{
    // toInt returns 0 on failure, and 0 is also the type given to new categories, so the flag
    // decides; empty or non-numeric text gives an invalid QVariant.
    bool Ok = false;
    const int Value = Text.toInt(&Ok);
    return Ok ? QVariant(Value) : QVariant();
}

// The children of a node's parent (the top level for a top-level node).
int SiblingCount(const QTreeWidgetItem* Node)
{
    // A top-level node must still be in the widget, because treeWidget() is null for a detached
    // one.
    return Node->parent() ? Node->parent()->childCount() : Node->treeWidget()->topLevelItemCount();
}

int SiblingIndex(const QTreeWidgetItem* Node)
{
    return Node->parent() ? Node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(Node))
                          : Node->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Node));
}

bool IsAncestorOf(const QTreeWidgetItem* Ancestor, const QTreeWidgetItem* Node)
{
    // The walk starts at Node itself, so a node counts as its own ancestor.
    for (const QTreeWidgetItem* Up = Node; Up; Up = Up->parent())
        if (Up == Ancestor) return true;
    return false;
}

} // namespace

// ---- storing ------------------------------------------------------------------------------------

void TfrmTree::SaveNode(QTreeWidgetItem* Node)
{
    // A stored row never names a parent that has no row.
    if (QTreeWidgetItem* Parent = Node->parent(); Parent && !HasStoredRow(Parent)) SaveNode(Parent);
    db::Dataset Q(QStringLiteral("qSaveNode"));
    Q.setConnection(&TreeConnection());
    Q.setSql(QStringLiteral("SELECT TITLE, GUID, MASTERGUID, REPORTTYPE, MODULEID, ORDERNO FROM ") +
             ReportsTable() + QStringLiteral(" WHERE GUID = ") + QuotedSQL(NodeGuid(Node)) +
             QLatin1Char(' '));
    Q.setKeyFields({QStringLiteral("GUID")});
    Q.open();
    if (Q.isEmpty())
        Q.append();
    else
        Q.edit();
    Q.fieldByName(QStringLiteral("TITLE")).setAsString(Node->text(TTreeTITLE));
    Q.fieldByName(QStringLiteral("GUID")).setAsString(Node->text(TTreeGUID));
    // A top-level row gets '' (not NULL): the tree statement's NOT IN drops NULL parents.
    Q.fieldByName(QStringLiteral("MASTERGUID")).setAsString(NonNullText(Node->text(TTreeMASTERGUID)));
    Q.fieldByName(QStringLiteral("REPORTTYPE")).setValue(IntegerOrNull(Node->text(TTreeREPORTTYPE)));
    Q.fieldByName(QStringLiteral("MODULEID")).setAsInteger(FAktif_Modul);
    // The position counts through the whole tree: with A holding A1 and A2, followed by B, the
    // numbers are 0, 1, 2, 3. Moving A2 above A1 stores 1 for A2, while A1's row keeps its 1 until
    // A1 is saved or Reorder runs.
    const int OrderNo = AbsoluteIndex(Node);
    Q.fieldByName(QStringLiteral("ORDERNO")).setAsInteger(OrderNo);
    Q.post();
    Q.close();
    Node->setText(TTreeORDERNO, QString::number(OrderNo));
    // From here on HasStoredRow can recognise a freshly inserted node, which had no REPORTID
    // before the post.
    ReadReportId(Node);
}

bool TfrmTree::HasStoredRow(const QTreeWidgetItem* Node)
{
    return Node && !Node->text(TTreeREPORTID).isEmpty();
}

void TfrmTree::ReadReportId(QTreeWidgetItem* Node)
{
    if (HasStoredRow(Node)) return;
    const db::ResultSet Row =
        TreeConnection().query(QStringLiteral("SELECT REPORTID FROM ") + ReportsTable() +
                               QStringLiteral(" WHERE GUID = ") + QuotedSQL(NodeGuid(Node)));
    if (Row.rows.empty() || Row.rows[0][0].isNull()) return;
    Node->setText(TTreeREPORTID, Row.rows[0][0].toString());
}

void TfrmTree::DeleteNodeRow(QTreeWidgetItem* Node)
{
    TreeConnection().execute(QStringLiteral("DELETE FROM ") + ReportsTable() +
                             QStringLiteral(" WHERE GUID = ") + QuotedSQL(NodeGuid(Node)));
}

void TfrmTree::Reorder()
{
    // The iterator visits a parent before its children and includes collapsed branches. GUIDs are
    // upper-cased here and at each lookup, so a difference in case between tree and table does not
    // matter.
    QHash<QString, int> Index;
    int Position = 0;
    for (QTreeWidgetItemIterator It(TTree); *It; ++It)
        Index.insert((*It)->text(TTreeGUID).toUpper(), Position++);
    db::Connection& Connection = TreeConnection();
    db::Dataset Q(QStringLiteral("qReorder"));
    Q.setConnection(&Connection);
    // The query is not limited to the module; rows whose GUID is not in the tree are skipped below
    // and keep their number.
    Q.setSql(QStringLiteral("SELECT GUID,OrderNo FROM ") + ReportsTable() + QLatin1Char(' '));
    Q.setKeyFields({QStringLiteral("GUID")});
    Q.open();
    // One transaction: the order is renumbered completely or not at all.
    db::runInTransaction(Connection, [&] {
        for (Q.first(); !Q.eof(); Q.next()) {
            const auto Found = Index.constFind(Q.field(0).asString().toUpper());
            if (Found == Index.constEnd()) continue;
            db::Field& OrderNo = Q.field(1);
            // Rows that already have the right number are not posted. NULL is tested separately,
            // so such a row is written even when its position is 0.
            if (!OrderNo.isNull() && OrderNo.asInteger() == *Found) continue;
            Q.edit();
            OrderNo.setAsInteger(*Found);
            Q.post();
        }
    });
    for (QTreeWidgetItemIterator It(TTree); *It; ++It)
        (*It)->setText(TTreeORDERNO, QString::number(Index.value((*It)->text(TTreeGUID).toUpper())));
}

// ---- new nodes ----------------------------------------------------------------------------------

QTreeWidgetItem* TfrmTree::ParentForNewChild(bool& AtTop) const
{
    // AtTop is true exactly when the result is null: nothing is focused, or a top-level report is.
    QTreeWidgetItem* Focused = FocusedNode();
    AtTop = !Focused;
    if (!Focused) return nullptr;
    if (!IsReportNode(Focused)) return Focused;
    AtTop = !Focused->parent();
    return Focused->parent();
}

QTreeWidgetItem* TfrmTree::NewNode(QTreeWidgetItem* Parent, QTreeWidgetItem* After, int ReportType)
{
    auto* Node = new QTreeWidgetItem;
    Node->setText(TTreeIMGINDEX, QStringLiteral("206"));
    Node->setText(TTreeREPORTTYPE, QString::number(ReportType));
    // The GUID is needed before any row exists, since SaveNode finds the row by it and children
    // carry it as their MASTERGUID.
    Node->setText(TTreeGUID, db::newGuidText());
    Node->setText(TTreeMASTERGUID, NodeGuid(Parent));
    SetNodeImageIndex(Node, ReportType == 1 ? 1 : 0);
    // After must be a child of Parent, or top-level when Parent is null. Behind a sibling at index
    // 2 the node gets 3; without After it goes last, at 4 under a parent with four children.
    const int Index =
        After ? SiblingIndex(After) + 1 : (Parent ? Parent->childCount() : TTree->topLevelItemCount());
    if (Parent) {
        Parent->insertChild(Index, Node);
        Parent->setExpanded(true);
    } else {
        TTree->insertTopLevelItem(Index, Node);
    }
    FocusNode(Node);
    return Node;
}

void TfrmTree::ATreeNewNodeExecute()
{
    QTreeWidgetItem* Focused = FocusedNode();
    // With nothing focused, the category goes to the end of the top level. No row is written here.
    NewNode(Focused ? Focused->parent() : nullptr, Focused, 0);
}

void TfrmTree::ATreeNewSubNodeExecute()
{
    QTreeWidgetItem* Focused = FocusedNode();
    // A report takes no children, so the new category is placed right behind it, under the same
    // parent.
    if (Focused && IsReportNode(Focused))
        NewNode(Focused->parent(), Focused, 0);
    else
        NewNode(Focused, nullptr, 0);
}

void TfrmTree::ATreeNewReportExecute()
{
    QTreeWidgetItem* Focused = FocusedNode();
    if (Focused && IsReportNode(Focused))
        NewNode(Focused->parent(), Focused, 1);
    else
        NewNode(Focused, nullptr, 1);
    // Renaming acts on the focused node, so this relies on NewNode having focused the new report.
    ATreeRenameExecute();
}

// ---- editing and deleting -----------------------------------------------------------------------

void TfrmTree::ATreeRenameExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!Node) return;
    FRenaming = true;
    FEditedGuid = NodeGuid(Node);
    FTitleBeforeEdit = NodeTitle(Node);
    // The item is editable only while its title is being edited; TTreeEdited removes the flag
    // again.
    Node->setFlags(Node->flags() | Qt::ItemIsEditable);
    TTree->editItem(Node, TTreeTITLE);
}

// Node may be deleted in here, so the caller must not use it afterwards.
void TfrmTree::TTreeEdited(QTreeWidgetItem* Node, bool Cancelled)
{
    FRenaming = false;
    if (!Node) return;
    Node->setFlags(Node->flags() & ~Qt::ItemIsEditable);
    // A new report left untitled or cancelled is dropped, while one titled "Sales" is saved. A
    // node with children stays in any case, because deleting an item destroys its child items too.
    if (!HasStoredRow(Node) && Node->childCount() == 0 &&
        (Cancelled || NodeTitle(Node) == FTitleBeforeEdit)) {
        // A new node that was never named is dropped; it has no row to delete.
        delete Node;
        UpdateActions();
        return;
    }
    if (!Cancelled) SaveNode(Node);
}

void TfrmTree::ATreeDeleteNodeExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!Node) return;
    const QString Question = IsReportNode(Node)
                                 ? QStringLiteral("Rapor kaydını silmek istediğinizden emin misiniz ?")
                                 : QStringLiteral("Kırılımı silmek istediğinizden emin misiniz ?");
    if (!Confirm(Question)) throw stop::SilentAbort();
    // The row goes first, so if the statement throws, the node is still in the tree.
    DeleteNodeRow(Node);
    delete Node;
    UpdateActions();
}

void TfrmTree::ATreeExpandExecute()
{
    if (QTreeWidgetItem* Node = FocusedNode()) Node->setExpanded(true);
}

void TfrmTree::ATreeColapseExecute()
{
    if (QTreeWidgetItem* Node = FocusedNode()) Node->setExpanded(false);
}

// ---- moving -------------------------------------------------------------------------------------

void TfrmTree::PlaceNode(QTreeWidgetItem* Node, QTreeWidgetItem* Parent, int Index)
{
    // The view forgets the expanded state when an item is taken out, so it is read before and set
    // again after the insertion.
    const bool Expanded = Node->isExpanded();
    if (QTreeWidgetItem* Old = Node->parent())
        Old->removeChild(Node);
    else
        TTree->takeTopLevelItem(TTree->indexOfTopLevelItem(Node));
    if (Parent)
        Parent->insertChild(Index, Node);
    else
        TTree->insertTopLevelItem(Index, Node);
    Node->setExpanded(Expanded);
    NodeMoved(Node);
}

void TfrmTree::NodeMoved(QTreeWidgetItem* Node)
{
    // SaveNode writes this column as it stands, so it must hold the new parent's GUID first.
    // Moving a node that has no row yet inserts one.
    Node->setText(TTreeMASTERGUID, NodeGuid(Node->parent()));
    FocusNode(Node);
    SaveNode(Node);
}

void TfrmTree::ATreeMoveUpExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!Node || SiblingIndex(Node) == 0) return;
    PlaceNode(Node, Node->parent(), SiblingIndex(Node) - 1);
}

void TfrmTree::ATreeMoveDownExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!Node || SiblingIndex(Node) + 1 >= SiblingCount(Node)) return;
    // PlaceNode applies the index after taking the node out. Moving A down in A, B, C passes 1,
    // and inserting at 1 into B, C gives B, A, C.
    PlaceNode(Node, Node->parent(), SiblingIndex(Node) + 1);
}

void TfrmTree::ATreeMoveLeftExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!Node || !Node->parent()) return;
    // The node becomes the first child of its grandparent, or the first top-level node, rather
    // than landing next to its old parent.
    PlaceNode(Node, Node->parent()->parent(), 0);
}

bool TfrmTree::TTreeDragOver(const QTreeWidgetItem* Target) const
{
    const QTreeWidgetItem* Dragged = FocusedNode();
    // The ancestor test refuses a drop on the node itself or inside its own branch, which would be
    // taken out together with the node.
    return Target && Dragged && !IsReportNode(Target) && !IsAncestorOf(Dragged, Target);
}

void TfrmTree::TTreeDragDrop(QTreeWidgetItem* Target)
{
    if (!TTreeDragOver(Target)) return;
    QTreeWidgetItem* Node = FocusedNode();
    // The node is appended last. If Target has three children and the node is one of them, taking
    // it out leaves two, so the index is 2; a node from elsewhere gets 3.
    PlaceNode(Node, Target, Target->childCount() - (Node->parent() == Target ? 1 : 0));
    Target->setExpanded(true);
}

// ---- cloning ------------------------------------------------------------------------------------

void TfrmTree::ATreeCloneReportExecute()
{
    QTreeWidgetItem* Node = FocusedNode();
    if (!IsReportNode(Node)) return;
    const std::optional<QString> Title = ui::uiServices().inputText(
        QStringLiteral("Rapor Çoğalt"), QStringLiteral("Yeni oluşacak rapor için başlık yazınız"),
        QStringLiteral("Kopyası - ") + NodeTitle(Node));
    if (!Title) return;
    // The copy gets a GUID of its own and is made in the table alone; no node is added to the tree
    // here.
    TreeConnection().execute(CloneReportStatement(ReportsTable(), db::newGuidText(), *Title, NodeGuid(Node)));
    ShowMsg(QStringLiteral("Kopya rapor oluşturuldu!"));
}
