/*
 * Exports a grid view to HTML, XML Spreadsheet, text and XLSX, prints it to PDF, and reads the
 * results back to check them. The shared fixture fills a view from a database table and keeps four
 * columns visible; tests then change records, summaries or grouping before they export. A changed
 * table shows up only after the dataset is closed and opened again. XLSX and PDF content is read
 * through the external programs unzip and pdftotext, which must be installed. A separate test at
 * the end covers captions that cannot serve as sheet names unchanged.
 */
#include "GridFixture.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/export/XlsxSheetWriter.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/print/GridPrintLink.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/engine/PreparedReport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using grid::GridExportFormat;

// Returns only the standard output, read as UTF-8. A program that cannot be started yields an
// empty text, so the failure appears in the caller's contains() check. The wait ends after 30
// seconds.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened gives empty bytes, which the content checks then report.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds a configured view to the connection, dataset and data source of GridFixture.
class ExportAndPrintTest : public gridtest::GridFixture
{
protected:
    void SetUp() override
    {
        // Must run first, because the lines below already use the connection and the dataset.
        GridFixture::SetUp();
        // Puts angle brackets, an ampersand, quotes and non-ASCII letters into one cell, so each
        // format has to show how it escapes them.
        connection.execute("UPDATE ODA SET ADI='<Köşe & \"Oda\">' WHERE ID=1");
        // Reopening makes the dataset read the changed record.
        dataset.close();
        dataset.open();
        view.setObjectName("DBG");
        view.setDataSource(&source);
        view.createColumnsForFields();
        view.setGridMode(true); // exports take every record, not only the fetched block
        // Three is fewer than the ten records, so an export that stopped at the fetched block
        // would fail the row counts.
        view.dataModel()->setBlockSize(3);
        // Four visible columns are assumed by the text lines and by the colspan of the group rows.
        for (grid::GridColumn* c : view.columns().all())
            c->setVisible(c->fieldName() == "KODU" || c->fieldName() == "ADI" || c->fieldName() == "FIYAT" ||
                          c->fieldName() == "GIRIS");
        // Separates shown text from stored value: 100.1 appears as 100,10 where text is exported
        // and stays 100.1 where a number is.
        view.columns().byFieldName("FIYAT")->setDisplayFormat("#,##0.00");
    }

    // As a member of the derived class, the view is destroyed before the fixture's data source and
    // dataset that it points to.
    grid::GridTableView view;
};

TEST_F(ExportAndPrintTest, FileNamesGetTheirExtensionAndXlsBecomesXlsx)
{
    EXPECT_EQ(grid::exportFileName("/t/Liste", GridExportFormat::Html), "/t/Liste.html");
    // Only the old .xls ending is replaced, whatever its case; an unknown ending such as .dat is
    // kept and the new one added behind it.
    EXPECT_EQ(grid::exportFileName("/t/Liste.xls", GridExportFormat::Xlsx), "/t/Liste.xlsx");
    EXPECT_EQ(grid::exportFileName("/t/Liste.XLS", GridExportFormat::Xlsx), "/t/Liste.xlsx");
    EXPECT_EQ(grid::exportFileName("/t/Liste.xlsx", GridExportFormat::Xlsx), "/t/Liste.xlsx");
    EXPECT_EQ(grid::exportFileName("/t/Liste.", GridExportFormat::Xlsx), "/t/Liste.xlsx");
    EXPECT_EQ(grid::exportFileName("/t/Liste.dat", GridExportFormat::Xlsx), "/t/Liste.dat.xlsx");
    EXPECT_EQ(grid::exportFileName("/t/Liste.", GridExportFormat::Text), "/t/Liste.txt");
    // The dot in the folder name a.b must not be taken for the start of an extension.
    EXPECT_EQ(grid::exportFileName("/t/a.b/Liste", GridExportFormat::XmlSpreadsheet), "/t/a.b/Liste.xml");
}

TEST_F(ExportAndPrintTest, HtmlXmlAndTextAreEscapedAndHoldEveryRecord)
{
    // exportGrid returns the path it really wrote, with the extension added, and the tests read
    // that path.
    const QString html = grid::exportGrid(view, folder.filePath("Liste"), GridExportFormat::Html);
    const QString page = QString::fromUtf8(readAll(html));
    EXPECT_TRUE(page.contains("&lt;Köşe &amp; &quot;Oda&quot;&gt;"));
    // One caption row and ten records.
    EXPECT_EQ(page.count("<tr>"), 11);
    EXPECT_TRUE(page.contains("<td align=\"right\">100,10</td>"));

    const QString xml = grid::exportGrid(view, folder.filePath("Liste"), GridExportFormat::XmlSpreadsheet);
    const QString sheet = QString::fromUtf8(readAll(xml));
    EXPECT_TRUE(sheet.contains("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""));
    EXPECT_TRUE(sheet.contains("&lt;Köşe &amp; &quot;Oda&quot;&gt;"));
    // The cell holds the number itself, with a point, not the display text 100,10 that the HTML
    // shows.
    EXPECT_TRUE(sheet.contains("<Data ss:Type=\"Number\">100.1</Data>"));
    EXPECT_TRUE(sheet.contains("2024-01-05T10:30:00.000"));
    EXPECT_EQ(sheet.count("<Row>"), 11);

    const QString text = grid::exportGrid(view, folder.filePath("Liste"), GridExportFormat::Text);
    const QStringList lines = QString::fromUtf8(readAll(text)).split("\r\n");
    // One caption line, ten records and the empty piece after the final line break. An assertion,
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 12);
    // No separators: each cell padded to its column's widest text.
    EXPECT_EQ(lines[0],
              "KODU" + QString("ADI").leftJustified(14) + "FIYAT " + QString("GIRIS").leftJustified(19));
    EXPECT_EQ(lines[1], "A101<Köşe & \"Oda\">100,1005.01.2024 10:30:00");
    // An empty FIYAT still fills its six places, so the date stays in its column.
    EXPECT_EQ(lines[6], "C302" + QString("dağ").leftJustified(14) + QString(6, ' ') + "11.03.2024 08:00:00");
}

// An XML parser turns a literal carriage return into a line feed, so the text survives reading
// only if the export writes it as a character reference.
TEST_F(ExportAndPrintTest, XmlSpreadsheetCellsReadBackWithTheirCarriageReturns)
{
    connection.execute("UPDATE ODA SET ADI=? WHERE ID=1", {QStringLiteral("iki\r\nsatır\r")});
    dataset.close();
    dataset.open();
    const QString xml = grid::exportGrid(view, folder.filePath("Liste"), GridExportFormat::XmlSpreadsheet);
    QXmlStreamReader reader(readAll(xml));
    QStringList texts;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Data"))
            texts << reader.readElementText();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("iki\r\nsatır\r"))) << texts.join('|').toStdString();
}

TEST_F(ExportAndPrintTest, XlsxHoldsTypedNumbersAndDatesOrTheShownTexts)
{
    const QString file = grid::exportGrid(view, folder.filePath("Liste.xls"), GridExportFormat::Xlsx);
    EXPECT_TRUE(file.endsWith("Liste.xlsx"));
    // unzip -p sends the named part of the archive to standard output, so nothing has to be
    // unpacked.
    const QString sheet = run("unzip", {"-p", file, "xl/worksheets/sheet1.xml"});
    const QString strings = run("unzip", {"-p", file, "xl/sharedStrings.xml"});
    // Texts sit in the shared strings part and not in the sheet. Quotes need no escaping inside
    // element text, so they stay plain here.
    EXPECT_TRUE(strings.contains("&lt;Köşe &amp; \"Oda\"&gt;")) << strings.toStdString();
    EXPECT_TRUE(sheet.contains("<v>100.1</v>")) << sheet.toStdString();
    // 45296 counts the days up to 5 January 2024, and 10.5 of 24 hours add 0.4375.
    EXPECT_TRUE(sheet.contains("<v>45296.4375</v>")); // 2024-01-05 10:30 as a serial date
    EXPECT_TRUE(sheet.contains("<col "));

    grid::GridExportOptions shownTexts;
    // With typed values off, the number is stored as its display text and so moves to the shared
    // strings.
    shownTexts.typedValues = false;
    const QString texts =
        grid::exportGrid(view, folder.filePath("Metin"), GridExportFormat::Xlsx, shownTexts);
    EXPECT_TRUE(run("unzip", {"-p", texts, "xl/sharedStrings.xml"}).contains("100,10"));
    // The folder does not exist; the export reports this with its own exception and does not
    // create it.
    EXPECT_THROW(grid::exportGrid(view, folder.filePath("yok/klasor/Liste"), GridExportFormat::Xlsx),
                 grid::GridExportError);
}

TEST_F(ExportAndPrintTest, PageSettingsRoundTripAndPageTextsInEitherLanguage)
{
    grid::PageSettings s;
    s.paper = grid::PaperCode::Custom;
    // Custom sizes are in thousandths of a millimetre: 100000 and 150500 are 100 and 150.5 mm, and
    // landscape swaps the two sides.
    s.customWidth = 100000;
    s.customHeight = 150500;
    s.landscape = true;
    s.marginLeft = 5.5;
    // The stored form uses one Name=value entry per line, so a title with a line break has to be
    // encoded to survive the round trip.
    s.title = "Oda\nListesi";
    s.footerTexts = {"", "", "[Sayfa #] / [Toplam Sayfalar]"};
    EXPECT_EQ(grid::PageSettings::fromBytes(s.toBytes()), s);
    EXPECT_EQ(s.pageSizeMm(), QSizeF(150.5, 100));
    EXPECT_THROW(grid::PageSettings::fromBytes("Paper=7\r\n"), std::invalid_argument);
    EXPECT_THROW(grid::PageSettings::fromBytes("MarginLeft=geniş\r\n"), std::invalid_argument);

    // Single-digit day, month, hour and minute show that the leading zeros are written.
    const QDateTime when(QDate(2024, 6, 7), QTime(9, 5));
    EXPECT_EQ(grid::expandPageText("[Page #] / [Total Pages] [Date Printed] [Time Printed]", 2, 5, when),
              "2 / 5 07.06.2024 09:05");
    EXPECT_EQ(
        grid::expandPageText("[Sayfa #] / [Toplam Sayfalar]\n[Tarih Yazdırma] [Saat Yazdırma]", 1, 3, when),
        "1 / 3\n07.06.2024 09:05");
}

TEST_F(ExportAndPrintTest, PrintLinkPreparesEveryRecordAndWritesThePdf)
{
    grid::GridPrintLink link(&view);
    // A reference, so the changes below act on the link's own settings.
    grid::PageSettings& s = link.pageSettings();
    s.paper = grid::PaperCode::A5;
    s.title = "Oda Listesi";
    s.headerTexts[2] = "[Tarih Yazdırma]";
    s.footerTexts[2] = "[Sayfa #] / [Toplam Sayfalar]";
    view.columns().byFieldName("FIYAT")->setSummary(grid::SummaryPosition::Footer,
                                                    {grid::SummaryKind::Sum, "#,##0.00"});
    view.setFooterVisible(true);
    for (int i = 0; i < 4; ++i) // forty rows: more than one A5 page
        connection.execute("INSERT INTO ODA SELECT ID + " + QString::number((i + 1) * 10) +
                           ", KODU, ADI, FIYAT, KAT, GIRIS, AKTIF FROM ODA WHERE ID <= 10");
    dataset.close();
    dataset.open();

    // A fixed time makes the printed date predictable.
    const auto prepared = link.prepare(QDateTime(QDate(2024, 6, 7), QTime(9, 5)));
    // An assertion, because the second page is read below.
    ASSERT_GE(prepared->pageCount(), 2);
    const int pages = prepared->pageCount();
    const QStringList first = prepared->pageTexts(0);
    EXPECT_TRUE(first.contains("Oda Listesi"));
    EXPECT_TRUE(first.contains("07.06.2024"));
    EXPECT_TRUE(first.contains(QString("1 / %1").arg(pages)));
    const QStringList last = prepared->pageTexts(pages - 1);
    EXPECT_TRUE(last.contains("2.657,00")) << last.join('|').toStdString(); // 5 x 531,40
    EXPECT_TRUE(prepared->pageTexts(1).contains("KODU"));                   // captions repeat on every page

    const QString pdf = folder.filePath("liste.pdf");
    link.exportPdf(pdf);
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Oda Listesi"));
    // Blanks are removed first, since the layout of the extracted text may space the parts
    // differently; "2 / 2" is then found as 2/2.
    EXPECT_TRUE(QString(text).remove(' ').contains(QString("%1/%1").arg(pages)))
        << text.right(400).toStdString();
    // Shows that the letters outside ASCII can be read back from the PDF as text.
    EXPECT_TRUE(text.contains("Köşe"));
}

// Groups print and export expanded, with their group rows and group footers,
// also when a group is collapsed on screen and the view was in grid mode.
TEST_F(ExportAndPrintTest, PrintAndExportsShowTheGroupsExpanded)
{
    view.columns().byFieldName("FIYAT")->setSummary(grid::SummaryPosition::GroupFooter,
                                                    {grid::SummaryKind::Sum, "#,##0.00"});
    view.setGroupFooterMode(grid::GroupFooterMode::WhenExpanded);
    view.groupBy(view.columns().byFieldName("KAT"));
    // Collapses the first group; its records must still appear in the output, as A101 does below.
    view.grouping()->setExpanded(0, false);

    const QString text = grid::exportGrid(view, folder.filePath("Gruplu"), GridExportFormat::Text);
    const QStringList lines = QString::fromUtf8(readAll(text)).split("\r\n");
    ASSERT_EQ(lines.size(), 1 + 10 + 5 * 2 + 1); // captions, records, a group row and a footer per group
    EXPECT_EQ(lines[1], "KAT : 1");
    EXPECT_TRUE(lines[2].startsWith("A101"));
    EXPECT_EQ(lines[4].trimmed(), "100,20"); // KAT 1: 100.10 + 0.10
    EXPECT_EQ(lines[5], "KAT : 2");

    const QString html =
        QString::fromUtf8(readAll(grid::exportGrid(view, folder.filePath("Gruplu"), GridExportFormat::Html)));
    // The group row spans the four visible columns.
    EXPECT_TRUE(html.contains("<tr><td colspan=\"4\"><b>KAT : 3</b></td></tr>"));
    EXPECT_TRUE(html.contains("<b>250,00</b>"));
    const QString xlsx = grid::exportGrid(view, folder.filePath("Gruplu.xlsx"), GridExportFormat::Xlsx);
    EXPECT_TRUE(run("unzip", {"-p", xlsx, "xl/sharedStrings.xml"}).contains("KAT : 5"));
    // A group sum goes into the sheet as the number 151, while print shows it formatted as 151,00.
    EXPECT_TRUE(run("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"}).contains("<v>151</v>")); // KAT 4 sum

    grid::GridPrintLink link(&view);
    const auto prepared = link.prepare();
    const QStringList page = prepared->pageTexts(0);
    EXPECT_TRUE(page.contains("KAT : 1"));
    EXPECT_TRUE(page.contains("A102"));
    EXPECT_TRUE(page.contains("100,20"));
    const QString pdf = folder.filePath("gruplu.pdf");
    link.exportPdf(pdf);
    const QString printed = run("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(printed.contains("KAT : 4")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("151,00"));
}

} // namespace

// Excel allows no sheet name that starts or ends with an apostrophe or contains one of []:*?/\, so
// such captions have to be changed. An apostrophe inside, as in Müşteri'ler, is allowed, and ''
// has nothing left once its apostrophes are gone.
TEST(XlsxSheetNames, ACaptionWithApostrophesAroundItStillNamesItsSheet)
{
    QTemporaryDir dir;
    for (const char* caption : {"'Rapor'", "Müşteri'ler", "''", "[Satış]:*?/\\"}) {
        grid::XlsxSheetWriter writer(dir.filePath("a.xlsx"), QString::fromUtf8(caption));
        writer.writeText(0, 0, "x");
        // close() is called explicitly so that an error in finishing the workbook is raised here,
        // where the test can name the caption.
        EXPECT_NO_THROW(writer.close()) << caption;
        EXPECT_TRUE(QFile::exists(dir.filePath("a.xlsx"))) << caption;
    }
}
