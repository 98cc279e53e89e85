#include "core/logs/ActionFile.h"

#include "core/util/FileUtils.h"
#include "core/config/IniValues.h"
#include "core/SDM.h"
#include "platform/ini/IniFile.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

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

} // namespace

void WriteActionFile(const QString& Name, const QString& Data)
{
    const QString fileName = actionFileName(Name);
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") return;
    try {
        const QString folder = FileInFolder(ProgramFolder(), QStringLiteral("Actions"));
        if (!QDir().mkpath(folder)) return;
        ini::IniFile file(FileInFolder(folder, fileName));
        const QString stamp = text::formatDateTime(QStringLiteral("c"), QDateTime::currentDateTime(),
                                                   text::FormatSettings::turkish());
        const int number = QRandomGenerator::global()->bounded(10, 99);
        file.writeString(ActionSection, freeKey(file, stamp + QStringLiteral(" (%1)").arg(number)),
                         SingleLineIniValue(Data));
    } catch (const std::exception&) {
        // The trail never stops its caller.
    }
}
