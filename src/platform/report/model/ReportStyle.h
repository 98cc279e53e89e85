#pragma once

#include "platform/report/model/Enums.h"

#include <QColor>
#include <QObject>

namespace report {

// A named style of the report: a memo naming it prints with its font, fill
// and frame instead of its own.
class ReportStyle : public QObject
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

    QString fontName() const { return m_fontName; }
    void setFontName(const QString& s) { m_fontName = s; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    FontStyles fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyles style) { m_fontStyle = style; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c) { m_fontColor = c; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& c) { m_fillColor = c; }
    FrameSides frameSides() const { return m_frameSides; }
    void setFrameSides(FrameSides sides) { m_frameSides = sides; }
    double frameWidth() const { return m_frameWidth; }
    void setFrameWidth(double w) { m_frameWidth = w; }
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& c) { m_frameColor = c; }

private:
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    FontStyles m_fontStyle;
    QColor m_fontColor = Qt::black;
    QColor m_fillColor = Qt::transparent;
    FrameSides m_frameSides;
    double m_frameWidth = 1;
    QColor m_frameColor = Qt::black;
};

} // namespace report
