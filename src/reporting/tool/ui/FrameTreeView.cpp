/*
 * Builds and shows the nodes of the report tree. A node keeps its kind as an image index in its
 * title column, and icon and bold title are derived from that value. The tree widget handles the
 * mechanics of a drag within itself but leaves both the question of where a drop is allowed and
 * the move itself to the TfrmTree it was built with. The delegate repaints titles that match the
 * frame's search text, reading that text anew at each paint.
 */
#include "reporting/tool/ui/FrameTreeView.h"

#include "reporting/tool/ui/FrameTree.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>

namespace {

const int ImageIndexRole = Qt::UserRole + 1;
const QString NodeMimeType = QStringLiteral("application/x-korvana-report-node");

} // namespace

// A node whose index was never set yields 0, the same value as a category, because an empty
// QVariant converts to 0.
int NodeImageIndex(const QTreeWidgetItem* Node)
{
    return Node->data(TfrmTree::TTreeTITLE, ImageIndexRole).toInt();
}

// Index 0 gives the folder icon and bold title; any other value gives the file icon. The static
// icons are fetched from the application style on the first call, so a QApplication must exist by
// then.
void SetNodeImageIndex(QTreeWidgetItem* Node, int ImageIndex)
{
    static const QIcon CategoryIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    static const QIcon ReportIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    Node->setData(TfrmTree::TTreeTITLE, ImageIndexRole, ImageIndex);
    const bool Bold = ImageIndex == 0;
    // The font is written only when its boldness changes, so a plain report node gets no font
    // entry of its own.
    if (Bold != Node->font(TfrmTree::TTreeTITLE).bold()) {
        QFont Font = Node->font(TfrmTree::TTreeTITLE);
        Font.setBold(Bold);
        Node->setFont(TfrmTree::TTreeTITLE, Font);
    }
    Node->setIcon(TfrmTree::TTreeTITLE, Bold ? CategoryIcon : ReportIcon);
}

// Writing to the last column first makes the item's column lists grow to full length, and the
// copies start out with that length.
TReportNodeMaker::TReportNodeMaker()
{
    for (QTreeWidgetItem* Node : {&FCategory, &FReport}) {
        // Every column exists; none has a text.
        Node->setData(TfrmTree::TTreeColumnCount - 1, Qt::DisplayRole, QVariant());
        SetNodeImageIndex(Node, Node == &FCategory ? 0 : 1);
    }
}

// The copy belongs to no tree, so the caller owns it until it is inserted into one.
QTreeWidgetItem* TReportNodeMaker::NewNode(bool Category) const
{
    return new QTreeWidgetItem(Category ? FCategory : FReport);
}

// ---- tree ---------------------------------------------------------------------------------------

TReportTreeWidget::TReportTreeWidget(TfrmTree* Frame, QWidget* Parent) : QTreeWidget(Parent), FFrame(Frame)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void TReportTreeWidget::startDrag(Qt::DropActions SupportedActions)
{
    Q_UNUSED(SupportedActions);
    if (!currentItem()) return;
    // The frame moves the node on drop; the view never removes it itself.
    auto* Drag = new QDrag(this);
    auto* Data = new QMimeData;
    // The drop handlers here test only that this format is present; the GUID in it is not read
    // back.
    Data->setData(NodeMimeType, TfrmTree::NodeGuid(currentItem()).toUtf8());
    Drag->setMimeData(Data);
    Drag->exec(Qt::MoveAction);
}

// The frame is asked last, so it sees only drags that began in this tree. Over empty space itemAt
// gives null, and the frame decides about that too.
bool TReportTreeWidget::Accepts(const QDropEvent* Event) const
{
    return Event->source() == this && Event->mimeData()->hasFormat(NodeMimeType) &&
           FFrame->TTreeDragOver(itemAt(Event->position().toPoint()));
}

// The target is not checked yet: a refused enter would stop the move events, and with them any
// later valid target.
void TReportTreeWidget::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->source() == this && Event->mimeData()->hasFormat(NodeMimeType))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TReportTreeWidget::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Accepts(Event))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

// The target is tested again at the drop position. The base handler is not called, so the frame's
// move is the only change to the tree.
void TReportTreeWidget::dropEvent(QDropEvent* Event)
{
    if (!Accepts(Event)) {
        Event->ignore();
        return;
    }
    FFrame->TTreeDragDrop(itemAt(Event->position().toPoint()));
    Event->acceptProposedAction();
}

// ---- drawing ------------------------------------------------------------------------------------

TReportTreeDelegate::TReportTreeDelegate(const TfrmTree* Frame, QObject* Parent)
    : QStyledItemDelegate(Parent), FFrame(Frame)
{
}

// Splits the title around the match and draws three pieces side by side. For "Sales 2024" with
// Start 2 and Length 3 they are "Sa", "les" and " 2024".
void TReportTreeDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                const QModelIndex& Index) const
{
    QStyleOptionViewItem Opt(Option);
    initStyleOption(&Opt, Index);
    const QString Title = Opt.text;
    const auto [Start, Length] = TfrmTree::SearchMatch(Title, FFrame->txtSearch->text());
    if (Length == 0) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const QWidget* Widget = Opt.widget;
    QStyle* Style = Widget ? Widget->style() : QApplication::style();
    // With the text emptied, the style still paints background, icon and selection, and the title
    // is not drawn twice.
    Opt.text.clear();
    Style->drawControl(QStyle::CE_ItemViewItem, &Opt, Painter, Widget);
    const QRect TextRect =
        Style->subElementRect(QStyle::SE_ItemViewItemText, &Opt, Widget).adjusted(2, 0, 0, 0);
    const bool Selected = Opt.state & QStyle::State_Selected;
    const QColor Normal = Opt.palette.color(Selected ? QPalette::HighlightedText : QPalette::Text);
    const QString Parts[3] = {Title.left(Start), Title.mid(Start, Length), Title.mid(Start + Length)};
    const QFontMetrics Metrics(Opt.font);
    // The view goes on using this painter for other cells, so font and pen must be restored.
    Painter->save();
    Painter->setFont(Opt.font);
    int X = TextRect.left();
    for (int Part = 0; Part < 3; ++Part) {
        const int Width = Metrics.horizontalAdvance(Parts[Part]);
        const QRect Box(X, TextRect.top(), Width, TextRect.height());
        if (Part == 1) {
            // The match in the focused-selection style.
            Painter->fillRect(Box, Opt.palette.color(QPalette::Active, QPalette::Highlight));
            Painter->setPen(Opt.palette.color(QPalette::Active, QPalette::HighlightedText));
        } else {
            Painter->setPen(Normal);
        }
        Painter->drawText(Box, int(Opt.displayAlignment | Qt::AlignVCenter), Parts[Part]);
        X += Width;
    }
    Painter->restore();
}
