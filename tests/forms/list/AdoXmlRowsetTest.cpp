#include "RecordActionsFixture.h"

#include "core/SDM.h"
#include "forms/list/AdoXmlRowset.h"
#include "platform/text/WallClock.h"

#include <QFile>

namespace {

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

TEST_F(AdoXmlRowsetTest, TheBinaryFormIsRefused)
{
    EXPECT_THROW(ReadAdoXmlRowset(write(QByteArray("\x01\x00\x02TG", 5))), std::runtime_error);
    EXPECT_THROW(ReadAdoXmlRowset(write("<xml><broken")), std::runtime_error);
}

} // namespace
