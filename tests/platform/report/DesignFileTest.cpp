/*
 * Checks that a report design survives being written as XML and read back, and that text or input
 * which cannot make that trip is refused with an error. The round-trip tests build a report in
 * memory, save it with saveToBytes, load the bytes into a second Report and save again, so the
 * saved bytes are the measure of equality. The refusal tests expect a ReportError on saving or a
 * DesignError on loading, and several then check that the failed load left its target as it was.
 * Helper functions build the rich sample design and encode input as UTF-16 or gzip.
 */
#include "SampleReports.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/LineView.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/PictureView.h"
#include "platform/report/serialization/Gzip.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace report;

namespace {

// The sales design plus the parts it does not use: variables, a picture, a
// line, a dot-matrix page and text that needs character references.
void buildRichReport(Report& report)
{
    // The sales report must already hold the memo Title and the band ReportTitle1: the lookups
    // below are dereferenced directly.
    reporttest::buildSalesReport(report);
    report.setName(QStringLiteral("Satış"));
    report.setDescription(QStringLiteral("{0F8C6F64-3C51-4C43-9D55-5B7B8B0AB7E1}"));
    // The SQL text holds apostrophes of its own, so it goes through Report::quoted instead of
    // being wrapped in quotes by hand.
    report.setVariable(QStringLiteral("SQLD"), Report::quoted(QStringLiteral("SELECT * FROM T WHERE A='x'")));
    auto* title = report.findObject<MemoView>(QStringLiteral("Title"));
    // One text gathers what an XML attribute has trouble with: double quotes, a line break, an
    // ampersand, angle brackets, letters outside ASCII and a character that takes two UTF-16
    // units.
    title->setText(QStringLiteral("Şirket \"Ünvanı\"\nİkinci satır & <son> 😀"));
    title->setFontStyle(FontStyle::Bold | FontStyle::Italic);
    title->setFillColor(QColor(128, 0, 0));
    title->setFrameSides(FrameSide::Top | FrameSide::Bottom);
    title->setHAlign(HAlign::Center);
    title->setStretch(true);
    ReportStyle* style = report.addStyle(QStringLiteral("Title"));
    style->setFontSize(16);
    style->setFontStyle(FontStyle::Bold);
    style->setFontColor(Qt::white);
    // The memo refers to the style by name. Memo and style are both called Title, so the two
    // lookups have to keep objects and styles apart.
    title->setStyle(QStringLiteral("Title"));
    Band* band = report.findObject<Band>(QStringLiteral("ReportTitle1"));
    auto* picture = band->addObject<PictureView>(QStringLiteral("Logo"));
    // The size 4 by 3 comes back as the imageSize checked after loading, so change both together.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png and has to be open before QImage can save to it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture->setPictureData(png);
    picture->setAutoSize(true);
    auto* line = band->addObject<LineView>(QStringLiteral("Rule"));
    // A height of 0 makes the line horizontal, 700 units wide.
    line->setGeometry(QRectF(0, 28, 700, 0));
    line->setLineWidth(2);
    DotMatrixPage* dm = report.addDotMatrixPage(QStringLiteral("Page2"));
    dm->setOrientation(Orientation::Landscape);
    // Band and memo are added without a name here, unlike the objects above.
    dm->addBand(BandType::MasterData)
        ->addObject<DotMatrixMemoView>()
        ->setText(QStringLiteral("[<frDB.\"NAME\">]"));
}

// Equal bytes alone would not reveal a property that the writer leaves out, since it would be
// missing from both saves. The single checks after the comparison cover that by reading values
// from the loaded report.
TEST(DesignFileTest, savedDesignLoadsBackEqual)
{
    Report original;
    buildRichReport(original);
    const QByteArray saved = original.saveToBytes();

    Report loaded;
    loaded.loadFromBytes(saved);
    EXPECT_EQ(loaded.saveToBytes(), saved);

    EXPECT_EQ(loaded.name(), QStringLiteral("Satış"));
    // The name is looked up in lower case although it was set in upper case: variable names ignore
    // case. The style lookup further down does the same with "title".
    EXPECT_EQ(loaded.variable(QStringLiteral("sqld")), original.variable(QStringLiteral("SQLD")));
    auto* title = loaded.findObject<MemoView>(QStringLiteral("Title"));
    // ASSERT ends the test here, so a missing memo is reported instead of being dereferenced
    // below. The size checks before first() and at(1) serve the same purpose.
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), original.findObject<MemoView>(QStringLiteral("Title"))->text());
    EXPECT_EQ(title->fontStyle(), FontStyle::Bold | FontStyle::Italic);
    EXPECT_EQ(title->fillColor(), QColor(128, 0, 0));
    EXPECT_EQ(title->style(), QStringLiteral("Title"));
    ASSERT_TRUE(loaded.style(QStringLiteral("title")));
    EXPECT_EQ(loaded.style(QStringLiteral("Title"))->fontSize(), 16);
    EXPECT_EQ(loaded.style(QStringLiteral("Title"))->fontColor(), QColor(Qt::white));
    auto* name = loaded.findObject<MemoView>(QStringLiteral("RowName"));
    ASSERT_EQ(name->highlights().size(), 1);
    EXPECT_EQ(name->highlights().first()->condition(), QStringLiteral("<Line#> mod 2"));
    EXPECT_EQ(name->highlights().first()->fontColor(), QColor(Qt::red));
    auto* amount = loaded.findObject<MemoView>(QStringLiteral("RowAmount"));
    EXPECT_EQ(amount->displayFormat()->kind(), DisplayKind::Numeric);
    EXPECT_EQ(amount->displayFormat()->formatString(), QStringLiteral("%2.2n"));
    auto* group = loaded.findObject<Band>(QStringLiteral("GroupHeader1"));
    EXPECT_EQ(group->type(), BandType::GroupHeader);
    EXPECT_TRUE(group->startNewPage());
    EXPECT_EQ(loaded.findObject<PictureView>(QStringLiteral("Logo"))->imageSize(), QSizeF(4, 3));
    ASSERT_EQ(loaded.pages().size(), 2);
    EXPECT_TRUE(loaded.pages().at(1)->isDotMatrix());
    EXPECT_EQ(loaded.pages().at(1)->orientation(), Orientation::Landscape);
}

// ASCII output reads the same whichever ASCII-compatible encoding a reader assumes. Characters
// beyond it appear as decimal references: Ş is U+015E, so 350, and the emoji is U+1F600, so
// 128512.
TEST(DesignFileTest, writesOnlyAsciiWithCharacterReferences)
{
    Report report;
    buildRichReport(report);
    const QByteArray saved = report.saveToBytes();
    // The cast matters where char is signed: a byte such as 0xC5 would otherwise be negative and
    // pass as smaller than 0x80.
    EXPECT_TRUE(
        std::all_of(saved.begin(), saved.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_TRUE(saved.contains("&#350;irket")); // Ş
    EXPECT_TRUE(saved.contains("&#128512;"));   // an emoji as one reference, not two surrogates
    // An XML parser turns a raw line break in an attribute value into a blank, so the break has to
    // be written as a reference.
    EXPECT_TRUE(saved.contains("&#10;"));       // the line break inside an attribute survives
    EXPECT_FALSE(saved.contains("fontName=")) << "defaults are not written";
}

// XML 1.0 has no way to hold U+001B, not even as a character reference. Saving must therefore fail
// and tell the user which object and property hold the character.
TEST(DesignFileTest, controlCharactersAreRefusedNotDropped)
{
    Report report;
    reporttest::buildSalesReport(report);
    // The hex escape ends at the @, which is no hex digit, so the text starts with U+001B. The
    // message counts positions from 1.
    report.findObject<MemoView>(QStringLiteral("Title"))->setText(QStringLiteral("\x1b@ reset"));
    try {
        report.saveToBytes();
        // FAIL records the failure and returns; it does not throw, so the catch below sees only
        // what saveToBytes throws.
        FAIL() << "saved a text XML cannot hold";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Title.text: the character U+001B at position 1 cannot be written in XML"));
    }
}

// A lone surrogate is refused naming where it stands; a pair saves and loads as it was.
TEST(DesignFileTest, aSavedDesignLoadsWhateverItsTextsHold)
{
    // High surrogates run from D800 to DBFF and low ones from DC00 to DFFF. Reversed holds one of
    // each, but low before high, so it is no pair; a check that merely counted halves would let it
    // through.
    const struct
    {
        const char* name;
        QString text;
        bool saves;
    } cases[] = {
        {"LoneHigh", QString(QChar(0xDAB6)) + QStringLiteral("a"), false},
        {"LoneLow", QStringLiteral("a") + QChar(0xDC00), false},
        {"Reversed", QString(QChar(0xDC00)) + QChar(0xD800), false},
        {"Pair", QStringLiteral("😀"), true},
    };
    for (const auto& c : cases) {
        Report report;
        reporttest::buildSalesReport(report);
        report.findObject<MemoView>(QStringLiteral("Title"))->setText(c.text);
        if (!c.saves) {
            try {
                report.saveToBytes();
                // ADD_FAILURE does not return, so the remaining cases still run.
                ADD_FAILURE() << c.name << ": saved a text XML cannot hold";
            } catch (const ReportError& e) {
                // Surrogates lie between D800 and DFFF, so the message can be matched up to "U+D"
                // for each refused case.
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Title.text: the character U+D")))
                    << c.name << ": " << e.message().toStdString();
            }
            continue;
        }
        report.setDescription(c.text);
        const QByteArray saved = report.saveToBytes();
        // The emoji's high half is 0xD83D, 55357 in decimal, so writing the halves separately
        // would give a reference starting with 55.
        EXPECT_FALSE(saved.contains("&#55")) << c.name << ": a surrogate written as a reference";
        Report loaded;
        ASSERT_NO_THROW(loaded.loadFromBytes(saved)) << c.name;
        EXPECT_EQ(loaded.description(), c.text) << c.name;
        EXPECT_EQ(loaded.findObject<MemoView>(QStringLiteral("Title"))->text(), c.text) << c.name;
        EXPECT_EQ(loaded.saveToBytes(), saved) << c.name;
    }
}

// A text XML cannot hold is refused on saving, wherever it stands; what saves loads.
TEST(DesignFileTest, aDesignThatSavedLoadsWhereverItsTextsStand)
{
    // A control character and the noncharacters U+FFFE and U+FFFF, which XML 1.0 excludes, placed
    // at the end or the start of the text.
    const QString texts[] = {QStringLiteral("a\x01b"), QStringLiteral("a\uFFFE"), QStringLiteral("\uFFFFb")};
    // Each setter puts the text in another spot: description, report name, variable value,
    // variable name and style name. A new spot that stores free text belongs in this list.
    const std::function<void(Report&, const QString&)> places[] = {
        [](Report& r, const QString& t) { r.setDescription(t); },
        [](Report& r, const QString& t) { r.setName(t); },
        [](Report& r, const QString& t) { r.setVariable(QStringLiteral("V"), Report::quoted(t)); },
        [](Report& r, const QString& t) { r.setVariable(t, QStringLiteral("1")); },
        [](Report& r, const QString& t) { r.addStyle(t); },
    };
    int place = 0;
    for (const auto& set : places) {
        ++place;
        for (const QString& text : texts) {
            Report report;
            reporttest::buildSalesReport(report);
            set(report, text);
            QByteArray saved;
            try {
                // Either outcome is accepted here. A refusal ends the case, while bytes that were
                // produced must load again, which is what the test insists on.
                saved = report.saveToBytes();
            } catch (const ReportError&) {
                continue;
            }
            Report loaded;
            EXPECT_NO_THROW(loaded.loadFromBytes(saved))
                << "place " << place << ": " << saved.left(300).constData();
        }
    }
}

// The text with a byte order mark, as UTF-16 little-endian.
QByteArray utf16LittleEndian(const QString& text)
{
    // FF FE is the byte order mark U+FEFF with its low byte first.
    QByteArray bytes("\xFF\xFE", 2);
    // Each QChar is one UTF-16 unit and goes out low byte first: Ş, U+015E, becomes 5E 01. A
    // surrogate pair simply becomes two such units.
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Designs are UTF-8 or UTF-16; a declaration of another encoding is refused.
TEST(DesignFileTest, onlyUtf8AndUtf16DesignsAreRead)
{
    // In UTF-7 a plus sign opens an encoded run, so a reader that honoured that encoding would not
    // return this description unchanged.
    const QString body = QStringLiteral("<Report version=\"1\" description=\"Ş+ut7atg\"/>");
    // The Latin5 row has a body of plain ASCII, so nothing but the declaration can cause its
    // refusal. Undeclared has neither declaration nor byte order mark and is read as UTF-8, the
    // XML default.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"Utf7", "<?xml version=\"1.0\" encoding=\"UTF7\"?>" + body.toUtf8(), false},
        {"Utf7Dashed", "<?xml version=\"1.0\" encoding=\"utf-7\"?>" + body.toUtf8(), false},
        {"Latin5", "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><Report version=\"1\"/>", false},
        {"Utf8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body.toUtf8(), true},
        {"Undeclared", body.toUtf8(), true},
        {"Utf16", utf16LittleEndian(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body),
         true},
    };
    for (const auto& c : cases) {
        Report report;
        if (c.read) {
            ASSERT_NO_THROW(report.loadFromBytes(c.bytes)) << c.name;
            EXPECT_EQ(report.description(), QStringLiteral("Ş+ut7atg")) << c.name;
            continue;
        }
        try {
            report.loadFromBytes(c.bytes);
            ADD_FAILURE() << c.name << ": read";
        } catch (const DesignError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("encoding"))) << e.message().toStdString();
        }
    }
}

// The flag is given on saving only. loadFromBytes gets no hint and has to recognise the gzip data
// itself.
TEST(DesignFileTest, compressedFormIsGzipAndLoadsTheSame)
{
    Report report;
    buildRichReport(report);
    const QByteArray plain = report.saveToBytes();
    const QByteArray packed = report.saveToBytes(true);
    EXPECT_TRUE(isGzip(packed));
    EXPECT_LT(packed.size(), plain.size());
    Report loaded;
    loaded.loadFromBytes(packed);
    EXPECT_EQ(loaded.saveToBytes(), plain);
}

// gzip at zlib's fastest level: a large input packs in a moment.
QByteArray quickGzip(const QByteArray& data)
{
    // Zeroing the stream leaves the allocator callbacks null, which makes zlib use its own.
    z_stream zs{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip wrapper instead of its own
    // header.
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. Its upper bound lets the single deflate call with
    // Z_FINISH complete, with no loop for more output space.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))), Qt::Uninitialized);
    // next_in may be declared without const, hence the cast; deflate only reads the input.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Trailing blanks are legal after the root element and pack very well, so they grow a design
// without making it invalid. One extra MiB must load. Adding kMaxExpandedDesign blanks exceeds the
// cap by the length of the XML itself, and the target must stay without pages.
TEST(DesignFileTest, compressedDesignExpandingPastTheCapIsRefused)
{
    Report report;
    reporttest::buildSalesReport(report);
    // Well-formed once expanded: the XML and blanks after it.
    const QByteArray fits = report.saveToBytes() + QByteArray(1024 * 1024, ' ');
    Report small;
    small.loadFromBytes(quickGzip(fits));
    EXPECT_FALSE(small.pages().isEmpty());

    const QByteArray bomb = quickGzip(report.saveToBytes() + QByteArray(kMaxExpandedDesign, ' '));
    Report target;
    try {
        target.loadFromBytes(bomb);
        FAIL() << "expanded in full";
    } catch (const DesignError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The compressed design expands to more than 32 MiB"));
    }
    EXPECT_TRUE(target.pages().isEmpty());
}

// The folder is declared first and so destroyed last, after both reports.
TEST(DesignFileTest, fileRoundTripKeepsTheFileName)
{
    testsupport::TempFolder folder;
    Report report;
    buildRichReport(report);
    const QString path = folder.filePath(QStringLiteral("sales.krp"));
    report.saveToFile(path);
    Report loaded;
    loaded.loadFromFile(path);
    EXPECT_EQ(loaded.fileName(), path);
    EXPECT_EQ(loaded.saveToBytes(), report.saveToBytes());
    EXPECT_THROW(loaded.loadFromFile(folder.filePath(QStringLiteral("missing.krp"))), DesignError);
}

struct DamagedCase
{
    const char* name;
    const char* xml;
    // Needs to occur somewhere in the message, so a row can check the element, the line or the
    // reason alone.
    const char* messagePart;
};

const DamagedCase kDamaged[] = {
    {"WrongRoot", "<Design/>", "root element <Report> expected"},
    {"UnknownBand", "<Report version=\"1\"><ReportPage name=\"P\"><Strip name=\"S\"/></ReportPage></Report>",
     "element <Strip> \"S\" at line 1: unknown element"},
    {"UnknownObject",
     "<Report version=\"1\"><ReportPage name=\"P\">\n<MasterData name=\"M\">\n<Gauge "
     "name=\"G\"/></MasterData>"
     "</ReportPage></Report>",
     "element <Gauge> \"G\" at line 3"},
    {"BadValue",
     "<Report version=\"1\"><ReportPage name=\"P\"><MasterData name=\"M\"><Memo name=\"Memo1\" "
     "fontSize=\"big\"/>"
     "</MasterData></ReportPage></Report>",
     "element <Memo> \"Memo1\" at line 1: attribute 'fontSize' has an invalid value 'big'"},
    {"BadEnum", "<Report version=\"1\"><ReportPage name=\"P\" orientation=\"Sideways\"/></Report>",
     "attribute 'orientation' has an invalid value 'Sideways'"},
    {"UnknownAttribute",
     "<Report version=\"1\"><ReportPage name=\"P\"><Footer name=\"F\" colour=\"red\"/></ReportPage></Report>",
     "element <Footer> \"F\" at line 1: unknown attribute 'colour'"},
    {"MissingName", "<Report version=\"1\"><ReportPage/></Report>",
     "element <ReportPage> at line 1: the name is missing"},
    {"Truncated",
     "<Report version=\"1\"><ReportPage name=\"P\">\n<MasterData name=\"M\"><Memo name=\"A\" text=\"x\">",
     "inside <Memo>"},
    {"FutureVersion", "<Report version=\"9\"/>", "version 9 is not supported"},
    {"NotXml", "PK\x03\x04 binary", "line 1"},
};

class DamagedDesignTest : public ::testing::TestWithParam<DamagedCase>
{
};

// The report starts out holding a valid design. Its bytes are taken before the failing load and
// compared afterwards, so a loader that changed the report before finding the damage would be
// caught.
TEST_P(DamagedDesignTest, failsNamingTheElementAndKeepsTheOldDesign)
{
    Report report;
    reporttest::buildSalesReport(report);
    const QByteArray before = report.saveToBytes();
    try {
        report.loadFromBytes(QByteArray(GetParam().xml));
        FAIL() << "damaged design loaded";
    } catch (const DesignError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().messagePart)))
            << e.message().toStdString();
    }
    EXPECT_EQ(report.saveToBytes(), before);
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, DamagedDesignTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// Cutting the data in half keeps the gzip header but loses the end of the stream, so the damage
// shows up only while unpacking.
TEST(DesignFileTest, damagedCompressedDesignIsReported)
{
    Report report;
    reporttest::buildSalesReport(report);
    QByteArray packed = report.saveToBytes(true);
    packed.truncate(packed.size() / 2);
    Report target;
    EXPECT_THROW(target.loadFromBytes(packed), DesignError);
    EXPECT_TRUE(target.pages().isEmpty());
}

} // namespace
