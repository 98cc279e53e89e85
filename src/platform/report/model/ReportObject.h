/*
 * Gives whatever is placed on a band its position, size and alignment. The four coordinates share
 * one rectangle, so the single setters and setGeometry change the same state.
 */
#pragma once

#include "platform/report/model/Enums.h"
#include "platform/report/model/ReportComponent.h"

#include <QRectF>

namespace report {

class Band;

// An object placed on a band; geometry in report pixels relative to the band.
class ReportObject : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(double left READ left WRITE setLeft)
    Q_PROPERTY(double top READ top WRITE setTop)
    Q_PROPERTY(double width READ width WRITE setWidth)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(report::ObjectAlign align READ align WRITE setAlign)

public:
    using ReportComponent::ReportComponent;

    double left() const { return m_rect.left(); }
    double top() const { return m_rect.top(); }
    double width() const { return m_rect.width(); }
    double height() const { return m_rect.height(); }
    // Moving keeps the width, where QRectF::setLeft would keep the right edge. With left 10 and
    // width 50, setLeft(30) leaves the width at 50 instead of 30, so left and width can be set in
    // either order.
    void setLeft(double v) { m_rect.moveLeft(v); }
    void setTop(double v) { m_rect.moveTop(v); }
    void setWidth(double v) { m_rect.setWidth(v); }
    void setHeight(double v) { m_rect.setHeight(v); }
    QRectF geometry() const { return m_rect; }
    void setGeometry(const QRectF& rect) { m_rect = rect; }

    ObjectAlign align() const { return m_align; }
    void setAlign(ObjectAlign align) { m_align = align; }

    Band* band() const;

private:
    QRectF m_rect;
    ObjectAlign m_align = ObjectAlign::None;
};

} // namespace report
