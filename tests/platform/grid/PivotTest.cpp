/*
 * Checks a pivot over a small SQLite sales table from four sides: computed cells, saved design
 * text, spreadsheet export and the interactive view. The fixture writes the table, opens a dataset
 * on it and hands that dataset to the model, so each test begins with six known records and no
 * layout. A test then sets a layout and compares the flattened text of the cells with totals
 * worked out by hand. The view test builds its own model inside the view but shares the fixture's
 * dataset.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/grid/pivot/PivotExport.h"
#include "platform/grid/pivot/PivotModel.h"
#include "platform/grid/pivot/PivotView.h"
#include "platform/xlsx/XlsxReader.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using grid::PivotDataField;
using grid::PivotLayout;
using grid::PivotModel;
using grid::PivotSummary;

// Sales by city and month; one amount is null.
class PivotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/S.db")));
        // Izmir has 10 in month 1 and 40 in month 2, Ankara has 20 + 5 and 30. Record 5 has no
        // amount, which is what lets counts and averages show whether a null is left out.
        connection.execute(
            "CREATE TABLE SATIS (ID INTEGER PRIMARY KEY, SEHIR NVARCHAR(20), AY INT, TUTAR FLOAT)");
        connection.execute("INSERT INTO SATIS VALUES (1,'Izmir',1,10), (2,'Ankara',1,20), (3,'Ankara',2,30), "
                           "(4,'Izmir',2,40), (5,'Izmir',2,NULL), (6,'Ankara',1,5)");
        dataset.setConnection(&connection);
        dataset.setSql("SELECT * FROM SATIS ORDER BY ID");
        dataset.open();
        model.setDataset(&dataset);
    }

    // Cities down, months across and one amount. The tests vary just the summary, so their
    // expected grids have the same shape.
    static PivotLayout citiesByMonth(PivotSummary summary)
    {
        PivotLayout layout;
        layout.rowFields = QStringList{"SEHIR"};
        layout.columnFields = QStringList{"AY"};
        layout.dataFields = {PivotDataField{"TUTAR", summary}};
        return layout;
    }

    // Every cell of the model: rows as "label: v1 v2 ..." with empty cells as "-".
    QStringList cells() const
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            // Labels are trimmed, so a nested row compares as "1: 25" whatever blanks surround its
            // label.
            QStringList values{model.rowLabel(row).trimmed() + ":"};
            // Column 0 holds the row labels, so values start at column 1.
            for (int column = 1; column < model.columnCount(); ++column) {
                const QVariant value = model.cellValue(row, column);
                values << (value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble()));
            }
            rows << values.join(' ');
        }
        return rows;
    }

    // Members are destroyed in reverse order: the model goes before the dataset it points to, the
    // dataset before its connection, and the folder with the database file last.
    testsupport::TempFolder folder;
    db::Connection connection{"PIVOT"};
    db::Dataset dataset{"qSatis"};
    PivotModel model;
};

TEST_F(PivotTest, SummariesAndTotalsCellByCell)
{
    struct Case
    {
        PivotSummary summary;
        QStringList expected;
    };
    // The null amount counts nowhere: Izmir's month 2 has two records but a count of 1. Averages
    // of totals come from the records, not from averaged averages: the grand total is 105 / 5 =
    // 21, whereas the mean of 18.3333 and 25 would be about 21.67.
    const Case cases[] = {
        {PivotSummary::Sum, {"Ankara: 25 30 55", "Izmir: 10 40 50", "Grand Total: 35 70 105"}},
        {PivotSummary::Count, {"Ankara: 2 1 3", "Izmir: 1 1 2", "Grand Total: 3 2 5"}},
        {PivotSummary::Average, {"Ankara: 12.5 30 18.3333", "Izmir: 10 40 25", "Grand Total: 11.6667 35 21"}},
    };
    for (const Case& c : cases) {
        model.setLayout(citiesByMonth(c.summary));
        EXPECT_EQ(cells(), c.expected) << grid::pivotSummaryKey(c.summary).toStdString();
    }
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.columnLabel(column);
    EXPECT_EQ(headers, (QStringList{"SEHIR", "1", "2", "Grand Total"}));
}

TEST_F(PivotTest, FollowsTheDatasetWhenItReopens)
{
    model.setLayout(citiesByMonth(PivotSummary::Sum));
    // The insert goes through the connection and not the dataset, so the new city and its month 3
    // appear after the reopen. A closed dataset leaves one total row with one empty value.
    connection.execute("INSERT INTO SATIS VALUES (7,'Bursa',3,1)");
    dataset.close();
    EXPECT_EQ(cells(), QStringList{"Grand Total: -"});
    dataset.open();
    EXPECT_EQ(cells().last(), "Grand Total: 35 70 1 106");

    // An edited record is read again once the edit is done.
    dataset.first();
    // The first record is Izmir, month 1, with 10. Raising it to 15 moves that month's total from
    // 35 to 40 and the grand total from 106 to 111.
    dataset.edit();
    dataset.fieldByName("TUTAR").setAsFloat(15);
    dataset.post();
    // The totals are compared after pending events have run, which gives a queued reread of the
    // posted record its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(cells().last(), "Grand Total: 40 70 1 111");
}

TEST_F(PivotTest, CollapsingAGroupHidesItsChildren)
{
    PivotLayout layout;
    layout.rowFields = QStringList{"SEHIR", "AY"};
    layout.dataFields = {PivotDataField{"TUTAR", PivotSummary::Sum}};
    model.setLayout(layout);
    // Seven rows: each city's subtotal stands above its two months, and the grand total comes
    // last. Closing Ankara takes away its two children and keeps its 55, which leaves five.
    EXPECT_EQ(cells(), (QStringList{"Ankara: 55", "1: 25", "2: 30", "Izmir: 50", "1: 10", "2: 40",
                                    "Grand Total: 105"}));
    ASSERT_TRUE(model.rowExpandable(0) && model.rowExpanded(0));
    EXPECT_FALSE(model.rowExpandable(1)) << "a leaf";
    model.toggleRow(0);
    EXPECT_EQ(cells(), (QStringList{"Ankara: 55", "Izmir: 50", "1: 10", "2: 40", "Grand Total: 105"}));
    EXPECT_FALSE(model.rowExpanded(0));
    dataset.close();
    dataset.open();
    EXPECT_EQ(model.rowCount(), 5) << "a closed group stays closed when the data is read again";
    model.toggleRow(0);
    EXPECT_EQ(model.rowCount(), 7);

    // Columns: city over month, closed to the city's subtotal.
    layout.rowFields.clear();
    layout.columnFields = QStringList{"SEHIR", "AY"};
    model.setLayout(layout);
    // One label column plus seven value columns: a subtotal and two months for each city, then the
    // grand total. The subtotal comes first, so column 1 is Ankara and column 2 is "Ankara / 1".
    // Closing column 1 leaves 55, then Izmir's 50, 10 and 40, then 105.
    EXPECT_EQ(model.columnCount(), 1 + 7);
    EXPECT_EQ(model.columnLabel(2), "Ankara / 1");
    model.toggleColumn(1);
    EXPECT_EQ(cells(), QStringList{"Grand Total: 55 50 10 40 105"});
}

TEST_F(PivotTest, DesignRoundTripsAndForeignStreamsAreKept)
{
    PivotLayout layout = citiesByMonth(PivotSummary::Average);
    layout.dataFields << PivotDataField{"ID", PivotSummary::Count};
    model.setLayout(layout);
    const QByteArray saved = model.saveDesign();
    // The second model has no dataset, so a design must load and save without any fields to check
    // against.
    PivotModel restored;
    restored.loadDesign(saved);
    EXPECT_EQ(restored.layout(), layout);
    EXPECT_FALSE(restored.keepsForeignDesign());
    EXPECT_EQ(restored.saveDesign(), saved);

    // Four streams the model can't take as its own layout: another root element, another version,
    // an unknown element, and binary data. The binary one passes its length because the zero byte
    // inside it would otherwise end the string there.
    const QByteArray foreign[] = {
        QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<PivotGrid><Field Name=\"X\"/></PivotGrid>"),
        QByteArray("<pivotLayout version=\"2\"><row field=\"SEHIR\"/></pivotLayout>"),
        QByteArray("<pivotLayout version=\"1\"><row field=\"SEHIR\"/><sparkle/></pivotLayout>"),
        QByteArray("TPF0\x0bTPivotGrid\x00\x01\x02 binary", 24),
    };
    for (const QByteArray& stream : foreign) {
        model.loadDesign(stream);
        EXPECT_TRUE(model.layout().isEmpty()) << stream.toStdString();
        EXPECT_EQ(model.saveDesign(), stream) << "kept byte for byte";
    }
    // The model still holds the last foreign stream here. Setting a layout must drop it, and an
    // empty layout must then save as no bytes at all, not bring the stream back.
    model.setLayout(citiesByMonth(PivotSummary::Sum));
    EXPECT_EQ(PivotLayout::fromText(model.saveDesign()), citiesByMonth(PivotSummary::Sum))
        << "a layout the user makes replaces the foreign stream";
    model.setLayout({});
    EXPECT_TRUE(model.saveDesign().isEmpty());
}

TEST_F(PivotTest, ExportWritesWhatTheTableShows)
{
    model.setLayout(citiesByMonth(PivotSummary::Sum));
    const QString written = grid::exportPivot(model, folder.filePath("Pivot.xls"), "Satış");
    // The requested name ends in .xls, but the returned path, which is the one read back, ends in
    // .xlsx.
    EXPECT_EQ(written, folder.filePath("Pivot.xlsx"));
    const xlsx::SheetCells sheet = xlsx::readFirstSheet(written);
    QStringList rows;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < sheet.columnCount(); ++column)
            texts << sheet.text(row, column);
        rows << texts.join('|');
    }
    EXPECT_EQ(rows, (QStringList{"SEHIR|1|2|Grand Total", "Ankara|25|30|55", "Izmir|10|40|50",
                                 "Grand Total|35|70|105"}));
}

TEST_F(PivotTest, TheViewPlacesFieldsWithItsButtonsAndKeys)
{
    grid::PivotView view;
    view.resize(900, 500);
    view.setDataset(&dataset);
    view.show();
    auto* fields = view.findChild<QListWidget*>("lstPivotFields");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->count(), 4);
    // Each placement has to report one edit, so three placements give 3. Of the four fields just
    // ID is then left in the list.
    int edits = 0;
    QObject::connect(&view, &grid::PivotView::layoutEdited, [&] { ++edits; });
    auto place = [&](const QString& field, const char* button) {
        const auto found = fields->findItems(field, Qt::MatchExactly);
        // A failed assertion leaves this lambda and not the whole test, so the checks after the
        // calls still run.
        ASSERT_EQ(found.size(), 1) << field.toStdString();
        fields->setCurrentItem(found.first());
        view.findChild<QPushButton*>(button)->click();
    };
    place("SEHIR", "btnPivotToRows");
    place("AY", "btnPivotToColumns");
    place("TUTAR", "btnPivotToData");
    EXPECT_EQ(view.model().layout(), citiesByMonth(PivotSummary::Sum));
    EXPECT_EQ(fields->count(), 1);
    EXPECT_EQ(edits, 3);

    auto* data = view.findChild<QListWidget*>("lstPivotData");
    data->setCurrentRow(0);
    auto* summary = view.findChild<QComboBox*>("cbPivotSummary");
    ASSERT_TRUE(summary->isEnabled());
    summary->setCurrentIndex(summary->findData(int(PivotSummary::Count)));
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test emits
    // it by hand.
    emit summary->activated(summary->currentIndex());
    EXPECT_EQ(view.model().layout().dataFields.first().summary, PivotSummary::Count);

    auto* columns = view.findChild<QListWidget*>("lstPivotColumns");
    columns->setCurrentRow(0);
    view.findChild<QPushButton*>("btnPivotRemove")->click();
    EXPECT_TRUE(view.model().layout().columnFields.isEmpty());
    EXPECT_EQ(fields->count(), 2);

    // Enter on a row group's label closes and opens it.
    place("AY", "btnPivotToRows");
    // City over month gives 7 rows again. Return on the first label hides two months and leaves 5,
    // and Space brings them back.
    QTableView* table = view.table();
    table->setFocus();
    table->setCurrentIndex(view.model().index(0, 0));
    EXPECT_EQ(view.model().rowCount(), 7);
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(view.model().rowCount(), 5);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(view.model().rowCount(), 7);

    // A click on a column group's header closes it; Enter on one of its cells opens it again.
    view.placeField("AY", grid::PivotView::Area::Columns);
    view.placeField("SEHIR", grid::PivotView::Area::Columns);
    EXPECT_EQ(view.model().columnCount(), 1 + 7);
    emit table->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(view.model().columnCount(), 1 + 5);
    EXPECT_TRUE(view.model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().startsWith("+ "));
    table->setCurrentIndex(view.model().index(0, 1));
    QTest::keyClick(table, Qt::Key_Enter);
    EXPECT_EQ(view.model().columnCount(), 1 + 7);
}

} // namespace
