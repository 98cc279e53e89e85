/*
 * Builds each design font afresh from family, pixel size and optional bold, and gathers them in
 * one list.
 */
#include "forms/base/DesignFonts.h"

namespace {

QFont designFont(const QString& family, int pixelSize, bool bold = false)
{
    QFont font(family);
    // Pixels, unlike points, do not scale with the screen's logical DPI.
    font.setPixelSize(pixelSize);
    if (bold) font.setBold(true); // the others leave the weight unset
    return font;
}

} // namespace

QFont FormMLDesignFont()
{
    return designFont(QStringLiteral("MS Sans Serif"), 14);
}

QFont SimpleDesignFont()
{
    return designFont(QStringLiteral("Arial"), 12);
}

QFont SimpleBandFont()
{
    return designFont(QStringLiteral("Tahoma"), 19, true);
}

QList<QFont> BaseFormFonts()
{
    // A new design font must be added here too, or callers of the list miss it.
    return {FormMLDesignFont(), SimpleDesignFont(), SimpleBandFont()};
}
