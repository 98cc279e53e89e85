/*
 * Drives the report designer the way a user would, against a sample sales report held in memory.
 * The fixture builds the report and hands its address to the designer; the tests then select
 * components, type into table cells or call editing methods, and read the result back from the
 * model. Child widgets are found by object name, so those names are part of what is tested.
 */
#include "platform/report/designer/ReportDesigner.h"
#include "SampleReports.h"
#include "platform/report/model/MemoView.h"

#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Matches the property name in column 0 and returns the value cell beside it, or null when no row
// matches. Callers use the result unchecked, so the property must be listed for the selected
// component.
QTableWidgetItem* valueOf(QTableWidget* table, const QString& property)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == property) return table->item(row, 1);
    return nullptr;
}

class ReportDesignerTest : public ::testing::Test
{
protected:
    ReportDesignerTest()
    {
        reporttest::buildSalesReport(report);
        designer = std::make_unique<ReportDesigner>(&report);
        table = designer->findChild<QTableWidget*>(QStringLiteral("propertyTable"));
    }

    Report report;
    // Declared after the report so that it is destroyed first, as it was given the report's
    // address.
    std::unique_ptr<ReportDesigner> designer;
    QTableWidget* table;
};

TEST_F(ReportDesignerTest, treeShowsPagesBandsAndObjects)
{
    auto* tree = designer->findChild<QTreeWidget*>(QStringLiteral("objectTree"));
    QTreeWidgetItem* page = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(page->text(0), QStringLiteral("Page1 (ReportPage)"));
    EXPECT_EQ(page->childCount(), 7);
    EXPECT_EQ(page->child(3)->text(0), QStringLiteral("MasterData1 (MasterData)"));
    EXPECT_EQ(page->child(3)->child(0)->text(0), QStringLiteral("RowName (Memo)"));
}

TEST_F(ReportDesignerTest, propertyTableEditsTheSelectedObject)
{
    auto* memo = report.findObject<MemoView>(QStringLiteral("RowAmount"));
    designer->selectComponent(memo);
    ASSERT_EQ(valueOf(table, QStringLiteral("text"))->text(), QStringLiteral("[<frDB.\"AMOUNT\">]"));
    // Setting a cell's text stands in for typing; the memo must follow without any further call.
    valueOf(table, QStringLiteral("fontSize"))->setText(QStringLiteral("12"));
    valueOf(table, QStringLiteral("hAlign"))->setText(QStringLiteral("Right"));
    EXPECT_EQ(memo->fontSize(), 12);
    EXPECT_EQ(memo->hAlign(), HAlign::Right);
    EXPECT_TRUE(designer->isModified());

    valueOf(table, QStringLiteral("width"))->setText(QStringLiteral("wide"));
    EXPECT_EQ(memo->width(), 120) << "a bad value is refused";
    EXPECT_TRUE(
        designer->findChild<QLabel*>(QStringLiteral("statusLabel"))->text().contains(QStringLiteral("wide")));

    // Another memo of the sample already has this name, so the rename must be refused.
    valueOf(table, QStringLiteral("name"))->setText(QStringLiteral("RowName"));
    EXPECT_EQ(memo->name(), QStringLiteral("RowAmount")) << "names stay unique";
}

TEST_F(ReportDesignerTest, addsAndDeletesBandsAndMemos)
{
    designer->selectComponent(report.pages().first());
    Band* band = designer->addBand(BandType::Footer);
    EXPECT_EQ(band->name(), QStringLiteral("Footer1"));
    EXPECT_GT(band->top(), report.findObject<Band>(QStringLiteral("PageFooter1"))->top());
    EXPECT_EQ(designer->selectedComponent(), band);
    // The new band is now the selection, which decides where the memo goes.
    ReportObject* memo = designer->addMemo();
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->band(), band);
    EXPECT_EQ(memo->name(), QStringLiteral("Memo1"));
    // Deleting the memo moves the selection up to its band, so the second call removes the band.
    designer->deleteSelected();
    EXPECT_FALSE(report.findComponent(QStringLiteral("Memo1")));
    EXPECT_EQ(designer->selectedComponent(), band);
    designer->deleteSelected();
    EXPECT_FALSE(report.findComponent(QStringLiteral("Footer1")));
}

TEST_F(ReportDesignerTest, saveGoesThroughTheHook)
{
    QList<bool> calls;
    // Answers the opposite of the flag: save(false) succeeds and save(true) is refused.
    designer->setSaveHook([&](Report& r, bool saveAs) {
        EXPECT_EQ(&r, &report);
        calls.append(saveAs);
        return !saveAs;
    });
    designer->addBand(BandType::Header);
    EXPECT_TRUE(designer->save(false));
    EXPECT_FALSE(designer->isModified());
    designer->addBand(BandType::Header);
    EXPECT_FALSE(designer->save(true));
    EXPECT_TRUE(designer->isModified()) << "a refused save keeps the change pending";
    EXPECT_EQ(calls, (QList<bool>{false, true}));
}

} // namespace
