/*
 * Turns a page's millimetre settings into report pixels and manages its bands. Paper is stored as
 * portrait and swapped only in pageSizeMm, on which the pixel methods build; margins are not
 * swapped.
 */
#include "platform/report/model/ReportPage.h"

#include "platform/report/model/ComponentNames.h"
#include "platform/report/model/Units.h"

namespace report {

QSizeF ReportPage::pageSizeMm() const
{
    if (m_orientation == Orientation::Landscape) return QSizeF(m_paperHeight, m_paperWidth);
    return QSizeF(m_paperWidth, m_paperHeight);
}

QSizeF ReportPage::pageSizePixels() const
{
    QSizeF mm = pageSizeMm();
    return QSizeF(mmToPixels(mm.width()), mmToPixels(mm.height()));
}

QRectF ReportPage::printableRect() const
{
    QSizeF size = pageSizePixels();
    double left = mmToPixels(leftMargin());
    double top = mmToPixels(topMargin());
    // A4 portrait with 10 mm margins: 793.7 pixels less 37.8 on either side leaves a width of
    // 718.1.
    return QRectF(left, top, size.width() - left - mmToPixels(rightMargin()),
                  size.height() - top - mmToPixels(bottomMargin()));
}

QList<Band*> ReportPage::bands() const
{
    return findChildren<Band*>(QString(), Qt::FindDirectChildrenOnly);
}

Band* ReportPage::addBand(BandType type, const QString& name)
{
    auto* band = new Band(type, this);
    band->setName(name.isEmpty() ? freeComponentName(designRoot(this), bandTypeName(type)) : name);
    return band;
}

Band* ReportPage::findBand(BandType type) const
{
    // With several bands of one type, the first child wins.
    for (Band* band : bands())
        if (band->type() == type) return band;
    return nullptr;
}

} // namespace report
