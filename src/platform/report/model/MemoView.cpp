/*
 * Creates and deletes a memo's child objects; the QObject tree is the only list of its highlights.
 */
#include "platform/report/model/MemoView.h"

namespace report {

MemoView::MemoView(QObject* parent) : ReportObject(parent), m_displayFormat(new DisplayFormat(this)) {}

QList<Highlight*> MemoView::highlights() const
{
    return findChildren<Highlight*>(QString(), Qt::FindDirectChildrenOnly);
}

Highlight* MemoView::addHighlight(const QString& condition)
{
    auto* highlight = new Highlight(this);
    highlight->setCondition(condition);
    return highlight;
}

void MemoView::clearHighlights()
{
    // highlights() returns a separate list, so deleting the children does not disturb the loop.
    qDeleteAll(highlights());
}

DotMatrixMemoView::DotMatrixMemoView(QObject* parent) : MemoView(parent)
{
    setFontName(QStringLiteral("Courier New"));
}

} // namespace report
