/*
 * Finds buttons and labels whose text cannot be seen in full, either because the widget is smaller
 * than its text needs or because an ancestor cuts it off. The result lists each one as object name
 * and caption, and an empty list means that nothing is clipped.
 */
#include "support/CaptionCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QWidget>

namespace testsupport {

namespace {

QString captionOf(const QWidget* w)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    return {};
}

bool smallerThanItsText(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    // The height of a wrapped label depends on its actual width, so the general size hint would
    // mislead here.
    if (label && label->wordWrap()) return w->height() < label->heightForWidth(w->width());
    const QSize hint = w->sizeHint();
    return w->width() < hint.width() || w->height() < hint.height();
}

// In Qt a scrolling area's content is a child of the viewport, which is itself a child of the
// area.
bool insideViewport(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Cut off by an ancestor up to the window (or up to a scrolling area).
bool cutOff(const QWidget* w, const QWidget* window)
{
    for (const QWidget* inner = w; inner != window && inner->parentWidget(); inner = inner->parentWidget()) {
        // Content of a scrolling area may exceed it, since the user can scroll there.
        if (insideViewport(inner)) return false;
        const QWidget* parent = inner->parentWidget();
        // Always measures w itself, not the ancestor reached: 50 wide at x 80 overflows a parent
        // 100 wide.
        const QRect rect(w->mapTo(parent, QPoint(0, 0)), w->size());
        if (!parent->rect().contains(rect)) return true;
    }
    return false;
}

// No overlap at all counts as intent; a partial overlap is still tested.
bool placedOutsideOnPurpose(const QWidget* w)
{
    return w->parentWidget() && !w->parentWidget()->rect().intersects(w->geometry());
}

} // namespace

QStringList clippedCaptions(const QWidget* window)
{
    QStringList clipped;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString caption = captionOf(w);
        // findChildren also returns widgets of child windows, which are skipped here.
        if (caption.isEmpty() || !w->isVisibleTo(window) || w->window() != window) continue;
        if (placedOutsideOnPurpose(w)) continue;
        if (smallerThanItsText(w) || cutOff(w, window))
            clipped << w->objectName() + QStringLiteral(": ") + caption;
    }
    return clipped;
}

} // namespace testsupport
