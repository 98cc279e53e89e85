/*
 * Keeps one child stretched over the slot's whole area and answers a layout's size questions with
 * the child's own hints.
 */
#include "platform/grid/view/LayoutBarrier.h"

namespace grid {

LayoutBarrier::LayoutBarrier(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    child->setParent(this);
    child->setGeometry(rect());
}

QSize LayoutBarrier::sizeHint() const
{
    return m_child->sizeHint();
}

QSize LayoutBarrier::minimumSizeHint() const
{
    return m_child->minimumSizeHint().expandedTo(m_child->minimumSize());
}

void LayoutBarrier::resizeEvent(QResizeEvent*)
{
    m_child->setGeometry(rect());
}

} // namespace grid
