#include "platform/dynload/ProgramModule.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const char* const ModuleFile = "korvana_sqlite.so";
const char* const Entry = "sqlite3_extension_init";

// The module's first bytes, as a copy that stopped leaves it, beside a program in folder.
void placeCut(const testsupport::TempFolder& folder, qint64 bytes)
{
    QFile whole(QStringLiteral(KORVANA_SQLITE_MODULE));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(folder.filePath(QLatin1String(ModuleFile)));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    ASSERT_EQ(cut.write(whole.read(bytes < 0 ? whole.size() : bytes)), bytes < 0 ? whole.size() : bytes);
}

// A module cut short inside its segments is refused with the reason, and
// asking again says the same; the whole file opens.
TEST(ProgramModule, AModuleCutShortIsRefusedBeforeTheLoaderMapsIt)
{
    const qint64 size = QFile(QStringLiteral(KORVANA_SQLITE_MODULE)).size();
    for (const qint64 bytes : {qint64(3000), size / 2}) {
        SCOPED_TRACE(bytes);
        const testsupport::TempFolder folder;
        placeCut(folder, bytes);
        dynload::ProgramModule module(folder.path(), ModuleFile, "SQLite");
        for (int ask = 0; ask < 2; ++ask) {
            QString failure;
            EXPECT_EQ(module.entry<void()>(Entry, failure), nullptr);
            EXPECT_TRUE(failure.startsWith(QStringLiteral("SQLite modülü yüklenemedi: ") + module.fileName()))
                << failure.toStdString();
            EXPECT_TRUE(failure.contains(QLatin1String("file cut short"))) << failure.toStdString();
        }
    }
    const testsupport::TempFolder folder;
    placeCut(folder, -1);
    dynload::ProgramModule module(folder.path(), ModuleFile, "SQLite");
    QString failure;
    EXPECT_NE(module.entry<void()>(Entry, failure), nullptr) << failure.toStdString();
}

} // namespace
