/*
 * Works on a copy of the device's page layout, so the new mode takes effect only once the layout
 * is set back.
 */
#include "platform/printsupport/FullPage.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace printsupport {

void setFullPage(QPagedPaintDevice& device)
{
    QPageLayout layout = device.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

} // namespace printsupport
