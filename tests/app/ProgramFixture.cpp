#include "ProgramFixture.h"

#include "app/ProgramStart.h"
#include "core/GorunumuAyarla.h"
#include "core/data/SQLHelpers.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

void resetRunGlobals()
{
    ResetProgramGlobals();
    KeepParametersInMemory = false;
    CurrentSkinName.clear();
    RightsActive = false;
    ClearConfigCache();
}

} // namespace

ProgramFixture::ProgramFixture() : ProgramFixture(QString()) {}

ProgramFixture::ProgramFixture(const QString& programFolderPath)
    : programFolder(programFolderPath.isEmpty() ? folder.path() : programFolderPath)
{
    resetRunGlobals();
    SetProgramFolder(programFolder);
    folder.writeFile(QStringLiteral("freetds.conf"), QByteArray());
    qputenv("FREETDSCONF", folder.filePath(QStringLiteral("freetds.conf")).toUtf8());
    // The layers register once per process, before the scripted services go on top.
    RegisterLayers();
    ui = std::make_unique<testsupport::ScriptedUiServices>();
}

ProgramFixture::~ProgramFixture()
{
    stop();
    ui.reset();
    qunsetenv("FREETDSCONF");
    resetRunGlobals();
}

TFPardune& ProgramFixture::start()
{
    ClearConfigCache();
    SetProgramGlobals();
    CreateProgramWindows();
    window = qobject_cast<TFPardune*>(FindApplicationWindow(QStringLiteral("FPardune")));
    if (!window) throw std::runtime_error("the main window FPardune was not found");
    return *window;
}

void ProgramFixture::stop()
{
    if (window) {
        QPointer<TFPardune> open = window;
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (open) DestroyForm(open);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
    }
    EndProgram();
    resetRunGlobals();
    SetProgramFolder(programFolder); // a next start runs in the same folder
}

QStringList ProgramFixture::rows(const QString& sql) const
{
    std::unique_ptr<db::Dataset> query = OpenQuery(sql);
    QStringList result;
    for (query->first(); !query->eof(); query->next()) {
        QStringList columns;
        for (int i = 0; i < query->fieldCount(); ++i)
            columns << query->field(i).asString();
        result << columns.join(u'|');
    }
    return result;
}

void ProgramFixture::execute(const QString& sql) const
{
    ExecQuery(sql);
}
