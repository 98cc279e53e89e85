/*
 * Drives the grid's column chooser through its corner button, check boxes, move buttons and
 * showing hook, and compares the popup with the header and the table view. The chooser must be
 * switched on before the button or popup exists. Hiding acts on the columns at once, whereas
 * reordering changes only the visual order in the header and leaves the column list alone. The
 * fixture supplies a bound, shown view whose pending events have been handled.
 */
#include "GridFixture.h"
#include "platform/grid/view/ColumnCustomizationPopup.h"
#include "platform/grid/view/GridHeader.h"
#include "platform/grid/view/GridTableView.h"

#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using grid::ColumnCustomization;
using grid::ColumnCustomizationPopup;
using grid::GridTableView;

class ColumnCustomizationTest : public gridtest::GridFixture
{
protected:
    // The view is shown and events are processed because the tests read geometry and visibility
    // and send mouse clicks, which need a laid-out window.
    void SetUp() override
    {
        GridFixture::SetUp();
        bindView(view, 400);
        view.show();
        QCoreApplication::processEvents();
    }

    grid::GridColumn* column(const char* field) const { return view.columns().byFieldName(field); }

    // Opens the chooser the way the user does: a click on the corner button.
    ColumnCustomizationPopup* clickCornerButton()
    {
        // Without a button there is nothing to click, and null is returned so that the caller's
        // ASSERT_NE stops the test. The popup is then looked up as a child of the view.
        QToolButton* button = view.customizationButton();
        if (!button) return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return view.findChild<ColumnCustomizationPopup*>();
    }

    static QStringList captions(const ColumnCustomizationPopup& popup)
    {
        QStringList out;
        for (int i = 0; i < popup.entryCount(); ++i)
            out << popup.entryCaption(i);
        return out;
    }

    // Field names in the order the header shows them.
    QStringList headerOrder() const
    {
        // Walks visual positions and maps each to its logical index, which is also the index in
        // view.columns(). Reading the columns directly would give the unchanged list order.
        QStringList out;
        const QHeaderView* header = view.header();
        for (int visual = 0; visual < header->count(); ++visual)
            out << view.columns().at(header->logicalIndex(visual))->fieldName();
        return out;
    }

    GridTableView view;
};

TEST_F(ColumnCustomizationTest, TheCornerButtonOpensAListOfEveryColumnWhoseBoxesHideAndShowAtOnce)
{
    // The chooser is off to begin with: no button, a null popup even when asked for in code, and
    // no indicator column.
    EXPECT_EQ(view.customizationButton(), nullptr);
    EXPECT_EQ(view.showCustomizationPopup(), nullptr);
    EXPECT_FALSE(view.tableView()->verticalHeader()->isVisible());

    // One column gets a caption and one is hidden before the chooser opens, so the list must show
    // a caption where there is one, fall back to the field name elsewhere, and still include the
    // hidden column.
    column("ADI")->setCaption("Oda Adı");
    column("GIRIS")->setVisible(false);
    view.setColumnCustomization(ColumnCustomization::On);
    QCoreApplication::processEvents();
    QToolButton* button = view.customizationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    // In the corner left of the captions, over the indicator column.
    const QRect header = view.header()->geometry();
    // Both rectangles are compared by their x values: the button has to end before the first
    // caption starts.
    EXPECT_LE(button->geometry().right(), header.left());
    EXPECT_GT(button->height(), 0);
    EXPECT_TRUE(view.tableView()->verticalHeader()->isVisible());

    ColumnCustomizationPopup* popup = clickCornerButton();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->reordering());
    EXPECT_EQ(popup->upButton(), nullptr);
    EXPECT_EQ(captions(*popup), (QStringList{"ID", "KODU", "Oda Adı", "FIYAT", "KAT", "GIRIS", "AKTIF"}));
    // Entry 5 is GIRIS, hidden above, so it alone starts unticked.
    for (int i = 0; i < popup->entryCount(); ++i)
        EXPECT_EQ(popup->isEntryChecked(i), i != 5) << i;

    // The column's place in the list serves as the table view's logical index. It is taken once,
    // as hiding does not change it.
    const int adi = view.columns().indexOf(column("ADI"));
    // Changing the item's state goes through the list widget and so tests the popup's reaction to
    // it; setEntryChecked below is the direct call.
    popup->list()->item(2)->setCheckState(Qt::Unchecked); // what a click on the box does
    EXPECT_FALSE(column("ADI")->isVisible());
    EXPECT_TRUE(view.tableView()->isColumnHidden(adi));
    popup->setEntryChecked(5, true);
    EXPECT_TRUE(column("GIRIS")->isVisible());
    EXPECT_FALSE(view.tableView()->isColumnHidden(view.columns().indexOf(column("GIRIS"))));
    popup->setEntryChecked(2, true);
    EXPECT_FALSE(view.tableView()->isColumnHidden(adi));
    // Without reordering the entries stay where they are.
    EXPECT_FALSE(popup->moveEntry(0, 3));
    EXPECT_EQ(headerOrder().first(), "ID");
    popup->close();

    view.setColumnCustomization(ColumnCustomization::Off);
    EXPECT_EQ(view.customizationButton(), nullptr);
    EXPECT_FALSE(view.tableView()->verticalHeader()->isVisible());
}

TEST_F(ColumnCustomizationTest, ReorderingMovesTheColumnsInTheHeaderAndTheListFollowsTheHeader)
{
    view.setColumnCustomization(ColumnCustomization::WithReordering);
    ColumnCustomizationPopup* popup = view.showCustomizationPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->reordering());
    EXPECT_EQ(popup->list()->dragDropMode(), QAbstractItemView::InternalMove);

    // The second argument is the final place: ID leaves 0, KODU and ADI move up to 0 and 1, and ID
    // lands on 2.
    ASSERT_TRUE(popup->moveEntry(0, 2)); // ID after ADI
    EXPECT_EQ(headerOrder(), (QStringList{"KODU", "ADI", "ID", "FIYAT", "KAT", "GIRIS", "AKTIF"}));
    EXPECT_EQ(popup->entryColumn(2), column("ID"));
    // With seven entries the last valid place is 6, so 7 is refused and nothing moves.
    EXPECT_FALSE(popup->moveEntry(0, 7));

    // The buttons move the current entry one place.
    popup->list()->setCurrentRow(6);
    QTest::mouseClick(popup->upButton(), Qt::LeftButton);
    EXPECT_EQ(headerOrder(), (QStringList{"KODU", "ADI", "ID", "FIYAT", "KAT", "AKTIF", "GIRIS"}));
    QTest::mouseClick(popup->downButton(), Qt::LeftButton);
    QTest::mouseClick(popup->downButton(), Qt::LeftButton); // the last place stays the last
    EXPECT_EQ(headerOrder(), (QStringList{"KODU", "ADI", "ID", "FIYAT", "KAT", "GIRIS", "AKTIF"}));
    popup->close();

    // Opened again, the entries come in the header's order; the column list itself is unchanged.
    ColumnCustomizationPopup* again = view.showCustomizationPopup();
    EXPECT_EQ(captions(*again), (QStringList{"KODU", "ADI", "ID", "FIYAT", "KAT", "GIRIS", "AKTIF"}));
    // ID is third in the header yet still first in the column list, so indexes into columns()
    // remain valid after a reorder.
    EXPECT_EQ(view.columns().at(0)->fieldName(), "ID");
    again->close();
}

TEST_F(ColumnCustomizationTest, TheShowingHookRenamesEntriesByTheirColumns)
{
    view.setColumnCustomization(ColumnCustomization::WithReordering);
    // The header is moved before the popup opens, so the entries start out in the header's order
    // with ID last.
    view.header()->moveSection(0, 6); // ID shown last
    int calls = 0;
    QObject::connect(&view, &GridTableView::customizationPopupShowing, [&](ColumnCustomizationPopup* popup) {
        ++calls;
        // The hook runs after the entries are filled but before the popup appears, so the user
        // does not see the old captions change. Renaming goes by entryColumn(i), since an entry's
        // number is its header place and not its column index.
        EXPECT_FALSE(popup->isVisible());
        for (int i = 0; i < popup->entryCount(); ++i)
            popup->setEntryCaption(i, popup->entryColumn(i)->fieldName().toLower());
    });
    ColumnCustomizationPopup* popup = clickCornerButton();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(captions(*popup), (QStringList{"kodu", "adi", "fiyat", "kat", "giris", "aktif", "id"}));
    // Renaming an entry changes neither the column nor its visibility.
    EXPECT_EQ(column("KODU")->caption(), "");
    EXPECT_TRUE(popup->isEntryChecked(0));
    EXPECT_TRUE(column("KODU")->isVisible());
    popup->close();
}

} // namespace
