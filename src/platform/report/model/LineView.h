#pragma once

#include "platform/report/model/ReportObject.h"

#include <QColor>

namespace report {

// A line from the object's top-left corner: horizontal when its height is 0,
// vertical when its width is 0, otherwise diagonal to the bottom-right corner.
class LineView : public ReportObject
{
    Q_OBJECT
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)

public:
    using ReportObject::ReportObject;

    QString tagName() const override { return QStringLiteral("Line"); }

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w) { m_lineWidth = w; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& c) { m_lineColor = c; }

private:
    double m_lineWidth = 1;
    QColor m_lineColor = Qt::black;
};

} // namespace report
