#include "ConfigStoreFixture.h"

#include "core/SDM.h"
#include "core/logs/ErrorLog.h"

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

} // namespace
