/*
 * Checks the text side of a layout: filling header markers from a one-row table, decoding printer
 * code groups, and reading layout files. Markers and code groups are both replaced within a line
 * whose columns must stay aligned, so most expectations are about width as much as content. Bad
 * field numbers and date offsets stop the report with an exception, whereas a bad code group gives
 * a message and blanks.
 */
#include "reporting/ReportingFixture.h"

#include "reporting/textreport/DosOutput.h"
#include "reporting/textreport/PrinterCodes.h"
#include "reporting/textreport/TextLayout.h"

namespace {

class TextLayoutTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        // Field order matters: a marker such as [.3] picks a field by its position, counted from
        // 0, which makes ADET number 3.
        exec({"CREATE TABLE KART (ADI NVARCHAR(40), TUTAR FLOAT, PARA MONEY, ADET INTEGER, BASLIK "
              "NVARCHAR(20), "
              "GIRISSAAT DATETIME, NOTU NVARCHAR(20))",
              "INSERT INTO KART VALUES ('Ayşe Yılmaz', 1234.5678, 99.5, 7, 'ABCDEFG', '2024-01-31 09:45:00', "
              "'a[b]c')"});
        header = open("SELECT * FROM KART");
    }

    // Markers are replaced in place, so the work is done on a copy and the layout text stays
    // usable in failure messages.
    QString fill(const QString& line)
    {
        QString filled = line;
        FillHeaderMarkers(filled, header, context());
        return filled;
    }

    db::Dataset* header = nullptr;
};

} // namespace

TEST_F(TextLayoutTest, HeaderMarkersKeepTheirWidth)
{
    // A value is cut or padded to the marker's width with brackets: [ADI] has room for 5 letters.
    // A centred value with an odd number of spare columns gets the extra one on the left, so
    // ABCDEFG in 12 has 3 before and 2 after. BUGUN is 31.01.2024, and 30 days later is 01.03.2024
    // because 2024 has a 29 February.
    const struct
    {
        const char* layout;
        const char* printed;
    } cases[] = {
        {"[ADI]", "Ayşe "},
        {"[ADI          ]", "Ayşe Yılmaz    "},
        {"[~3TUTAR    ]", "    1.234,568"},
        {"[~TUTAR    ]", "   UNDEFINED"}, // T is taken as the digit: the field UTAR
        {"[$PARA   ]", "     99,50"},
        {"[>ADET  ]", "        7"}, // an integer prints as text, right aligned
        {"[TUTAR  ]", "1.235    "},
        {"[PARA   ]", "99,50    "}, // currency: 2 decimals without a kind digit
        {"[:BASLIK   ]", "   ABCDEFG  "},
        {"[BUGUN+30  ]", "01.03.2024  "},
        {"[BUGUN     ]", "31.01.2024  "},
        {"[GTARIH    ]", "01.02.2024  "},
        {"[PYETKILI]", "ADMIN     "},
        {"[unvan1      ]", "OTEL KORVANA  "},
        {"[KORVANA   ]", "DB BAŞLIK   "},
        {"[FILITRE]", "         "},
        {"[GIRISSAAT ]", "09:45       "},
        {"[.3    ]", "7       "},
        {"[YOK    ]", "UNDEFINED"},
        {"[NOTU   ] [ADI]", "a b c     Ayşe "}, // brackets in a value become blanks
        {"[*MTUTAR    ]", "1.234.567.800"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(QString::fromUtf8(c.layout)), QString::fromUtf8(c.printed)) << c.layout;
}

TEST_F(TextLayoutTest, PlainTextAroundMarkersStays)
{
    // The marker is 7 wide and cuts the name to "Ayşe Yı"; a closing bracket with no opening one
    // is ordinary text.
    EXPECT_EQ(fill("Adı: [ADI  ] ] son"), "Adı: Ayşe Yı ] son");
    EXPECT_EQ(fill("x > y [>ADET]"), "x > y       7");
}

TEST_F(TextLayoutTest, AmountInWordsIsNotANumber)
{
    EXPECT_TRUE(fill("[%PARA                                      ]").startsWith("Doksan dokuz TL"));
}

TEST_F(TextLayoutTest, BadFieldNumbersAndOffsetsStopTheReport)
{
    // The table has seven fields, numbered 0 to 6, so 9 is out of range.
    EXPECT_THROW(fill("[.9  ]"), TTextReportError);
    EXPECT_THROW(fill("[BUGUN+X ]"), TTextReportError);
}

TEST_F(TextLayoutTest, PrinterCodeGroups)
{
    // Codes take no room on paper, so the whole group is replaced by blanks as well: <027015>
    // gives two codes and 8 blanks. Codes read before a bad one are kept, as in <027 0a5>, and 300
    // is bad because it does not fit a byte.
    const struct
    {
        const char* layout;
        QString decoded;
        bool badGroup;
    } cases[] = {
        {"<027015>AB", QString(QChar(27)) + QChar(15) + "        AB", false},
        {"<027 015>AB", QString(QChar(27)) + QChar(15) + "         AB", false},
        {"x<027069>[A]", "x" + QString(QChar(27)) + QChar(69) + "        [A]", false},
        {"a>b<012>", "a>b" + QString(QChar(12)) + "     ", false},
        {"<02a015>", "        ", true},
        {"<027 0a5>", QString(QChar(27)) + "         ", true},
        {"<300>", "     ", true},
    };
    for (const auto& c : cases) {
        ui.clearRecord();
        QString line = QString::fromUtf8(c.layout);
        DecodePrinterCodes(line, context());
        EXPECT_EQ(line, c.decoded) << c.layout;
        // The message must appear for the bad groups and stay away for the good ones.
        EXPECT_EQ(ui.messageTexts().contains(PrinterCodeFormatMessage()), c.badGroup) << c.layout;
    }
}

TEST_F(TextLayoutTest, HighPrinterCodesReachTheSpoolFileAsBytes)
{
    // As a character 200 would be the letter È, so the code must be kept apart from real letters,
    // which are converted to CP857.
    QString line = "<027200>ç";
    DecodePrinterCodes(line, context());
    const QByteArray bytes = SpoolBytes({line});
    EXPECT_EQ(bytes, QByteArray("\x1b\xc8        \x87\r\n", 13)) << "200 stays 0xC8, ç is CP857 0x87";
}

TEST_F(TextLayoutTest, LayoutFilesAreFoundCaseInsensitivelyInUtf8OrCp1254)
{
    // The bytes FE and FD are not valid UTF-8, so the reader has to fall back to CP1254.
    folder.writeFile("TSR/FKART.Lst", "Ba\xfel\xfdk\r\nikinci\r\n"); // CP1254 "Başlık"
    QStringList lines;
    QString path;
    ASSERT_TRUE(ReadTextLayoutFile(folder.filePath("TSR"), "fkart.lst", lines, path));
    EXPECT_EQ(lines, QStringList({"Başlık", "ikinci"}));
    writeLayout("U.RPF", {"Şğü"});
    ASSERT_TRUE(ReadTextLayoutFile(folder.filePath("TSR"), "U.RPF", lines, path));
    EXPECT_EQ(lines, QStringList({"Şğü"}));
    EXPECT_FALSE(ReadTextLayoutFile(folder.filePath("TSR"), "YOK.LST", lines, path));
}
