/*
 * Exercises the constants stored in the OPTIONS table of the setup database, both in their own
 * list window and in the combos that offer them, and the cache behind the configuration editor.
 * The fixture points the setup connection at a file in the test folder, and the tests then fill
 * OPTIONS by SQL or through a form and drive real windows. The combos share the dataset
 * FSDM->TSABITLER and the global CurrentOptionsSection, so the section filtered last decides which
 * constants are listed. A modal window is answered by a callback, which must be registered before
 * the call or key press that opens the window.
 */
#include "RouterFixture.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/settings/ConfigCache.h"
#include "forms/base/FormFactory.h"
#include "forms/config/ConfigEditor.h"
#include "forms/config/Sabitler.h"
#include "forms/list/StdDev.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/grid/view/GridTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <functional>

using testsupport::flushDeferredDeletes;

namespace {

// The name is bound twice and so becomes the VALUE as well. Sections are passed in upper case, as
// TREZ.ODATIPI, because that is the form OptionsFilterText compares with.
void addOption(const QString& name, const QString& section, int active = 1, int deleted = 0)
{
    FSDM->DBSetup->execute("INSERT INTO OPTIONS (NAME, VALUE, SECTION, ACTIVE, DELETED) VALUES (?,?,?,?,?)",
                           {name, name, section, active, deleted});
}

// A constants combo over REZ.ODATIPI: constants of two sections, table REZ
// with one row ('Çift'), its open dataset and the combo's settings.
struct RezConstantsCombo
{
    // Works on the connections of FSDM, so it can be built only after the fixture's SetUp, inside
    // a test body.
    RezConstantsCombo()
    {
        // Two constants in one section and one in the other make the counts telling: 2 means
        // filtered to ODATIPI, 1 filtered to ODEME, 3 not filtered at all.
        addOption("Tek", "TREZ.ODATIPI");
        addOption("Çift", "TREZ.ODATIPI");
        addOption("Nakit", "TREZ.ODEME");
        FSDM->DB->execute("CREATE TABLE REZ (ID INT PRIMARY KEY, ODATIPI NVARCHAR(20))");
        FSDM->DB->execute("INSERT INTO REZ VALUES (1, 'Çift')");
        rez.setConnection(FSDM->DB);
        rez.setSql("SELECT * FROM REZ");
        rez.open();
        combo.kind = grid::EditorKind::LookupCombo;
        // Key and list field are the same, so the text stored in ODATIPI is the very text the
        // combo shows.
        combo.keyFieldNames = "NAME";
        combo.listFieldNames = "NAME";
        combo.listSource = &optionsSource;
    }

    // The dataset's name is half of the section: tRez and the field ODATIPI give tRez.ODATIPI. It
    // is declared before rezSource, which takes its address and so must be destroyed first.
    db::Dataset rez{"tRez"};
    db::DataSource rezSource{&rez};
    // A bare pointer to the shared dataset; FSDM keeps the ownership.
    db::DataSource optionsSource{FSDM->TSABITLER.get()};
    grid::EditorSettings combo;
};

// The setup database beside the main one, with OPTIONS.
class ConstantsFixture : public RouterFixture
{
protected:
    // The order matters: the base class provides the folder used in the path, and the connection
    // must have its string before CreateTableIfMissing uses it.
    void SetUp() override
    {
        RouterFixture::SetUp();
        // With empty callbacks nothing is run around connecting that could interfere with the
        // connection string set next.
        FSDM->DBSetup->setBeforeConnect({});
        FSDM->DBSetup->setAfterConnect({});
        FSDM->DBSetup->setConnectionString(
            db::ConnectionString::jetFile(folder.filePath(QStringLiteral("DB/DIVEROVIVI.db"))));
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Setup, QStringLiteral("OPTIONS")),
                             FSDM->DBSetup);
        // OpenForm is given the class name as text, so the windows are registered under these
        // names before a test asks for them.
        RegisterWindowClass<TFSabitler>(QStringLiteral("TFSabitler"));
        RegisterWindowClass<TFConfig>(QStringLiteral("TFConfig"));
    }
    // Runs Action on the constants list when it opens modally.
    static void onConstantsList(std::function<void(TFSabitler*)> action)
    {
        testsupport::onNextModal([action](QWidget* modal) {
            auto* list = qobject_cast<TFSabitler*>(modal);
            // A window of another class is reported and also closed, because an open modal window
            // would keep its event loop running and the test would never go on.
            if (!list) {
                ADD_FAILURE() << "not the constants list: " << modal->metaObject()->className();
                modal->close();
                return;
            }
            action(list);
        });
    }
    // Gives one string per row with the columns joined by a bar, for example "Aile|TREZ.ODATIPI"
    // for "NAME, SECTION". Rows come in ID order, so last() is the row with the highest ID.
    QStringList options(const QString& columns)
    {
        QStringList rows;
        const db::ResultSet result = FSDM->DBSetup->query("SELECT " + columns + " FROM OPTIONS ORDER BY ID");
        for (const auto& row : result.rows) {
            QStringList values;
            for (int i = 0; i < result.columns.size(); ++i)
                values << row[i].toString();
            rows << values.join(u'|');
        }
        return rows;
    }
};

TEST_F(ConstantsFixture, ANewConstantTakesTheComboSectionAndItsNameAsValue)
{
    // A new row takes its SECTION from this global and stores it in upper case: tRez.ODATIPI
    // becomes TREZ.ODATIPI.
    CurrentOptionsSection = QStringLiteral("tRez.ODATIPI");
    QWidget* form = nullptr;
    OpenForm("TFSabitler", form);
    auto* constants = static_cast<TFSabitler*>(form);
    ASSERT_NE(constants, nullptr);
    EXPECT_EQ(constants->windowTitle(), "Sabitler");
    TDDSet& list = *constants->tDBG;
    EXPECT_EQ(list.fieldByName("NAME").displayLabel(), "Adı");
    EXPECT_FALSE(list.fieldByName("ID").isVisible());
    // Only NAME is typed in; the other columns checked below have been filled by the time the row
    // is posted.
    list.insert();
    list.fieldByName("NAME").setValue(QStringLiteral("Deniz Manzaralı"));
    list.post();
    EXPECT_EQ(options("NAME, VALUE, SECTION, ACTIVE, DELETED"),
              QStringList({"Deniz Manzaralı|Deniz Manzaralı|TREZ.ODATIPI|true|false"}));
    // Kept for the comparison after the edit, which must leave CREATED alone. MODIFIED is still
    // empty here and gets its value from that edit.
    const QString created = options("CREATED").first();
    EXPECT_FALSE(created.isEmpty());
    EXPECT_EQ(options("MODIFIED"), QStringList({""}));

    // An edit from another combo's list keeps section, state and creation time.
    CurrentOptionsSection = QStringLiteral("tRez.ODEME");
    // The global now names ODEME, so a post that assigned the section again would show up as
    // TREZ.ODEME in the check below.
    list.edit();
    list.fieldByName("ACTIVE").setValue(false);
    list.post();
    EXPECT_EQ(options("SECTION, ACTIVE, CREATED"), QStringList({"TREZ.ODATIPI|false|" + created}));
    EXPECT_FALSE(options("MODIFIED").first().isEmpty());
}

TEST_F(ConstantsFixture, TwoCombosOfTwoSectionsShareTheConstantsButListTheirOwn)
{
    // Four rows share this section, but two of them must stay out of the list: Eski is not active
    // and Silinmiş is marked as deleted.
    addOption("Tek", "TREZ.ODATIPI");
    addOption("Çift", "TREZ.ODATIPI");
    addOption("Eski", "TREZ.ODATIPI", 0);
    addOption("Silinmiş", "TREZ.ODATIPI", 1, 1);
    addOption("Nakit", "TREZ.ODEME");
    EXPECT_EQ(TFStdDev::OptionsFilterText("tRez", "ODATIPI"),
              "SECTION = 'TREZ.ODATIPI' AND ACTIVE = 1 AND DELETED = 0");
    // Asking for the filter text also records the section in the global, there with the case it
    // was given in.
    EXPECT_EQ(CurrentOptionsSection, "tRez.ODATIPI");
    // A quote in the name is doubled so that it stays inside the SQL literal: t'X and A give
    // 'T''X.A'.
    EXPECT_EQ(TFStdDev::OptionsFilterText("t'X", "A"), "SECTION = 'T''X.A' AND ACTIVE = 1 AND DELETED = 0");

    auto* form = CreateForm<TFStdDev>();
    TDDSet& shared = *FSDM->TSABITLER;
    // The rows were inserted by SQL, past this dataset, so it is reopened to read them.
    shared.CloseOpen();
    // Walks the shared dataset and leaves its cursor at the end. The names are sorted because the
    // row order is not under test; the sort goes by character code, which puts Ç behind T and so
    // Tek before Çift.
    const auto names = [&shared] {
        QStringList result;
        for (shared.first(); !shared.eof(); shared.next())
            result << shared.fieldByName("NAME").asString();
        result.sort();
        return result;
    };
    form->ApplyOptionsFilter("tRez", "ODATIPI");
    EXPECT_EQ(names(), QStringList({"Tek", "Çift"}));
    form->ApplyOptionsFilter("tRez", "ODEME");
    EXPECT_EQ(names(), QStringList({"Nakit"}));

    // F3: the constants list of the section; a choice gives its name, Escape nothing.
    testsupport::onNextModal([](QWidget* modal) {
        auto* list = static_cast<TFSabitler*>(modal);
        EXPECT_EQ(list->tDBG->recordCount(), 2);
        // ASecExecute takes the record under the cursor, so the cursor has to be moved to Tek
        // first.
        list->tDBG->locate("NAME", {QStringLiteral("Tek")});
        list->ASecExecute();
    });
    EXPECT_EQ(form->OptionsComboKeyDown("tRez", "ODATIPI", Qt::Key_F3), std::optional<QString>("Tek"));
    // The shared dataset is whole again: the other section still lists.
    form->ApplyOptionsFilter("tRez", "ODEME");
    EXPECT_EQ(names(), QStringList({"Nakit"}));

    // This row too goes in by SQL. No filter is applied again before names() is read, so it can
    // appear there only if F3 itself reads the constants anew, even though the list is left
    // without a choice.
    addOption("Kredi Kartı", "TREZ.ODEME");
    testsupport::onNextModal([](QWidget* modal) { static_cast<TFSabitler*>(modal)->KapatExecute(); });
    EXPECT_EQ(form->OptionsComboKeyDown("tRez", "ODEME", Qt::Key_F3), std::nullopt);
    EXPECT_EQ(names(), QStringList({"Kredi Kartı", "Nakit"}));
    // Any modal callback is missing on purpose: F2 is not the key for the list, so no window may
    // open.
    EXPECT_EQ(form->OptionsComboKeyDown("tRez", "ODEME", Qt::Key_F2), std::nullopt);
    DestroyForm(form);
}

TEST_F(ConstantsFixture, ARecordPageComboListsItsSectionAndTakesTheConstantChosenWithF3)
{
    // Declared ahead of the editor, which points to its data sources and its list source.
    RezConstantsCombo setup;
    db::Dataset& rez = setup.rez;
    auto* form = CreateForm<TFStdDev>();
    auto* editor = new grid::FieldEditor(setup.combo, form->TSG);
    // The section follows from the source's dataset and the field name, so both are set before
    // PrepareOptionsCombos looks at the editor.
    editor->setDataSource(&setup.rezSource);
    editor->setFieldName("ODATIPI");
    form->PrepareOptionsCombos();
    EXPECT_EQ(editor->toolTip(), "Kayıt seçimi için F3 e basınız");
    // Opening the drop-down is what applies the section's filter, leaving 2 of the 3 constants.
    // The popup itself is not needed and is hidden at once.
    editor->dropDownList();
    qobject_cast<QComboBox*>(editor->editorWidget())->hidePopup();
    EXPECT_EQ(CurrentOptionsSection, "tRez.ODATIPI");
    EXPECT_EQ(FSDM->TSABITLER->recordCount(), 2);

    // Taking the focus lists the section again after another combo's filter.
    form->ApplyOptionsFilter("tRez", "ODEME");
    form->show();
    editor->show();
    // A widget receives the focus only in the active window, so the form is shown and activated
    // before setFocus.
    QApplication::setActiveWindow(form);
    editor->editorWidget()->setFocus();
    EXPECT_EQ(CurrentOptionsSection, "tRez.ODATIPI");

    testsupport::onNextModal([](QWidget* modal) {
        auto* list = static_cast<TFSabitler*>(modal);
        list->tDBG->locate("NAME", {QStringLiteral("Tek")});
        list->ASecExecute();
    });
    // The key goes to the inner combo, not to the FieldEditor around it. The call returns after
    // the modal list has closed, so the field can be checked directly.
    QTest::keyClick(editor->editorWidget(), Qt::Key_F3);
    EXPECT_EQ(rez.fieldByName("ODATIPI").asString(), "Tek");
    // The choice is put into the field but not posted; cancel below drops it again.
    EXPECT_TRUE(rez.isEditing());
    rez.cancel();
    // The editor refers to the sources in setup, so it goes while they still exist.
    delete editor;
    DestroyForm(form);
}

// A list-grid column edited with a constants combo: its cell editor shows the
// hint, lists its section, and F3 puts the chosen constant into the cell.
TEST_F(ConstantsFixture, AGridColumnComboTakesTheConstantChosenWithF3)
{
    RezConstantsCombo setup;
    db::Dataset& rez = setup.rez;
    auto* form = CreateForm<TFStdDev>();
    grid::GridTableView* view = form->DBG;
    view->setDataSource(&setup.rezSource);
    // Columns are made from the fields of the dataset, so the source comes first. The column must
    // then have its combo settings before PrepareOptionsCombos runs, or there would be no
    // constants combo to prepare.
    view->createColumnsForFields();
    grid::GridColumn* column = view->columns().byFieldName("ODATIPI");
    column->setEditor(setup.combo);
    form->PrepareOptionsCombos();
    // Starts from the other section, which has a single constant. The count of 2 further down can
    // then come only from the filter of the cell's editor.
    form->ApplyOptionsFilter("tRez", "ODEME");
    form->show();
    QApplication::setActiveWindow(form);
    view->setEditing(true);

    QTableView* table = view->tableView();
    // REZ has one row, hence row 0. The column is looked up by field name, so the test does not
    // depend on the column order.
    const auto cellOf = [view, table](const char* field) {
        return table->model()->index(0, view->columns().indexOf(view->columns().byFieldName(field)));
    };
    const auto editCell = [form, table](const QModelIndex& cell) {
        QApplication::setActiveWindow(form); // back from the list window
        table->setCurrentIndex(cell);
        table->edit(cell);
        // The cell editor takes the focus when it opens, which is how it is found. If none opened,
        // this can be another widget or null, so the callers assert on it.
        return QApplication::focusWidget();
    };
    // A plain column's editor has no hint.
    QWidget* idEditor = editCell(cellOf("ID"));
    ASSERT_NE(idEditor, nullptr);
    EXPECT_TRUE(idEditor->toolTip().isEmpty());

    auto* editor = qobject_cast<QComboBox*>(editCell(cellOf("ODATIPI")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toolTip(), "Kayıt seçimi için F3 e basınız");
    EXPECT_EQ(CurrentOptionsSection, "tRez.ODATIPI");
    EXPECT_EQ(FSDM->TSABITLER->recordCount(), 2);

    // F3: the constants list of the cell's section; the choice goes into the cell.
    int listed = -1;
    onConstantsList([&listed](TFSabitler* list) {
        listed = list->tDBG->recordCount();
        list->tDBG->locate("NAME", {QStringLiteral("Tek")});
        list->ASecExecute();
    });
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(listed, 2);
    table->setCurrentIndex(cellOf("ID")); // leaving the cell commits an editor still open
    EXPECT_EQ(rez.fieldByName("ODATIPI").asString(), "Tek");
    EXPECT_TRUE(rez.isEditing());

    // Escape (the list's close action) keeps the cell's value; a constant added
    // meanwhile is offered.
    addOption("Üç Kişilik", "TREZ.ODATIPI");
    auto* again = qobject_cast<QComboBox*>(editCell(cellOf("ODATIPI")));
    ASSERT_NE(again, nullptr);
    onConstantsList([](TFSabitler* list) { list->KapatExecute(); });
    QTest::keyClick(again, Qt::Key_F3);
    // Up from 2 to 3 although nothing was chosen: opening the list has read the constants again,
    // with the one just inserted by SQL.
    EXPECT_EQ(FSDM->TSABITLER->recordCount(), 3);
    table->setCurrentIndex(cellOf("ID"));
    EXPECT_EQ(rez.fieldByName("ODATIPI").asString(), "Tek");
    auto* offered = qobject_cast<QComboBox*>(editCell(cellOf("ODATIPI")));
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->currentText(), "Tek");
    // findText gives -1 for a text that is not among the items.
    EXPECT_GE(offered->findText("Üç Kişilik"), 0);
    table->setCurrentIndex(cellOf("ID"));

    // A constant added in the list and chosen there goes into the cell.
    auto* third = qobject_cast<QComboBox*>(editCell(cellOf("ODATIPI")));
    ASSERT_NE(third, nullptr);
    onConstantsList([](TFSabitler* list) {
        // After the post the cursor is still on the new row, so ASecExecute chooses Aile without a
        // locate. The row is stored under the section of the cell being edited, as the last check
        // of OPTIONS shows.
        list->tDBG->insert();
        list->tDBG->fieldByName("NAME").setValue(QStringLiteral("Aile"));
        list->tDBG->post();
        list->ASecExecute();
    });
    QTest::keyClick(third, Qt::Key_F3);
    table->setCurrentIndex(cellOf("ID"));
    EXPECT_EQ(rez.fieldByName("ODATIPI").asString(), "Aile");
    EXPECT_EQ(options("NAME, SECTION").last(), "Aile|TREZ.ODATIPI");

    if (rez.isEditing()) rez.cancel();
    // The grid must stop referring to rezSource, which ends with this function.
    view->setDataSource(nullptr);
    DestroyForm(form);
}

TEST_F(ConstantsFixture, TheConfigurationEditorCachesPostedRowsAndClearsTheCacheOnClose)
{
    // The stored value is 0 and the edit below makes it 1, so the cache check can tell the old
    // value from the posted one.
    storeRow("HOTEL", "Genel", "Renk", "0");
    QWidget* form = nullptr;
    // The last argument is a condition that narrows the list to the row stored above, hence the
    // single record expected.
    OpenForm("TFConfig", form, 0, nullptr, false, "KEYNAME='Renk'");
    auto* config = static_cast<TFConfig*>(form);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->windowTitle(), "Konfigürasyon Tablosu");
    EXPECT_EQ(config->LDatabase->text(), ConnectionDatabaseName(FSDM->DB));
    TDDSet& list = *config->tDBG;
    ASSERT_EQ(list.recordCount(), 1);
    list.edit();
    list.fieldByName("VALUESTR").setValue(QStringLiteral("1"));
    list.post();
    QString cached;
    EXPECT_TRUE(FindCachedConfig("Genel", "Renk", cached));
    EXPECT_EQ(cached, "1");
    TCloseAction action = TCloseAction::caHide;
    // Called directly, with a variable because it takes the close action by reference. Afterwards
    // the lookup must miss, so a later reader cannot be given the value cached by the post.
    config->FormClose(action);
    EXPECT_FALSE(FindCachedConfig("Genel", "Renk", cached));
}

} // namespace
