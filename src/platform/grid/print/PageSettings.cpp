/*
 * Computes the paper size, stores page settings as "key=value" lines, and fills the placeholders
 * in header and footer texts. toBytes() and fromBytes() must stay in step: they share the key
 * names, the side names and the escaping that keeps a multi-line text on one line. Reading starts
 * from default settings, so a missing key keeps its default, while a malformed line, paper code or
 * length throws.
 */
#include "platform/grid/print/PageSettings.h"

#include "platform/text/NumberText.h"

#include <QStringList>
#include <stdexcept>

namespace grid {

QSizeF PageSettings::pageSizeMm() const
{
    QSizeF size;
    switch (paper) {
    case PaperCode::Letter:
        size = QSizeF(215.9, 279.4);
        break;
    case PaperCode::A5:
        size = QSizeF(148, 210);
        break;
    case PaperCode::Custom:
        // Custom sizes are stored in thousandths of a millimetre: 210000 becomes 210 mm.
        size = QSizeF(customWidth / 1000.0, customHeight / 1000.0);
        break;
    case PaperCode::A4:
        size = QSizeF(210, 297);
        break;
    }
    // Landscape swaps the sides of custom paper too, so 100 x 150 comes out as 150 x 100.
    return landscape ? size.transposed() : size;
}

namespace {

// The position is also the index into headerTexts and footerTexts, and the words are part of the
// stored keys. Changing either would misread saved settings.
const char* const sides[3] = {"Left", "Center", "Right"};

QString escaped(QString text)
{
    // Backslashes are doubled first. In the other order, the backslash just written for a line
    // break would be doubled as well and read back as plain text.
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// Decodes in a single pass, so an escaped backslash followed by the letter n stays those two
// characters and does not become a line break. A lone backslash at the end is kept.
QString unescaped(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            out += text.at(i + 1) == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : text.at(i + 1);
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Accepts zero but not a negative or unreadable value; the key goes into the message to show which
// entry failed.
double number(const QString& key, const QString& value)
{
    const std::optional<double> d = text::numberFromText(value);
    if (!d || *d < 0) throw std::invalid_argument("Page settings: " + key.toStdString() + " is not a length");
    return *d;
}

} // namespace

QByteArray PageSettings::toBytes() const
{
    QStringList lines;
    const auto add = [&](const QString& key, const QString& value) {
        lines << key + QLatin1Char('=') + value;
    };
    add("Paper", QString::number(int(paper)));
    add("CustomWidth", QString::number(customWidth));
    add("CustomHeight", QString::number(customHeight));
    add("Landscape", QString::number(int(landscape)));
    add("MarginLeft", QString::number(marginLeft));
    add("MarginTop", QString::number(marginTop));
    add("MarginRight", QString::number(marginRight));
    add("MarginBottom", QString::number(marginBottom));
    add("HeaderDistance", QString::number(headerDistance));
    add("FooterDistance", QString::number(footerDistance));
    add("ShrinkToWidth", QString::number(int(shrinkToWidth)));
    add("Title", escaped(title));
    for (int i = 0; i < 3; ++i) {
        add(QStringLiteral("Header") + QLatin1String(sides[i]), escaped(headerTexts[size_t(i)]));
        add(QStringLiteral("Footer") + QLatin1String(sides[i]), escaped(footerTexts[size_t(i)]));
    }
    // The last line is terminated as well, and UTF-8 carries any characters in the texts.
    return lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

// Lines may come in any order. When a key occurs twice, the later line wins. An exception leaves
// the caller without a result, so half-read settings never get out.
PageSettings PageSettings::fromBytes(const QByteArray& bytes)
{
    PageSettings s;
    for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        // Splitting at the line feed and dropping a carriage return accepts both kinds of line
        // ending.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Zero is rejected too, as it would mean an empty key. Only the first equals sign
        // separates, so a title such as "A=B" survives.
        if (eq <= 0) throw std::invalid_argument("Page settings: line without '=': " + line.toStdString());
        const QString key = line.left(eq).trimmed();
        // Left untrimmed, so a title or page text keeps its leading and trailing spaces.
        const QString value = line.mid(eq + 1);
        if (key == QLatin1String("Paper")) {
            const int code = value.toInt();
            // Guards the cast below. Text that is not a number converts to 0, which is not in the
            // list and is rejected as well.
            if (code != 1 && code != 9 && code != 11 && code != 256)
                throw std::invalid_argument("Page settings: unknown paper " + value.toStdString());
            s.paper = PaperCode(code);
        } else if (key == QLatin1String("CustomWidth")) {
            s.customWidth = int(number(key, value));
        } else if (key == QLatin1String("CustomHeight")) {
            s.customHeight = int(number(key, value));
        } else if (key == QLatin1String("Landscape")) {
            // Anything other than 1 means off; no error is raised.
            s.landscape = value.trimmed() == QLatin1String("1");
        } else if (key == QLatin1String("MarginLeft")) {
            s.marginLeft = number(key, value);
        } else if (key == QLatin1String("MarginTop")) {
            s.marginTop = number(key, value);
        } else if (key == QLatin1String("MarginRight")) {
            s.marginRight = number(key, value);
        } else if (key == QLatin1String("MarginBottom")) {
            s.marginBottom = number(key, value);
        } else if (key == QLatin1String("HeaderDistance")) {
            s.headerDistance = number(key, value);
        } else if (key == QLatin1String("FooterDistance")) {
            s.footerDistance = number(key, value);
        } else if (key == QLatin1String("ShrinkToWidth")) {
            s.shrinkToWidth = value.trimmed() == QLatin1String("1");
        } else if (key == QLatin1String("Title")) {
            s.title = unescaped(value);
        } else {
            // Keys that match none of the six names are skipped without an error.
            for (int i = 0; i < 3; ++i) {
                if (key == QStringLiteral("Header") + QLatin1String(sides[i]))
                    s.headerTexts[size_t(i)] = unescaped(value);
                if (key == QStringLiteral("Footer") + QLatin1String(sides[i]))
                    s.footerTexts[size_t(i)] = unescaped(value);
            }
        }
    }
    return s;
}

// Replaces each placeholder wherever it occurs, in either language and in any letter case. "[Page
// #] / [Total Pages]" on page 2 of 5 becomes "2 / 5"; other bracketed words stay as they are.
QString expandPageText(const QString& text, int page, int totalPages, const QDateTime& printed)
{
    QString out = text;
    const QString date = printed.date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString time = printed.time().toString(QStringLiteral("HH:mm"));
    const std::pair<const char*, QString> fields[] = {
        {"[Page #]", QString::number(page)},
        {"[Sayfa #]", QString::number(page)},
        {"[Total Pages]", QString::number(totalPages)},
        {"[Toplam Sayfalar]", QString::number(totalPages)},
        {"[Date Printed]", date},
        {"[Tarih Yazdırma]", date},
        {"[Time Printed]", time},
        {"[Saat Yazdırma]", time},
    };
    for (const auto& [name, value] : fields)
        out.replace(QString::fromUtf8(name), value, Qt::CaseInsensitive);
    return out;
}

} // namespace grid
