/*
 * Checks how a report definition is saved, loaded, copied and found by name in RT_REPORTS. Most
 * tests save through one TKrvReportDesigner, then read the row directly or through a second
 * object, so stored and in-memory state can be compared. A definition uses two connections, one
 * for the report's data and one for the table of definitions. The isNew flag decides between
 * insert and update, and isDesigned marks unsaved changes. SQL Server statements are checked as
 * recorded text, while the other database tests run on files.
 */
#include "reporting/ReportToolFixture.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/GuidText.h"
#include "reporting/tool/definition/Report.Designer.h"

#include <functional>

namespace {

// Braced and upper case, the form in which GUIDs appear in the statements compared below.
const QString GuidA = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

class ReportDesignerTest : public ReportToolFixture
{
protected:
    // A saved report with every stream set to Bytes.
    std::unique_ptr<TKrvReportDesigner> savedReport(const QByteArray& Bytes)
    {
        // The definition must know the list connection before SaveReport, which writes the row
        // there. The data connection serves the report's own SELECT.
        auto Report = TKrvReportDesigner::CreateNewReport(1, QStringLiteral("Satışlar"), QString());
        Report->SetCnn(FSDM->DB);
        Report->SetCnnList(FSDM->DBSetup);
        Report->SetReportSql(QStringLiteral("SELECT 1 AS A"));
        // The design accessors return references, so one chained assignment fills all four
        // streams.
        Report->GridDesign() = Report->FastReportDesign() = Report->PreviewDesign() = Report->PivotDesign() =
            Bytes;
        Report->SaveReport();
        return Report;
    }
    QVariant column(const QString& Column, const QUuid& Id)
    {
        // Reads the table itself and not the object, so a test sees what was really stored.
        return value(
            *FSDM->DBSetup,
            QStringLiteral("SELECT %1 FROM RT_REPORTS WHERE GUID = '%2'").arg(Column, db::guidText(Id)));
    }
};

TEST_F(ReportDesignerTest, StreamsUnderTenBytesAreStoredAsNull)
{
    // Nine and ten bytes lie on either side of the limit. Each pass saves its own report, and the
    // lookup by id keeps the two rows apart.
    for (const QByteArray& Bytes : {QByteArray("123456789"), QByteArray("1234567890")}) {
        auto Report = savedReport(Bytes);
        for (const char* Column : {"GRIDDESIGN", "FRDESIGN", "PAGEDESIGN", "PIVOTDESIGN"}) {
            const QVariant Stored = column(QLatin1String(Column), Report->ReportId());
            if (Bytes.size() < 10) {
                EXPECT_TRUE(Stored.isNull()) << Column;
            } else {
                EXPECT_EQ(Stored.toString(), QString::fromLatin1(Bytes)) << Column;
            }
        }
    }
}

TEST_F(ReportDesignerTest, SavingTwiceInsertsOnceAndALoadReadsTheRowBack)
{
    auto Report = savedReport("<Report a='ş'/>");
    // The first save turned the definition from new to stored, so the second one must update the
    // row and not insert another.
    EXPECT_FALSE(Report->isNew());
    EXPECT_FALSE(Report->isDesigned());
    // Changing the caption is enough to mark the definition as designed.
    Report->SetReportCaption(QStringLiteral("Yeni Başlık"));
    EXPECT_TRUE(Report->isDesigned());
    Report->SaveReport();
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 1);
    EXPECT_EQ(column("REPORTTYPE", Report->ReportId()).toInt(), 1);
    // A report without a master stores the zero GUID in text form, not NULL.
    EXPECT_EQ(column("MASTERGUID", Report->ReportId()).toString(),
              QStringLiteral("{00000000-0000-0000-0000-000000000000}"));

    // -1 means no module is set, so the module 1 seen below can only come from the loaded row.
    auto Loaded = definition(-1);
    // Closed on purpose: the load has to open the list connection itself and close it again
    // afterwards.
    FSDM->DBSetup->close();
    Loaded->LoadReport(db::guidText(Report->ReportId()), false);
    EXPECT_FALSE(FSDM->DBSetup->isOpen()) << "the list connection is left as it was found";
    EXPECT_TRUE(FSDM->DB->isOpen()) << "the report connection stays open";
    EXPECT_EQ(Loaded->ReportCaption(), QStringLiteral("Yeni Başlık"));
    EXPECT_EQ(Loaded->Aktif_Modul, 1);
    EXPECT_EQ(Loaded->FastReportDesign(), QByteArray("<Report a='ş'/>"));
    EXPECT_EQ(Loaded->ReportSqlText(), QStringLiteral("SELECT 1 AS A"));
    // Taking over a row is not a change by the user, so a load ends with the flag clear.
    EXPECT_FALSE(Loaded->isDesigned());
}

TEST_F(ReportDesignerTest, ANewDefinitionWithAStoredGuidFailsOnTheKey)
{
    auto Report = savedReport("1234567890");
    auto Copy = TKrvReportDesigner::CreateNewReport(1, QStringLiteral("Kopya"), QString());
    Copy->SetCnnList(FSDM->DBSetup);
    // Setting an id does not clear the new state, so the save tries an insert and the stored key
    // rejects it.
    Copy->SetReportId(Report->ReportId());
    EXPECT_THROW(Copy->SaveReport(), db::DbError);
    // A failed insert must leave the definition new, or the next save would look for a row to
    // update.
    EXPECT_TRUE(Copy->isNew());
}

TEST_F(ReportDesignerTest, SaveRefusesWithoutModuleOrRow)
{
    auto Report = definition(-1);
    try {
        Report->SaveReport();
        FAIL();
    } catch (const std::runtime_error& Error) {
        // The missing module is reported first, before the row is looked at.
        EXPECT_STREQ(Error.what(), "Aktif modül atanmamış.");
    }
    Report->Aktif_Modul = 1;
    // This definition is not new, so a save means an update. With no row under the fresh id it
    // throws and does not fall back to an insert.
    Report->SetReportId(QUuid::createUuid());
    EXPECT_THROW(Report->SaveReport(), std::runtime_error) << "not new and no row";
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM RT_REPORTS"), 0);
}

TEST_F(ReportDesignerTest, AFailedLoadKeepsTheDefinitionWhole)
{
    // Fourteen bytes, long enough to be stored and not turned into NULL.
    auto Report = savedReport("<Report/>12345");
    auto Loaded = definition();
    Loaded->LoadReport(db::guidText(Report->ReportId()), false);
    // An unknown id gives a message and no exception, and the earlier load stays in place.
    Loaded->LoadReport(QStringLiteral("{99999999-2222-3333-4444-555555555555}"), false);
    EXPECT_EQ(ui.messageTexts().value(0), QStringLiteral("Rapor yüklemedi. (Rapor Yok)"));
    // A table without one of the columns: the SELECT fails, nothing is taken over.
    FSDM->DBSetup->execute("ALTER TABLE RT_REPORTS RENAME TO RT_REPORTS_X");
    FSDM->DBSetup->execute("CREATE TABLE RT_REPORTS (GUID TEXT, TITLE TEXT)");
    // The row has the right id and a different title, so a load that took over fields one by one
    // would show up as 'Yarım' in the caption.
    FSDM->DBSetup->execute("INSERT INTO RT_REPORTS VALUES ('" + db::guidText(Report->ReportId()) +
                           "', 'Yarım')");
    Loaded->LoadReport(db::guidText(Report->ReportId()), false);
    EXPECT_EQ(ui.messageTexts().size(), 2);
    EXPECT_EQ(Loaded->ReportCaption(), QStringLiteral("Satışlar"));
    EXPECT_EQ(Loaded->FastReportDesign(), QByteArray("<Report/>12345"));
}

TEST_F(ReportDesignerTest, ViewsTravelOnlyForPreview)
{
    auto Report = savedReport("1234567890");
    FSDM->DBSetup->execute("UPDATE RT_REPORTS SET VIEW1 = 'stored view 1', VIEW1_TITLE = 'Görünüm'");
    auto Loaded = definition();
    // This view exists only in memory and differs from the stored one, which shows which side wins
    // at each step.
    Loaded->SetPreview(1, "kept");
    Loaded->LoadReport(db::guidText(Report->ReportId()), false);
    // Without the preview argument the load leaves the views in memory alone.
    EXPECT_EQ(Loaded->Preview(1), QByteArray("kept"));
    Loaded->SaveReport();
    // SaveReport does not write the view columns: "kept" in memory has not replaced the stored
    // text.
    EXPECT_EQ(column("VIEW1", Report->ReportId()).toString(), QStringLiteral("stored view 1"));
    Loaded->LoadReport(db::guidText(Report->ReportId()), true);
    EXPECT_EQ(Loaded->Preview(1), QByteArray("stored view 1"));
    EXPECT_EQ(Loaded->PreviewCaption(1), QStringLiteral("Görünüm"));
}

TEST_F(ReportDesignerTest, CopyFromTakesOnlyStreamsLongerThanTenBytes)
{
    TKrvReportDesigner Source, Target;
    // Ten bytes are not taken over and eleven are. Saving draws its line one byte lower, where ten
    // bytes are already stored.
    Source.GridDesign() = "0123456789";
    Source.FastReportDesign() = "01234567890";
    Target.GridDesign() = "target grid design";
    Source.SetReportCaption(QStringLiteral("Başlık"));
    Target.CopyFrom(Source);
    EXPECT_EQ(Target.GridDesign(), QByteArray("target grid design"));
    EXPECT_EQ(Target.FastReportDesign(), QByteArray("01234567890"));
    EXPECT_EQ(Target.ReportCaption(), QStringLiteral("Başlık"));
    // The copied values are unsaved in the target, so it counts as designed.
    EXPECT_TRUE(Target.isDesigned());
}

TEST(ReportDesignerSql, TheBusinessDateMacroIsExpandedInOrder)
{
    const QString Date = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");
    TKrvReportDesigner Report;
    Report.SetReportSql(QStringLiteral("SELECT * FROM X WHERE D>=BUGUN AND E = BUGUN"));
    // The macro directly behind ">=" is expanded, but the one after "= " at the end of the text is
    // left as it stands.
    EXPECT_EQ(Report.GetSql(),
              QStringLiteral("SELECT * FROM X WHERE D>=") + Date + QStringLiteral(" AND E = BUGUN"));
    // Three spellings in one text: in parentheses, in double quotes, which vanish with the macro,
    // and between a blank and a closing parenthesis.
    EXPECT_EQ(TKrvReportDesigner::ExpandBusinessDateMacro(QStringLiteral("(BUGUN) \"BUGUN\" BUGUN)")),
              QLatin1Char('(') + Date + QStringLiteral(") ") + Date + QLatin1Char(' ') + Date +
                  QLatin1Char(')'));
    EXPECT_EQ(TKrvReportDesigner::ExpandBusinessDateMacro(QStringLiteral("<=BUGUN")),
              QStringLiteral("<=") + Date);
}

TEST(ReportDesignerGuid, StoredGuidsAreBracedUpperCase)
{
    // Parsing accepts lower case without braces, while the output has one fixed form, so comparing
    // GUIDs as text works.
    const QUuid Id = db::parseGuidText(QStringLiteral("8e1a5c2b-1d2f-4c3b-9a4e-5f6a7b8c9d0e"));
    EXPECT_EQ(db::guidText(Id), QStringLiteral("{8E1A5C2B-1D2F-4C3B-9A4E-5F6A7B8C9D0E}"));
    // Text that is not a GUID as a whole gives a null id, even when a valid GUID stands at its
    // start. No part of such text can reach a statement through the id.
    EXPECT_TRUE(db::parseGuidText(QStringLiteral("1 OR 1=1")).isNull());
    EXPECT_TRUE(db::parseGuidText(QStringLiteral("{8E1A5C2B-1D2F-4C3B-9A4E-5F6A7B8C9D0E}' --")).isNull());
}

// ---- SQL Server statements -------------------------------------------------------------------

TEST_F(ReportDesignerTest, SqlServerStatementsOfLoadDBBakimAndByName)
{
    db::Connection Server("Server");
    db::RecordingBackend& Recording = recordedSqlServer(Server);
    // Only the lookup by name gets an answer. The load that follows finds no row, which explains
    // the message expected below.
    Recording.answer("WHERE RPRNAME", db::ResultSet::fromValues({"GUID"}, {{GuidA}}));
    auto Report = TKrvReportDesigner::GetByRprName(1, &Server, false, "DIVEROVIVI", "MÜŞTERİ'S.RPR");
    ASSERT_TRUE(Report);
    ASSERT_GE(Recording.statements().size(), 2);
    // The apostrophe in the name is doubled, as an SQL string literal needs.
    EXPECT_EQ(Recording.statements()[0],
              QStringLiteral("SELECT [GUID] FROM DIVEROVIVI..RT_REPORTS WHERE RPRNAME = 'MÜŞTERİ''S.RPR'"));
    // The heading is an SQL comment that runs to the end of its line. Without the line break
    // behind it the SELECT would belong to the comment too.
    EXPECT_EQ(Recording.statements()[1],
              QStringLiteral(
                  "--- Rapor yükle toplam 1 kayıt \r\nSELECT TITLE, SQL, GRIDDESIGN, FRDESIGN, REPORTTYPE, "
                  "PAGEDESIGN, STYLESNAME, DEFAULTFORMAT, PIVOTDESIGN, [GUID], MASTERGUID, KEYFIELDS, "
                  "MODULEID, RPRNAME FROM DIVEROVIVI..RT_REPORTS WHERE [GUID] = '") +
                  GuidA + QLatin1Char('\''));
    EXPECT_EQ(ui.messageTexts(), QStringList{"Rapor yüklemedi. (Rapor Yok)"})
        << "the recording has no such row";

    // Clears the lookup statements so that index 0 is the script of DBBakim, which is sent as a
    // single statement.
    Recording.clearStatements();
    TKrvReportDesigner::DBBakim(Server);
    ASSERT_EQ(Recording.statements().size(), 1);
    const QString Script = Recording.statements()[0];
    EXPECT_TRUE(Script.startsWith(
        "CREATE TABLE DIVEROVIVI..[RT_USERRIGHTS](\r\n\t[RT_USERRIGHTSID] [int] IDENTITY(1,1) NOT NULL,"));
    EXPECT_TRUE(Script.contains("CREATE TABLE DIVEROVIVI..[RT_REPORTS](\r\n\t[KULLANICI_ID] [int] NULL,"));
    EXPECT_TRUE(Script.contains("\t[REPORTID] [int] IDENTITY(1,1) NOT NULL,\r\n"));
    EXPECT_TRUE(Script.contains(
        "CONSTRAINT [PK_RT_REPORTS] PRIMARY KEY CLUSTERED \r\n(\r\n\t[GUID] ASC\r\n)WITH (PAD_INDEX = OFF"));
    EXPECT_TRUE(Script.contains("CONSTRAINT [IX_RT_REPORTS] UNIQUE NONCLUSTERED"));
    EXPECT_TRUE(Script.endsWith(") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\r\n"));
    EXPECT_FALSE(Script.contains("RPRNAME")) << "RPRNAME comes from the schema module";
}

TEST_F(ReportDesignerTest, ByNameFindsANameWithAnApostropheOnSqlite)
{
    auto Report = savedReport("1234567890");
    Report->SetRprName(QStringLiteral("O'NEIL.RPR"));
    Report->SaveReport();
    auto Found = TKrvReportDesigner::GetByRprName(1, FSDM->DBSetup, false, "DIVEROVIVI", "O'NEIL.RPR");
    ASSERT_TRUE(Found);
    EXPECT_EQ(Found->ReportId(), Report->ReportId());
    // The name has to match in full: without the extension there is no result.
    EXPECT_FALSE(TKrvReportDesigner::GetByRprName(1, FSDM->DBSetup, false, "DIVEROVIVI", "O'NEIL"));
}

TEST_F(ReportDesignerTest, TheCentralServerNeedsTheAccessCode)
{
    auto Report = savedReport("1234567890");
    // The answer is queued first because the code is asked for inside the call.
    ui.answerText("1234");
    Report->SaveReportToMerozServer();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Hatalı şifre girildi!"}) << "no code is configured";
    ui.cancelInput();
    Report->SaveReportToMerozServer();
    // The message list keeps growing, so a count still at 1 means that cancelling added nothing.
    EXPECT_EQ(ui.messageTexts().size(), 1) << "cancelling ends silently";
}

TEST_F(ReportDesignerTest, TheCentralServerReceivesTheRowAndTheStateComesBack)
{
    // The code typed below must equal this entry for the upload to start.
    folder.writeFile("Installation.Ini", "[Upload]\r\nAccess Code=4321\r\n");
    const QString Central = folder.filePath("DB/STD_REPORTS.db");
    FSDM->dbKORVANA->setConnectionString(db::ConnectionString::jetFile(Central));
    {
        // The scope ends this connection before the upload uses the same file. DBBakim creates the
        // tables that the row goes into.
        db::Connection Server("Central");
        Server.setConnectionString(FSDM->dbKORVANA->connectionString());
        TKrvReportDesigner::DBBakim(Server);
    }
    auto Report = savedReport("1234567890");
    // A normal save clears this flag. Set here, it shows that the upload puts the earlier state
    // back.
    Report->SetDesigned(true);
    ui.answerText("4321");
    Report->SaveReportToMerozServer();
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    // The upload works on another database, so the database name and the data connection must be
    // back at their local values afterwards.
    EXPECT_EQ(Report->FDBName, QStringLiteral("DIVEROVIVI"));
    EXPECT_EQ(Report->Cnn(), FSDM->DB);
    EXPECT_TRUE(Report->isDesigned());
    // This looks in the central database and so confirms that the row arrived there.
    EXPECT_TRUE(Report->isThereServerCopy());
}

TEST_F(ReportDesignerTest, OnFilesASqlServerCentralServerIsRefusedWithoutAskingIt)
{
    folder.writeFile("Installation.Ini", "[Upload]\r\nAccess Code=4321\r\n");
    // The program's own data are files here, while the central connection names an SQL Server
    // provider. That mix is what must be refused.
    FSDM->dbKORVANA->setConnectionString(
        "Provider=SQLOLEDB;User ID=krv;Initial Catalog=STD_REPORTS;Data Source=");
    auto Report = savedReport("1234567890");
    // Both ways to the central server are tried. The first needs the right code, because otherwise
    // it would end at the prompt and not reach the check.
    const std::function<void()> serverSteps[] = {[&] {
                                                     ui.answerText("4321");
                                                     Report->SaveReportToMerozServer();
                                                 },
                                                 [&] { Report->isThereServerCopy(); }};
    for (const auto& step : serverSteps) {
        try {
            step();
            FAIL() << "asked the server";
        } catch (const db::DbError& e) {
            // The kind separates this refusal from an error that a real connection attempt would
            // raise.
            EXPECT_EQ(e.kind(), db::DbErrorKind::Configuration);
            EXPECT_TRUE(e.text().startsWith("ReportServer: program dosya modunda")) << e.text().toStdString();
        }
    }
}

} // namespace
