/*
 * Picks a text editor or calculator and starts it detached from the application. The program
 * lookup and the start are separate steps: configuredOrDesktopProgram only chooses a name, and
 * StartProgram finds out whether it runs. A wrong setting therefore shows up as the warning there.
 */
#include "core/helpers/ExternalPrograms.h"

#include "core/data/Config.h"
#include "core/messages/MessageDialogs.h"
#include "core/util/FileUtils.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

const QString ProgramsSection = QStringLiteral("Sistem");

const QStringList DesktopEditors = {QStringLiteral("gnome-text-editor"),
                                    QStringLiteral("gedit"),
                                    QStringLiteral("kate"),
                                    QStringLiteral("kwrite"),
                                    QStringLiteral("mousepad"),
                                    QStringLiteral("pluma"),
                                    QStringLiteral("xed"),
                                    QStringLiteral("featherpad"),
                                    QStringLiteral("leafpad")};
const QStringList DesktopCalculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                        QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                        QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};

QString configuredOrDesktopProgram(const QString& key, const QStringList& candidates, const QString& fallback)
{
    // The whole setting is used as the program name, so it must not carry arguments: "kate -n"
    // would be sought as one name. A setting of blanks counts as unset.
    const QString configured = ReadComputerConfig(ProgramsSection, key, QString()).trimmed();
    if (!configured.isEmpty()) return configured;
    for (const QString& candidate : candidates)
        if (!QStandardPaths::findExecutable(candidate).isEmpty()) return candidate;
    // The fallback is returned without being looked up on the path.
    return fallback;
}

} // namespace

QString NotepadProgram()
{
    // xdg-open hands a file to the desktop's default application.
    return configuredOrDesktopProgram(QStringLiteral("Metin Editörü Programı"), DesktopEditors,
                                      QStringLiteral("xdg-open"));
}

QString CalculatorProgram()
{
    return configuredOrDesktopProgram(QStringLiteral("Hesap Makinesi Programı"), DesktopCalculators,
                                      DesktopCalculators.first());
}

bool StartProgram(const QString& Program, const QStringList& Arguments)
{
    // Success means only that the process started; its later exit is not seen. The arguments stay
    // a list, so a file name with blanks arrives as one argument.
    if (QProcess::startDetached(Program, Arguments)) return true;
    ShowWarning(QStringLiteral("Program başlatılamadı: ") + Program);
    return false;
}

void RunNotepad(const QString& FileName)
{
    // An empty name gives no argument at all, not an empty one.
    StartProgram(NotepadProgram(), FileName.isEmpty() ? QStringList() : QStringList{NormalizePath(FileName)});
}

void RunCalculator()
{
    StartProgram(CalculatorProgram(), {});
}
