#pragma once

#include <QStyledItemDelegate>
#include <QTreeWidget>

class TfrmTree;

// The image index of a tree node: 0 category, 1 report.
int NodeImageIndex(const QTreeWidgetItem* Node);
// Sets the image index, the icon and the bold title of a category.
void SetNodeImageIndex(QTreeWidgetItem* Node, int ImageIndex);

// Makes the nodes of a category (image index 0) and of a report (1) as copies
// of one prepared node each: a copy shares its icon, font and column lists
// until it changes them, so filling a node's columns allocates them once.
class TReportNodeMaker
{
public:
    TReportNodeMaker();
    // A new node without parent whose image index is set as SetNodeImageIndex sets it.
    QTreeWidgetItem* NewNode(bool Category) const;

private:
    QTreeWidgetItem FCategory;
    QTreeWidgetItem FReport;
};

// The visible report tree: drags the focused node and lets the frame decide
// where it may drop.
class TReportTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    TReportTreeWidget(TfrmTree* Frame, QWidget* Parent);

protected:
    void startDrag(Qt::DropActions SupportedActions) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    bool Accepts(const QDropEvent* Event) const;
    TfrmTree* FFrame;
};

// Draws the part of a title that matches the search text in the selection style.
class TReportTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TReportTreeDelegate(const TfrmTree* Frame, QObject* Parent);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;

private:
    const TfrmTree* FFrame;
};
