/*
 * Edits a dataset through a shown grid by simulated key strokes and follows the value from the
 * cell editor to the record and on to the audit log. showGridOn must run before typeIntoCell,
 * which needs the view's columns and a visible cell. Return puts the text into the record; the
 * table and the log change at the post. Text that does not convert stops at the grid's editError
 * signal.
 */
#include "DDSetFixture.h"

#include "core/data/DDSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// The suite's dataset edited through the grid: the edit reaches the dataset,
// whose post writes its audit row.
class DDSetGridTest : public DDSetFixture
{
protected:
    void showGridOn(TDDSet& t)
    {
        source.setDataset(&t);
        view.setObjectName("DBG");
        view.setDataSource(&source);
        view.createColumnsForFields();
        view.resize(600, 300);
        view.show();
        QCoreApplication::processEvents();
    }

    void typeIntoCell(const char* field, const QString& text)
    {
        QTableView* table = view.tableView();
        const QModelIndex cell =
            table->model()->index(0, view.columns().indexOf(view.columns().byFieldName(field)));
        table->setCurrentIndex(cell);
        table->edit(cell);
        // The open editor is found through the keyboard focus. A failed ASSERT leaves just this
        // helper, so the calling test runs on.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting the old text makes the typed keys replace it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    db::DataSource source;
    grid::GridTableView view;
};

TEST_F(DDSetGridTest, AnEditThroughTheGridWritesTheLogRowOnPost)
{
    logIn("S (PC1)", 0);
    auto t = openT();
    showGridOn(*t);
    typeIntoCell("ADI", "Veli");
    EXPECT_TRUE(t->isEditing());
    EXPECT_TRUE(logRows().isEmpty());
    view.runNavigatorButton(10); // post
    EXPECT_FALSE(t->isEditing());
    EXPECT_EQ(column("ADI"), QStringList{"Veli"});
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("YENILE|T|12|BP : ADI:Ali->Veli / |")) << rows[0].toStdString();
}

TEST_F(DDSetGridTest, AValueThatDoesNotConvertKeepsTheRowInEditAndWritesNothing)
{
    logIn("S (PC1)", 0);
    auto t = openT();
    showGridOn(*t);
    // The spy must be connected before the typing, or the signal would be missed.
    QSignalSpy errors(&view, &grid::GridTableView::editError);
    typeIntoCell("ADET", "cok");
    EXPECT_EQ(errors.count(), 1);
    EXPECT_TRUE(t->isEditing());
    EXPECT_EQ(t->fieldByName("ADET").asInteger(), 1);
    t->cancel();
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_EQ(column("ADET"), QStringList{"1"});
}

} // namespace
