/*
 * Checks how text report layouts become SQL, text and files. Two plain tests call the block SQL
 * and output choice functions directly. The fixture tests fill a small database, write a layout
 * file, set the global ListOutputType and call PrintTextReport, which reads that global to decide
 * where the result goes. The result is then read back from the saved file, from the modal viewer
 * or from the recorded messages, so every scripted answer must be in place before the print call.
 */
#include "reporting/ReportingFixture.h"

#include "core/DataModuleCreate.h"
#include "core/state/ProgramGlobals.h"
#include "reporting/textreport/Cikti.h"
#include "reporting/textreport/TextReport.h"
#include "support/ModalDriver.h"

#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

class TextReportTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        // A has two rows and B one, so the row counts of two bands in one report can be told
        // apart.
        exec({"CREATE TABLE A (ADI NVARCHAR(20))", "INSERT INTO A VALUES ('a1')",
              "INSERT INTO A VALUES ('a2')", "CREATE TABLE B (ADI NVARCHAR(20))",
              "INSERT INTO B VALUES ('b1')", "CREATE TABLE PTARIH (TARIH DATETIME)",
              "INSERT INTO PTARIH VALUES ('2024-01-31')"});
    }
    void TearDown() override
    {
        if (HasFailure()) {
            // The recorded messages go into the failure log before the base class tears down,
            // since an unexpected message is often the only trace of why a print went wrong.
            for (const auto& asked : ui.asked())
                ADD_FAILURE() << "UI: " << asked.text.toStdString();
        }
        ReportingFixture::TearDown();
    }

    // Prints through the file output and returns the saved lines.
    QStringList printToFile(const QString& layout, db::Dataset* header = nullptr,
                            db::Dataset* detail = nullptr)
    {
        ListOutputType = 3;
        const QString target = folder.filePath("Text/out.txt");
        // The answer must be queued before printing, because the target is asked for during the
        // print call.
        ui.answerFile(target);
        PrintTextReport(layout, header, detail);
        // A line break at the end of the file gives an extra empty last entry, so callers look at
        // single lines or a leading slice.
        return QString::fromUtf8(folder.readFile("Text/out.txt")).split("\r\n");
    }

    // The viewer's text of a screen output, closing it.
    QString viewerTextOf(const std::function<void()>& print)
    {
        QString shown;
        // The handler has to be registered first, because print() does not return while the modal
        // is open. A modal of another class is closed too and leaves the text empty.
        testsupport::onNextModal([&shown](QWidget* modal) {
            if (auto* viewer = qobject_cast<TFCikti*>(modal)) shown = viewer->M->toPlainText();
            modal->close();
        });
        print();
        return shown;
    }
};

} // namespace

TEST(BlockSQL, ProgramDateAndExtraConditionAreInserted)
{
    // The condition goes behind each WHERE, the subquery's included, and the date is inserted as
    // given, so the caller supplies its quotes.
    EXPECT_EQ(
        PrepareBlockSQL("SELECT * FROM T WHERE D<=BUGUN AND X IN (SELECT Y FROM U WHERE Z=1)", "'2024-01-31'",
                        "K=2"),
        "SELECT * FROM T WHERE (K=2) AND D<='2024-01-31' AND X IN (SELECT Y FROM U WHERE (K=2) AND Z=1)");
    // An OR of the condition stays inside its parentheses.
    EXPECT_EQ(PrepareBlockSQL("SELECT * FROM T WHERE SUBEID=1", "'d'", "A=1 OR 1=1"),
              "SELECT * FROM T WHERE (A=1 OR 1=1) AND SUBEID=1");
    // Without a WHERE there is no place for the condition, and it is dropped.
    EXPECT_EQ(PrepareBlockSQL("SELECT * FROM T", "'d'", "K=2"), "SELECT * FROM T");
    EXPECT_EQ(PrepareBlockSQL("SELECT BUGUN", "'d'", QString()), "SELECT 'd'");
}

TEST(OutputTable, LayoutKindAndOutputTypeChooseTheOutput)
{
    using O = TTextReportOutput;
    // The same type number means different things per layout kind: 5 gives None for FKART.RPF,
    // ReportDesign for FLISTE.LST and Xml for YEVDEF.RPR.
    const struct
    {
        const char* layout;
        int type;
        O output;
    } cases[] = {
        {"FKART.RPF", 0, O::Screen},        {"FKART.RPF", 1, O::Screen},  {"FKART.RPF", 2, O::Excel},
        {"FKART.RPF", 5, O::None},          {"FKART.RPF", 9, O::Printer}, {"FLISTE.LST", 1, O::ScreenII},
        {"FLISTE.LST", 5, O::ReportDesign}, {"FLISTE.LST", 9, O::None},   {"YEVDEF.RPR", 5, O::Xml},
        {"YEVDEF.RPR", 9, O::Printer},      {"X.TXT", 4, O::None},        {"XTCIN.RPF", 9, O::Screen},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextReportOutputFor(c.layout, c.type, "0"), c.output) << c.layout << " " << c.type;
    // Type 0 would give Screen for FKART.RPF, but here the third argument decides: "1" prints and
    // "7" gives no output.
    EXPECT_EQ(TextReportOutputFor("TCIN.RPF", 0, "1"), O::Printer) << "folio layouts follow their own key";
    EXPECT_EQ(TextReportOutputFor("FFATURA.RPF", 0, "7"), O::None);
}

TEST_F(TextReportTest, TwoSqlBlocksFillTwoBands)
{
    writeLayout("IKI.LST", {"Liste", ">>>>>>>>>>>>>>>", "SELECT ADI FROM A ORDER BY ADI", "{[ADI ]}",
                            ">>>>>>>>>>>>>>>", "SELECT ADI FROM B", "{[ADI ]}"});
    const QStringList lines = printToFile("IKI.LST");
    // The marker {[ADI ]} is eight characters wide, and so is the value that replaces it: a blank,
    // a1 and five blanks.
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Liste", " a1     ", " a2     "}));
    const qsizetype second = lines.indexOf(" b1     ");
    EXPECT_GT(second, 3);
    EXPECT_EQ(lines.count(" Listelenen    2") + lines.count(" Listelenen    1"), 2);
}

TEST_F(TextReportTest, AMissingLayoutIsReportedAndTheViewerIsEmpty)
{
    ListOutputType = 0;
    const QString shown = viewerTextOf([] { PrintTextReport("YOK.LST", nullptr, nullptr); });
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_FALSE(ui.messageTexts().isEmpty());
    EXPECT_TRUE(ui.messageTexts().first().endsWith("YOK.LST Form Dosyasi Bulunamadi"))
        << ui.messageTexts().first().toStdString();
}

TEST_F(TextReportTest, ARecordFormShowsOnScreenAndResetsTheOutputType)
{
    db::Dataset* header = open("SELECT ADI FROM A ORDER BY ADI");
    // The file name keeps the first eight characters of the given name: FKARTLARI becomes
    // FKARTLAR.
    TextReportFileHeader(header, "FKARTLARI");
    ASSERT_TRUE(QFileInfo::exists(folder.filePath("TSR/FKARTLAR.Rpf")));
    // Type 2 means Excel for FKART.RPF in the table above, yet this form reaches the viewer, and
    // the global is back at 0 afterwards.
    ListOutputType = 2;
    const QString shown = viewerTextOf([header] { PrintTextReport("FKARTLAR.Rpf", header, nullptr); });
    EXPECT_EQ(shown, "ADI       :        a1   ") << "the value cut to the marker's five characters";
    EXPECT_EQ(ListOutputType, 0);
}

TEST_F(TextReportTest, XmlOutputWritesTheDataFileInTheExportFolder)
{
    writeLayout("VERI.TXT", {"{[ADI ]}"});
    ListOutputType = 5;
    PrintTextReport("VERI.TXT", nullptr, open("SELECT ADI FROM A"));
    // The export name is fixed and does not follow the layout's name.
    const QString xml = QString::fromUtf8(folder.readFile("EXPORT/XMLDosya.XML"));
    EXPECT_TRUE(xml.contains("urn:schemas-microsoft-com:rowset"));
    EXPECT_TRUE(xml.contains("<z:row ADI=\"a1\"/>")) << xml.toStdString();
}

TEST_F(TextReportTest, AListWithThePrinterTypeComposesButPrintsNothing)
{
    writeLayout("L.LST", {"{[ADI ]}"});
    // Type 9 maps to None for .LST layouts, so the call still succeeds but asks nothing and leaves
    // no spool file.
    ListOutputType = 9;
    EXPECT_TRUE(PrintTextReport("L.LST", nullptr, open("SELECT ADI FROM A")));
    EXPECT_TRUE(ui.asked().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Temp/Dokum0.Txt")));
}
