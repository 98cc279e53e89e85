#pragma once

class QPagedPaintDevice;

namespace printsupport {

// Paints on the whole sheet, as QPrinter::setFullPage(true) does on any paged
// device: Qt's PDF and CUPS print engines keep full-page mode in the page
// layout, which this sets with its size, orientation and margins kept.
void setFullPage(QPagedPaintDevice& device);

} // namespace printsupport
