#pragma once

#include <QImage>

namespace imaging {

// The image cut to the smallest rectangle that holds every pixel that is not
// white (each channel below Threshold counts as ink). An image that is all
// white comes back unchanged.
QImage cropWhiteBorders(const QImage& image, int threshold = 240);

} // namespace imaging
