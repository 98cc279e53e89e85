/*
 * Covers a set of general helpers: GUID text, version and computer name, file dialogs and the
 * values of selected table rows. The dialogs are answered by a scripted double that also records
 * what was asked, and the table tests share a small model whose cell texts name their own
 * position.
 */
#include "core/util/KrvUtils.h"

#include "support/ScriptedUiServices.h"

#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(KrvUtilsTest, NewGuidStringHas36UpperCaseCharactersWithoutBraces)
{
    const QString first = NewGuidString();
    // 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(first.size(), 36);
    EXPECT_FALSE(first.contains(u'{') || first.contains(u'}'));
    EXPECT_EQ(first, first.toUpper());
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_NE(first, NewGuidString());
}

TEST(KrvUtilsTest, CreateGuidValueFillsTheGuid)
{
    QUuid guid;
    CreateGuidValue(guid);
    EXPECT_FALSE(guid.isNull());
}

TEST(KrvUtilsTest, VersionIsTheFourNumbersOfTheBuild)
{
    std::array<int, 4> numbers{};
    GetFileVersionNumbers(numbers);
    EXPECT_EQ(numbers, (std::array<int, 4>{1, 0, 0, 1}));
    EXPECT_EQ(GetAppVersion(), QStringLiteral("1.0.0.1"));
}

TEST(KrvUtilsTest, ComputerNameIsTheHostNameInUpperCase)
{
    // gethostname need not end a cut-off name with a zero, so the buffer is cleared and its last
    // byte held back.
    char hostName[256] = {};
    ASSERT_EQ(gethostname(hostName, sizeof hostName - 1), 0);
    EXPECT_EQ(GetComputerNameStr(), QString::fromLocal8Bit(hostName).toUpper());
    EXPECT_FALSE(GetComputerNameStr().isEmpty());
}

TEST(KrvUtilsTest, FileDialogsGoThroughTheUiServicesWithAQtFilter)
{
    testsupport::ScriptedUiServices uiDouble;
    // The answers are used in the order given: the save dialog gets the path and the open dialog
    // is cancelled, which yields an empty string.
    uiDouble.answerFile(QStringLiteral("/tmp/a.xml")).cancelFile();
    EXPECT_EQ(SelectSaveFile(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("XML Dosyası Oluştur")),
              QStringLiteral("/tmp/a.xml"));
    EXPECT_EQ(SelectOpenFile(QStringLiteral("Text|*.txt;*.log|All|*.*"), QStringLiteral("Aç")), QString());
    ASSERT_EQ(uiDouble.asked().size(), 2);
    EXPECT_EQ(uiDouble.asked()[0].kind, testsupport::UiInteraction::Kind::SaveFile);
    EXPECT_EQ(uiDouble.asked()[0].caption, QStringLiteral("XML Dosyası Oluştur"));
    EXPECT_TRUE(uiDouble.asked()[0].detail.endsWith(QStringLiteral("XML Data (*.xml)")));
    // Pairs split by bars become Qt filters: the semicolon between patterns turns into a blank,
    // and ;; separates the entries. A label that already shows its pattern, as above, does not get
    // it twice.
    EXPECT_TRUE(uiDouble.asked()[1].detail.endsWith(QStringLiteral("Text (*.txt *.log);;All (*.*)")));
}

class SelectedColumnValuesTest : public testing::Test
{
protected:
    SelectedColumnValuesTest() : model(3, 2)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                model.setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::MultiSelection);
    }

    // The model is declared before the view so that it outlives it on destruction.
    QStandardItemModel model;
    QTableView view;
};

TEST_F(SelectedColumnValuesTest, SelectedRowsInRowOrder)
{
    // Selected in reverse, so the result cannot simply follow the order of selection.
    view.selectRow(2);
    view.selectRow(0);
    EXPECT_EQ(GetSelectedColumnValues(&view, 1),
              (QStringList{QStringLiteral("r0c1"), QStringLiteral("r2c1")}));
}

TEST_F(SelectedColumnValuesTest, FocusedRowWhenNoneIsSelectedAndNegativeIndexIsZero)
{
    // NoUpdate moves the focus without selecting the row. Column -4 is read as 0, so the value is
    // r1c0 although the focus is in column 1.
    view.selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(GetSelectedColumnValues(&view, -4), QStringList{QStringLiteral("r1c0")});
}

TEST_F(SelectedColumnValuesTest, NothingWithoutSelectionOrFocus)
{
    // This clears the current index as well as the selection, leaving no row to fall back on.
    view.selectionModel()->clear();
    EXPECT_TRUE(GetSelectedColumnValues(&view, 0).isEmpty());
    EXPECT_TRUE(GetSelectedColumnValues(nullptr, 0).isEmpty());
}

} // namespace
