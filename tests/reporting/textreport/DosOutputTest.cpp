/*
 * Checks how report lines are cut into pages for a dot matrix printer, for ordinary lists
 * (PageDosLines) and for tickets (PageTicketLines). Paging appends a form feed to the last line of
 * a page and then inserts copies of the title and separator, so line positions are counted in the
 * output and not in the input. TicketPieces cuts the paged ticket text into print jobs.
 * PagingRefusal tells beforehand whether a page length leaves room for data, and the paging
 * functions throw for the lengths it refuses.
 */
#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/PrinterCodes.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("satır %1").arg(i);
    return lines;
}

// Gives the output positions of page breaks. A line holding nothing but the form feed is the one
// that ends the whole job, so it is not counted.
QList<int> formFeedLines(const QStringList& lines)
{
    QList<int> found;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QChar(12)) && lines[i] != QString(QChar(12))) found << i;
    }
    return found;
}

// Both extras are off, so that the form feeds and line counts come from paging alone.
TDosOutputSettings plain(int linesPerPage)
{
    TDosOutputSettings s;
    s.CondensedFirstLine = false;
    s.FinalFormFeed = false;
    s.LinesPerPage = linesPerPage;
    return s;
}

} // namespace

TEST(DosOutput, PageBreaksCountInsertedHeaderLines)
{
    const QStringList out = PageDosLines(numbered(170), "BAŞLIK", "------", plain(55));
    // Breaks fall on multiples of 54, one less than the page length. Later pages hold 54 lines,
    // two of them header copies, so 170 lines need three breaks and grow to 176.
    EXPECT_EQ(formFeedLines(out), QList<int>({54, 108, 162}));
    EXPECT_EQ(out.value(55), "BAŞLIK");
    EXPECT_EQ(out.value(56), "------");
}

TEST(DosOutput, TinyPageLengthsMeanNoBreaks)
{
    for (const int n : {0, 1}) {
        const QStringList out = PageDosLines(numbered(20), "T", "S", plain(n));
        EXPECT_TRUE(formFeedLines(out).isEmpty()) << n;
        EXPECT_EQ(out.size(), 20) << n;
    }
    EXPECT_EQ(formFeedLines(PageDosLines(numbered(6), QString(), QString(), plain(2))),
              QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(formFeedLines(PageDosLines(numbered(6), QString(), QString(), plain(3))), QList<int>({2, 4}));
    EXPECT_EQ(formFeedLines(PageDosLines(numbered(40), QString(), QString(), plain(15))),
              QList<int>({14, 28}));
}

TEST(DosOutput, ShortTextGetsOnlyTheFinalFormFeedAndCondensedCode)
{
    TDosOutputSettings s = plain(55);
    s.CondensedFirstLine = true;
    s.FinalFormFeed = true;
    const QStringList out = PageDosLines(numbered(10), QString(), QString(), s);
    ASSERT_EQ(out.size(), 11);
    // The condensed code is appended to the first line and adds no line of its own; the eleventh
    // line is the final form feed.
    EXPECT_EQ(out.first(), "satır 0" + QString(QChar(15)));
    EXPECT_EQ(out.last(), QString(QChar(12)));
    EXPECT_TRUE(formFeedLines(out).isEmpty());
}

TEST(DosOutput, HeaderIsDetectedFromADashLineAfterTheSecondLine)
{
    QStringList lines = numbered(60);
    lines[3] = "----- -----";
    lines[1] = "-- --"; // too early to count
    const QStringList out = PageDosLines(lines, QString(), QString(), plain(10));
    // With empty header arguments the dash line and the line above it serve as the header. The
    // first break is at 9, so their copies stand at 10 and 11.
    EXPECT_EQ(out.value(10), "satır 2");
    EXPECT_EQ(out.value(11), "----- -----");
}

TEST(DosOutput, TicketBreaksAfterTheFirstPageUseTheShorterPages)
{
    TDosOutputSettings s = plain(55);
    s.TicketFirstPageLines = 40;
    const QStringList out = PageTicketLines(numbered(100), QString(), QString(), s);
    // The first break is at the ticket setting itself; the later ones are 25 apart, which is 40
    // less 15.
    EXPECT_EQ(formFeedLines(out), QList<int>({40, 60, 85}));
    EXPECT_TRUE(out[40].endsWith(QString(QChar(12)) + DecodeTicketPrinterCode()));
    s.TicketFirstPageLines = 15; // would divide by zero after the first page: counts as 40
    EXPECT_EQ(formFeedLines(PageTicketLines(numbered(100), QString(), QString(), s)),
              QList<int>({40, 60, 85}));
}

TEST(DosOutput, TicketPiecesGetBlankLinesAfterThePageCode)
{
    TDosOutputSettings s = plain(55);
    s.TicketFirstPageLines = 40;
    const QList<QByteArray> pieces = TicketPieces(PageTicketLines(numbered(50), QString(), QString(), s));
    ASSERT_EQ(pieces.size(), 2) << "the last page prints without a final form feed";
    EXPECT_TRUE(pieces[0].endsWith('\f'));
    // The 22 zero bytes turn into 44 bytes of line ends, cut back to 22: eleven blank lines.
    EXPECT_TRUE(pieces[1].startsWith(QByteArray("\x1b\x63\x30\x04\r\n") +
                                     QByteArray(22, '\0').replace('\0', "\r\n").left(22)));
}

namespace {

// The pages of a paged text, cut after each line that carries a form feed.
QList<QStringList> pagesOf(const QStringList& lines)
{
    // Starts with one empty page so that last() is valid for the first line. A text ending in a
    // form feed leaves an empty page behind, which is dropped.
    QList<QStringList> pages{{}};
    for (const QString& line : lines) {
        pages.last() << line;
        if (line.contains(QChar(12))) pages << QStringList();
    }
    if (pages.last().isEmpty()) pages.removeLast();
    return pages;
}

// Every page after the first starts with the header's copies and carries a data line after them.
void expectDataOnEveryPage(const QStringList& out, const char* what, int length)
{
    const QList<QStringList> pages = pagesOf(out);
    ASSERT_GT(pages.size(), 2) << what << " " << length;
    for (int p = 1; p < pages.size(); ++p) {
        // Must stop here on a short page, since index 2 is read below. startsWith is used because
        // a line may carry a form feed at its end.
        ASSERT_GT(pages[p].size(), 2) << what << " " << length << " page " << p;
        EXPECT_TRUE(pages[p][0].startsWith("T")) << what << " " << length << " page " << p;
        EXPECT_TRUE(pages[p][2].startsWith("satır")) << what << " " << length << " page " << p;
    }
}

} // namespace

TEST(DosOutput, PageLengthsThatLeaveNoRoomAfterTheHeaderAreRefusedNamingTheSetting)
{
    const QStringList lines = numbered(120);
    for (const int n : {2, 3}) {
        const QString refusal = PagingRefusal(lines, "T", "S", plain(n), false);
        EXPECT_TRUE(refusal.contains("\"DOS Çıktı Satır Sayısı\"")) << n << " " << refusal.toStdString();
        EXPECT_THROW(PageDosLines(lines, "T", "S", plain(n)), std::invalid_argument) << n;
    }
    // F = 19 puts the first break after the first page on the separator copy: a page of header only.
    for (const int f : {16, 17, 19}) {
        TDosOutputSettings s = plain(55);
        s.TicketFirstPageLines = f;
        const QString refusal = PagingRefusal(lines, "T", "S", s, true);
        EXPECT_TRUE(refusal.contains("\"1.Sayfada Adisyon kalemleri sayisi\"")) << f;
        EXPECT_THROW(PageTicketLines(lines, "T", "S", s), std::invalid_argument) << f;
    }
    QStringList detected = lines;
    detected[4] = "----- -----";
    EXPECT_FALSE(PagingRefusal(detected, QString(), QString(), plain(3), false).isEmpty())
        << "a header found while paging counts";
    EXPECT_TRUE(PagingRefusal(lines, QString(), QString(), plain(3), false).isEmpty()) << "no header";
    EXPECT_TRUE(PagingRefusal(lines, "T", "S", plain(1), false).isEmpty()) << "no breaks";
    TDosOutputSettings largest = plain(55);
    // A first page longer than the text needs no second page; the check must accept it without its
    // arithmetic overflowing.
    largest.TicketFirstPageLines = std::numeric_limits<int>::max();
    EXPECT_TRUE(PagingRefusal(lines, "T", "S", largest, true).isEmpty()) << "the largest first page";
}

TEST(DosOutput, EveryPageThatIsNotRefusedCarriesADataLineAfterTheHeader)
{
    const QStringList lines = numbered(200);
    // 4 is the shortest length that works with a header: breaks are 3 apart, which leaves two
    // header lines and one data line.
    for (int n = 4; n <= 12; ++n) {
        ASSERT_TRUE(PagingRefusal(lines, "T", "S", plain(n), false).isEmpty()) << n;
        expectDataOnEveryPage(PageDosLines(lines, "T", "S", plain(n)), "N", n);
    }
    for (int f = 16; f <= 60; ++f) {
        TDosOutputSettings s = plain(55);
        s.TicketFirstPageLines = f;
        // Refused lengths are skipped, so this loop ties the two functions together: whatever the
        // check lets through must page properly.
        if (PagingRefusal(lines, "T", "S", s, true).isEmpty())
            expectDataOnEveryPage(PageTicketLines(lines, "T", "S", s), "F", f);
    }
}
