/*
 * Checks the grid's non-visual parts: how columns are named, found, sorted and moved, how stored
 * editor names and Delphi edit masks translate, and how a localizer file replaces built-in texts.
 * The column and mask tests build what they need on the spot. The texts, in contrast, are shared
 * by the whole process and have to be reset after use.
 */
#include "platform/grid/columns/EditorSettings.h"
#include "platform/grid/columns/GridColumns.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using grid::EditorKind;

TEST(GridColumns, ComponentNamesAreUniqueAndTheSameForTheSameField)
{
    grid::GridColumns columns;
    columns.setOwnerName("DBG");
    // A component name is the owner name plus the field name. The second KODU gets the suffix _2,
    // and the space in "ODA NO" becomes an underscore.
    grid::GridColumn* kodu = columns.add("KODU");
    grid::GridColumn* twice = columns.add("KODU");
    grid::GridColumn* odd = columns.add("ODA NO");
    EXPECT_EQ(kodu->objectName(), "DBGKODU");
    EXPECT_EQ(twice->objectName(), "DBGKODU_2");
    EXPECT_EQ(odd->objectName(), "DBGODA_NO");
    EXPECT_NE(kodu->id(), twice->id());

    // A second list adds KODU in another position and still gives it the same name: the suffix
    // counts equal names within one list, not the columns added. Both lookups ignore case.
    grid::GridColumns again;
    again.setOwnerName("DBG");
    again.add("ADI");
    EXPECT_EQ(again.add("KODU")->objectName(), "DBGKODU");
    EXPECT_EQ(again.byComponentName("dbgkodu"), again.at(1));
    EXPECT_EQ(again.byFieldName("kodu"), again.at(1));
}

TEST(GridColumns, SortingKeepsOrderAndTellsOnce)
{
    grid::GridColumns columns;
    QList<grid::GridColumn*> made;
    for (const char* name : {"A", "B", "C"})
        made << columns.add(name);
    QSignalSpy sorted(&columns, &grid::GridColumns::sortingChanged);
    // Two columns are sorted in one call and the signal must come once, so that listeners do not
    // sort again for a half-set order. The list order gives the rank: C is 0, A is 1, and unsorted
    // B is -1.
    columns.setSorting({{made[2], grid::SortOrder::Descending}, {made[0], grid::SortOrder::Ascending}});
    EXPECT_EQ(sorted.count(), 1);
    const QList<grid::SortedColumn> list = columns.sortedColumns();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].column, made[2]);
    EXPECT_EQ(list[0].order, grid::SortOrder::Descending);
    EXPECT_EQ(made[0]->sortIndex(), 1);
    EXPECT_EQ(made[1]->sortIndex(), -1);
    // Moving C to the front turns A, B, C into C, A, B, so A's index goes from 0 to 1.
    columns.move(made[2], 0);
    EXPECT_EQ(made[2]->index(), 0);
    EXPECT_EQ(made[0]->index(), 1);
}

TEST(EditorSettings, KindsCarryTheirStoredNames)
{
    EXPECT_EQ(grid::editorKindName(EditorKind::Date), "TcxDateEditProperties");
    EXPECT_EQ(grid::editorKindName(EditorKind::LookupCombo), "TcxLookupComboBoxProperties");
    EXPECT_EQ(grid::editorKindName(EditorKind::None), "");
    EXPECT_EQ(grid::editorKindFromName("tcxcheckboxproperties"), EditorKind::CheckBox);
    EXPECT_EQ(grid::editorKindFromName("TcxCurrencyEditProperties"), EditorKind::Currency);
    EXPECT_EQ(grid::editorKindFromName("Unknown"), EditorKind::None);
}

TEST(EditorSettings, DelphiMasksBecomeQtMasks)
{
    // Delphi's 9 is an optional digit and 0 a required one, the reverse of Qt, so they swap. The
    // leading "!" and the middle field are dropped, and the last field becomes Qt's blank
    // character.
    EXPECT_EQ(grid::qtInputMask("!99/99/0000;1;_"), "00/00/9999;_");
    EXPECT_EQ(grid::qtInputMask("(999) 000-0000;0;*"), "(000) 999-9999;*");
    // An escaped character is copied with its backslash: the 9 here is a literal and must not turn
    // into 0.
    EXPECT_EQ(grid::qtInputMask(">LLcc\\9;1; "), ">AAxx\\9; ");
    // X and D are plain literals in a Delphi mask but have a meaning in Qt's, so they gain a
    // backslash.
    EXPECT_EQ(grid::qtInputMask("lAaX-D;0;_"), "aNn\\X-\\D;_");
    EXPECT_EQ(grid::qtInputMask(""), "");
    // The middle field decides: 1 keeps the literals in the saved value, 0 leaves them out, and a
    // mask without that field keeps them.
    EXPECT_TRUE(grid::maskSavesLiterals("!99/99/0000;1;_"));
    EXPECT_FALSE(grid::maskSavesLiterals("(999) 000-0000;0;*"));
    EXPECT_TRUE(grid::maskSavesLiterals("000"));
}

} // namespace

#include "platform/grid/GridTexts.h"
#include "platform/ui/TextTable.h"
#include "support/TempFolder.h"

TEST(GridTexts, ALocalizerFileReplacesTheTextsOfItsLocale)
{
    testsupport::TempFolder folder;
    const QString path =
        folder.writeFile("DB/Turkce.ini", "[1033]\r\nscxGridNoDataInfoText=No rows\r\n[1055]\r\n"
                                          "scxGridNoDataInfoText=<Veri yok>\r\n"
                                          "cxNavigatorHint_First=İlk kayıt\r\nUnknownName=x\r\n");
    // Only section 1055 is read, and the count is of texts actually replaced: two known names,
    // with UnknownName left out.
    EXPECT_EQ(grid::gridTexts().load(path, 1055), 2);
    EXPECT_EQ(grid::gridText(grid::GridText::NoData), "<Veri yok>");
    EXPECT_EQ(grid::gridText(grid::GridText::NavigatorFirst), "İlk kayıt");
    // A missing file counts as nothing loaded and raises no error.
    EXPECT_EQ(grid::gridTexts().load(folder.filePath("none.ini"), 1055), 0);
    // Without the reset the replaced texts would remain for later tests in the same process; the
    // built-in English text shows that it worked.
    grid::gridTexts().reset();
    EXPECT_EQ(grid::gridText(grid::GridText::NoData), "<No data to display>");
}
