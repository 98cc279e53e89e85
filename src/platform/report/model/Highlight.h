#pragma once

#include "platform/report/model/Enums.h"

#include <QColor>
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
    QString fontName() const { return m_fontName; }
    void setFontName(const QString& s) { m_fontName = s; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size) { m_fontSize = size; }
    FontStyles fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyles style) { m_fontStyle = style; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c) { m_fontColor = c; }
    bool applyFill() const { return m_applyFill; }
    void setApplyFill(bool on) { m_applyFill = on; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& c) { m_fillColor = c; }

private:
    QString m_condition;
    bool m_applyFont = true;
    QString m_fontName;
    double m_fontSize = 0;
    FontStyles m_fontStyle;
    QColor m_fontColor = Qt::red;
    bool m_applyFill = false;
    QColor m_fillColor = Qt::transparent;
};

} // namespace report
