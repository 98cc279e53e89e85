/*
 * Translates stored editor settings: kind names to and from EditorKind, and Delphi edit masks to
 * Qt input masks. A mask is first cut into up to three sections (mask, literal flag, blank
 * character), and both mask functions read their part from that split. Characters are then
 * translated one by one, with escaped pairs kept whole.
 */
#include "platform/grid/columns/EditorSettings.h"

#include "platform/db/dataset/DataSource.h"

#include <iterator>

namespace grid {

namespace {

// Comes from the same list as EditorKind, so a kind's value is its index here; both conversions
// rely on that.
const char* const kindNames[] = {
#define EDITOR_KIND(Name, StoredName, Description) StoredName,
#include "platform/grid/columns/EditorKinds.def"
};

QStringList maskSections(const QString& mask)
{
    // ";" escaped by "\" belongs to the mask itself.
    QStringList sections{QString()};
    for (int i = 0; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('\\') && i + 1 < mask.size()) {
            // The backslash stays with its character, because qtInputMask needs the pair to see
            // that it is a literal.
            sections.last() += mask.mid(i, 2);
            ++i;
        } else if (mask.at(i) == QLatin1Char(';') && sections.size() < 3) {
            sections << QString();
        } else {
            sections.last() += mask.at(i);
        }
    }
    return sections;
}

// Delphi's mask characters in Qt's notation: letters are A/a in Qt (L/l in
// Delphi), alphanumerics N/n (A/a), any character X/x (C/c), and 0 and 9 swap.
// Characters that are literal in Delphi but codes in Qt are escaped.
QString qtMaskChar(QChar c)
{
    switch (c.unicode()) {
    case '0':
        return QStringLiteral("9");
    case '9':
        return QStringLiteral("0");
    case 'L':
        return QStringLiteral("A");
    case 'l':
        return QStringLiteral("a");
    case 'A':
        return QStringLiteral("N");
    case 'a':
        return QStringLiteral("n");
    case 'C':
        return QStringLiteral("X");
    case 'c':
        return QStringLiteral("x");
    default:
        // A backslash keeps these as literals, which Qt would otherwise read as mask codes or case
        // switches.
        if (QStringLiteral("NnXxDdHhBb[]{}").contains(c)) return QLatin1Char('\\') + QString(c);
        return QString(c);
    }
}

} // namespace

QString editorKindName(EditorKind kind)
{
    // A negative value turns into a huge index here and gives an empty name like any other outside
    // the table.
    const auto index = size_t(kind);
    return index < std::size(kindNames) ? QString::fromLatin1(kindNames[index]) : QString();
}

EditorKind editorKindFromName(const QString& name)
{
    if (name.isEmpty()) return EditorKind::None;
    for (size_t i = 0; i < std::size(kindNames); ++i)
        if (name.compare(QLatin1String(kindNames[i]), Qt::CaseInsensitive) == 0) return EditorKind(i);
    return EditorKind::None;
}

// Example: "!99/99/0000;1;_" loses its "!", swaps 9 and 0 and becomes "00/00/9999;_". Without a
// third section the blank is "_".
QString qtInputMask(const QString& delphiMask)
{
    const QStringList sections = maskSections(delphiMask);
    const QString& mask = sections.at(0);
    if (mask.isEmpty()) return {};
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            out += mask.mid(i, 2);
            ++i;
        } else if (c == QLatin1Char('!') && i == 0) {
            continue; // trimming of leading blanks has no Qt counterpart
        } else {
            out += qtMaskChar(c);
        }
    }
    const QString blank = sections.size() > 2 ? sections.at(2) : QString();
    return out + QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral("_") : blank.left(1));
}

bool maskSavesLiterals(const QString& delphiMask)
{
    const QStringList sections = maskSections(delphiMask);
    // Only a second section of "0" turns this off; a missing, empty or other one counts as yes.
    return sections.size() < 2 || sections.at(1).trimmed() != QLatin1String("0");
}

} // namespace grid
