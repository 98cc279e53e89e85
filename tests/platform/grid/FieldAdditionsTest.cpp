/*
 * Checks additions to the dataset layer against the ten-room table of the fixture: display formats
 * and alignment of fields, lookup and calculated fields, and the data source that stands between a
 * dataset and its users. Values are read by 0-based row, while record numbers are 1-based. The
 * tests depend on exact rows of the fixture, so changed sample data changes the expected values
 * here.
 */
#include "GridFixture.h"

#include <QSignalSpy>

namespace {

class FieldAdditionsTest : public gridtest::GridFixture
{
};

TEST_F(FieldAdditionsTest, DisplayFormatAndAlignmentByKind)
{
    db::Field& fiyat = dataset.fieldByName("FIYAT");
    EXPECT_EQ(fiyat.effectiveAlignment(), db::FieldAlignment::Right);
    EXPECT_EQ(dataset.fieldByName("ADI").effectiveAlignment(), db::FieldAlignment::Left);
    fiyat.setAlignment(db::FieldAlignment::Center);
    EXPECT_EQ(fiyat.effectiveAlignment(), db::FieldAlignment::Center);
    fiyat.setDisplayFormat("#,##0.00");
    EXPECT_EQ(fiyat.displayTextAt(0), "100,10");
    db::Field& giris = dataset.fieldByName("GIRIS");
    giris.setDisplayFormat("dd.mm.yyyy hh:nn");
    EXPECT_EQ(giris.displayTextAt(0), "05.01.2024 10:30");
    // Row 3 is room 4, whose GIRIS is NULL; the format yields an empty text for it.
    EXPECT_EQ(giris.displayTextAt(3), "");
}

TEST_F(FieldAdditionsTest, LookupAndCalculatedFieldsReadWithoutMovingAnyCursor)
{
    connection.execute("CREATE TABLE KAT (NO INT, ADI NVARCHAR(20))");
    connection.execute("INSERT INTO KAT VALUES (1,'Zemin'), (2,'Birinci'), (4,'Çatı')");
    db::Dataset katlar("qKAT");
    katlar.setConnection(&connection);
    katlar.setSql("SELECT * FROM KAT");
    katlar.open();
    // The cursor is parked on the third and last entry, so a lookup that moved it would show in
    // the recNo check below.
    katlar.last();

    db::Dataset odalar("qODA2");
    odalar.setConnection(&connection);
    odalar.setSql("SELECT ID, KODU, KAT, NULL AS KATADI, NULL AS IKIKAT FROM ODA ORDER BY ID");
    odalar.open();
    db::Field& katAdi = odalar.fieldByName("KATADI");
    katAdi.setLookup({{"KAT"}, &katlar, {"NO"}, "ADI"});
    db::Field& ikiKat = odalar.fieldByName("IKIKAT");
    // Column 2 of the select is KAT, so row 9 (room 10, floor 5) gives 10.
    ikiKat.setCalculation([](const db::Dataset& d, int row) { return d.value(row, 2).toInt() * 2; });
    EXPECT_TRUE(katAdi.isLookup());
    EXPECT_FALSE(katAdi.isDataField());
    EXPECT_TRUE(ikiKat.isCalculated());

    EXPECT_EQ(katAdi.valueAt(0), QVariant("Zemin"));
    EXPECT_EQ(katAdi.valueAt(6), QVariant("Çatı"));
    EXPECT_TRUE(katAdi.valueAt(4).isNull()); // floor 3 is not in the list
    EXPECT_EQ(ikiKat.valueAt(9), QVariant(10));
    EXPECT_EQ(katlar.recNo(), 3);
    EXPECT_EQ(odalar.recNo(), 1);
    // A closed list yields null even for floor 1, which was found above.
    katlar.close();
    EXPECT_TRUE(katAdi.valueAt(0).isNull());
}

TEST_F(FieldAdditionsTest, DataSourceForwardsStateAndForgetsADestroyedDataset)
{
    QSignalSpy state(&source, &db::DataSource::stateChanged);
    QSignalSpy data(&source, &db::DataSource::dataChanged);
    source.setAutoEdit(false);
    EXPECT_FALSE(source.edit());
    source.setAutoEdit(true);
    EXPECT_TRUE(source.edit());
    EXPECT_GE(state.count(), 1);
    dataset.cancel();
    dataset.next();
    EXPECT_GE(data.count(), 1);
    EXPECT_EQ(source.field("kodu"), dataset.findField("KODU"));

    auto gone = std::make_unique<db::Dataset>("qGone");
    db::DataSource other(gone.get());
    QSignalSpy active(&other, &db::DataSource::activeChanged);
    // Destroying the dataset must clear the pointer held by the source and announce it once.
    gone.reset();
    EXPECT_EQ(other.dataset(), nullptr);
    EXPECT_EQ(active.count(), 1);
    EXPECT_FALSE(other.edit());
}

} // namespace
