/*
 * Gives the FTP tests a program folder, a running FTP server on a second folder, and replacements
 * for the clock, the waits and the internet probe of stdFtp. These hooks outlive a single test, so
 * SetUp installs them and TearDown takes them out again before the base class cleans up.
 */
#pragma once

#include "core/ConfigStoreFixture.h"
#include "forms/base/FormFactory.h"
#include "services/ftp/FtpEnvironment.h"
#include "services/ftp/stdFtp.h"
#include "support/FtpTestServer.h"

#include "support/HttpStubServer.h"
#include "support/ModalDriver.h"
#include <QPlainTextEdit>

// The program folder with its CONFIG store, an FTP server on a folder of
// its own with the account in Installation.Ini, the clock at 5 March 2024
// 14:07:09 and waits of no time.
class StdFtpFixture : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        // Comes first because writeInstallation puts its file into the folder provided by the base
        // class.
        ConfigStoreFixture::SetUp();
        ASSERT_TRUE(server.started()) << "python3-pyftpdlib is needed (tools/install-deps)";
        writeInstallation(server.host(), server.password());
        stdFtp::SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        // Adds up the requested milliseconds instead of sleeping. The function holds a pointer to
        // this fixture, so TearDown must clear it before the object is gone.
        stdFtp::SetWait([this](int Ms) { waited += Ms; });
        stdFtp::SetInternetProbe({});
    }

    void TearDown() override
    {
        // The form and objects waiting for a deferred delete go first, while the hooks and the
        // base fixture's store are still in place.
        if (FStdFtp) DestroyForm(FStdFtp);
        testsupport::flushDeferredDeletes();
        stdFtp::SetClock({});
        stdFtp::SetWait({});
        stdFtp::SetInternetProbe({});
        ConfigStoreFixture::TearDown();
    }

    void writeInstallation(const QString& host, const QString& password)
    {
        folder.writeFile(QStringLiteral("Installation.Ini"),
                         QStringLiteral("[stdFtp]\nHost=%1\nUser Name=%2\nPassword=%3\n")
                             .arg(host, server.user(), password)
                             .toUtf8());
    }

    QStringList lines(const QPlainTextEdit* memo) const
    {
        return memo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }
    QString programPath(const QString& relative) const { return folder.filePath(relative); }

    // Must stay above server, whose initializer uses the path of this folder.
    testsupport::TempFolder remote;
    testsupport::FtpTestServer server{remote.path()};
    int waited = 0;
};
