/*
 * Checks how typed values turn into XML text and back, and how XML trees are parsed, copied,
 * masked and compared. Scalar tests go through builtinType or typeOf, whose scalar entry works on
 * the address of a slot holding the value; refused input is expected to surface as
 * ConversionError. Date tests compare against text::wallClock values and use ZoneScope to choose
 * the zone the conversion sees, so that guard must be alive while the conversion runs. The parsing
 * tests also pin down what survives the tree, and the depth tests fix the largest accepted nesting
 * at 256 elements.
 */
#include "platform/soap/ConversionError.h"
#include "platform/soap/message/EnvelopeMasker.h"
#include "platform/soap/values/TypeTraits.h"
#include "platform/soap/values/XmlNode.h"
#include "platform/text/WallClock.h"
#include "support/XmlCompare.h"
#include "support/ZoneScope.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace soap;

namespace {

// Hands the conversion the address of the value itself, which suits plain types. The decimal test
// skips this helper because the slot there is a std::unique_ptr.
template <class T> QString written(const T& value)
{
    return builtinType<T>().scalar.toText(&value);
}

// The value starts out zero, false or empty, and a ConversionError passes straight through to the
// caller, which is what rejects relies on.
template <class T> T read(const QString& text)
{
    T value{};
    builtinType<T>().scalar.fromText(&value, text);
    return value;
}

// Counts a ConversionError as a refusal and nothing else: an exception of another type leaves the
// helper and fails the test that called it.
template <class T> bool rejects(const QString& text)
{
    try {
        read<T>(text);
    } catch (const ConversionError&) {
        return true;
    }
    return false;
}

// Switches the default locale of the whole process for one scope. Turkish writes a decimal comma
// and groups with dots, so a conversion that used the default locale would show up in the text.
// The destructor puts the old locale back even when a test returns early.
class TurkishLocale
{
public:
    // The member is initialised before the body runs, so it holds the previous default and not the
    // Turkish one.
    TurkishLocale() : m_saved(QLocale()) { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    ~TurkishLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(ValueText, NumbersUnderATurkishLocaleKeepTheDot)
{
    TurkishLocale turkish;
    EXPECT_EQ(written(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(written(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(read<double>(QStringLiteral("1234.5")), 1234.5);
    // 19 digits before the dot and 10 after are more than a double can hold, so equal text shows
    // that the decimal does not pass through one.
    auto d = std::make_unique<XsDecimal>(QStringLiteral("1234567890123456789.0123456789"));
    EXPECT_EQ(builtinType<XsDecimal>().scalar.toText(&d), QStringLiteral("1234567890123456789.0123456789"));
}

TEST(ValueText, DoublesRoundTripShortest)
{
    // Exact equality is meant here: the text has to carry enough digits to give the same double
    // back. Six significant digits would turn 123456789.125 into 123457000.
    for (double v : {0.1, 1.0 / 3.0, 1e300, -2.5e-10, 123456789.125})
        EXPECT_EQ(read<double>(written(v)), v) << written(v).toStdString();
    EXPECT_EQ(written(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    // NaN is unequal to itself, so it needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(read<double>(QStringLiteral("NaN"))));
}

TEST(ValueText, LexicalForms)
{
    EXPECT_EQ(written(true), QStringLiteral("true"));
    EXPECT_EQ(written(false), QStringLiteral("false"));
    EXPECT_TRUE(read<bool>(QStringLiteral("1")));
    // Blanks around the value are ignored, as is the line break after the base64 text below.
    EXPECT_FALSE(read<bool>(QStringLiteral(" 0 ")));
    EXPECT_EQ(read<qint32>(QStringLiteral("+42")), 42);
    // The magnitude is one more than the largest qint64, so reading the digits first and negating
    // afterwards would overflow.
    EXPECT_EQ(read<qint64>(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(read<quint8>(QStringLiteral("255")), 255);
    // The length is passed because the first byte is zero and would otherwise end the literal. The
    // bits of 00 FF split into 0, 15 and 60, which base64 writes as A, P and 8, plus one padding
    // sign.
    EXPECT_EQ(written(QByteArray("\x00\xff", 2)), QStringLiteral("AP8="));
    EXPECT_EQ(read<QByteArray>(QStringLiteral("AP8=\n")), QByteArray("\x00\xff", 2));
}

TEST(ValueText, RejectsValuesOutsideTheirType)
{
    struct Case
    {
        const char* name;
        bool rejected;
    };
    // The conversions run while this array is built; the loop below merely reports the results by
    // name. 2147483648 and 32768 are each one above the largest value of their type, and -1 must
    // not wrap round to 255.
    const Case cases[] = {
        {"int above range", rejects<qint32>(QStringLiteral("2147483648"))},
        {"int with decimals", rejects<qint32>(QStringLiteral("1.5"))},
        {"empty int", rejects<qint32>(QString())},
        {"short above range", rejects<qint16>(QStringLiteral("32768"))},
        {"unsignedByte negative", rejects<quint8>(QStringLiteral("-1"))},
        {"boolean yes", rejects<bool>(QStringLiteral("yes"))},
        {"boolean TRUE", rejects<bool>(QStringLiteral("TRUE"))},
        {"double with comma", rejects<double>(QStringLiteral("1,5"))},
        {"base64 garbage", rejects<QByteArray>(QStringLiteral("***"))},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.rejected) << c.name;
}

TEST(ValueText, DateTimesKeepTheirLexicalForm)
{
    // Seven fraction digits are more than QTime can hold. The text keeps them all, while
    // toDateTime cuts them to 123 milliseconds.
    const QString seven = QStringLiteral("2024-01-05T09:07:03.1234567+03:00");
    XsDateTime dt(seven);
    EXPECT_EQ(dt.text(), seven);
    {
        // 09:07:03 at +03:00 is 06:07:03 UTC, and New York is five hours behind UTC in January,
        // hence 01:07:03.
        const testsupport::ZoneScope zone("America/New_York");
        EXPECT_EQ(dt.toDateTime(), text::wallClock(QDate(2024, 1, 5), QTime(1, 7, 3, 123)));
    }
    // The zone is a fixed offset in seconds: 3 * 3600 comes out as +03:00, with the milliseconds
    // as three digits.
    EXPECT_EQ(XsDateTime::fromDateTime(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3, 456), QTimeZone(3 * 3600)))
                  .text(),
              QStringLiteral("2024-01-05T09:07:03.456+03:00"));
    // In turn: month 13, no time part, hour 25, and day-first order with dots.
    for (const char* bad : {"2024-13-01T00:00:00", "2024-01-05", "2024-01-05T25:00:00", "05.01.2024 09:07"})
        EXPECT_THROW(XsDateTime(QString::fromLatin1(bad)), ConversionError) << bad;
    // Dates and times may carry a zone suffix of their own, just as date-times do.
    EXPECT_NO_THROW(XsDate(QStringLiteral("2024-01-05Z")));
    EXPECT_NO_THROW(XsTime(QStringLiteral("09:07:03.5-05:00")));
    EXPECT_NO_THROW(XsDuration(QStringLiteral("-P1DT2H3.25S")));
    // A duration needs at least one component after the P. The decimals below are refused because
    // their type has neither an exponent nor a decimal comma.
    EXPECT_THROW(XsDuration(QStringLiteral("P")), ConversionError);
    EXPECT_THROW(XsDecimal(QStringLiteral("1e5")), ConversionError);
    EXPECT_THROW(XsDecimal(QStringLiteral("1,5")), ConversionError);
}

// Dates that fit the pattern but are not days of the calendar are refused.
TEST(ValueText, DatesMustBeDaysOfTheCalendar)
{
    // 1900 is no leap year, being divisible by 100 but not by 400, while 2000 is one. 12000 would
    // be a leap year too, so 12000-02-29 is refused for its year alone. Hour 24 means midnight of
    // the next day, yet it does not rescue 31 June: the written day must exist itself.
    const struct
    {
        const char* text;
        bool date; // xsd:date, else xsd:dateTime
        bool valid;
    } cases[] = {
        {"2024-02-30", true, false},
        {"2023-02-29", true, false},
        {"1900-02-29", true, false},
        {"2024-04-31Z", true, false},
        {"2024-02-29", true, true},
        {"2000-02-29", true, true},
        {"2024-04-30+03:00", true, true},
        {"0001-01-01", true, true},
        {"9999-12-31Z", true, true},
        // Lexical dates beyond the years 1 to 9999 are no date the program holds.
        {"0000-01-01", true, false},
        {"-0044-03-15", true, false},
        {"12024-01-01", true, false},
        {"12000-02-29", true, false},
        {"0000-01-01T00:00:00Z", false, false},
        {"-0001-12-31T10:00:00", false, false},
        {"10000-01-01T00:00:00", false, false},
        {"2024-04-31T10:00:00", false, false},
        {"2023-02-29T00:00:00Z", false, false},
        {"2024-06-31T24:00:00", false, false},
        {"2024-02-29T23:59:59.5Z", false, true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        bool accepted = true;
        try {
            // The braces matter: XsDate(text); as a statement would declare a new variable called
            // text instead of converting the string.
            if (c.date)
                XsDate{text};
            else
                XsDateTime{text};
        } catch (const ConversionError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.valid) << c.text;
        // Refused texts stop here, since constructing them again below would throw outside the try
        // block.
        if (!accepted) continue;
        // Acceptance by the constructor is not enough; the Qt value made from the text must be
        // valid as well.
        const bool held = c.date ? XsDate(text).toDate().isValid() : XsDateTime(text).toDateTime().isValid();
        EXPECT_TRUE(held) << c.text;
    }
}

// A date-time without an offset is a wall-clock value: no zone of the machine
// moves it or drops it in a spring-forward hour; "Z" and offsets are instants,
// read as what this computer's clock showed then.
TEST(ValueText, DateTimesWithoutAnOffsetAreWallClockValues)
{
    for (const char* zone : {"UTC", "America/New_York"}) {
        testsupport::ZoneScope scope(zone);
        // New York clocks jumped from 02:00 to 03:00 on this day, so 02:30 did not exist there. It
        // must still come back as 02:30.
        const QDateTime gap = XsDateTime(QStringLiteral("2024-03-10T02:30:00")).toDateTime();
        ASSERT_TRUE(gap.isValid()) << zone;
        EXPECT_EQ(gap.date(), QDate(2024, 3, 10)) << zone;
        EXPECT_EQ(gap.time(), QTime(2, 30)) << zone;
        // This day had 25 hours in New York. Adding 24 elapsed hours to its start would give 23:00
        // on the same day, not midnight of the 4th.
        const QDateTime midnight = XsDateTime(QStringLiteral("2024-11-03T24:00:00")).toDateTime();
        EXPECT_EQ(midnight.date(), QDate(2024, 11, 4)) << zone;
        EXPECT_EQ(midnight.time(), QTime(0, 0)) << zone;
        const bool utc = QByteArray(zone) == "UTC";
        // 02:30 UTC falls before the jump, so New York is at UTC-5 and shows 21:30 of the previous
        // day.
        EXPECT_EQ(XsDateTime(QStringLiteral("2024-03-10T02:30:00Z")).toDateTime(),
                  utc ? text::wallClock(QDate(2024, 3, 10), QTime(2, 30))
                      : text::wallClock(QDate(2024, 3, 9), QTime(21, 30)))
            << zone;
        // This instant is 07:30 UTC, half an hour after the jump. New York is by then at UTC-4 and
        // shows 03:30.
        EXPECT_EQ(XsDateTime(QStringLiteral("2024-03-10T02:30:00-05:00")).toDateTime(),
                  text::wallClock(QDate(2024, 3, 10), QTime(utc ? 7 : 3, 30)))
            << zone;
    }
}

// The program's date-times travel as the UTC instants this computer's clock
// showed them, and come back as they were shown (gap times excepted).
TEST(ValueText, WallClockDateTimesTravelInUtc)
{
    // Skipped times take the offset in force before the jump: 02:30 in New York counts as UTC-5
    // and gives 07:30Z, which reads back as 03:30, so readsBack is false. Times that occur twice
    // take the first pass: 01:30 on 3 November counts as UTC-4 and gives 05:30Z. The Istanbul rows
    // of 2015 show the same two cases with UTC+2 and UTC+3.
    const struct
    {
        const char* zone;
        QDateTime shown;
        const char* text;
        bool readsBack;
    } cases[] = {
        {"America/New_York", text::wallClock(QDate(2024, 1, 15), QTime(10, 0)), "2024-01-15T15:00:00.000Z",
         true},
        {"America/New_York", text::wallClock(QDate(2024, 3, 10), QTime(2, 30)), "2024-03-10T07:30:00.000Z",
         false},
        {"America/New_York", text::wallClock(QDate(2024, 11, 3), QTime(1, 30, 0, 5)),
         "2024-11-03T05:30:00.005Z", true},
        {"Europe/Istanbul", text::wallClock(QDate(2024, 1, 15), QTime(10, 0)), "2024-01-15T07:00:00.000Z",
         true},
        {"Europe/Istanbul", text::wallClock(QDate(2015, 3, 29), QTime(3, 30)), "2015-03-29T01:30:00.000Z",
         false},
        {"Europe/Istanbul", text::wallClock(QDate(2015, 11, 8), QTime(3, 30)), "2015-11-08T00:30:00.000Z",
         true},
    };
    for (const auto& c : cases) {
        const testsupport::ZoneScope zone(c.zone);
        // This local hides the helper template of the same name for the rest of the loop body.
        const XsDateTime written = XsDateTime::fromDateTime(c.shown);
        EXPECT_EQ(written.text(), QString::fromLatin1(c.text)) << c.zone;
        if (c.readsBack) {
            EXPECT_EQ(written.toDateTime(), c.shown) << c.zone << " " << c.text;
        }
    }
}

namespace {

// A date-time class of a binding with a conversion of its own.
class SecondsDateTime : public XsDateTime
{
public:
    // Stamps the fields with Z as they stand, without converting them, so the caller has to pass a
    // UTC value. The pattern has no milliseconds: 09:07:03.456 becomes 09:07:03Z.
    void setSeconds(const QDateTime& v)
    {
        setText(v.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
    }
};

} // namespace

TEST(ValueText, DerivedDateTimeClassesTravelAsDateTimes)
{
    const TypeInfo& type = typeOf<SecondsDateTime>();
    EXPECT_EQ(type.kind, TypeKind::DateTime);
    // An empty pointer is the null value of this slot, and fromText fills it. The object it
    // creates has to be a SecondsDateTime, because the setter of that class is called on it next.
    std::unique_ptr<SecondsDateTime> value;
    EXPECT_TRUE(type.scalar.isNull(&value));
    type.scalar.fromText(&value, QStringLiteral("2024-01-05T09:07:03Z"));
    ASSERT_TRUE(value);
    value->setSeconds(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3, 456), Qt::UTC));
    EXPECT_EQ(type.scalar.toText(&value), QStringLiteral("2024-01-05T09:07:03Z"));
}

TEST(XmlParsing, RefusesDocumentTypesAndMalformedText)
{
    // The parser refuses the document type declaration as such, so the entity is not expanded and
    // the file it names plays no part in the result.
    EXPECT_THROW(XmlNode::parse("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>"),
                 ConversionError);
    EXPECT_THROW(XmlNode::parse("<a><b></a>"), ConversionError);
    EXPECT_THROW(XmlNode::parse(""), ConversionError);
    // Blanks between elements produce no child nodes, hence two children, but blanks inside an
    // element with text are kept.
    const XmlNode n = XmlNode::parse("<a> <b> x </b> <c/> </a>");
    ASSERT_EQ(n.children().size(), 2u);
    EXPECT_EQ(n.children()[0].textContent(), QStringLiteral(" x "));
}

TEST(XmlParsing, ParsedTextsAreIndependentValuesThatOutliveTheTree)
{
    QByteArray xml = "<a x=\"é&amp;1\">";
    for (int i = 0; i < 3000; ++i) // more text than one shared block holds
        xml += "<v>" + QByteArray::number(i) + "</v>";
    xml += "<w>a &lt; b</w><long>" + QByteArray(1000, 'z') + "</long><m>x<i/>y</m></a>";
    QStringList values;
    QString first, attribute, joined, mixed;
    {
        // The tree dies at the end of this block, so everything checked afterwards must own its
        // text or share ownership of it.
        const XmlNode n = XmlNode::parse(xml);
        for (const XmlNode& c : n.children())
            values << c.textContent();
        attribute = n.attributeByName(QStringLiteral("x"))->value;
        // Taken as a second string for the same text that values[0] holds, so that appending to it
        // later can reveal shared storage.
        first = n.children()[0].textValue();
        joined = n.childElement(QStringLiteral("w"))->textValue();
        mixed = n.childElement(QStringLiteral("m"))->textContent();
    }
    // 3000 numbered elements plus w, long and m. Their indexes are 3000, 3001 and 3002, which is
    // why the run of z is looked up at 3001.
    ASSERT_EQ(values.size(), 3003);
    first += QStringLiteral("-changed"); // must not run into the next value
    EXPECT_EQ(first, QStringLiteral("0-changed"));
    EXPECT_EQ(values[1], QStringLiteral("1"));
    EXPECT_EQ(values[2999], QStringLiteral("2999"));
    EXPECT_EQ(values[0], QStringLiteral("0"));
    EXPECT_EQ(values[1].utf16()[1], u'\0'); // terminated like any string
    EXPECT_EQ(attribute, QStringLiteral("é&1"));
    EXPECT_EQ(joined, QStringLiteral("a < b"));
    EXPECT_EQ(values[3001], QString(1000, u'z'));
    EXPECT_EQ(mixed, QStringLiteral("xy"));
}

TEST(XmlParsing, AChangedCopyLeavesTheOriginalAndItsSiblingsAlone)
{
    const XmlNode n = XmlNode::parse("<a xmlns:p=\"urn:p\"><p:v>1</p:v><p:v>2</p:v></a>");
    // A copy, not a reference: the edits below must reach neither the tree nor the other child.
    XmlNode copy = n.children()[0];
    copy.declareNamespace(QStringLiteral("q"), QStringLiteral("urn:q"));
    copy.setAttribute({}, QStringLiteral("id"), QStringLiteral("x"));
    copy.setTextContent(QStringLiteral("9"));
    for (const XmlNode& v : n.children()) {
        EXPECT_EQ(v.prefix(), QStringLiteral("p"));
        EXPECT_EQ(v.ns(), QStringLiteral("urn:p"));
        // The prefix p is declared on the root, so the children resolve it without a declaration
        // of their own.
        EXPECT_TRUE(v.attributes().empty());
        EXPECT_TRUE(v.namespaceDeclarations().empty());
    }
    EXPECT_EQ(n.children()[0].textValue(), QStringLiteral("1"));
    // The name is the local part, without the prefix.
    EXPECT_EQ(copy.name(), QStringLiteral("v"));
    ASSERT_NE(copy.ownNamespaceFor(QStringLiteral("q")), nullptr);
    EXPECT_EQ(copy.attributeByName(QStringLiteral("id"))->value, QStringLiteral("x"));
}

TEST(EnvelopeMasking, HidesPasswordsAndCredentialTokens)
{
    // The secrets sit in differently spelled elements, in the header and in the body, with capital
    // and small first letters. User name and message are there to show that masking leaves
    // ordinary content readable.
    const QByteArray envelope =
        "<e><h><Security><UsernameToken><Username>u</Username><Password>p1</Password></UsernameToken></"
        "Security></h>"
        "<b><op><username>otel</username><password>gizli</password><UserPass>x</UserPass><Sifre>y</Sifre>"
        "<message>kept</message></op></b></e>";
    const QString masked = EnvelopeMasker::mask(envelope);
    // The one-letter secrets are searched with their angle brackets, because a bare y also occurs
    // in the element name Security.
    for (const char* secret : {"p1", "gizli", ">x<", ">y<"})
        EXPECT_FALSE(masked.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(masked.contains(QLatin1String("otel")));
    EXPECT_TRUE(masked.contains(QLatin1String("kept")));
    // Text that breaks off before the closing tag must not bring the secret out either.
    EXPECT_FALSE(EnvelopeMasker::mask("<a><password>secret").contains(QLatin1String("secret")));
}

// Builds depth opening tags around one x: nested(2, true) is <a><a>x</a></a>. A closed document is
// 7 * depth + 1 bytes long. Without the closing tags it is malformed as well as deep.
QByteArray nested(int depth, bool closed)
{
    QByteArray xml = QByteArray("<a>").repeated(depth) + "x";
    if (closed) xml += QByteArray("</a>").repeated(depth);
    return xml;
}

TEST(XmlTreeDepth, DeepDocumentsAreRefusedNamingTheDepth)
{
    // 257 is the first depth over the bound. The unclosed document must be refused for its depth
    // and not for its missing end tags, so the depth has to be noticed while the opening tags are
    // read.
    for (const QByteArray& xml : {nested(257, true), nested(48000, true), nested(132000, false)}) {
        try {
            XmlNode::parse(xml);
            FAIL() << "no error at " << xml.size() << " bytes";
        } catch (const ConversionError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("nested deeper than 256 elements")))
                << e.message().toStdString();
        }
    }
    // Masking does not throw on such input; it gives back a placeholder with the size, here 48000
    // * 7 + 1 = 336001 bytes.
    EXPECT_EQ(EnvelopeMasker::mask(nested(48000, true)),
              QStringLiteral("[%1 bytes, not well-formed XML]").arg(nested(48000, true).size()));
}

TEST(XmlTreeDepth, DocumentsWithinTheBoundReadAndWriteBack)
{
    // Exactly 256 levels are still accepted, and writing the tree out restores the same bytes,
    // with no declaration or indentation added.
    const XmlNode root = XmlNode::parse(nested(256, true));
    EXPECT_EQ(root.toXml(), nested(256, true));
    EXPECT_TRUE(EnvelopeMasker::mask(nested(256, true)).contains(QLatin1String("<a>x</a>")));
}

TEST(XmlCompareHelper, IgnoresPrefixesButNotNamespaces)
{
    // The result is turned into a bool by hand and compared with false, so this EXPECT_TRUE passes
    // when the helper reports a difference.
    EXPECT_TRUE(testsupport::xmlEquivalent(
                    "<p:a xmlns:p=\"urn:x\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                    "xsi:type=\"p:T\"> <p:b>1</p:b></p:a>",
                    "<a xmlns=\"urn:x\"><q:b xmlns:q=\"urn:x\">1</q:b><!-- --></a>")
                    .
                    operator bool() == false); // xsi:type present on one side only
    EXPECT_TRUE(testsupport::xmlEquivalent("<p:a xmlns:p=\"urn:x\"> <p:b>1</p:b></p:a>",
                                           "<a xmlns=\"urn:x\"><q:b xmlns:q=\"urn:x\">1</q:b></a>"));
    // Same element names and no prefixes, but different namespace URIs, which must count as a
    // difference.
    EXPECT_FALSE(
        testsupport::xmlEquivalent("<a xmlns=\"urn:x\"><b>1</b></a>", "<a xmlns=\"urn:y\"><b>1</b></a>"));
    EXPECT_FALSE(testsupport::xmlEquivalent("<a><b>1</b></a>", "<a><b>2</b></a>"));
}
