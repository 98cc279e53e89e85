#pragma once

#include <QImage>
#include <QString>

namespace imaging {

// The QR code of Text (UTF-8, error correction M) as a black-on-white image
// without text, ModuleSize pixels per module and a quiet zone of four
// modules. A null image when the text does not fit a QR code.
QImage qrCodeImage(const QString& text, int moduleSize = 4);

} // namespace imaging
