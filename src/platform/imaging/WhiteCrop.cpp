/*
 * Finds the bounding box of the ink pixels in one pass and copies that part of the image.
 */
#include "platform/imaging/WhiteCrop.h"

namespace imaging {

namespace {

bool isInk(QRgb pixel, int threshold)
{
    return qRed(pixel) < threshold || qGreen(pixel) < threshold || qBlue(pixel) < threshold;
}

} // namespace

QImage cropWhiteBorders(const QImage& image, int threshold)
{
    if (image.isNull()) return image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The box starts inside out, so the first ink pixel sets all four edges and right stays -1
    // without ink.
    int left = rgb.width(), right = -1, top = rgb.height(), bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (!isInk(line[x], threshold)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return image;
    // Both edges are inclusive: left 10 and right 19 make 10 columns.
    return image.copy(left, top, right - left + 1, bottom - top + 1);
}

} // namespace imaging
