#include "ReportingFixture.h"

#include "core/config/Config.h"
#include "core/config/ConfigCache.h"

#include <QDir>
#include <QFile>

void ReportingFixture::SetUp()
{
    SetProgramFolder(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("DB"));
    QDir(folder.path()).mkpath(QStringLiteral("TSR"));
    ProgramName = QStringLiteral("HOTEL");
    ModuleId = 1;
    KeepParametersInMemory = true;
    ShowConfigReads = false;
    ClearConfigCache();
    dataModule = std::make_unique<TFSDM>();
    FSDM->DB->setBeforeConnect({});
    FSDM->DB->setAfterConnect({});
    FSDM->DB->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                  folder.filePath(QStringLiteral("DB/KORVANA.db")) +
                                  QStringLiteral(";Persist Security Info=False"));
    FSDM->DB->execute(QStringLiteral(
        "CREATE TABLE CONFIG (CONFIGID INTEGER PRIMARY KEY AUTOINCREMENT, PROGNAME NVARCHAR(50), "
        "SECTIONSTR NVARCHAR(200), KEYNAME NVARCHAR(200), VALUESTR NVARCHAR(200), TYPES SMALLINT, "
        "ALTERNATIVES NVARCHAR(255))"));
}

void ReportingFixture::TearDown()
{
    datasets.clear();
    dataModule.reset();
    ClearConfigCache();
    SetProgramFolder(QString());
    ModuleId = 1;
}

void ReportingFixture::exec(const QStringList& Statements)
{
    for (const QString& statement : Statements)
        FSDM->DB->execute(statement);
}

db::Dataset* ReportingFixture::open(const QString& SQL)
{
    auto dataset = std::make_unique<db::Dataset>(QStringLiteral("tTest"));
    dataset->setConnection(FSDM->DB);
    dataset->setSql(SQL);
    dataset->open();
    datasets.push_back(std::move(dataset));
    return datasets.back().get();
}

void ReportingFixture::writeLayout(const QString& Name, const QStringList& Lines)
{
    folder.writeFile(QStringLiteral("TSR/") + Name,
                     (Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

TTextReportContext ReportingFixture::context(const QString& LayoutName)
{
    TTextReportContext c;
    c.LayoutName = LayoutName;
    c.UserCode = QStringLiteral("ADMIN");
    c.ProgramDate = QDate(2024, 1, 31);
    c.Now = QDateTime(QDate(2024, 2, 1), QTime(14, 5, 9));
    c.InstallationName = QStringLiteral("OTEL KORVANA");
    c.SecondTitle = QStringLiteral("İKİNCİ");
    c.DatabaseTitle = QStringLiteral("DB BAŞLIK");
    c.ShowMessage = [this](const QString& Text) { ui.message(ui::MessageKind::Information, Text); };
    c.AskYesNo = [this](const QString& Text) { return ui.ask(Text) == ui::Answer::Yes; };
    return c;
}

void ReportingFixture::setComputerConfig(const QString& Section, const QString& Key, const QString& Value)
{
    WriteComputerConfig(Section, Key, Value);
}
