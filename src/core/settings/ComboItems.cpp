/*
 * Fills a combo box from a text file, or writes the combo's own items out as that file when
 * nothing could be loaded. LoadComboItems settles the file name first, lets itemsFile choose
 * between the "OPT" folder and the executable's folder, and then loads or saves.
 */
#include "core/settings/ComboItems.h"

#include "core/settings/ProgramFolders.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

const QString TextExtension = QStringLiteral(".txt");

QString comboFileName(const QComboBox& comboBox, const QString& fileName)
{
    QString name = fileName.isEmpty() ? comboBox.objectName() + TextExtension : NormalizePath(fileName);
    // The extension is looked for anywhere in the name: "list" becomes "list.txt", while
    // "list.txt.bak" stays as it is.
    if (!name.contains(TextExtension, Qt::CaseInsensitive)) name += TextExtension;
    return name;
}

QStringList comboItems(const QComboBox& comboBox)
{
    QStringList items;
    for (int i = 0; i < comboBox.count(); ++i)
        items << comboBox.itemText(i);
    return items;
}

// The "OPT" file, copied there from the executable's folder when only that
// folder has it; the executable's file itself when the copy cannot be made.
QString itemsFile(const QString& optFile, const QString& programFile)
{
    // An "OPT" file that exists wins. With neither file present its path is still returned, and
    // the caller saves there.
    if (QFileInfo::exists(optFile) || !QFileInfo::exists(programFile)) return optFile;
    try {
        CopyFileTo(programFile, optFile);
    } catch (const std::exception&) {
        return programFile;
    }
    return optFile;
}

} // namespace

void LoadComboItems(QComboBox* ComboBox, const QString& FileName)
{
    if (!ComboBox) return;
    const QString name = comboFileName(*ComboBox, FileName);
    const QString optFile = FileInFolder(OPTFolder(), name);
    const QString sourceFile = itemsFile(optFile, FileInFolder(ProgramFolder(), name));
    QStringList items;
    if (LoadTextLines(sourceFile, items)) {
        // Cleared only after a successful read, so the save branch still finds the combo's items.
        ComboBox->clear();
        ComboBox->addItems(items);
    } else {
        SaveTextLines(optFile, comboItems(*ComboBox));
    }
}
