/*
 * Checks reading rows from the XML form of an ADO rowset, appending them to a dataset, and writing
 * a query result in that form. Most tests take the sample AdoXml, often with parts replaced, write
 * it to a temporary file and pass it to ReadAdoXmlRowset; AppendAdoXmlRows then moves the rows
 * into table T. Refusal can come at either stage: while reading, when a value does not fit its
 * schema type, or while appending, when it does not fit the dataset's field.
 */
#include "RecordActionsFixture.h"

#include "core/data/SDM.h"
#include "forms/list/AdoXmlRowset.h"
#include "forms/list/AdoXmlWriter.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/text/WallClock.h"

#include <QFile>
#include <limits>

namespace {

// Row 21 has a value in each column, row 22 only its TID; a missing attribute stands for null.
// Tests change this text by searching for exact pieces such as TUTAR='2.5', and a replace that
// finds nothing changes nothing, so quotes and spaces here must match theirs.
const char* const AdoXml = R"(<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
	xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
	xmlns:rs='urn:schemas-microsoft-com:rowset'
	xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
	<s:ElementType name='row' content='eltOnly'>
		<s:AttributeType name='TID' rs:number='1'><s:datatype dt:type='int' dt:maxLength='4'/></s:AttributeType>
		<s:AttributeType name='ADI' rs:number='2' rs:nullable='true'><s:datatype dt:type='string' dt:maxLength='20'/></s:AttributeType>
		<s:AttributeType name='TARIH' rs:number='3' rs:nullable='true'><s:datatype dt:type='dateTime'/></s:AttributeType>
		<s:AttributeType name='TUTAR' rs:number='4' rs:nullable='true'><s:datatype dt:type='float'/></s:AttributeType>
		<s:extends type='rs:rowbase'/>
	</s:ElementType>
</s:Schema>
<rs:data>
	<z:row TID='21' ADI='Çağla' TARIH='2024-03-14T10:30:00' TUTAR='2.5'/>
	<z:row TID='22'/>
</rs:data>
</xml>
)";

class AdoXmlRowsetTest : public RecordActionsFixture
{
protected:
    // Uses the same path each time, replacing what an earlier call wrote. The file is closed as it
    // goes out of scope, so the bytes are there for the reader.
    QString write(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("rows.xml"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

TEST_F(AdoXmlRowsetTest, RowsOfTheXmlFormGoIntoTheDataset)
{
    const TAdoXmlRowset rowset = ReadAdoXmlRowset(write(AdoXml));
    EXPECT_EQ(rowset.Columns, QStringList({"TID", "ADI", "TARIH", "TUTAR"}));
    ASSERT_EQ(rowset.Rows.size(), 2);
    TDDSet t(QStringLiteral("tT"));
    t.setConnection(FSDM->DB);
    t.eTableName = QStringLiteral("T");
    t.open();
    AppendAdoXmlRows(rowset, t);
    const db::ResultSet rows = FSDM->DB->query("SELECT ADI, TARIH, TUTAR FROM T WHERE TID>20 ORDER BY TID");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0].toString(), "Çağla");
    EXPECT_EQ(rows.rows[0][1].toDateTime(), text::wallClock(QDate(2024, 3, 14), QTime(10, 30)));
    EXPECT_DOUBLE_EQ(rows.rows[0][2].toDouble(), 2.5);
    EXPECT_TRUE(rows.rows[1][0].isNull());
}

struct UnreadableCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* type;
    const char* text;
};

class AdoXmlUnreadableTest : public AdoXmlRowsetTest, public testing::WithParamInterface<UnreadableCase>
{
};

// The second row's MIKTAR does not read as its schema type: the file is refused
// with the row and the field named, and nothing reaches the table.
TEST_P(AdoXmlUnreadableTest, RefusesTheWholeFileNamingRowAndField)
{
    const UnreadableCase& c = GetParam();
    QByteArray xml(AdoXml);
    // Row 1 loses its value so that the error can only lie in row 2: 2.5 would itself be refused
    // as an i4, and the message would name row 1.
    xml.replace("name='TUTAR'", "name='MIKTAR'")
        .replace("dt:type='float'", "dt:type='" + QByteArray(c.type) + "'")
        .replace(" TUTAR='2.5'", "")
        .replace("<z:row TID='22'/>", "<z:row TID='22' MIKTAR='" + QByteArray(c.text) + "'/>");
    try {
        ReadAdoXmlRowset(write(xml));
        FAIL() << "read";
    } catch (const std::runtime_error& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains("Satır 2")) << e.what();
        EXPECT_TRUE(message.contains("MIKTAR")) << e.what();
    }
}

// Apart from 99999999999, the out-of-range integers lie one step outside their type: i2 ends at
// 32767, so 32768 is refused, and ui1 starts at 0, so -1 is. 1e999 is too large for a double, and
// February 2024 has 29 days.
INSTANTIATE_TEST_SUITE_P(
    Values, AdoXmlUnreadableTest,
    testing::Values(UnreadableCase{"Float", "float", "abc"}, UnreadableCase{"Infinite", "r8", "1e999"},
                    UnreadableCase{"InfText", "float", "inf"}, UnreadableCase{"NanText", "r8", "nan"},
                    UnreadableCase{"Integer", "i4", "12x"}, UnreadableCase{"Boolean", "boolean", "evet"},
                    UnreadableCase{"IntAbove32Bits", "int", "99999999999"},
                    UnreadableCase{"IntBelow32Bits", "int", "-2147483649"},
                    UnreadableCase{"I4Above", "i4", "2147483648"}, UnreadableCase{"I2Above", "i2", "32768"},
                    UnreadableCase{"I1Below", "i1", "-129"}, UnreadableCase{"Ui1Above", "ui1", "256"},
                    UnreadableCase{"Ui1Negative", "ui1", "-1"}, UnreadableCase{"Ui2Above", "ui2", "65536"},
                    UnreadableCase{"Ui4Above", "ui4", "4294967296"},
                    UnreadableCase{"I8Above", "i8", "9223372036854775808"},
                    UnreadableCase{"NoSuchDay", "dateTime", "2024-02-30T10:00:00"},
                    UnreadableCase{"NoSuchTime", "dateTime", "2024-02-10T25:00:00"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// A text column whose value the dataset's float field cannot take.
// The edges of each integer type still read.
TEST_F(AdoXmlRowsetTest, IntegersAtTheEdgesOfTheirTypeRead)
{
    const struct
    {
        const char* type;
        const char* text;
        // 64 bits hold each case, even ui4's 4294967295. The lowest i8 comes from numeric_limits
        // because C++ reads -9223372036854775808 as a minus applied to a number too large for the
        // type.
        qlonglong value;
    } cases[] = {
        {"int", "2147483647", 2147483647LL},
        {"int", "-2147483648", -2147483648LL},
        {"i2", "-32768", -32768},
        {"i1", "127", 127},
        {"ui1", "255", 255},
        {"ui2", "0", 0},
        {"ui4", "4294967295", 4294967295LL},
        {"i8", "-9223372036854775808", std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases) {
        QByteArray xml(AdoXml);
        xml.replace("dt:type='float'", "dt:type='" + QByteArray(c.type) + "'")
            .replace(" TUTAR='2.5'", " TUTAR='" + QByteArray(c.text) + "'");
        const TAdoXmlRowset rowset = ReadAdoXmlRowset(write(xml));
        ASSERT_FALSE(rowset.Rows.isEmpty()) << c.type;
        EXPECT_EQ(rowset.Rows.first().value("TUTAR"), QVariant(c.value)) << c.type << " " << c.text;
    }
}

TEST_F(AdoXmlRowsetTest, AValueItsFieldCannotTakeLoadsNoRow)
{
    for (const char* text : {"abc", "inf", "nan"}) {
        QByteArray xml(AdoXml);
        // Declared as string, the value passes the reader; it is the append that fails, when the
        // field has to take it as a number.
        xml.replace("dt:type='float'", "dt:type='string'")
            .replace("<z:row TID='22'/>", "<z:row TID='22' TUTAR='" + QByteArray(text) + "'/>");
        const TAdoXmlRowset rowset = ReadAdoXmlRowset(write(xml));
        TDDSet t(QStringLiteral("tT"));
        t.setConnection(FSDM->DB);
        t.eTableName = QStringLiteral("T");
        t.open();
        try {
            AppendAdoXmlRows(rowset, t);
            ADD_FAILURE() << "loaded " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(
                QString::fromUtf8(e.what()).contains(QStringLiteral("Satır 2, TUTAR = '%1'").arg(text)))
                << e.what();
        }
        // Row 21 holds a good 2.5 and comes first, yet it must not stay either: one bad row keeps
        // out the whole file.
        EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM T WHERE TID>20").rows[0][0].toInt(), 0) << text;
    }
}

TEST_F(AdoXmlRowsetTest, TheBinaryFormIsRefused)
{
    // The length is given because the zero byte would otherwise end the text after one character.
    EXPECT_THROW(ReadAdoXmlRowset(write(QByteArray("\x01\x00\x02TG", 5))), std::runtime_error);
    EXPECT_THROW(ReadAdoXmlRowset(write("<xml><broken")), std::runtime_error);
}

// Field names that repeat, or that meet the "c<n>" names given to names no
// attribute can carry, still make one attribute each: the file reads back.
TEST_F(AdoXmlRowsetTest, RepeatedAndClashingFieldNamesWriteAFileThatReadsBack)
{
    db::Dataset q(QStringLiteral("q"));
    q.setConnection(FSDM->DB);
    // A space cannot stand in an XML attribute name, so [a b] needs a substitute, while c0 and c3
    // are real fields that such a substitute could meet. TID occurs twice.
    q.setSql(QStringLiteral("SELECT 1 AS [a b], 2 AS c0, 3 AS TID, 4 AS TID, 5 AS c3"));
    q.open();
    const QString path = folder.filePath(QStringLiteral("Rapor.XML"));
    SaveDataSetAsAdoXml(q, path);
    const TAdoXmlRowset rowset = ReadAdoXmlRowset(path);
    // The original names come back, repeats included, not the attribute names used in the file.
    EXPECT_EQ(rowset.Columns, QStringList({"a b", "c0", "TID", "TID", "c3"}));
    ASSERT_EQ(rowset.Rows.size(), 1);
    EXPECT_EQ(rowset.Rows[0].value("a b").toInt(), 1);
    EXPECT_EQ(rowset.Rows[0].value("c0").toInt(), 2);
    EXPECT_EQ(rowset.Rows[0].value("c3").toInt(), 5);
}

} // namespace
