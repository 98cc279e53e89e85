/*
 * Encodes a text with libqrencode and paints the resulting module matrix, magnified, into an image
 * with a white margin.
 */
#include "platform/imaging/QrCode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace imaging {

namespace {

constexpr int QuietZone = 4;

struct QrCodeFree
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage qrCodeImage(const QString& text, int moduleSize)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the data.
    std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M));
    if (!code) return {};
    const int modules = code->width;
    // A symbol of 21 modules at 4 pixels gives (21 + 2 * 4) * 4 = 116 pixels a side.
    const int side = (modules + 2 * QuietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Only the lowest bit tells black from white; the others describe the module's role.
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + QuietZone) * moduleSize, (y + QuietZone) * moduleSize, moduleSize,
                                 moduleSize, Qt::black);
        }
    }
    return image;
}

} // namespace imaging
