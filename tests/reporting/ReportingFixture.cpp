/*
 * Prepares the program folder for reporting tests and gives them SQL, layout files, configuration
 * values and a text report context with fixed dates and titles. Data sets opened here belong to
 * the fixture until TearDown.
 */
#include "ReportingFixture.h"

#include "core/data/Config.h"

#include <QDir>
#include <QFile>

void ReportingFixture::SetUp()
{
    QDir(folder.path()).mkpath(QStringLiteral("TSR"));
}

void ReportingFixture::TearDown()
{
    // The data sets use FSDM's connection, so they are destroyed before release is called.
    datasets.clear();
    release();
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
    // The data set lives on the heap, so this pointer stays valid when later calls make the vector
    // grow.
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
    // Both callbacks capture the fixture, so the context must not be used after the fixture is
    // gone.
    c.ShowMessage = [this](const QString& Text) { ui.message(ui::MessageKind::Information, Text); };
    c.AskYesNo = [this](const QString& Text) { return ui.ask(Text) == ui::Answer::Yes; };
    return c;
}

void ReportingFixture::setComputerConfig(const QString& Section, const QString& Key, const QString& Value)
{
    WriteComputerConfig(Section, Key, Value);
}
