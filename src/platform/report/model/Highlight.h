#pragma once

#include "platform/report/model/Appearance.h"

#include <QObject>

namespace report {

// A conditional style of a memo: while the condition holds (true or non-zero)
// the memo prints with this font and/or fill (its frame is not used). An
// empty font name and size 0 keep the memo's own.
class Highlight : public QObject, public WithAppearance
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
    explicit Highlight(QObject* parent = nullptr)
        : QObject(parent), WithAppearance({.fontName = QString(), .fontSize = 0, .fontColor = Qt::red})
    {
    }

    QString condition() const { return m_condition; }
    void setCondition(const QString& s) { m_condition = s; }
    bool applyFont() const { return m_applyFont; }
    void setApplyFont(bool on) { m_applyFont = on; }
    bool applyFill() const { return m_applyFill; }
    void setApplyFill(bool on) { m_applyFill = on; }

private:
    QString m_condition;
    bool m_applyFont = true;
    bool m_applyFill = false;
};

} // namespace report
