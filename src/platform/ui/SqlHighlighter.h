#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace ui {

// SQL syntax colouring: keywords bold, strings navy, comments navy and
// italic ("--" to the line end and "/* ... */" across lines).
class SqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit SqlHighlighter(QTextDocument* document);

    static bool isKeyword(const QString& word);
    const QTextCharFormat& keywordFormat() const { return m_keyword; }
    const QTextCharFormat& stringFormat() const { return m_string; }
    const QTextCharFormat& commentFormat() const { return m_comment; }

protected:
    void highlightBlock(const QString& text) override;

private:
    // Colours from Start; returns where a block comment left open begins, or -1.
    int highlightFrom(const QString& text, int start);

    QTextCharFormat m_keyword;
    QTextCharFormat m_string;
    QTextCharFormat m_comment;
};

} // namespace ui
