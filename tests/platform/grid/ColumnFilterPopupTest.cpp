/*
 * Exercises the filter popup of a column header: ticking values, blanks, custom conditions, and
 * lists fetched by a server-mode model. A tick goes into the view's filter criteria and refilters
 * the rows at once, so the tests compare the visible row count with the criteria text. Conditions
 * on one column are joined by OR, while different columns restrict each other.
 */
#include "platform/grid/view/ColumnFilterPopup.h"
#include "GridFixture.h"
#include "platform/grid/filter/FilterRowInput.h"
#include "platform/grid/model/ServerModeModel.h"
#include "platform/grid/view/ColumnFilterCustomDialog.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace {

using grid::ColumnFilterPopup;
using grid::GridTableView;

class ColumnFilterPopupTest : public gridtest::GridFixture
{
protected:
    // The filter buttons are switched on before the view is shown and events are processed, so
    // that the header has real button rectangles to click.
    void SetUp() override
    {
        GridFixture::SetUp();
        bindView(view, 400);
        view.setColumnFilterButtons(true);
        view.show();
        QCoreApplication::processEvents();
    }

    grid::GridColumn* column(const char* field) const { return view.columns().byFieldName(field); }

    static QStringList texts(const ColumnFilterPopup& popup)
    {
        QStringList out;
        for (int i = 0; i < popup.list()->count(); ++i)
            out << popup.list()->item(i)->text();
        return out;
    }

    GridTableView view;
};

TEST_F(ColumnFilterPopupTest, TickedValuesAndBlanksBecomeTheFieldsNestedList)
{
    // The header's button opens the list of the column under it.
    grid::GridHeader* header = view.header();
    const int kat = view.columns().indexOf(column("KAT"));
    // An empty rectangle means that the header shows no filter button for this column; the click
    // below would then hit the caption instead.
    const QRect button = header->filterButtonRect(kat);
    ASSERT_FALSE(button.isEmpty());
    // The click goes to the viewport because a header view, like other item views, receives its
    // mouse events there and filterButtonRect is used in those coordinates.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    auto* popup = view.findChild<ColumnFilterPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->column(), column("KAT"));
    EXPECT_EQ(texts(*popup), (QStringList{"(All)", "(Custom...)", "(Blanks)", "1", "2", "3", "4", "5"}));
    EXPECT_TRUE(view.columns().sortedColumns().isEmpty()); // the button does not sort

    // The fixed entries take rows 0 to 2, so values start at row 3. FirstValueRow is KAT 1 and
    // FirstValueRow + 2 is KAT 3, which gives the OR text below.
    popup->setRowChecked(ColumnFilterPopup::FirstValueRow, true);
    popup->setRowChecked(ColumnFilterPopup::FirstValueRow + 2, true);
    EXPECT_EQ(view.visibleRowCount(), 4);
    EXPECT_EQ(view.filterCriteria().filterText(), "([KAT] = 1 OR [KAT] = 3)");
    popup->close();

    // Reopened, the list shows what is ticked; blanks of another column AND with it.
    auto* again = view.showColumnFilterPopup(column("KAT"));
    // The ticks are rebuilt from the criteria: 1 and 3 are set, and the 2 between them is not.
    EXPECT_EQ(again->list()->item(ColumnFilterPopup::FirstValueRow + 2)->checkState(), Qt::Checked);
    EXPECT_EQ(again->list()->item(ColumnFilterPopup::FirstValueRow + 1)->checkState(), Qt::Unchecked);
    again->close();
    auto* fiyat = view.showColumnFilterPopup(column("FIYAT"));
    fiyat->setRowChecked(ColumnFilterPopup::BlanksRow, true);
    EXPECT_EQ(view.visibleRowCount(), 1); // C302: third floor, no price

    // Choosing all drops only FIYAT's condition. The four rows of the KAT filter come back, and
    // KAT remains as the one filtered field.
    fiyat->chooseAll();
    EXPECT_EQ(view.visibleRowCount(), 4);
    EXPECT_EQ(view.filterCriteria().filteredFields(), QStringList{"KAT"});
}

TEST_F(ColumnFilterPopupTest, CustomConditionsReadTheFieldKindAndRefuseBadValues)
{
    grid::ColumnFilterCustomDialog dialog("FIYAT", "Fiyat", db::FieldKind::Currency);
    // Fills in FIYAT >= 75,5 OR FIYAT = 0.10. One number uses a decimal comma and the other a
    // point; both must be read as numbers because the dialog was given the Currency kind.
    dialog.operatorBox(0)->setCurrentText(">=");
    dialog.valueEdit(0)->setText("75,5");
    dialog.orButton()->setChecked(true);
    dialog.operatorBox(1)->setCurrentText("=");
    dialog.valueEdit(1)->setText("0.10");
    view.filterCriteria().setColumnCustomFilter("FIYAT", dialog.filterList());
    view.applyFilter();
    EXPECT_EQ(view.visibleRowCount(), 7);
    const grid::FilterList list = dialog.filterList();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.boolOperator, grid::FilterBoolOperator::Or);
    EXPECT_EQ(static_cast<const grid::FilterItem*>(list.at(0))->op, grid::FilterOperator::GreaterEqual);
    EXPECT_EQ(static_cast<const grid::FilterItem*>(list.at(1))->value(), QVariant(0.10));

    // This text is not a number, so accept() has to keep the dialog from finishing and mark the
    // edit as invalid. Asking for the list directly throws, so a bad value cannot slip into the
    // criteria.
    dialog.valueEdit(1)->setText("on para");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.valueEdit(1)->property("invalid").toBool());
    EXPECT_THROW(dialog.filterList(), grid::FilterInputError);
}

TEST_F(ColumnFilterPopupTest, InServerModeTheValuesComeFromTheServer)
{
    GridTableView serverView;
    // The model works on the view's own columns, so the view has to exist first. It is opened
    // before it is handed over, and its fields supply the KAT column looked up below.
    grid::ServerModeModel model(&serverView.columns());
    model.setConnection(&connection);
    model.setSql("SELECT ID, KAT FROM ODA WHERE KAT > 2");
    model.open();
    serverView.setServerModel(&model);
    auto* popup = serverView.showColumnFilterPopup(serverView.columns().byFieldName("KAT"));
    // The statement keeps only KAT above 2, so 1 and 2 are absent from the list; mid() cuts off
    // the fixed entries.
    EXPECT_EQ(texts(*popup).mid(ColumnFilterPopup::FirstValueRow), (QStringList{"3", "4", "5"}));
    popup->setRowChecked(ColumnFilterPopup::FirstValueRow + 1, true);
    // The second value is 4. The model's total falls to two together with the visible rows, so the
    // filter took effect in the model and not only in the view.
    EXPECT_EQ(model.totalCount(), 2);
    EXPECT_EQ(serverView.visibleRowCount(), 2);
}

} // namespace
