#pragma once

#include "platform/report/model/Appearance.h"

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

    QString fontName() const { return m_appearance.fontName; }
    void setFontName(const QString& s) { m_appearance.fontName = s; }
    double fontSize() const { return m_appearance.fontSize; }
    void setFontSize(double size) { m_appearance.fontSize = size; }
    FontStyles fontStyle() const { return m_appearance.fontStyle; }
    void setFontStyle(FontStyles style) { m_appearance.fontStyle = style; }
    QColor fontColor() const { return m_appearance.fontColor; }
    void setFontColor(const QColor& c) { m_appearance.fontColor = c; }
    QColor fillColor() const { return m_appearance.fillColor; }
    void setFillColor(const QColor& c) { m_appearance.fillColor = c; }
    FrameSides frameSides() const { return m_appearance.frameSides; }
    void setFrameSides(FrameSides sides) { m_appearance.frameSides = sides; }
    double frameWidth() const { return m_appearance.frameWidth; }
    void setFrameWidth(double w) { m_appearance.frameWidth = w; }
    QColor frameColor() const { return m_appearance.frameColor; }
    void setFrameColor(const QColor& c) { m_appearance.frameColor = c; }
    const Appearance& appearance() const { return m_appearance; }

private:
    Appearance m_appearance;
};

} // namespace report
