/*
 * Sends prepared reports through the output paths (PDF, printer, images, HTML, spreadsheet and
 * plain text) and reads the results back. The fixture prepares the sample sales report once, so a
 * test that changes the model must prepare again before exporting. PDF files are inspected with
 * the command line tools pdftotext, pdfinfo and pdffonts, which must be installed; spreadsheets
 * are read back with the project's own reader. Listeners record progress as text and can ask to
 * cancel, which must leave no output file behind.
 */
#include "SampleReports.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/model/LineView.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/PictureView.h"
#include "platform/report/model/Units.h"
#include "platform/report/render/HtmlExporter.h"
#include "platform/report/render/ImageExporter.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/report/render/ReportPrinter.h"
#include "platform/report/render/TextPageRenderer.h"
#include "platform/report/render/XlsxExporter.h"
#include "platform/xlsx/XlsxReader.h"
#include "support/TempFolder.h"
#include "support/ZipParts.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;

namespace {

// The text of a PDF as pdftotext reads it, pages separated by form feeds.
QString pdfText(const QString& path)
{
    QProcess process;
    // The layout option keeps columns side by side as on the page, and the final dash sends the
    // text to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait also fails when the tool could not be started, so a missing program ends up here as
    // well as a run of over 30 seconds.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty text goes back to the caller.
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Keeps the progress calls as short texts, so a test can compare the whole sequence at once. The
// number in each text is the progress kind.
class RecordingListener : public ProgressListener
{
public:
    void progressStarted(ProgressKind kind) override
    {
        events.append(QStringLiteral("start %1").arg(int(kind)));
    }
    void progressChanged(ProgressKind kind, int position, int total) override
    {
        events.append(QStringLiteral("%1: %2/%3").arg(int(kind)).arg(position).arg(total));
    }
    void progressFinished(ProgressKind kind) override
    {
        events.append(QStringLiteral("stop %1").arg(int(kind)));
    }
    // Counts the start call as well: with cancelAfter at 2, the cancel is asked for after the
    // start and the first step.
    bool cancelRequested() const override { return events.size() >= cancelAfter; }

    QStringList events;
    qsizetype cancelAfter = 1000;
};

class OutputTest : public ::testing::Test
{
protected:
    OutputTest() : data(reporttest::salesData())
    {
        reporttest::buildSalesReport(report);
        report.setDataSet(QStringLiteral("frDB"), data.get());
        // A constructor cannot use the fatal ASSERT form, which returns a value-less return from
        // the function, so a failed prepare is only recorded here.
        EXPECT_TRUE(report.prepare());
    }

    testsupport::TempFolder folder;
    std::unique_ptr<MemoryDataSet> data;
    Report report;
};

TEST_F(OutputTest, pdfShowsValuesTotalsAndPageNumbers)
{
    const QString path = folder.filePath(QStringLiteral("sales.pdf"));
    ASSERT_TRUE(exportToPdf(*report.preparedReport(), path, nullptr, QStringLiteral("Satış")));
    // pdftotext ends each page with a form feed, which would leave an empty last part if it were
    // not skipped.
    const QStringList pages = pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    const QString& first = pages.at(0);
    const QString& second = pages.at(1);
    for (const char* text : {"Satış Raporu", "Ad / Tutar", "Bölge: East", "1. Ali", "10,50", "2. Veli",
                             "20,00", "Grup toplamı: 30,50", "Sayfa 1/2"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text << "\n" << first.toStdString();
    for (const char* text : {"Bölge: West", "3. Ayşe", "30,25", "Grup toplamı: 30,25", "Genel toplam: 60,75",
                             "Kayıt: 3 / 3", "Sayfa 2/2"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(text))) << text << "\n" << second.toStdString();
    // Text painted twice would read as the title repeated back to back.
    EXPECT_FALSE(first.contains(QStringLiteral("Satış Raporu").repeated(2)));
    EXPECT_FALSE(second.contains(QStringLiteral("Satış Raporu"))) << "the title prints once";
}

TEST_F(OutputTest, exportAndPrintReportProgressAndCancel)
{
    const int exporting = int(ProgressKind::Exporting), printing = int(ProgressKind::Printing);
    RecordingListener listener;
    ASSERT_TRUE(exportToPdf(*report.preparedReport(), folder.filePath(QStringLiteral("a.pdf")), &listener));
    // Compares the full list: one step per page between exactly one start and one stop.
    EXPECT_EQ(
        listener.events,
        (QStringList{QStringLiteral("start %1").arg(exporting), QStringLiteral("%1: 1/2").arg(exporting),
                     QStringLiteral("%1: 2/2").arg(exporting), QStringLiteral("stop %1").arg(exporting)}));

    RecordingListener cancelling;
    // The cancel comes after the step 1/2, so one page has already been handled and the export has
    // to clean up or hold back what it has written.
    cancelling.cancelAfter = 2;
    const QString cancelled = folder.filePath(QStringLiteral("cancelled.pdf"));
    EXPECT_FALSE(exportToPdf(*report.preparedReport(), cancelled, &cancelling));
    EXPECT_FALSE(QFile::exists(cancelled)) << "a cancelled export leaves no file";

    // Printing to a PDF file exercises the printer path on a machine that has no printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("p.pdf")));
    RecordingListener printed;
    ASSERT_TRUE(printPrepared(*report.preparedReport(), printer, &printed));
    EXPECT_EQ(printed.events.first(), QStringLiteral("start %1").arg(printing));
    EXPECT_EQ(printed.events.last(), QStringLiteral("stop %1").arg(printing));
}

TEST_F(OutputTest, landscapePagesKeepTheirSizeInThePdf)
{
    report.pages().first()->setOrientation(Orientation::Landscape);
    // The pages prepared by the fixture are still portrait, so the new orientation needs another
    // run.
    ASSERT_TRUE(report.prepare());
    const QString path = folder.filePath(QStringLiteral("landscape.pdf"));
    ASSERT_TRUE(exportToPdf(*report.preparedReport(), path));
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    // This is A4 on its side: 297 by 210 mm at 72 points per inch, rounded to whole points. A page
    // that lost its orientation would show the two numbers the other way round.
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
}

TEST_F(OutputTest, pdfEmbedsItsFonts)
{
    const QString path = folder.filePath(QStringLiteral("fonts.pdf"));
    ASSERT_TRUE(exportToPdf(*report.preparedReport(), path));
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {path});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 2);
    // The first two lines are the column titles and a rule; the fonts follow, one to a line.
    for (const QString& line : lines.mid(2)) {
        // The output ends with a line break, so the split leaves an empty last part.
        if (line.trimmed().isEmpty()) continue;
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
    }
}

TEST_F(OutputTest, printerOutputMatchesThePages)
{
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(printPrepared(*report.preparedReport(), printer));
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Grup toplamı: 30,50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 2/2")));
    // An unknown printer name must raise an error and not fall back to some other printer.
    EXPECT_THROW(printPrepared(*report.preparedReport(), QStringLiteral("No Such Printer 42")), ReportError);
}

TEST_F(OutputTest, imagesOnePerPage)
{
    const QStringList files =
        exportToImages(*report.preparedReport(), folder.filePath(QStringLiteral("sales.png")));
    ASSERT_EQ(files.size(), 2);
    // Each page gets its own file, with the page number added before the extension.
    EXPECT_TRUE(files.at(1).endsWith(QStringLiteral("sales_2.png")));
    QImage page(files.at(0));
    ASSERT_FALSE(page.isNull());
    // 210 mm at 96 pixels per inch is 793.7, which rounds to 794.
    EXPECT_EQ(page.width(), qRound(mmToPixels(210)));
    EXPECT_NE(page.pixelColor(page.rect().center()).isValid(), false);

    const QStringList jpeg =
        exportToImages(*report.preparedReport(), folder.filePath(QStringLiteral("sales.jpg")), 150);
    ASSERT_EQ(jpeg.size(), 2);
    // The last argument is the resolution: 793.7 * 150 / 96 gives about 1240 pixels. One pixel
    // either way allows for rounding.
    EXPECT_NEAR(QImage(jpeg.at(0)).width(), mmToPixels(210) * 150 / 96, 1.0);
    // The format follows from the file extension, so one that no image format uses is an error.
    EXPECT_THROW(exportToImages(*report.preparedReport(), folder.filePath(QStringLiteral("sales.xyz"))),
                 ReportError);
}

TEST_F(OutputTest, htmlHoldsEveryPageAndText)
{
    // Puts the characters that HTML reserves into the text; the export must escape them or the
    // browser would take part of the title for a tag.
    report.findObject<MemoView>(QStringLiteral("Title"))->setText(QStringLiteral("Satış <Raporu> & Özeti"));
    ASSERT_TRUE(report.prepare());
    const QString path = folder.filePath(QStringLiteral("sales.html"));
    ASSERT_TRUE(exportToHtml(*report.preparedReport(), path, nullptr, QStringLiteral("Satış")));
    const QString html = QString::fromUtf8(folder.readFile(QStringLiteral("sales.html")));
    // One element of this class stands for each prepared page.
    EXPECT_EQ(html.count(QStringLiteral("class=\"page\"")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("Satış &lt;Raporu&gt; &amp; Özeti")));
    EXPECT_TRUE(html.contains(QStringLiteral("Grup toplamı: 30,25")));
    EXPECT_TRUE(html.contains(QStringLiteral("Sayfa 2/2")));
}

// A text of a hand-made prepared page.
PreparedItem textAt(const QString& text, double left, double top, bool bold = false)
{
    PreparedItem item;
    item.text = text;
    // The boxes all have the same size, so position alone decides the row and column of a text.
    item.rect = QRectF(left, top, 90, 18);
    if (bold) item.font.style = FontStyle::Bold;
    return item;
}

// Two pages: a bold header row and one data row on the first, the other data
// row, a rule and a logo on the second.
PreparedReport twoPageList()
{
    PreparedReport prepared;
    PreparedPage first;
    first.sizePixels = QSizeF(794, 1123);
    // The items are out of order on purpose: Tutar comes before Ad, though it lies to its right.
    // Ali sits 0.2 pixels lower than 10,50 and must still share its row. The blank text at 100
    // must not open a column of its own.
    first.items = {textAt("Tutar", 200, 40, true), textAt("Ad", 0, 40, true), textAt("Ali", 0, 60.2),
                   textAt("10,50", 200, 60), textAt("  ", 100, 60)};
    // Copied for the page size; the items are replaced below.
    PreparedPage second = first;
    PreparedItem rule;
    rule.kind = ItemKind::Line;
    rule.rect = QRectF(0, 10, 300, 0);
    PreparedItem logo;
    logo.kind = ItemKind::Picture;
    logo.rect = QRectF(100, 20, 40, 20);
    // The rule and the logo lie above the texts and must add neither a row nor a column to the
    // sheet.
    second.items = {rule, logo, textAt("Veli", 0, 40), textAt("20,00", 200, 40)};
    prepared.pages() = {first, second};
    return prepared;
}

// Reads the whole grid, empty cells included, so that a stray row or column shows up in the
// comparison.
QList<QStringList> sheetRows(const xlsx::SheetCells& cells)
{
    QList<QStringList> rows;
    for (int row = 0; row < cells.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < cells.columnCount(); ++column)
            texts << cells.text(row, column);
        rows << texts;
    }
    return rows;
}

TEST(XlsxExportTest, textsOfStackedPagesFillTheGridByTopAndLeft)
{
    testsupport::TempFolder folder;
    const PreparedReport prepared = twoPageList();
    const QString path = folder.filePath(QStringLiteral("list.xlsx"));
    RecordingListener listener;
    ASSERT_EQ(exportToXlsx(prepared, path, &listener), path);
    // Veli is at 40 on the second page, higher than Ali at 60 on the first, yet comes later
    // because pages are stacked before sorting by position. The columns come from the left edges 0
    // and 200.
    EXPECT_EQ(sheetRows(xlsx::readFirstSheet(path)),
              (QList<QStringList>{{"Ad", "Tutar"}, {"Ali", "10,50"}, {"Veli", "20,00"}}));
    const int exporting = int(ProgressKind::Exporting);
    EXPECT_EQ(listener.events.first(), QStringLiteral("start %1").arg(exporting));
    EXPECT_EQ(listener.events.last(), QStringLiteral("stop %1").arg(exporting));
    EXPECT_TRUE(testsupport::readZipPart(path, "xl/styles.xml").contains("<b/>")) << "the header stays bold";
    EXPECT_FALSE(testsupport::readZipPart(path, "xl/worksheets/sheet1.xml").contains("<drawing"))
        << "no pictures";

    // The extension is corrected to the format that is really written. Callers must use the
    // returned path, because no file exists under the name they asked for.
    const QString asked = folder.filePath(QStringLiteral("old.xls"));
    EXPECT_EQ(exportToXlsx(prepared, asked), folder.filePath(QStringLiteral("old.xlsx")));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("old.xlsx"))));
    EXPECT_FALSE(QFile::exists(asked));

    RecordingListener cancelling;
    cancelling.cancelAfter = 2;
    const QString cancelled = folder.filePath(QStringLiteral("cancelled.xlsx"));
    // An empty path means cancelled, while real failures throw: below, a folder that does not
    // exist and a report without pages.
    EXPECT_TRUE(exportToXlsx(prepared, cancelled, &cancelling).isEmpty());
    EXPECT_FALSE(QFile::exists(cancelled)) << "a cancelled export leaves no file";
    EXPECT_THROW(exportToXlsx(prepared, folder.filePath(QStringLiteral("none/list.xlsx"))), ReportError);
    EXPECT_THROW(exportToXlsx(PreparedReport(), path), ReportError);
}

TEST_F(OutputTest, xlsxHoldsTheEnginePagesInPrintOrder)
{
    const QString path = folder.filePath(QStringLiteral("sales.xlsx"));
    ASSERT_EQ(exportToXlsx(*report.preparedReport(), path), path);
    QStringList texts;
    // Joins cells with a bar and rows with line breaks, so the order of the sheet can be checked
    // by searching in one text.
    for (const QStringList& row : sheetRows(xlsx::readFirstSheet(path)))
        texts << row.join(QLatin1Char('|'));
    const QString sheet = texts.join(QLatin1Char('\n'));
    QStringList expected;
    for (const char* text : {"Satış Raporu", "Bölge: East", "1. Ali", "2. Veli", "Grup toplamı: 30,50",
                             "Sayfa 1/2", "Bölge: West", "3. Ayşe", "Genel toplam: 60,75", "Sayfa 2/2"})
        expected << QString::fromUtf8(text);
    // Each search starts behind the previous match, so a text that is present but too early counts
    // as missing.
    qsizetype from = 0;
    for (const QString& text : expected) {
        const qsizetype at = sheet.indexOf(text, from);
        EXPECT_GE(at, 0) << text.toStdString() << " in order in\n" << sheet.toStdString();
        // A missing text leaves the start where it was, so one failure does not make the later
        // ones fail as well.
        if (at >= 0) from = at + text.size();
    }
}

TEST_F(OutputTest, picturesAndLinesArePainted)
{
    Band* title = report.findObject<Band>(QStringLiteral("ReportTitle1"));
    auto* picture = title->addObject<PictureView>(QStringLiteral("Logo"));
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString logo = folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(blue.save(logo));
    picture->loadFromFile(logo);
    // Auto size takes the 40 by 20 pixels of the image, so the picture covers 500 to 540 across
    // and 0 to 20 down within the band.
    picture->setAutoSize(true);
    picture->setLeft(500);
    auto* rule = title->addObject<LineView>(QStringLiteral("Rule"));
    // The width is zero here; aligning to Width must stretch the line across the band.
    rule->setGeometry(QRectF(0, 25, 0, 0));
    rule->setAlign(ObjectAlign::Width);
    rule->setLineWidth(2);
    rule->setLineColor(Qt::green);
    // A failed load must leave the picture loaded before in place, as the blue pixel is still
    // expected below.
    EXPECT_THROW(picture->loadFromFile(folder.filePath(QStringLiteral("none.png"))), ReportError);
    ASSERT_TRUE(report.prepare());
    const QImage page = renderPageImage(report.preparedReport()->pages().first());
    // The title band starts at the corner of the 10 mm margins, so band positions are shifted by
    // this much on the page image.
    const QPointF origin(mmToPixels(10), mmToPixels(10));
    // This point is the centre of the picture.
    EXPECT_EQ(page.pixelColor((origin + QPointF(520, 10)).toPoint()), QColor(Qt::blue));
    const QColor ruleColor = page.pixelColor((origin + QPointF(300, 25)).toPoint());
    // The limits leave room for a line pixel that is blended with the white page.
    EXPECT_TRUE(ruleColor.green() > 200 && ruleColor.red() < 128)
        << "across the band: " << ruleColor.name().toStdString();
    // Three pixels below the rule the page must be white again, which shows that the line is not
    // drawn too thick.
    EXPECT_EQ(page.pixelColor((origin + QPointF(300, 28)).toPoint()), QColor(Qt::white));
}

TEST(DotMatrixTextTest, placesTextsOnACharacterGrid)
{
    MemoryDataSet data;
    data.addField(QStringLiteral("NAME"), FieldKind::String);
    data.addField(QStringLiteral("AMOUNT"), FieldKind::Float);
    data.addRow({QStringLiteral("Ali"), 1234.5});
    data.addRow({QStringLiteral("Çağla Uzunadlıoğlu"), 7.0});
    Report report;
    report.setDataSet(QStringLiteral("DS"), &data);
    DotMatrixPage* page = report.addDotMatrixPage();
    // Without margins, column 0 of the text is the left edge of the band, and the expected line
    // needs no leading spaces.
    for (auto setMargin : {&ReportPage::setLeftMargin, &ReportPage::setTopMargin, &ReportPage::setRightMargin,
                           &ReportPage::setBottomMargin})
        (page->*setMargin)(0);
    Band* band = page->addBand(BandType::MasterData);
    band->setDataSetName(QStringLiteral("DS"));
    // The band is one character line high, so each data row becomes one line of text.
    band->setHeight(kLineHeight);
    auto* name = band->addObject<DotMatrixMemoView>(QStringLiteral("Name"));
    name->setText(QStringLiteral("[DS.\"NAME\"]"));
    name->setGeometry(QRectF(0, 0, 10 * kCharacterWidth, kLineHeight));
    auto* amount = band->addObject<DotMatrixMemoView>(QStringLiteral("Amount"));
    amount->setText(QStringLiteral("[DS.\"AMOUNT\"]"));
    // Covers columns 12 to 21, leaving two columns free after the name. Aligned right, the 8
    // characters of 1.234,50 begin at column 14 and 7,00 at column 18.
    amount->setGeometry(QRectF(12 * kCharacterWidth, 0, 10 * kCharacterWidth, kLineHeight));
    amount->setHAlign(HAlign::Right);
    amount->displayFormat()->setKind(DisplayKind::Numeric);
    // The pattern has a comma for grouping and a point for decimals, yet the output reads
    // 1.234,50: the pattern marks the places, not the characters printed.
    amount->displayFormat()->setFormatString(QStringLiteral("#,##0.00"));
    ASSERT_TRUE(report.prepare());
    const QString text = renderReportAsText(*report.preparedReport());
    // The long name is cut to its 10 columns, Çağla Uzun, and does not run into the amount. Lines
    // end with a carriage return and line feed, and a form feed closes the page.
    EXPECT_EQ(text, QStringLiteral("Ali           1.234,50\r\nÇağla Uzun        7,00\r\n\f"));
}

} // namespace
