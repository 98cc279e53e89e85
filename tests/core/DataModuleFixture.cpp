/*
 * Gives a test its own program folder with a data module built on it, and lets the test choose an
 * embedded database file or a recorded SQL Server by writing Database.Ini.
 */
#include "DataModuleFixture.h"

#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"

#include <QDir>

DataModuleFixture::DataModuleFixture()
{
    ResetProgramGlobals();
    ClearConfigCache();
    SetProgramFolder(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("DB"));
    folder.writeFile(QStringLiteral("freetds.conf"), QByteArray());
    qputenv("FREETDSCONF", folder.filePath(QStringLiteral("freetds.conf")).toUtf8());
    // Built last, when the program folder and FREETDSCONF already point at the temporary folder.
    sdm = std::make_unique<TFSDM>();
}

DataModuleFixture::~DataModuleFixture()
{
    // The module goes first, before the globals and the cache are reset and while the folder still
    // exists.
    sdm.reset();
    qunsetenv("FREETDSCONF");
    ResetProgramGlobals();
    ClearConfigCache();
}

void DataModuleFixture::useEmbeddedDatabase()
{
    folder.writeFile(QStringLiteral("Database.Ini"),
                     "[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=DB\\KORVANA.db\r\n");
    // The file the ini names exists (as a first start leaves it); its tables come on first use.
    if (!QFile::exists(folder.filePath(QStringLiteral("DB/KORVANA.db"))))
        folder.writeFile(QStringLiteral("DB/KORVANA.db"), QByteArray());
}

db::RecordingBackend& DataModuleFixture::useRecordedSqlServer()
{
    folder.writeFile(QStringLiteral("Database.Ini"),
                     "[Database]\r\nSQL Server 2000=1\r\n[SQL Server Params]\r\n"
                     "Server Name=SRV\r\nLogin Name=sa\r\nDatabase Name=OTEL\r\n");
    auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Taken before the move empties backend; the returned reference is usable only while the
    // connection keeps that backend.
    auto* recording = backend.get();
    sdm->DB->setBackend(std::move(backend));
    return *recording;
}
