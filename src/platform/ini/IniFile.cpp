/*
 * Reads and changes INI files while keeping the text of lines it does not touch. A load decodes
 * the bytes into a list of lines, each holding its original text and what parsing found in it; the
 * read methods search that list, so they see the file as last loaded. The writing methods load the
 * file afresh, edit the list and save it whole, which preserves changes made on disk in between.
 * Names compare without regard to letter case. Sections of the same name are read as one, and the
 * first matching key wins.
 */
#include "platform/ini/IniFile.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include "platform/text/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace ini {

// Cuts spaces and tabs only; other white space, which QString::trimmed() would remove, stays part
// of the value.
QString blankTrimmed(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The text is what gets saved; the other fields are derived from it. Whoever changes the text up
// to the "=" has to parse the line again.
struct Line
{
    enum class Kind
    {
        Other,
        Section,
        Key
    };
    QString text; // the line as it stands in the file, without its line ending
    Kind kind = Kind::Other;
    QString name;             // section name or key, trimmed
    qsizetype separator = -1; // position of the "=" of a key line

    // Meaningful for key lines only, where separator is set.
    QString value() const { return blankTrimmed(text.mid(separator + 1)); }
};

Line parseLine(const QString& text)
{
    Line line;
    line.text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        // The bracket opens at 0, so a found "]" is above it. Text behind it is ignored, and a
        // line without it is kept as Other even if it has an "=".
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    // Only a leading ";" makes a comment; in "a=b;c" the value is "b;c".
    if (trimmed.startsWith(u';')) return line;
    const qsizetype separator = text.indexOf(u'=');
    if (separator < 0) return line;
    const QString key = blankTrimmed(text.left(separator));
    if (key.isEmpty()) return line;
    line.kind = Line::Kind::Key;
    line.name = key;
    // The position counts in the untrimmed text: " Key = 5" has its separator at 5, the name "Key"
    // and the value "5".
    line.separator = separator;
    return line;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Paths may come from Windows: backslashes become slashes, and a component
// that does not exist as written is looked up case-insensitively.
QString resolvePath(QString path)
{
    path.replace(u'\\', u'/');
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const QStringList parts = path.split(u'/');
    // Built up from the left, so each lookup runs in a folder whose real spelling is already
    // known. A component without a match keeps its given spelling, which lets a new file be
    // created under it.
    QString resolved;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const QString prefix = i == 0 ? QString() : resolved + u'/';
        QString candidate = prefix + part;
        if (!part.isEmpty() && part != u"." && part != u".." && !QFileInfo::exists(candidate)) {
            // A relative path begins in the current folder; an empty result after the first part
            // means the path began with a slash.
            const QDir dir(i == 0               ? QStringLiteral(".")
                           : resolved.isEmpty() ? QStringLiteral("/")
                                                : resolved);
            for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System)) {
                if (sameName(entry, part)) {
                    candidate = prefix + entry;
                    break;
                }
            }
        }
        resolved = candidate;
    }
    return resolved;
}

// Text saved as UTF-16 (or UTF-32): a byte order mark, or a zero byte in most
// characters on one side only.
bool looksLikeUtf16(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return true;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\0') ++zeros[i % 2];
    const qsizetype half = bytes.size() / 2;
    // One side needs zeros in over 40 percent of its bytes, and a side must have under 5 percent.
    // Fifty ASCII characters in UTF-16 are 100 bytes with 50 zeros on one side: 500 > 200 and 0 <
    // 50.
    return half > 0 && (zeros[0] * 10 > half * 4 || zeros[1] * 10 > half * 4) &&
           (zeros[0] * 20 < half || zeros[1] * 20 < half);
}

// Not text: a zero byte, or control characters (other than tab, line and
// page ends and the old end-of-file mark) in more than one byte of sixteen.
bool looksBinary(const QByteArray& bytes)
{
    qsizetype controls = 0;
    for (const char c : bytes) {
        if (c == '\0') return true;
        const auto u = static_cast<unsigned char>(c);
        const bool textControl = c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A';
        if ((u < 0x20 && !textControl) || u == 0x7F) ++controls;
    }
    // Of 160 bytes, 10 controls still pass (160 > 160 is false) and 11 do not. An empty file
    // counts as text.
    return controls * 16 > bytes.size();
}

IniFault faultOfContent(const QByteArray& bytes)
{
    // Asked first, because the zero bytes of UTF-16 would also make it look binary.
    if (looksLikeUtf16(bytes)) return IniFault::Utf16Text;
    if (looksBinary(bytes)) return IniFault::BinaryData;
    return IniFault::None;
}

// "$1F" and "0x1F" both give 31. Text with other characters behind the number, or a number beyond
// int, gives the default.
int parseInteger(const QString& text, int defaultValue)
{
    const QString s = text.trimmed();
    bool ok = false;
    int value = 0;
    if (s.startsWith(u'$'))
        value = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = s.mid(2).toInt(&ok, 16);
    else
        value = s.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// Names in first-seen order, each once whatever its letter case.
struct DistinctNames
{
    QStringList names;
    QSet<QString> folded;

    void add(const QString& name)
    {
        if (!folded.contains(name.toCaseFolded())) {
            folded.insert(name.toCaseFolded());
            names.append(name);
        }
    }
};

void checkName(const QString& name, const char* what)
{
    if (name.trimmed().isEmpty()) throw IniWriteError(std::string("empty INI ") + what);
    // A line break would come back as a separate line at the next load.
    if (name.contains(u'\r') || name.contains(u'\n'))
        throw IniWriteError(std::string("INI ") + what + " contains a line break");
}

} // namespace

struct IniFile::Data
{
    // Kept as given, since each load resolves it again and the file may by then exist in another
    // spelling.
    QString requestedPath;
    QString path;
    QList<Line> lines;
    bool crlf = false;
    bool bom = false;
    bool legacyEncoding = false; // read as CP1254
    IniFault fault = IniFault::None;

    // Loads the file; false when it exists but cannot be read (it then reads as empty).
    bool load();
    void save() const;
    // Loads the file to change it; IniWriteError when it cannot be read or written.
    void loadForWrite();

    // Calls f(index) for every line inside the sections named section.
    template <typename F> void forEachLineIn(const QString& section, F f) const;
    qsizetype findKey(const QString& section, const QString& key) const;
    qsizetype insertionPoint(const QString& section) const;
};

bool IniFile::Data::load()
{
    path = resolvePath(requestedPath);
    // Cleared before any check, so a failed load leaves no lines of an earlier one.
    lines.clear();
    crlf = bom = legacyEncoding = false;
    fault = IniFault::None;
    const QFileInfo info(path);
    // A missing file is a successful, empty load, so a write can create it. A link to nothing goes
    // on and is reported as NotAFile.
    if (!info.exists() && !info.isSymLink()) return true;
    if (!info.isFile()) {
        fault = IniFault::NotAFile;
        return false;
    }
    if (info.size() > IniFile::LargestFile) {
        fault = IniFault::TooLarge;
        return false;
    }
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        // As much as it held when looked at, then what it grew by since, up to the limit.
        bytes = file.read(info.size() + 1);
        // One byte above the limit is enough for the size check below to report TooLarge.
        if (bytes.size() > info.size()) bytes += file.read(IniFile::LargestFile + 1 - bytes.size());
    }
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        fault = IniFault::NotReadable;
        return false;
    }
    fault = bytes.size() > IniFile::LargestFile ? IniFault::TooLarge : faultOfContent(bytes);
    if (fault != IniFault::None) return false;
    // The mark has to go before parsing, or a first line "[Name]" would not begin with its
    // bracket; save() puts it back.
    if (bytes.startsWith(kUtf8Bom)) {
        bom = true;
        bytes.remove(0, kUtf8Bom.size());
    }
    legacyEncoding = !text::isValidUtf8(bytes);
    const QString content =
        legacyEncoding ? text::decode(bytes, text::CodePage::Cp1254) : QString::fromUtf8(bytes);

    QStringList texts = content.split(u'\n');
    // A final line ending leaves an empty last piece that is no line; an empty file ends up with
    // no lines.
    if (texts.last().isEmpty()) texts.removeLast();
    qsizetype crlfCount = 0;
    for (QString& t : texts) {
        if (t.endsWith(u'\r')) {
            t.chop(1);
            ++crlfCount;
        }
        lines.append(parseLine(t));
    }
    // The majority decides for the whole file at the next save: 2 of 3 lines give CRLF (4 > 3), 1
    // of 2 gives LF.
    crlf = crlfCount * 2 > texts.size();
    return true;
}

void IniFile::Data::loadForWrite()
{
    // Going on after a failed load would save an almost empty list over the existing file. The
    // target check comes first because its message can be more exact.
    if (load()) return;
    try {
        files::SafeFileWriter::checkTarget(path);
    } catch (const files::FileError& e) {
        throw IniWriteError(e.what());
    }
    throw IniWriteError("cannot read " + path.toStdString());
}

void IniFile::Data::save() const
{
    QString content;
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Every line gets an ending, also a last one that had none.
    for (const Line& line : lines)
        content += line.text + eol;

    // A legacy file stays CP1254 unless a new text does not fit; then it becomes UTF-8.
    QByteArray bytes = bom ? kUtf8Bom : QByteArray();
    bytes += text::encodeForWriteBack(content,
                                      legacyEncoding ? std::optional(text::CodePage::Cp1254) : std::nullopt);

    try {
        files::SafeFileWriter::write(path, bytes, files::SafeFileWriter::Target::ProgramChosen,
                                     files::SafeFileWriter::Folders::Create);
    } catch (const files::FileError& e) {
        throw IniWriteError(e.what());
    }
}

// Headers are not passed on, and lines before the first header belong to no section. The callback
// must not add or remove lines, as the indexes would shift.
template <typename F> void IniFile::Data::forEachLineIn(const QString& section, F f) const
{
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind == Line::Kind::Section)
            inside = sameName(lines.at(i).name, section);
        else if (inside)
            f(i);
    }
}

qsizetype IniFile::Data::findKey(const QString& section, const QString& key) const
{
    qsizetype found = -1;
    const QString name = blankTrimmed(key);
    forEachLineIn(section, [&](qsizetype i) {
        if (found < 0 && lines.at(i).kind == Line::Kind::Key && sameName(lines.at(i).name, name)) found = i;
    });
    return found;
}

// Where a new key of section goes: after the last non-blank line of the
// section's first occurrence; -1 when the section is missing.
qsizetype IniFile::Data::insertionPoint(const QString& section) const
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).kind != Line::Kind::Section || !sameName(lines.at(i).name, section)) continue;
        // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, the
        // result is 3, so the blank line still separates the sections.
        qsizetype point = i + 1;
        for (qsizetype j = i + 1; j < lines.size() && lines.at(j).kind != Line::Kind::Section; ++j) {
            if (!lines.at(j).text.trimmed().isEmpty()) point = j + 1;
        }
        return point;
    }
    return -1;
}

IniFile::IniFile(const QString& path) : d(std::make_unique<Data>())
{
    d->requestedPath = path;
    // A failed load does not throw here; it shows in fault(), and reads give their defaults.
    d->load();
}

IniFile::~IniFile() = default;

QString IniFile::path() const
{
    return d->path;
}

IniFault IniFile::fault() const
{
    return d->fault;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype i = d->findKey(section, key);
    // A key with nothing behind its "=" yields an empty string; the default is for a missing key.
    return i < 0 ? defaultValue : d->lines.at(i).value();
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const qsizetype i = d->findKey(section, key);
    return i < 0 ? defaultValue : parseInteger(d->lines.at(i).value(), defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any number but 0 is true. A word such as "yes" is no number and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return d->findKey(section, key) >= 0;
}

bool IniFile::sectionExists(const QString& section) const
{
    for (const Line& line : d->lines) {
        if (line.kind == Line::Kind::Section && sameName(line.name, section)) return true;
    }
    return false;
}

QStringList IniFile::sections() const
{
    DistinctNames result;
    for (const Line& line : d->lines) {
        if (line.kind == Line::Kind::Section) result.add(line.name);
    }
    return result.names;
}

QStringList IniFile::keys(const QString& section) const
{
    DistinctNames result;
    d->forEachLineIn(section, [&](qsizetype i) {
        const Line& line = d->lines.at(i);
        if (line.kind == Line::Kind::Key) result.add(line.name);
    });
    return result.names;
}

QList<std::pair<QString, QString>> IniFile::sectionValues(const QString& section) const
{
    QSet<QString> seen;
    QList<std::pair<QString, QString>> values;
    d->forEachLineIn(section, [&](qsizetype i) {
        const Line& line = d->lines.at(i);
        if (line.kind != Line::Kind::Key) return;
        const QString folded = line.name.toCaseFolded();
        // Later duplicates are skipped, so the values agree with what readString() returns.
        if (seen.contains(folded)) return;
        seen.insert(folded);
        values.append({line.name, line.value()});
    });
    return values;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    checkName(section, "section");
    checkName(key, "key");
    // The parser ends a section name at the first "]", so such a name would not be found again.
    if (section.contains(u']')) throw IniWriteError("INI section contains ']'");
    const QString name = blankTrimmed(key);
    // Such a key would be read back as a section, a comment or a shorter key.
    if (name.contains(u'=') || name.startsWith(u'[') || name.startsWith(u';'))
        throw IniWriteError("INI key cannot start with '[' or ';' nor contain '='");
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw IniWriteError("INI value contains a line break");
    d->loadForWrite();

    const qsizetype existing = d->findKey(section, name);
    if (existing >= 0) {
        Line& line = d->lines[existing];
        // Indent and spelling up to the "=" survive, and so the parsed name and separator stay
        // right: "Key = 5" set to 7 becomes "Key =7".
        line.text = line.text.left(line.separator + 1) + value;
    } else {
        const Line keyLine = parseLine(name + u'=' + value);
        const qsizetype point = d->insertionPoint(section);
        if (point >= 0) {
            d->lines.insert(point, keyLine);
        } else {
            // Sets the new section off with a blank line, unless the file is empty or already ends
            // with one.
            if (!d->lines.isEmpty() && !d->lines.last().text.trimmed().isEmpty()) d->lines.append(Line{});
            d->lines.append(parseLine(u'[' + section.trimmed() + u']'));
            d->lines.append(keyLine);
        }
    }
    d->save();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    d->loadForWrite();
    // Collects every occurrence, since a duplicate left behind would become the key's value.
    QList<qsizetype> doomed;
    const QString name = blankTrimmed(key);
    d->forEachLineIn(section, [&](qsizetype i) {
        const Line& line = d->lines.at(i);
        if (line.kind == Line::Kind::Key && sameName(line.name, name)) doomed.append(i);
    });
    if (doomed.isEmpty()) return;
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it)
        d->lines.removeAt(*it);
    d->save();
}

void IniFile::eraseSection(const QString& section)
{
    d->loadForWrite();
    QList<Line> kept;
    bool erasing = false;
    for (const Line& line : d->lines) {
        // Set before the line is judged, so the header goes too, with comments and blank lines up
        // to the next header of another name.
        if (line.kind == Line::Kind::Section) erasing = sameName(line.name, section);
        if (!erasing) kept.append(line);
    }
    // Nothing was erased, so the file is not rewritten.
    if (kept.size() == d->lines.size()) return;
    d->lines = kept;
    d->save();
}

void IniFile::reload()
{
    d->load();
}

} // namespace ini
