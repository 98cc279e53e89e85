/*
 * Gives each login test a fresh temporary program folder, an embedded database with its schema and
 * a data module on it. SetUp writes the files before it creates the module, and creates the module
 * before the schema. Tests then write through execute to the main database and through
 * executeSetup to the setup one. Much of the state is process-wide (globals, caches, an
 * environment variable, the terminate hook), so TearDown resets it for the next test.
 */
#pragma once

#include "core/data/SDM.h"
#include "core/login/Branches.h"
#include "core/login/UserLogin.h"
#include "core/schema/DatabaseCreation.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/SifreD.h"
#include "platform/db/ConnectionString.h"
#include "platform/ui/Application.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUiServices.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

// A program folder with the embedded database and its setup file, built
// from the table definitions, the data module on it, the scripted UI and a
// terminate hook that counts.
class LoginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramGlobals();
        SetProgramFolder(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("DB"));
        folder.writeFile(QStringLiteral("freetds.conf"), QByteArray());
        // FreeTDS reads its configuration from the file named here, so the empty one keeps the
        // machine's own settings out of the tests.
        qputenv("FREETDSCONF", folder.filePath(QStringLiteral("freetds.conf")).toUtf8());
        folder.writeFile(
            QStringLiteral("Database.Ini"),
            "[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=DB\\KORVANA.db\r\n");
        folder.writeFile(QStringLiteral("DB/KORVANA.db"), QByteArray()); // as a first start leaves it
        KeepParametersInMemory = true;
        RightsActive = false;
        ClearConfigCache();
        sdm = std::make_unique<TFSDM>();
        EnsureEmbeddedSchema();
        RegisterWindowClass<TFSifreD>(QStringLiteral("TFSifreD"));
        // The hook captures this, so TearDown has to remove it before the fixture object goes.
        ui::setTerminateHook([this] { ++terminations; });
    }

    void TearDown() override
    {
        // Windows a test left open are destroyed, and their deferred deletes run, while the data
        // module still exists; sdm is reset only afterwards.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!window->objectName().isEmpty() && window->inherits("TFormML")) DestroyForm(window);
        testsupport::flushDeferredDeletes();
        ui::setTerminateHook({});
        ui::resetTermination();
        sdm.reset();
        ClearConfigCache();
        ClearBranchState();
        LastUserCode.clear();
        LoginDone = false;
        WebLoginActive = false;
        ResetProgramGlobals();
        qunsetenv("FREETDSCONF");
    }

    void execute(const QString& sql, const QVariantList& params = {}) { FSDM->DB->execute(sql, params); }
    void executeSetup(const QString& sql, const QVariantList& params = {})
    {
        FSDM->DBSetup->execute(sql, params);
    }
    QString jetOf(const QString& file) const { return db::ConnectionString::jetFile(folder.filePath(file)); }

    testsupport::TempFolder folder;
    testsupport::ScriptedUiServices uiDouble;
    std::unique_ptr<TFSDM> sdm;
    int terminations = 0;
};
