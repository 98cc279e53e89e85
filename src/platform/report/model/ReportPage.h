#pragma once

#include "platform/report/model/Band.h"
#include "platform/report/model/Enums.h"

#include <QRectF>
#include <QSizeF>

namespace report {

// A page of the design: paper (A4 by default), orientation, margins (mm) and
// its bands.
class ReportPage : public ReportComponent
{
    Q_OBJECT
    Q_PROPERTY(report::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(double paperWidth READ paperWidth WRITE setPaperWidth)
    Q_PROPERTY(double paperHeight READ paperHeight WRITE setPaperHeight)
    Q_PROPERTY(double leftMargin READ leftMargin WRITE setLeftMargin)
    Q_PROPERTY(double topMargin READ topMargin WRITE setTopMargin)
    Q_PROPERTY(double rightMargin READ rightMargin WRITE setRightMargin)
    Q_PROPERTY(double bottomMargin READ bottomMargin WRITE setBottomMargin)

public:
    using ReportComponent::ReportComponent;

    QString tagName() const override { return QStringLiteral("ReportPage"); }
    virtual bool isDotMatrix() const { return false; }

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation o) { m_orientation = o; }
    // Paper size in mm, as in portrait.
    double paperWidth() const { return m_paperWidth; }
    void setPaperWidth(double mm) { m_paperWidth = mm; }
    double paperHeight() const { return m_paperHeight; }
    void setPaperHeight(double mm) { m_paperHeight = mm; }
    double leftMargin() const { return m_margins[0]; }
    void setLeftMargin(double mm) { m_margins[0] = mm; }
    double topMargin() const { return m_margins[1]; }
    void setTopMargin(double mm) { m_margins[1] = mm; }
    double rightMargin() const { return m_margins[2]; }
    void setRightMargin(double mm) { m_margins[2] = mm; }
    double bottomMargin() const { return m_margins[3]; }
    void setBottomMargin(double mm) { m_margins[3] = mm; }

    // Size as printed (orientation applied), in mm and in report pixels.
    QSizeF pageSizeMm() const;
    QSizeF pageSizePixels() const;
    // The area inside the margins, in report pixels.
    QRectF printableRect() const;

    QList<Band*> bands() const;
    // Adds a band named name (or a free "<Type>N" name).
    Band* addBand(BandType type, const QString& name = {});
    Band* findBand(BandType type) const;

private:
    Orientation m_orientation = Orientation::Portrait;
    double m_paperWidth = 210;
    double m_paperHeight = 297;
    double m_margins[4] = {10, 10, 10, 10};
};

// A page for dot-matrix printers: its memos also render as plain text.
class DotMatrixPage : public ReportPage
{
    Q_OBJECT

public:
    using ReportPage::ReportPage;
    QString tagName() const override { return QStringLiteral("DotMatrixPage"); }
    bool isDotMatrix() const override { return true; }
};

} // namespace report
