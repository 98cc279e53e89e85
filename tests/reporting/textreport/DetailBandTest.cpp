/*
 * Expands the detail band of a text layout against small tables and compares the resulting lines
 * character by character. Each test creates its table, opens a dataset and passes the layout lines
 * to ExpandDetailBand, mostly through expand(), which also checks where the index ends up. The
 * call changes the lines in place and fills the head lines. The expected strings are built from
 * column widths: a marker fills as many columns as it takes up in the layout, brackets included,
 * and the braces become blanks.
 */
#include "reporting/ReportingFixture.h"

#include "reporting/textreport/DetailBand.h"

namespace {

class DetailBandTest : public ReportingFixture
{
protected:
    // The layout's lines with the band at BandIndex expanded.
    QStringList expand(QStringList lines, int bandIndex, db::Dataset* detail,
                       const QString& layout = "TEST.LST")
    {
        // The band moves the index past the lines it inserts, so it works on a copy. The check
        // uses value(), which gives an empty string for an index out of range, so a wrong index
        // fails the test instead of crashing it.
        int index = bandIndex;
        ExpandDetailBand(lines, index, detail, context(layout), head);
        EXPECT_EQ(lines.value(index), " ") << "the band line ends as one blank, the index on it";
        return lines;
    }

    // Filled by the call with the title and separator found above the band, for tests that look at
    // them afterwards.
    TBandHeadLines head;
};

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

TEST_F(DetailBandTest, AnEmptyDataSetGivesSeparatorZeroTotalAndCount)
{
    exec({"CREATE TABLE T (ADI NVARCHAR(20), TUTAR FLOAT)"});
    const QStringList out =
        expand({"Liste", "ADI        TUTAR", "-----------------", "{[ADI     ] [+TUTAR  ]}"}, 3,
               open("SELECT * FROM T"));
    // The band is 23 wide: two braces, two markers of 10 and the blank between them. The rule is a
    // blank and 22 signs, and the total puts its 0 in column 22, the last column of the TUTAR
    // marker.
    EXPECT_EQ(out, QStringList({"Liste", "ADI        TUTAR", "-----------------", " " + QString(22, '='),
                                blanks(21) + "0 ", " ", " _______________", " Listelenen    0", " "}));
    EXPECT_EQ(head.TitleLine, "ADI        TUTAR");
    EXPECT_EQ(head.SeparatorLine, "-----------------");
}

TEST_F(DetailBandTest, GroupBreaksCountAndTotalEachGroup)
{
    exec({"CREATE TABLE T (GRUP NVARCHAR(5), ADI NVARCHAR(20), TUTAR FLOAT)",
          "INSERT INTO T VALUES ('A', 'x', 1.5)", "INSERT INTO T VALUES ('A', 'y', 2)",
          "INSERT INTO T VALUES ('B', 'z', 3)"});
    const QStringList out = expand({"{[^GRUP] [ADI] [~1TUTAR  ]}"}, 0, open("SELECT * FROM T"));
    // The markers take 7, 5 and 11 columns, so a row is 1+7+1+5+1+11+1 = 27 wide. The group total
    // must come to the same width for its amount to stand under the column: 8 for the label, 4 for
    // the count, 3 blanks, 11 and 1.
    auto row = [](const QString& g, const QString& a, const QString& t) {
        return " " + g.leftJustified(7) + " " + a.leftJustified(5) + " " + t.rightJustified(11) + " ";
    };
    const QString rule = " " + QString(25, '_');
    auto groupTotal = [](int count, const QString& t) {
        return QString(" Adet : %1").arg(count, 4) + "   " + t.rightJustified(11) + " ";
    };
    EXPECT_EQ(out, QStringList({" Grup : A", " ........", row("A", "x", "1,5"), row("A", "y", "2,0"), rule,
                                groupTotal(2, "3,5"), "", " Grup : B", " ........", row("B", "z", "3,0"),
                                rule, groupTotal(1, "3,0"), "", " " + QString(26, '='),
                                blanks(15) + QString("6,5").rightJustified(11) + " ", " ", " _______________",
                                " Listelenen    3", " "}));
}

// The group key stands after the totalled column: the row that starts a new
// group is already added when the break is written, and belongs to the new group.
TEST_F(DetailBandTest, AGroupKeyAfterTheTotalledColumnTotalsOnlyItsOwnRows)
{
    exec({"CREATE TABLE T (GRUP NVARCHAR(5), ADI NVARCHAR(20), TUTAR FLOAT)",
          "INSERT INTO T VALUES ('A', 'x', 1.5)", "INSERT INTO T VALUES ('A', 'y', 2)",
          "INSERT INTO T VALUES ('B', 'z', 3)", "INSERT INTO T VALUES ('C', 'w', 10)"});
    const QStringList out =
        expand({"{[ADI          ] [~1TUTAR  ] [^GRUP]}"}, 0, open("SELECT * FROM T ORDER BY GRUP, ADI"));
    // Here the amount starts after 17 columns (brace, 15 for ADI, blank), so 5 blanks follow the
    // 12 of label and count. The 9 at the end cover the blank, the 7 of GRUP and the brace.
    auto groupTotal = [](int count, const QString& t) {
        return QString(" Adet : %1").arg(count, 4) + blanks(5) + t.rightJustified(11) + blanks(9);
    };
    QStringList totals;
    for (const QString& line : out)
        if (line.startsWith(" Adet :")) totals << line;
    EXPECT_EQ(totals, QStringList({groupTotal(2, "3,5"), groupTotal(1, "3,0"), groupTotal(1, "10,0")}));
    EXPECT_TRUE(out.contains(blanks(17) + QString("16,5").rightJustified(11) + blanks(9)))
        << out.join('\n').toStdString();
}

TEST_F(DetailBandTest, ComputedColumnsAndRunningDifferences)
{
    exec({"CREATE TABLE T (A FLOAT, B FLOAT)", "INSERT INTO T VALUES (10, 4)", "INSERT INTO T VALUES (4, 0)",
          "INSERT INTO T VALUES (0, 20)"});
    const QStringList out =
        expand({"{[+A  ][+B  ][+&01*02  ][+&01/02  ][+&&01-02BA    ]}"}, 0, open("SELECT * FROM T"));
    // The last column carries its balance from row to row: 10-4 gives 6, adding 4-0 gives 10, and
    // adding 0-20 gives -10. The two letters closing the marker name the sign: B for the positive
    // balances, A for the negative one.
    EXPECT_EQ(out.value(0), "     10     4      40,00       2,50        6,00 (B) ");
    EXPECT_EQ(out.value(1), "      4     0       0,00       0,00       10,00 (B) ")
        << "a divisor of 0 gives 0";
    EXPECT_EQ(out.value(2), "      0    20       0,00       0,00      -10,00 (A) ");
}

TEST_F(DetailBandTest, MinimumLinesSplitAndScaledColumns)
{
    exec({"CREATE TABLE T (ADI NVARCHAR(20), TUTAR FLOAT)", "INSERT INTO T VALUES ('a', 1.5)",
          "INSERT INTO T VALUES ('b', 2)", "INSERT INTO T VALUES ('c', 3)"});
    db::Dataset* detail = open("SELECT * FROM T");
    // The digits after the closing brace set the minimum number of lines and the x turns the
    // padding on. M prints 1.5 as 1.500.000, while the total adds the stored values: 1.5+2+3 =
    // 6.5, shown without decimals as 7.
    const QStringList padded = expand({"{[ADI] [+TUTAR*M   ]}05x"}, 0, detail, "T.RPF");
    const qsizetype total = padded.indexOf(blanks(7) + QString("7").rightJustified(13) + " ");
    ASSERT_GT(total, 0) << padded.join('|').toStdString() << " (totals stay unscaled)";
    EXPECT_EQ(padded.mid(total + 1), QStringList({"", "", " "}))
        << "5 minimum lines, 3 listed, no count on .RPF";
    EXPECT_EQ(padded.value(0), " a     " + QString("1.500.000").rightJustified(13) + " ");

    // Without the x the same 05 adds nothing, so the total stands directly before the closing
    // blank line.
    const QStringList noPadding = expand({"{[ADI] [+TUTAR  ]}05"}, 0, detail, "T.RPF");
    EXPECT_EQ(noPadding.last(2).first(), blanks(7) + QString("7").rightJustified(10) + " ");

    // The é is not printed; it breaks the row in two. Listing starts at record a again, although
    // the same dataset has already been expanded twice.
    const QStringList split = expand({"{[ADI] é[+TUTAR]}"}, 0, detail, "T.RPF");
    EXPECT_EQ(split.mid(0, 2), QStringList({" a     ", QString("2").rightJustified(8) + " "}));
}

TEST_F(DetailBandTest, AMissingFieldIsAskedOnceAndNoStopsTheReport)
{
    exec({"CREATE TABLE T (ADI NVARCHAR(20))", "INSERT INTO T VALUES ('a')", "INSERT INTO T VALUES ('b')"});
    db::Dataset* detail = open("SELECT * FROM T");
    ui.answerYes();
    const QStringList out = expand({"{[ADI][YOK  ][3X ]}"}, 0, detail);
    // After a yes the unknown columns stay blank at full width: 5+7+5 and two braces make 19, of
    // which " a" takes two.
    EXPECT_EQ(out.value(0), " a" + blanks(17));
    ASSERT_EQ(ui.asked().size(), 1) << "asked for YOK on the first record only, never for 3X";
    EXPECT_EQ(ui.asked().first().text, "YOK isimli alan hatali ; Devam Edilsin mi ?");

    // Stepping forward first keeps the later recNo() of 1 from holding merely because the cursor
    // never moved.
    detail->next();
    ui.answerNo();
    QStringList lines{"{[ADI][YOK  ]}"};
    int index = 0;
    EXPECT_THROW(ExpandDetailBand(lines, index, detail, context(), head), TTextReportError);
    EXPECT_EQ(detail->recNo(), 1) << "back on the first record after a failure";
    EXPECT_FALSE(detail->controlsDisabled());
}

TEST_F(DetailBandTest, ConditionsGoAboveTheHeadOfLists)
{
    exec({"CREATE TABLE T (ADI NVARCHAR(20))"});
    TTextReportContext c = context("FLISTE.LST");
    c.ConditionsText = "  Tarih >= 01.01.2024 ve uzun bir koşul metni  ";
    QStringList lines{"Başlık", "ADI", "---", "{[ADI        ]}"};
    int index = 3;
    ExpandDetailBand(lines, index, open("SELECT * FROM T"), c, head);
    // The text is trimmed and cut to the 13 columns between the braces, then put behind one blank.
    // It goes above the title with an empty line after it, and the title is still recognised.
    EXPECT_EQ(lines.mid(0, 3), QStringList({"Başlık", " Tarih >= 01.0", ""}));
    EXPECT_EQ(head.TitleLine, "ADI");
}
