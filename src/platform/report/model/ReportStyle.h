#pragma once

#include "platform/report/model/Appearance.h"

#include <QObject>

namespace report {

// A named style of the report: a memo naming it prints with its font, fill
// and frame instead of its own.
class ReportStyle : public QObject, public WithAppearance
{
    Q_OBJECT
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(report::FontStyles fontStyle READ fontStyle WRITE setFontStyle)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(report::FrameSides frameSides READ frameSides WRITE setFrameSides)
    Q_PROPERTY(double frameWidth READ frameWidth WRITE setFrameWidth)
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor)

public:
    using QObject::QObject;

    QString name() const { return objectName(); }
};

} // namespace report
