#pragma once

#include <QWidget>

namespace grid {

// A slot that one child widget fills. The child's size-hint changes (a
// label's new text) stop here: they do not relayout the parents up to the
// window, which would repaint whole pages on every change. The slot's
// own size comes from its layout (give it a stretch).
class LayoutBarrier : public QWidget
{
public:
    LayoutBarrier(QWidget* child, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child;
};

} // namespace grid
