/*
 * Checks how a list of text lines is split into printed pages, with form feeds, repeated header
 * lines and a condensed code, and how ticket output is cut into byte pieces. The tests build
 * numbered lines and a settings object, run the paging function and mostly compare the indexes of
 * the lines that carry a break.
 */
#include "reporting/DosOutput.h"
#include "reporting/PrinterCodes.h"

#include <gtest/gtest.h>

namespace {

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("satır %1").arg(i);
    return lines;
}

QList<int> formFeedLines(const QStringList& lines)
{
    QList<int> found;
    for (int i = 0; i < lines.size(); ++i) {
        // A page break shares its line with text. A line holding nothing but the form feed is the
        // closing one and is left out.
        if (lines[i].contains(QChar(12)) && lines[i] != QString(QChar(12))) found << i;
    }
    return found;
}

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
    // The break comes every 54 output lines. The title and dash line inserted at 55 and 56 are
    // counted, so the next break is at 108 and not two lines later.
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
    // Breaks fall on multiples of the page length minus one: 1, 2, 3, 4 for length 2. The last
    // line, index 5, gets none.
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
    // The dash line at index 3 makes itself and the line above it the header. After the break at
    // index 9 both are repeated, so index 10 holds "satır 2".
    EXPECT_EQ(out.value(10), "satır 2");
    EXPECT_EQ(out.value(11), "----- -----");
}

TEST(DosOutput, TicketBreaksAfterTheFirstPageUseTheShorterPages)
{
    TDosOutputSettings s = plain(55);
    s.TicketFirstPageLines = 40;
    const QStringList out = PageTicketLines(numbered(100), QString(), QString(), s);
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
    // The expected bytes end in 11 blank lines: 22 zero bytes become 44 bytes of CR LF pairs, and
    // the first 22 of those are 11 pairs.
    EXPECT_TRUE(pieces[1].startsWith(QByteArray("\x1b\x63\x30\x04\r\n") +
                                     QByteArray(22, '\0').replace('\0', "\r\n").left(22)));
}
