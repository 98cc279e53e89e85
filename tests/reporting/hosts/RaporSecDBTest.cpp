/*
 * Checks the report chooser and the REPORTS table behind it: creating and migrating the table,
 * copying, deleting, downloading, uploading and saving designs from the designer. The fixture
 * creates the table, tests add rows with addDesign, and chooser() then opens the form on them.
 * User input is queued in ui before the action that asks for it, and results are read back by SQL.
 * The web service is replaced by a local HTTP stub once useService has been called. Throughout, a
 * design's identity is its UUID in one normal form, braced and in upper case.
 */
#include "reporting/ReportToolFixture.h"

#include "forms/base/FormFactory.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/model/Report.h"
#include "platform/soap/client/Bindings.h"
#include "platform/ui/PrinterList.h"
#include "reporting/hosts/RaporSecDB.h"
#include "services/MerozServis.h"
#include "support/HttpStubServer.h"
#include "support/ModalDriver.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

namespace {

// Both are written in the normal form, so they can be compared directly with stored values.
const QString UuidA = QStringLiteral("{8E1A5C2B-1D2F-4C3B-9A4E-5F6A7B8C9D0E}");
const QString UuidB = QStringLiteral("{5D0C9B8A-7F6E-4D5C-8B3A-2F1E0D9C8B7A}");

QByteArray getResponse(const QString& Items)
{
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StdReports_GetResponse "
            "xmlns=\"http://tempuri.org/\"><StdReports_GetResult>" +
            Items + "</StdReports_GetResult></StdReports_GetResponse></soap:Body></soap:Envelope>")
        .toUtf8();
}

QString item(const QString& Uuid, const QString& Name, const QString& Xml)
{
    // The design is itself XML but travels as the text of an element, so its markup is escaped
    // here to keep the envelope well formed.
    return "<ModulRaporListesi><UUID>" + Uuid +
           "</UUID><MODULID>1</MODULID><FORMCLASS>TFMUSTERI</FORMCLASS><REPORTNAME>" + Name +
           "</REPORTNAME><XML>" + Xml.toHtmlEscaped() + "</XML></ModulRaporListesi>";
}

// Two printers, the first the default; the spooler is never asked.
class TwoPrinters : public ui::PrinterList
{
public:
    QStringList printerNames() const override { return {"Lazer", "Nokta"}; }
    QString defaultPrinterName() const override { return "Lazer"; }
};

class RaporSecDBTest : public ReportToolFixture
{
protected:
    void SetUp() override
    {
        ReportToolFixture::SetUp();
        // The list is registered by address, so TearDown unregisters it before the fixture and its
        // printers member are destroyed.
        ui::setPrinterList(&printers);
        TFRaporSecDB::EnsureReportsTable(*FSDM->DBSetup);
    }
    void TearDown() override
    {
        // Tests that open no chooser leave form null, for which delete does nothing. A test whose
        // form frees itself must reset the pointer first.
        delete form;
        soap::Bindings::instance().remove(QStringLiteral("MerozServis"));
        ui::setPrinterList(nullptr);
        ReportToolFixture::TearDown();
    }
    // MODULID 1 and TFMUSTERI match the filter set in chooser(), so the rows added here are the
    // ones the form lists.
    void addDesign(const QString& Uuid, const QString& Name, bool Deleted = false,
                   const QString& Xml = "<Report/>")
    {
        FSDM->DBSetup->execute(
            "INSERT INTO REPORTS (UUID, MODULID, FORMCLASS, REPORTNAME, XML, DELETED) VALUES (?, 1, "
            "'TFMUSTERI', ?, ?, ?)",
            {Uuid, Name, Xml, Deleted ? 1 : 0});
    }
    // Class name and filter must be set before OpenReports, which loads the list. Designs are
    // added before this call so that the opened list contains them.
    TFRaporSecDB& chooser()
    {
        form = CreateForm<TFRaporSecDB>();
        form->FClassName = "TFMUSTERI";
        form->TReports->eFilter = " MODULID = 1 AND FORMCLASS = 'TFMUSTERI'";
        form->OpenReports();
        return *form;
    }
    void useService()
    {
        // Removes a binding left under the same name before registering one whose host is the stub
        // server.
        soap::Bindings::instance().remove(QStringLiteral("MerozServis"));
        soap::BindingSettings Settings;
        Settings.serviceHost = server.url(QString()) + "/";
        MerozServis::RegisterMerozServis(Settings);
    }
    // Gives the first column of each row as text, in the order of the query; no rows give an empty
    // list.
    QStringList column(const QString& Sql)
    {
        QStringList Values;
        const db::ResultSet Result = FSDM->DBSetup->query(Sql);
        for (size_t Row = 0; Row < Result.rows.size(); ++Row)
            Values << Result.rows[qsizetype(Row)][0].toString();
        return Values;
    }

    TwoPrinters printers;
    TFRaporSecDB* form = nullptr;
    testsupport::HttpStubServer server;
};

TEST_F(RaporSecDBTest, AnOldLayoutTableIsKeptRenamedWithItsRows)
{
    // Replaces the table made in SetUp by one of the old layout, recognisable by its ID column.
    FSDM->DBSetup->execute("DROP TABLE REPORTS");
    FSDM->DBSetup->execute("CREATE TABLE REPORTS (ID INTEGER, ADI TEXT)");
    FSDM->DBSetup->execute("INSERT INTO REPORTS VALUES (1, 'eski'), (2, 'eski 2')");
    TFRaporSecDB::EnsureReportsTable(*FSDM->DBSetup);
    const QStringList Old =
        column("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'REPORTS_OLD_%'");
    ASSERT_EQ(Old.size(), 1);
    // Both old rows survive under the new name, while REPORTS itself is fresh, empty and has the
    // current columns.
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM " + Old[0]), 2);
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT UUID, REPORTNAME, XML FROM REPORTS"), 0);
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].contains(Old[0]));
    // The second call finds the current layout, so it neither renames nor reports again.
    TFRaporSecDB::EnsureReportsTable(*FSDM->DBSetup);
    EXPECT_EQ(ui.messageTexts().size(), 1) << "said once";
}

TEST_F(RaporSecDBTest, SqlServerStatementsOfTheTableAndTheRowQuery)
{
    db::Connection Server("Server");
    db::RecordingBackend& Recording = recordedSqlServer(Server);
    // One row answered for the column query means that an ID column exists, which sends
    // EnsureReportsTable down the migration path.
    Recording.answer("SYS.columns", db::ResultSet::fromValues({"name"}, {{"ID"}}));
    TFRaporSecDB::EnsureReportsTable(Server);
    const QStringList Sent = Recording.statements();
    ASSERT_GE(Sent.size(), 3);
    // The order matters: the check comes first, then the rename, and the new table is built after
    // it. Renaming must precede creation because both use the name REPORTS.
    EXPECT_EQ(
        Sent[0],
        QStringLiteral("SELECT * FROM SYS.columns WHERE Name = 'ID' AND Object_ID = OBJECT_ID('REPORTS')"));
    EXPECT_TRUE(Sent[1].startsWith("EXEC sp_rename 'REPORTS', 'REPORTS_OLD_")) << Sent[1].toStdString();
    EXPECT_FALSE(Sent.join("\n").contains("DROP TABLE REPORTS"));
    EXPECT_TRUE(
        Sent.last().contains("ADD  CONSTRAINT [DF_REPORTS_CREATED]  DEFAULT (getdate()) FOR [CREATED]"));

    // The id is given without braces in lower case and appears in the normal form; the apostrophe
    // in O'Neil is doubled to stay inside the SQL literal.
    EXPECT_EQ(
        TFRaporSecDB::FindReportRowSql("8e1a5c2b-1d2f-4c3b-9a4e-5f6a7b8c9d0e", "O'Neil", "TFMUSTERI"),
        QStringLiteral("SELECT * FROM REPORTS R WHERE ISNULL([DELETED],0) = 0 AND ((UUID = '") + UuidA +
            QStringLiteral("') OR (REPORTNAME = 'O''Neil' AND FORMCLASS = 'TFMUSTERI' AND MODULID = 1))"));
    // Text that is no GUID is not put into the statement at all: the UUID condition becomes 1=0,
    // and the name condition alone can still match.
    EXPECT_EQ(
        TFRaporSecDB::FindReportRowSql("x' OR 1=1 --", "", "TFMUSTERI"),
        QStringLiteral(
            "SELECT * FROM REPORTS R WHERE ISNULL([DELETED],0) = 0 AND (( 1=0 ) OR (REPORTNAME = '' AND "
            "FORMCLASS = 'TFMUSTERI' AND MODULID = 1))"))
        << "a non-GUID id finds nothing by UUID";
}

TEST_F(RaporSecDBTest, ANameHeldOnlyByADeletedDesignIsRefused)
{
    addDesign(UuidA, "Liste");
    addDesign(UuidB, "Silinmiş", true);
    TFRaporSecDB& f = chooser();
    EXPECT_FALSE(f.FindReportRow(UuidB, QString(), "TFMUSTERI")->fieldByName("UUID").asString() == UuidB)
        << "a deleted design is not found by its UUID";
    // Two answers are queued because the first name is refused and the form asks again. The
    // deleted row still holds its name, so the copy ends up as Kopya.
    ui.answerText("Silinmiş").answerText("Kopya");
    f.KopyalaExecute();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"\"Silinmiş\" ismide rapor zaten var. Lütfen farklı bir isim verin."});
    const QStringList Copy = column("SELECT UUID FROM REPORTS WHERE REPORTNAME = 'Kopya'");
    ASSERT_EQ(Copy.size(), 1);
    EXPECT_EQ(TFRaporSecDB::NormalizedUuid(Copy[0]), Copy[0]) << "stored braced, upper case";
    // After copying, the chooser stands on the new row, which is the row the following rename
    // would act on.
    EXPECT_EQ(f.CurrentReportName(), QStringLiteral("Kopya"));
    ui.cancelInput();
    f.YenidenAdlandirExecute();
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM REPORTS WHERE REPORTNAME = 'Kopya'"), 1)
        << "cancel changes nothing";
}

TEST_F(RaporSecDBTest, ASoftDeleteGivesTheRowANewUuid)
{
    addDesign(UuidA, "Liste");
    TFRaporSecDB& f = chooser();
    ASSERT_EQ(f.CurrentUUID(), UuidA);
    ui.answerYes();
    f.RaporSilExecute();
    const QStringList Rows = column("SELECT UUID FROM REPORTS WHERE DELETED = 1");
    ASSERT_EQ(Rows.size(), 1);
    // The row stays in the table with DELETED = 1 under another UUID, so UuidA no longer occurs
    // there. The new value is again in the normal form.
    EXPECT_NE(Rows[0], UuidA);
    EXPECT_EQ(TFRaporSecDB::NormalizedUuid(Rows[0]), Rows[0]);
    EXPECT_TRUE(f.CurrentUUID().isEmpty()) << "deleted designs are hidden";
    f.mnuSilinenler->setChecked(true);
    f.mnuSilinenlerClick();
    EXPECT_EQ(f.CurrentUUID(), Rows[0]);
}

TEST_F(RaporSecDBTest, TheDownloadSkipsKnownDesignsAndInsertsBesideRenamedOnes)
{
    addDesign(UuidA, "Müşteri Listesi", false, "<yerel/>");
    addDesign("{00000000-1111-2222-3333-444444444444}", "Adres Etiketi", false, "<yerel/>");
    useService();
    // The first item has a UUID already present locally, so the local design is kept. The second
    // has a known name but a new UUID, so it is inserted as a further row. Its braces are cut off
    // by mid(1, 36), which takes the 36 characters between them.
    server.answer(getResponse(
        item(UuidA, "Müşteri Listesi", "<Report Title=#$$#Müşteri#$$#/>") +
        item(UuidB.mid(1, 36).toLower(), "Adres Etiketi", "<Report Name=#$$#O#$$##$$#Neil#$$#/>")));
    const QPointer<TFRaporSecDB> Chooser = &chooser();
    // The chooser closes itself after the download and is deleted later by the event loop;
    // flushing the deferred deletes makes this happen before the check.
    Chooser->btnguncelleClick();
    testsupport::flushDeferredDeletes();
    EXPECT_TRUE(Chooser.isNull()) << "closed and freed, also when never shown";
    // The tracked pointer is null by now, so TearDown does not delete the form a second time.
    form = Chooser;
    EXPECT_EQ(column("SELECT XML FROM REPORTS WHERE UUID = '" + UuidA + "'"), QStringList{"<yerel/>"});
    // Each #$$# mark stands for one apostrophe, so the two marks in a row between O and Neil come
    // back as two.
    EXPECT_EQ(column("SELECT XML FROM REPORTS WHERE UUID = '" + UuidB + "'"),
              QStringList{"<Report Name='O''Neil'/>"})
        << "the brace-less UUID is stored in the one form, the apostrophes come back";
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM REPORTS WHERE REPORTNAME = 'Adres Etiketi'"), 2);
}

TEST_F(RaporSecDBTest, AnUploadSendsApostrophesAsMarksAndNeedsTheCode)
{
    addDesign(UuidA, "Liste", false, "<Report Title='Müşteri'/>");
    useService();
    TFRaporSecDB& f = chooser();
    ui.answerText("1234");
    f.AUploadExecute();
    EXPECT_TRUE(server.requests().empty()) << "no code is configured: refused silently";
    // The access code is read from this file at the time of the upload, so the same open form
    // accepts the second attempt.
    folder.writeFile("Installation.Ini", "[Upload]\r\nAccess Code=4321\r\n");
    server.answer(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><StdReports_SetResponse "
        "xmlns=\"http://tempuri.org/\"><StdReports_SetResult>true</StdReports_SetResult>"
        "</StdReports_SetResponse></soap:Body></soap:Envelope>");
    ui.answerText("4321");
    f.AUploadExecute();
    ASSERT_EQ(server.requests().size(), 1);
    const QString Body = QString::fromUtf8(server.lastRequest().body);
    // Apostrophes leave as the marks that the download turns back, so a design survives the round
    // trip.
    EXPECT_TRUE(Body.contains("Title=#$$#Müşteri#$$#")) << Body.toStdString();
    EXPECT_TRUE(Body.contains(UuidA));
    // The single message belongs to the second upload, which confirms that the first one was
    // refused without a word.
    EXPECT_EQ(ui.messageTexts(), QStringList{"İşlem tamalandı."});
}

} // namespace

namespace {

TEST_F(RaporSecDBTest, DesignerSavesInsertOnceThenUpdateAndNeverWriteADeletedRow)
{
    TFRaporSecDB& f = chooser();
    report::Report Design;
    Design.addPage("Page1");
    // The first save has no stored row to update, so it asks for a name and inserts. The design
    // then carries its UUID in the description and its name in the file name; later saves find the
    // row through that UUID.
    ui.answerText("Yeni Tasarım");
    ASSERT_TRUE(f.frxDesigner1SaveReport(Design, false));
    EXPECT_EQ(ui.asked().value(0).detail, QString()) << "a new design starts with its empty file name";
    const QString Uuid = Design.description();
    EXPECT_EQ(TFRaporSecDB::NormalizedUuid(Uuid), Uuid);
    EXPECT_EQ(Design.fileName(), QStringLiteral("Yeni Tasarım"));
    EXPECT_EQ(column("SELECT FORMCLASS || ':' || MODULID FROM REPORTS WHERE UUID = '" + Uuid + "'"),
              QStringList{"TFMUSTERI:1"});

    Design.addPage("Page2");
    ASSERT_TRUE(f.frxDesigner1SaveReport(Design, false));
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM REPORTS"), 1) << "the row of the UUID is updated";
    EXPECT_TRUE(column("SELECT XML FROM REPORTS").value(0).contains("Page2"));

    // Marks the row as deleted behind the designer's back. The UUID in the design now leads to no
    // usable row, so the next save counts as new and asks for a name.
    FSDM->DBSetup->execute("UPDATE REPORTS SET DELETED = 1");
    ui.cancelInput();
    EXPECT_FALSE(f.frxDesigner1SaveReport(Design, false))
        << "a deleted design asks for a name; cancel saves nothing";
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM REPORTS"), 1);
    ui.answerText("İkinci");
    ASSERT_TRUE(f.frxDesigner1SaveReport(Design, true));
    // The deleted row is left as it was and a second, active row is added; the design takes over
    // the new row's UUID.
    EXPECT_EQ(count(*FSDM->DBSetup, "SELECT * FROM REPORTS WHERE ISNULL(DELETED, 0) = 0"), 1);
    EXPECT_NE(Design.description(), Uuid);
}

} // namespace

// The report list fills the chooser's width: the date column takes what the
// name's stored width leaves.
TEST_F(RaporSecDBTest, TheReportListFillsTheChoosersWidth)
{
    addDesign("{00000000-0000-0000-0000-000000000001}", "Aylık Satış");
    TFRaporSecDB& Chooser = chooser();
    Chooser.resize(535, 400);
    Chooser.show();
    // Lets pending show and resize events run first, since the widths are compared after the
    // layout has settled.
    QCoreApplication::processEvents();
    QTableView* Table = Chooser.gridReport->tableView();
    QHeaderView* Header = Table->horizontalHeader();
    int Shown = 0;
    // Hidden sections are left out because they take no room. The visible widths must add up to
    // the viewport exactly, so with the name at 300 the date column gets the remainder.
    for (int Section = 0; Section < Header->count(); ++Section)
        if (!Header->isSectionHidden(Section)) Shown += Header->sectionSize(Section);
    EXPECT_EQ(Shown, Table->viewport()->width());
    EXPECT_EQ(Header->sectionSize(0), 300) << "the name keeps its width";
}
