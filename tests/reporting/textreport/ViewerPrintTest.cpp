/*
 * Checks how the viewer's lines become a printable stream and how that stream is painted on
 * sheets. PrintViewerText turns the lines into items with bold flags, repeated headers, footers
 * and form feeds, and PaintViewerText draws them on a QPrinter. The first tests inspect the items
 * alone. The later ones paint to a temporary PDF and count its pages, or expect an exception when
 * a page cannot fit its sheet.
 */
#include "reporting/textreport/ViewerPrint.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The separator takes the place of a numbered line, so the text at index 75 is still "satır 75".
// With separatorAt -1 no line matches and the report has no header end.
QStringList report(int count, int separatorAt)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << (i == separatorAt ? QString("---- ----") : QString("satır %1").arg(i));
    return lines;
}

// Indexes of the source lines that come right after each footer's form feed.
QList<QString> footers(const QList<TViewerPrintItem>& items)
{
    // Collects the footer texts themselves, in stream order.
    QList<QString> found;
    for (const auto& item : items) {
        if (item.text.startsWith(" Sayfa : ")) found << item.text;
    }
    return found;
}

// Gives the first match or -1. Header lines recur on later pages, so only the numbered body lines
// identify one position.
int itemIndexOf(const QList<TViewerPrintItem>& items, const QString& text)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].text == text) return i;
    }
    return -1;
}

} // namespace

TEST(ViewerPrint, FootersFallBeforeTheLinesOfEachPage)
{
    const QList<TViewerPrintItem> items = PrintViewerText(report(230, 2), 75, 1);
    // The last footer ends without the trailing blank that the others have.
    EXPECT_EQ(footers(items), QList<QString>({" Sayfa : 1 ", " Sayfa : 2 ", " Sayfa : 3 ", " Sayfa : 4"}));
    // The first break comes at the page length, 75, and later ones at multiples of 72, which is
    // the page length less three: 144 and 216.
    for (const int line : {75, 144, 216}) {
        const int at = itemIndexOf(items, QString("satır %1").arg(line));
        // Keeps the look back of six items inside the list, also when the line was not found and
        // the index is -1.
        ASSERT_GT(at, 6);
        EXPECT_EQ(items[at - 1].text, "---- ----") << "the header repeats before line " << line;
        EXPECT_EQ(items[at - 2].text, "satır 1");
        // Going back from the body line there are three header lines, two more items and then the
        // form feed.
        EXPECT_EQ(items[at - 6].kind, TViewerPrintItem::Kind::FormFeed);
    }
}

TEST(ViewerPrint, TitleBlockIsBoldUntilTheSeparator)
{
    const QList<TViewerPrintItem> items = PrintViewerText(report(10, 2), 75, 1);
    EXPECT_TRUE(items[0].bold);
    EXPECT_TRUE(items[2].bold) << "the separator itself still bold";
    EXPECT_FALSE(items[3].bold);
}

TEST(ViewerPrint, WithoutSeparatorAllBoldAndNoFooters)
{
    // Lines are bold until a separator is met, so with none the whole report stays bold, and
    // nothing is added to the 200 lines.
    const QList<TViewerPrintItem> items = PrintViewerText(report(200, -1), 75, 1);
    EXPECT_TRUE(footers(items).isEmpty());
    EXPECT_EQ(items.size(), 200);
    EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](const auto& i) { return i.bold; }));
}

TEST(ViewerPrint, TinyPageLengthsMeanNoBreaks)
{
    // A length of three or less leaves no room after the three header lines, so the stream keeps
    // its 20 items and gets no closing footer either.
    for (const int p : {0, 1, 2, 3}) {
        const QList<TViewerPrintItem> items = PrintViewerText(report(20, 2), p, 1);
        EXPECT_TRUE(footers(items).isEmpty()) << p;
        EXPECT_EQ(items.size(), 20) << p;
    }
    EXPECT_EQ(ViewerPageLength(75, true), 53);
    EXPECT_EQ(ViewerPageLength(4, true), 2) << "landscape scaling can make a page too short: no breaks then";
}

TEST(ViewerPrint, AccountLinesAreBoldInTheAccountingModule)
{
    // The account lines stand behind the separator, so the title rule no longer makes them bold.
    // With 64 as the third argument " 100 KASA" is bold, while a four digit number and one
    // starting with 0 are not.
    const QStringList lines{"Mizan", "---- ----", " 100 KASA", " 1001 ALT", " 099 X"};
    const QList<TViewerPrintItem> items = PrintViewerText(lines, 75, 64);
    EXPECT_TRUE(items[2].bold);
    EXPECT_FALSE(items[3].bold);
    EXPECT_FALSE(items[4].bold);
}

TEST(ViewerPrint, LandscapeIsProposedForWideReports)
{
    QStringList lines = report(20, -1);
    // The widest counted line is quoted at the start of the question, here 120.
    lines[5] = QString(120, 'x');
    QStringList asked;
    auto ask = [&asked](const QString& q) {
        asked << q;
        return true;
    };
    auto same = [](const QString& t) { return t; };
    EXPECT_TRUE(AskLandscape(lines, false, 105, 9, ask, same));
    EXPECT_EQ(asked, QStringList({"120 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?"}));
    lines[5] = "kısa";
    lines[17] = QString(200, 'x');
    asked.clear();
    EXPECT_FALSE(AskLandscape(lines, false, 105, 9, ask, same)) << "line 17 does not count";
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(AskLandscape(lines, true, 105, 9, ask, same)) << "narrow in landscape: back to portrait";
}

namespace {

// Pages of the PDF the painter writes for the stream, on A4 whatever the locale's default.
int pdfPages(const QList<TViewerPrintItem>& items, int fontSize, bool* refused = nullptr)
{
    // Declared first and so destroyed last: the PDF file is closed before its folder is removed.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("rapor.pdf"));
    try {
        PaintViewerText(printer, items, "Courier New", fontSize, true);
    } catch (const std::runtime_error&) {
        // Only a runtime_error counts as a refusal. The file is then missing and the function
        // returns 0.
        if (refused) *refused = true;
    }
    QFile pdf(dir.filePath("rapor.pdf"));
    if (!pdf.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = pdf.readAll();
    // "/Type /Page" also matches inside "/Type /Pages", so the page tree nodes are taken off:
    // three pages and one node count as 4 - 1 = 3.
    return int(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
}

} // namespace

TEST(ViewerPrint, EachPageOfTheReportIsOneSheet)
{
    // Breaks fall at 40 and at 2 * 37 = 74. The next would be 111, beyond the 100 lines.
    EXPECT_EQ(pdfPages(PrintViewerText(report(100, 2), 40, 1), 9), 3)
        << "footers before lines 40 and 74, then the last page";
    EXPECT_EQ(pdfPages(PrintViewerText(report(230, 2), 75, 1), 9), 4) << "the defaults: 75 lines, size 9";
    EXPECT_EQ(LongestViewerSheet(PrintViewerText(report(230, 2), 75, 1)), 80);
    bool refused = false;
    EXPECT_GT(pdfPages(PrintViewerText(report(230, -1), 75, 1), 30, &refused), 4)
        << "without a header there are no pages: the lines flow on at the font's spacing";
    EXPECT_FALSE(refused);
}

TEST(ViewerPrint, APageThatCannotFitItsSheetIsRefusedBeforeAnythingPrints)
{
    bool refused = false;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath("rapor.pdf"));
        PaintViewerText(printer, PrintViewerText(report(230, 2), 75, 1), "Courier New", 30, true);
    } catch (const std::runtime_error& error) {
        refused = true;
        const QString text = QString::fromStdString(error.what());
        // The message names the longest sheet and the font size, the two values the user can
        // change to make it fit.
        EXPECT_TRUE(text.contains("80 satırlık") && text.contains("30 punto")) << text.toStdString();
    }
    EXPECT_TRUE(refused);
    refused = false;
    EXPECT_EQ(pdfPages(PrintViewerText(report(230, 2), 75, 1), 30, &refused), 0) << "no PDF begun";
    EXPECT_TRUE(refused);
    refused = false;
    // The page length exceeds the 230 lines, so no form feed splits them and they would all have
    // to fit on one sheet.
    EXPECT_EQ(pdfPages(PrintViewerText(report(230, 2), 300, 1), 9, &refused), 0)
        << "one page of 300 lines, without a form feed, is one sheet or nothing";
    EXPECT_TRUE(refused);
}
