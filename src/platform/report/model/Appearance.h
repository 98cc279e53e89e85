#pragma once

#include "platform/report/model/Enums.h"

#include <QColor>
#include <QString>

namespace report {

// The font, fill and frame a memo prints with; a report style replaces a
// memo's whole appearance, a highlight its font and fill.
struct Appearance
{
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    FontStyles fontStyle{};
    QColor fontColor = Qt::black;
    QColor fillColor = Qt::transparent;
    FrameSides frameSides{};
    double frameWidth = 1;
    QColor frameColor = Qt::black;
};

} // namespace report
