/*
 * Writes the built-in Turkish texts to a localizer file and loads texts from such a file into the
 * same tables. Writing and loading both walk standInTables, so a table added there takes part in
 * both.
 */
#include "core/settings/TurkishTextsFile.h"

#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/grid/GridTexts.h"
#include "platform/scheduler/SchedulerTexts.h"
#include "platform/ui/StandardButtonTexts.h"
#include "platform/ui/TextTable.h"

#include <QDir>
#include <QFile>
#include <array>
#include <stdexcept>

namespace {

const int TurkishLocale = 1055;

std::array<ui::TextTable*, 3> standInTables()
{
    return {&grid::gridTexts(), &scheduler::schedulerTexts(), &ui::standardButtonTexts()};
}

QByteArray turkishTexts()
{
    // The result is a "[1055]" line followed by one "resourceName=turkish" line per entry, each
    // ended by CR LF.
    QByteArray text = "[" + QByteArray::number(TurkishLocale) + "]\r\n";
    for (const ui::TextTable* table : standInTables())
        for (const ui::TextEntry& entry : table->entries())
            text += QByteArray(entry.resourceName) + '=' + QByteArray(entry.turkish) + "\r\n";
    return text;
}

} // namespace

QString TurkishTextsFilePath()
{
    return FileInFolder(ProgramFolder() + QStringLiteral("DB"), QStringLiteral("Turkce.ini"));
}

void WriteTurkishTextsFileIfMissing()
{
    const QString path = TurkishTextsFilePath();
    // Checked before the texts are built, so changes made in an existing file last.
    if (QFile::exists(path)) return;
    files::SafeFileWriter::write(path, turkishTexts(), files::SafeFileWriter::Target::ProgramChosen,
                                 files::SafeFileWriter::Folders::Create);
}

void LoadStandInTexts(const QString& Path, int Locale)
{
    const QHash<QString, QString> texts = ui::TextTable::localizerTexts(Path, Locale);
    for (ui::TextTable* table : standInTables())
        table->apply(texts);
    // Runs after the tables are filled, the standard button table among them.
    ui::translateStandardButtons();
}
