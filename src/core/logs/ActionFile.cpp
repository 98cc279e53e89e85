#include "core/logs/ActionFile.h"

#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/text/CodePages.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <memory>

namespace {

const QString ActionSection = QStringLiteral("Liste");

// The file-name part of the name, as Windows takes it.
QString actionFileName(const QString& name)
{
    const QString dotted = QString(name).replace(u'/', u'.');
    return dotted.mid(dotted.lastIndexOf(u'\\') + 1);
}

// Two entries within one second may draw the same number: a suffix keeps both.
QString freeKey(const ini::IniFile& file, const QString& baseKey)
{
    QString key = baseKey;
    for (int n = 2; file.valueExists(ActionSection, key); ++n)
        key = baseKey + u'-' + QString::number(n);
    return key;
}

// What the last write left in a trail whose last section is "Liste": while the
// file is as it was left, a new entry is appended instead of rewriting the file.
struct TrailState
{
    qint64 size = -1;
    QDateTime modified;
    QByteArray eol;
    QSet<QString> keys;
    // Kept open between entries of a trail, so that an entry costs one write.
    std::shared_ptr<QFile> file;
};

// Trails whose files stay open at once; opening one more closes the others.
constexpr int MaxOpenTrails = 4;

QHash<QString, TrailState>& trails()
{
    static QHash<QString, TrailState> states;
    return states;
}

bool unchangedSince(const QFileInfo& info, const TrailState& state)
{
    return info.exists() && info.size() == state.size && info.lastModified() == state.modified;
}

void remember(const QString& path, const ini::IniFile& file)
{
    const QStringList sections = file.sections();
    QFile raw(path);
    if (sections.isEmpty() || sections.last().compare(ActionSection, Qt::CaseInsensitive) != 0 ||
        !raw.open(QIODevice::ReadOnly)) {
        trails().remove(path);
        return;
    }
    const QByteArray bytes = raw.readAll();
    if (!text::isValidUtf8(bytes) || !bytes.endsWith('\n')) {
        trails().remove(path);
        return;
    }
    TrailState state;
    state.eol = bytes.contains("\r\n") ? "\r\n" : "\n";
    const QStringList keys = file.keys(ActionSection);
    state.keys = QSet<QString>(keys.begin(), keys.end());
    const QFileInfo info(path);
    state.size = info.size();
    state.modified = info.lastModified();
    trails().insert(path, state);
}

QString freeKey(const QSet<QString>& keys, const QString& baseKey)
{
    QString key = baseKey;
    for (int n = 2; keys.contains(key); ++n)
        key = baseKey + u'-' + QString::number(n);
    return key;
}

bool openTrail(const QString& path, TrailState& state)
{
    int open = 0;
    for (const TrailState& other : trails())
        open += other.file ? 1 : 0;
    if (open >= MaxOpenTrails)
        for (TrailState& other : trails())
            other.file.reset();
    state.file = std::make_shared<QFile>();
    try {
        files::SafeFileWriter::openForAppend(*state.file, path);
    } catch (const files::FileError&) {
        // The entry then goes through the INI file, which reports the refusal.
        state.file.reset();
        return false;
    }
    return true;
}

// Appends the entry; false when the file is not as the last write left it.
bool appendEntry(const QString& path, const QString& baseKey, const QString& value)
{
    auto state = trails().find(path);
    if (state == trails().end()) return false;
    if (!unchangedSince(QFileInfo(path), *state) || (!state->file && !openTrail(path, *state))) {
        trails().erase(state);
        return false;
    }
    const QString key = freeKey(state->keys, baseKey);
    const QByteArray line = (key + u'=' + value).toUtf8() + state->eol;
    if (state->file->write(line) != line.size()) {
        trails().erase(state);
        return false;
    }
    state->keys.insert(key);
    const QFileInfo info(path);
    state->size = info.size();
    state->modified = info.lastModified();
    return true;
}

// The path each trail was last written at, by program folder and file name:
// a trail left as it was takes its next entry without the folder being looked
// up again.
QHash<QString, QString>& knownPaths()
{
    static QHash<QString, QString> paths;
    return paths;
}

} // namespace

void WriteActionFile(const QString& Name, const QString& Data)
{
    const QString fileName = actionFileName(Name);
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") return;
    try {
        const QString stamp = text::formatDateTime(QStringLiteral("c"), QDateTime::currentDateTime(),
                                                   text::FormatSettings::turkish());
        const int number = QRandomGenerator::global()->bounded(10, 99);
        const QString baseKey = stamp + QStringLiteral(" (%1)").arg(number);
        const QString value = SingleLineIniValue(Data);
        const QString trail = ProgramFolder() + u'\n' + fileName;
        const auto known = knownPaths().constFind(trail);
        if (known != knownPaths().cend() && appendEntry(*known, baseKey, value)) return;
        const QString folder = FileInFolder(ProgramFolder(), QStringLiteral("Actions"));
        if (!files::createFolders(folder)) return;
        const QString path = FileInFolder(folder, fileName);
        knownPaths().insert(trail, path);
        if (appendEntry(path, baseKey, value)) return;
        ini::IniFile file(path);
        file.writeString(ActionSection, freeKey(file, baseKey), value);
        remember(path, file);
    } catch (const std::exception&) {
        // The trail never stops its caller.
    }
}
