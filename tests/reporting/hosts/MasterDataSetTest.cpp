/*
 * Reads a database dataset through MasterDataSet, the adapter that lets the report engine use it
 * as a source of rows. One test calls the adapter directly and watches the dataset's cursor; the
 * other binds it to a report band by name and checks the prepared page. The adapter works on the
 * live dataset, so closing that dataset changes what it returns.
 */
#include "reporting/ReportingFixture.h"

#include "platform/report/engine/PreparedReport.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "reporting/hosts/MasterDataSet.h"

namespace {

class MasterDataSetTest : public ReportingFixture
{
};

TEST_F(MasterDataSetTest, ReadsFieldsAndMovesTheCursor)
{
    exec({"CREATE TABLE T (AD NVARCHAR(20), ADET INTEGER, TUTAR FLOAT)",
          "INSERT INTO T VALUES ('Ali', 1, 2.5)", "INSERT INTO T VALUES ('Veli', 2, NULL)"});
    db::Dataset* t = open("SELECT AD, ADET, TUTAR FROM T ORDER BY ADET");
    MasterDataSet ds(t);
    ASSERT_EQ(ds.rowCount(), 2);
    ASSERT_EQ(ds.fieldCount(), 3);
    // The field is named ADET in the query; the lookup ignores case.
    EXPECT_EQ(ds.fieldIndex("adet"), 1);
    EXPECT_EQ(ds.fieldKind(0), report::FieldKind::String);
    // Rows count from 0 here and records from 1 in the dataset, so row 1 is record 2, Veli, whose
    // TUTAR is NULL.
    ds.setCurrentRow(1);
    EXPECT_EQ(t->recNo(), 2) << "the dataset's cursor follows, so details bound to it move";
    EXPECT_EQ(ds.value(0).toString(), "Veli");
    EXPECT_TRUE(ds.value(2).isNull());
    t->close();
    EXPECT_EQ(ds.rowCount(), 0) << "a closed dataset reads as empty";
    EXPECT_TRUE(ds.value(0).isNull());
}

TEST_F(MasterDataSetTest, FeedsAReportUnderItsName)
{
    exec({"CREATE TABLE T (AD NVARCHAR(20))", "INSERT INTO T VALUES ('Ali')",
          "INSERT INTO T VALUES ('Ayşe')"});
    MasterDataSet ds(open("SELECT AD FROM T ORDER BY AD"));
    report::Report r;
    report::Band* band = r.addPage()->addBand(report::BandType::MasterData, "MasterData1");
    // The band, the memo's expression and setDataSet must use the same name; it is the link
    // between the layout and the data.
    band->setDataSetName(MasterDataSet::masterDataSetName());
    auto* memo = band->addObject<report::MemoView>("Ad");
    memo->setWidth(200);
    memo->setText("[MasterDataSet.\"AD\"]");
    // The report gets the adapter's address, so ds must outlive it. Being declared first, ds is
    // destroyed after r.
    r.setDataSet(MasterDataSet::masterDataSetName(), &ds);
    ASSERT_TRUE(r.prepare());
    EXPECT_EQ(r.preparedReport()->pageTexts(0), (QStringList{"Ali", "Ayşe"}));
}

} // namespace
