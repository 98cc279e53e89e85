/*
 * Declares the text object of a report and its dot-matrix variant. A memo holds plain settings
 * itself, takes its font, fill and frame from WithAppearance, and owns its display format and
 * highlights as QObject children. The setters only store what they get; evaluating and laying out
 * the text is left to the code that reads the memo.
 */
#pragma once

#include "platform/report/model/Appearance.h"
#include "platform/report/model/DisplayFormat.h"
#include "platform/report/model/Highlight.h"
#include "platform/report/model/ReportObject.h"

#include <QColor>
#include <QList>

namespace report {

// A text object. Its text mixes literal text with [expression] parts.
class MemoView : public ReportObject, public WithAppearance
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(report::FontStyles fontStyle READ fontStyle WRITE setFontStyle)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(report::HAlign hAlign READ hAlign WRITE setHAlign)
    Q_PROPERTY(report::VAlign vAlign READ vAlign WRITE setVAlign)
    Q_PROPERTY(report::FrameSides frameSides READ frameSides WRITE setFrameSides)
    Q_PROPERTY(double frameWidth READ frameWidth WRITE setFrameWidth)
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool autoWidth READ autoWidth WRITE setAutoWidth)
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool hideZeros READ hideZeros WRITE setHideZeros)
    Q_PROPERTY(QString style READ style WRITE setStyle)

public:
    explicit MemoView(QObject* parent = nullptr);

    // Also the prefix of automatic names: a band names its first unnamed memo Memo1.
    QString tagName() const override { return QStringLiteral("Memo"); }

    QString text() const { return m_text; }
    // The brackets are not parsed here, so a faulty expression goes unnoticed at this point.
    void setText(const QString& s) { m_text = s; }
    HAlign hAlign() const { return m_hAlign; }
    void setHAlign(HAlign a) { m_hAlign = a; }
    VAlign vAlign() const { return m_vAlign; }
    void setVAlign(VAlign a) { m_vAlign = a; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    bool autoWidth() const { return m_autoWidth; }
    void setAutoWidth(bool on) { m_autoWidth = on; }
    // Grows the memo (and its band) to the height of its text.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    // Numeric values that are zero print empty.
    bool hideZeros() const { return m_hideZeros; }
    void setHideZeros(bool on) { m_hideZeros = on; }
    // A report style whose font, fill and frame replace the memo's own.
    QString style() const { return m_style; }
    // Kept as a name only; whether such a style exists is not checked here.
    void setStyle(const QString& name) { m_style = name; }

    // Owned by the memo and created with it; callers change it in place and must not delete it.
    DisplayFormat* displayFormat() const { return m_displayFormat; }
    // The direct Highlight children, gathered anew on each call; the memo keeps ownership.
    QList<Highlight*> highlights() const;
    // The new highlight belongs to the memo and starts with its font applied and its fill not.
    Highlight* addHighlight(const QString& condition = {});
    // Deletes the objects, so pointers got from highlights() or addHighlight() must not be used
    // afterwards.
    void clearHighlights();

private:
    QString m_text;
    HAlign m_hAlign = HAlign::Left;
    VAlign m_vAlign = VAlign::Top;
    bool m_wordWrap = true;
    bool m_autoWidth = false;
    bool m_stretch = false;
    bool m_hideZeros = false;
    QString m_style;
    // Set once in the constructor and not replaced later.
    DisplayFormat* m_displayFormat;
};

// A memo of a dot-matrix page: prints in the printer's own character font.
class DotMatrixMemoView : public MemoView
{
    Q_OBJECT

public:
    // Starts with a Courier New font name in place of the Arial default.
    explicit DotMatrixMemoView(QObject* parent = nullptr);
    QString tagName() const override { return QStringLiteral("DotMatrixMemo"); }
};

} // namespace report
