#pragma once

#include <QColor>
#include <QFont>
#include <optional>

namespace grid {

// The look of a part of the grid; unset members keep the view's palette and font.
struct GridStyle
{
    QColor background;
    QColor textColor;
    std::optional<QFont> font;
    std::optional<Qt::Alignment> alignment; // of a column's caption

    bool isEmpty() const { return !background.isValid() && !textColor.isValid() && !font && !alignment; }
    bool operator==(const GridStyle&) const = default;
};

} // namespace grid
