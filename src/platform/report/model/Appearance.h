#pragma once

#include "platform/report/model/Enums.h"

#include <QColor>
#include <QString>
#include <utility>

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

// The accessors of an appearance, for the objects that hold one.
class WithAppearance
{
public:
    const Appearance& appearance() const { return m_appearance; }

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

protected:
    explicit WithAppearance(Appearance initial = {}) : m_appearance(std::move(initial)) {}
    ~WithAppearance() = default;

private:
    Appearance m_appearance;
};

} // namespace report
