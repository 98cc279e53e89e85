#include "forms/base/CaptionFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>

namespace {

// The picture a scaled image label was given, kept to redraw it at any size.
constexpr const char* SourcePixmapProperty = "CaptionFitSourcePixmap";

bool isCaptionControl(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w)) return true;
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->text().isEmpty();
}

// Widgets whose children are placed by coordinates, not by a layout or by the
// widget itself.
bool isScrollViewport(const QWidget* w)
{
    const auto* area =
        w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

bool isPlainContainer(const QWidget* w)
{
    if (w->layout() || isScrollViewport(w)) return false; // a scrolling area places its contents itself
    if (w->isWindow()) return true;
    // The program's own subclasses count as the Qt class they derive from.
    const QMetaObject* kind = w->metaObject();
    while (kind && !QByteArray(kind->className()).startsWith('Q'))
        kind = kind->superClass();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject ||
           kind == &QLabel::staticMetaObject || kind == &QGroupBox::staticMetaObject;
}

// Containers whose minimum follows from their contents.
bool isContainer(const QWidget* w)
{
    return w->layout() || isPlainContainer(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w);
}

bool layoutHolds(const QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) return true;
        if (item->layout() && layoutHolds(item->layout(), w)) return true;
    }
    return false;
}

bool inLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && layoutHolds(parent->layout(), w);
}

// The size the widget's text or contents need; its current size for others.
QSize neededSize(const QWidget* w)
{
    if (isCaptionControl(w)) {
        const auto* label = qobject_cast<const QLabel*>(w);
        if (label && label->wordWrap()) return {w->width(), label->heightForWidth(w->width())};
        return w->sizeHint();
    }
    if (isContainer(w)) return w->minimumSizeHint().expandedTo(w->minimumSize());
    return w->size();
}

// Makes room for Needed in the widget's size constraints; a layout then gives
// it that room.
void allowAtLeast(QWidget* w, QSize needed)
{
    if (w->maximumWidth() < needed.width()) w->setMaximumWidth(needed.width());
    if (w->maximumHeight() < needed.height()) w->setMaximumHeight(needed.height());
    if (isCaptionControl(w) || w->minimumWidth() > 0)
        w->setMinimumWidth(std::max(w->minimumWidth(), needed.width()));
    if (isCaptionControl(w) || w->minimumHeight() > 0)
        w->setMinimumHeight(std::max(w->minimumHeight(), needed.height()));
}

void growInPlace(QWidget* w)
{
    const QSize needed = neededSize(w);
    allowAtLeast(w, needed);
    if (!inLayout(w)) w->resize(w->size().expandedTo(needed));
}

// A picture stretched to its control is drawn in the control's size with its
// own aspect ratio, centred.
void keepAspectRatio(QLabel* label)
{
    if (!label->hasScaledContents() && !label->property(SourcePixmapProperty).isValid()) return;
    QPixmap source = label->property(SourcePixmapProperty).value<QPixmap>();
    if (source.isNull()) {
        source = label->pixmap();
        if (source.isNull()) return;
        label->setProperty(SourcePixmapProperty, source);
    }
    if (label->size().isEmpty()) return;
    label->setScaledContents(false);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(source.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool overlapsVertically(const QRect& a, const QRect& b)
{
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}

int rightEdge(const QRect& r)
{
    return r.x() + r.width();
}

struct PlacedChild
{
    QWidget* widget;
    QRect designed;
};

QList<PlacedChild> placedChildren(const QWidget* container)
{
    QList<PlacedChild> children;
    for (QObject* object : container->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden()) children.append({child, child->geometry()});
    }
    std::sort(children.begin(), children.end(),
              [](const PlacedChild& a, const PlacedChild& b) { return a.designed.x() < b.designed.x(); });
    return children;
}

// A control that grew pushes those that stood to its right on the same row,
// keeping the gap between them.
void pushRightNeighbours(const QList<PlacedChild>& children)
{
    for (qsizetype j = 0; j < children.size(); ++j) {
        const PlacedChild& moved = children[j];
        int left = moved.widget->x();
        for (qsizetype i = 0; i < j; ++i) {
            const PlacedChild& grown = children[i];
            if (rightEdge(grown.designed) > moved.designed.x() ||
                !overlapsVertically(grown.designed, moved.designed))
                continue;
            const int gap = moved.designed.x() - rightEdge(grown.designed);
            left = std::max(left, rightEdge(grown.widget->geometry()) + gap);
        }
        if (left != moved.widget->x()) moved.widget->move(left, moved.widget->y());
    }
}

// The size that shows every child whole, each keeping on its right and bottom
// the margin it had (at most its left and top distance).
QSize extentsOf(const QWidget* container, const QList<PlacedChild>& children)
{
    QSize extents(0, 0);
    for (const PlacedChild& child : children) {
        if (child.designed.x() < 0 || child.designed.y() < 0) continue; // placed outside on purpose
        const int rightMargin =
            std::clamp(container->width() - rightEdge(child.designed), 0, child.designed.x());
        const int bottomMargin = std::clamp(
            container->height() - (child.designed.y() + child.designed.height()), 0, child.designed.y());
        const QRect now = child.widget->geometry();
        extents =
            extents.expandedTo(QSize(rightEdge(now) + rightMargin, now.y() + now.height() + bottomMargin));
    }
    return extents;
}

void fitWidget(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) keepAspectRatio(label);
    if (isPlainContainer(w)) {
        const QList<PlacedChild> children = placedChildren(w);
        for (QObject* object : w->children())
            if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow()) {
                fitWidget(child);
                growInPlace(child);
            }
        pushRightNeighbours(children);
        const QSize extents = extentsOf(w, children);
        if (extents.width() > w->width() || extents.height() > w->height())
            w->setMinimumSize(w->minimumSize().expandedTo(extents));
    } else {
        for (QObject* object : w->children())
            if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow()) fitWidget(child);
    }
    if (inLayout(w)) allowAtLeast(w, neededSize(w));
    if (w->layout()) w->layout()->activate();
}

} // namespace

void FitControlsToText(QWidget* Window)
{
    if (!Window) return;
    fitWidget(Window);
    Window->resize(Window->size().expandedTo(neededSize(Window)));
}
