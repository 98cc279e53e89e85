#pragma once

#include "platform/report/model/ReportObject.h"

#include <QColor>
#include <QLineF>

namespace report {

// A line along the object's top edge (when it is wider than high) or its left
// edge; a diagonal line runs from the top-left to the bottom-right corner.
class LineView : public ReportObject
{
    Q_OBJECT
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(bool diagonal READ diagonal WRITE setDiagonal)

public:
    using ReportObject::ReportObject;

    QString tagName() const override { return QStringLiteral("Line"); }

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w) { m_lineWidth = w; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& c) { m_lineColor = c; }
    bool diagonal() const { return m_diagonal; }
    void setDiagonal(bool on) { m_diagonal = on; }

    // The line inside a placed rectangle.
    static QLineF lineIn(const QRectF& rect, bool diagonal);

private:
    double m_lineWidth = 1;
    QColor m_lineColor = Qt::black;
    bool m_diagonal = false;
};

} // namespace report
