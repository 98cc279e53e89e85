/*
 * Exports a grid view through TGridViewExportSource and checks that the source takes its columns
 * from the view but its records from the whole dataset. The fixture links dataset, data source and
 * view, then hides, renames and moves columns so that view order and field order differ. Two tests
 * query the source directly through the helpers captions and columnValues; the last one passes it
 * to ExportGridToExcel and reads the workbook's parts.
 */
#include "reporting/RecordedDocumentOpener.h"
#include "reporting/ReportingFixture.h"

#include "core/data/Config.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/model/GridDataModel.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"
#include "reporting/export/ExcelExport.h"
#include "reporting/export/GridExportSource.h"
#include "support/ZipParts.h"

namespace {

// A detail grid as the list forms make it: grid mode, rows fetched in
// blocks of one, so that a model-based export would see one record only.
class GridExportSourceTest : public ReportingFixture
{
protected:
    void SetUp() override
    {
        ReportingFixture::SetUp();
        exec({"CREATE TABLE HAREKET (KODU NVARCHAR(10), ADI NVARCHAR(40), TARIH DATE, TUTAR FLOAT, "
              "GIZLI NVARCHAR(5))",
              "INSERT INTO HAREKET VALUES ('100', 'Kasa', '2024-01-31', 150.25, 'x')",
              "INSERT INTO HAREKET VALUES ('100', 'Banka', '2024-02-01', 20, 'y')",
              "INSERT INTO HAREKET VALUES ('320', 'Satıcı', '2024-02-02', 5, 'z')"});
        // The view needs an active dataset behind its data source before createColumnsForFields
        // can make one column per field. The changes to single columns come last because they look
        // the columns up by field name.
        source.setDataset(open("SELECT * FROM HAREKET"));
        view.setObjectName("DBD");
        view.setDataSource(&source);
        view.createColumnsForFields();
        view.dataModel()->setBlockSize(1);
        view.setGridMode(true);
        column("GIZLI")->setVisible(false);
        column("ADI")->setCaption("Açıklama");
        // moveSection takes visual positions, so the logical index 1 of ADI is translated first.
        // The visible order becomes ADI, KODU, TARIH, TUTAR.
        view.header()->moveSection(view.header()->visualIndex(1), 0); // ADI first
    }
    void TearDown() override
    {
        // Detaches the view while the dataset still exists, before the base fixture takes down
        // what it set up.
        view.setDataSource(nullptr);
        ReportingFixture::TearDown();
    }

    grid::GridColumn* column(const char* field) const { return view.columns().byFieldName(field); }

    db::DataSource source;
    RecordedDocumentOpener recorder; // exported files are not opened
    grid::GridTableView view;
};

// Walks the columns by the source's own numbering, so the list also proves their order and count.
QStringList captions(const GridSheetSource& Source)
{
    QStringList out;
    for (int c = 0; c < Source.columnCount(); ++c)
        out << Source.caption(c);
    return out;
}

// A row here is a row of the export, which can be a group row as well as a record.
QVariantList columnValues(const GridSheetSource& Source, int Column)
{
    QVariantList out;
    for (int r = 0; r < Source.rowCount(); ++r)
        out << Source.value(r, Column);
    return out;
}

} // namespace

TEST_F(GridExportSourceTest, TakesTheVisibleColumnsInTheirOrderAndEveryRecord)
{
    // Precondition of the test: the view's model holds one of three records, so a full result
    // cannot have come from the model's rows.
    ASSERT_EQ(view.dataModel()->rowCount(), 1) << "the view fetched one block";
    // This local hides the fixture's data source of the same name for the rest of the test.
    const TGridViewExportSource source(view);
    EXPECT_EQ(captions(source), QStringList({"Açıklama", "KODU", "TARIH", "TUTAR"}));
    EXPECT_EQ(columnValues(source, 0), QVariantList({"Kasa", "Banka", "Satıcı"}));
    EXPECT_EQ(columnValues(source, 3), QVariantList({150.25, 20.0, 5.0})) << "typed values";
    EXPECT_EQ(source.value(0, 2).typeId(), QMetaType::QDate);
    // The count includes the hidden GIZLI, unlike columnCount, which is 4 here.
    EXPECT_EQ(source.dataSetFieldCount(), 5) << "the sheet head spans the data set's fields";
}

TEST_F(GridExportSourceTest, GroupRowsKeepTheirTextAndGroupFootersStayOut)
{
    column("TUTAR")->setSummary(grid::SummaryPosition::GroupFooter, {grid::SummaryKind::Sum, "#,##0.00"});
    view.setGroupFooterMode(grid::GroupFooterMode::Always);
    view.groupBy(column("KODU"));
    // Collapses the first group, KODU 100, whose records Kasa and Banka must nevertheless appear
    // in the export.
    view.grouping()->setExpanded(0, false);
    const TGridViewExportSource source(view);
    EXPECT_EQ(captions(source), QStringList({"Açıklama", "KODU", "TARIH", "TUTAR"}));
    // Two group rows and three records give five rows. The two group footers, though switched on,
    // would make seven. KODU also stays a column of its own although the view is grouped by it.
    EXPECT_EQ(columnValues(source, 0), QVariantList({"KODU : 100", "Kasa", "Banka", "KODU : 320", "Satıcı"}))
        << "collapsed groups export expanded";
    // A group row has its text in the first column and an empty value in the others, so it adds
    // nothing to a sum over TUTAR.
    EXPECT_EQ(columnValues(source, 3), QVariantList({{}, 150.25, 20.0, {}, 5.0}));
}

TEST_F(GridExportSourceTest, TheWorkbookHoldsEveryRecordAndTheirSums)
{
    WriteConfig("Excel", "Exceli Açmadan Kaydet", "1");
    const QString path = ExportGridToExcel(TGridViewExportSource(view), "Hareketler");
    const QString xml = QString::fromUtf8(testsupport::readZipPart(path, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(testsupport::readZipPart(path, "xl/sharedStrings.xml"));
    EXPECT_TRUE(xml.contains("<c r=\"A8\"")) << "the third record in row 8";
    // Three records fill rows 6 to 8 under the titles in row 5, so the sums are in row 9: 150.25 +
    // 20 + 5 = 175.25 in TUTAR, the fourth visible column. A fifth column E would exist if GIZLI
    // were exported.
    EXPECT_TRUE(xml.contains("<c r=\"D9\"") && xml.contains("<v>175.25</v>")) << "sums under the data";
    EXPECT_FALSE(xml.contains("<c r=\"E6\"")) << "the hidden column stays out";
    EXPECT_TRUE(strings.contains("Açıklama") && strings.contains("Satıcı"));
    EXPECT_FALSE(strings.contains("GIZLI"));
}
