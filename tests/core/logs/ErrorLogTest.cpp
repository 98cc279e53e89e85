#include "ConfigStoreFixture.h"

#include "core/data/SDM.h"
#include "core/logs/ErrorLog.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

namespace {

class ErrorLogTest : public ConfigStoreFixture
{
};

TEST_F(ErrorLogTest, ErrorLogEntryIsKeyedByTimeAndUser)
{
    FSDM->User = QStringLiteral("AHMET");
    WriteErrorLogFile(QStringLiteral("Bağlantı koptu\r\nikinci satır"));
    const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")));
    EXPECT_TRUE(log.contains(QStringLiteral(" : AHMET=Bağlantı koptu ikinci satır"))) << log.toStdString();
    EXPECT_TRUE(log.startsWith(u'[' + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + u']'));
}

TEST_F(ErrorLogTest, ALinkedErrorsFolderIsNeitherWrittenNorRenamedThrough)
{
    testsupport::TempFolder outside;
    outside.writeFile(QStringLiteral("ErrorLog.Txt"), "outside");
    ASSERT_TRUE(QFile::link(outside.path(), folder.filePath(QStringLiteral("Errors"))));

    WriteErrorLogFile(QStringLiteral("Bağlantı koptu"));

    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("ErrorLog.Txt")});
    EXPECT_EQ(outside.readFile(QStringLiteral("ErrorLog.Txt")), "outside");
}

} // namespace
