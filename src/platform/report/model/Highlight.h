#pragma once

#include "platform/report/model/Appearance.h"

#include <QObject>

namespace report {

// A conditional style of a memo: while the condition holds (true or non-zero)
// the memo prints with this font and/or fill.
class Highlight : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString condition READ condition WRITE setCondition)
    Q_PROPERTY(bool applyFont READ applyFont WRITE setApplyFont)
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(report::FontStyles fontStyle READ fontStyle WRITE setFontStyle)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool applyFill READ applyFill WRITE setApplyFill)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)

public:
    using QObject::QObject;

    QString condition() const { return m_condition; }
    void setCondition(const QString& s) { m_condition = s; }
    bool applyFont() const { return m_applyFont; }
    void setApplyFont(bool on) { m_applyFont = on; }
    // Empty name and size 0 keep the memo's own.
    QString fontName() const { return m_appearance.fontName; }
    void setFontName(const QString& s) { m_appearance.fontName = s; }
    double fontSize() const { return m_appearance.fontSize; }
    void setFontSize(double size) { m_appearance.fontSize = size; }
    FontStyles fontStyle() const { return m_appearance.fontStyle; }
    void setFontStyle(FontStyles style) { m_appearance.fontStyle = style; }
    QColor fontColor() const { return m_appearance.fontColor; }
    void setFontColor(const QColor& c) { m_appearance.fontColor = c; }
    bool applyFill() const { return m_applyFill; }
    void setApplyFill(bool on) { m_applyFill = on; }
    QColor fillColor() const { return m_appearance.fillColor; }
    void setFillColor(const QColor& c) { m_appearance.fillColor = c; }
    // The frame is not part of a highlight.
    const Appearance& appearance() const { return m_appearance; }

private:
    QString m_condition;
    bool m_applyFont = true;
    bool m_applyFill = false;
    Appearance m_appearance{.fontName = QString(), .fontSize = 0, .fontColor = Qt::red};
};

} // namespace report
