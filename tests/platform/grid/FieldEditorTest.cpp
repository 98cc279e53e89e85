/*
 * Drives the field editor against a live dataset: a test types or clicks in the inner Qt widget,
 * then looks at the field, the dataset state and the database. Input puts the dataset into edit
 * state when the data source allows it, committing moves the text into the field, and posting
 * writes the record to the table. The editor listens in the other direction too, so scrolling,
 * cancelling, closing or destroying the dataset changes what the widget shows.
 */
#include "platform/grid/editors/FieldEditor.h"
#include "GridFixture.h"
#include "platform/text/WallClock.h"
#include "support/ZoneScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace {

using grid::EditorKind;
using grid::EditorSettings;
using grid::FieldEditor;

class FieldEditorTest : public gridtest::GridFixture
{
protected:
    // Builds an editor bound to the fixture's source and shows it, since the tests send focus and
    // keys to its widget. The caller owns it.
    std::unique_ptr<FieldEditor> editorOn(const char* field, EditorSettings settings = {})
    {
        auto editor = std::make_unique<FieldEditor>(settings);
        editor->setFieldName(field);
        editor->setDataSource(&source);
        editor->show();
        return editor;
    }

    // A wrong widget type is reported but does not stop the test, so the caller still gets null
    // back. Ask for the class that the editor kind creates.
    template <class W> static W* inner(const FieldEditor& editor)
    {
        auto* w = qobject_cast<W*>(editor.editorWidget());
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Asks the connection rather than the dataset, so an edit that is not yet posted does not
    // show.
    QVariant stored(const QString& sql) { return queryColumn(sql).value(0); }
};

TEST_F(FieldEditorTest, ReadsOnScrollAndWritesThroughTheDatasetWithAutoEdit)
{
    auto adi = editorOn("ADI");
    auto* line = inner<QLineEdit>(*adi);
    EXPECT_EQ(line->text(), "Çift");
    dataset.next();
    EXPECT_EQ(line->text(), "cadde");

    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "Cadde");
    EXPECT_EQ(dataset.state(), db::DatasetState::Edit);
    EXPECT_EQ(line->text(), "Cadde"); // entering edit state does not read the old value back
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "Cadde");
    dataset.post();
    EXPECT_EQ(stored("SELECT ADI FROM ODA WHERE ID=2").toString(), "Cadde");

    dataset.fieldByName("ADI").setDisplayLabel("Oda Adı");
    adi->setLabelVisible(true);
    EXPECT_EQ(adi->labelText(), "Oda Adı");
}

// The editors share record 1 and one edit: the first click opens it and the post at the end writes
// the changes together.
TEST_F(FieldEditorTest, EveryKindShowsAndWritesItsField)
{
    EditorSettings check;
    check.kind = EditorKind::CheckBox;
    EditorSettings currency;
    currency.kind = EditorKind::Currency;
    EditorSettings spin;
    spin.kind = EditorKind::Spin;
    EditorSettings date;
    date.kind = EditorKind::Date;
    EditorSettings memo;
    memo.kind = EditorKind::Memo;
    EditorSettings mask;
    mask.kind = EditorKind::Mask;
    mask.editMask = "L999;0;_";

    auto aktif = editorOn("AKTIF", check);
    EXPECT_TRUE(inner<QCheckBox>(*aktif)->isChecked());
    inner<QCheckBox>(*aktif)->click();
    EXPECT_EQ(dataset.fieldByName("AKTIF").value(), QVariant(0));

    auto fiyat = editorOn("FIYAT", currency);
    EXPECT_EQ(inner<QLineEdit>(*fiyat)->text(), "100,1");
    auto kat = editorOn("KAT", spin);
    inner<QDoubleSpinBox>(*kat)->setValue(7);
    EXPECT_EQ(dataset.fieldByName("KAT").asInteger(), 7);
    auto giris = editorOn("GIRIS", date);
    EXPECT_EQ(inner<QDateTimeEdit>(*giris)->date(), QDate(2024, 1, 5));
    inner<QDateTimeEdit>(*giris)->setDate(QDate(2024, 2, 29));
    EXPECT_EQ(dataset.fieldByName("GIRIS").asDateTime().date(), QDate(2024, 2, 29));
    auto kodu = editorOn("KODU", mask);
    EXPECT_EQ(inner<QLineEdit>(*kodu)->text(), "A101");
    auto adi = editorOn("ADI", memo);
    // The text cursor of the fresh memo stands at the start, so the x lands before Çift.
    inner<QPlainTextEdit>(*adi)->setFocus();
    QTest::keyClicks(inner<QPlainTextEdit>(*adi), "x");
    EXPECT_TRUE(adi->commit());
    EXPECT_EQ(dataset.fieldByName("ADI").asString(), "xÇift");
    dataset.post();
    EXPECT_EQ(stored("SELECT KAT FROM ODA WHERE ID=1").toInt(), 7);
    EXPECT_EQ(stored("SELECT AKTIF FROM ODA WHERE ID=1").toInt(), 0);
}

// The date-time editor holds wall-clock values: under New York's zone 02:15
// on 10 March 2024 is shown and written as it is.
TEST_F(FieldEditorTest, ADateTimeEditorShowsAndWritesTheWallClockValue)
{
    // Clocks in New York jump from 02:00 to 03:00 that night, so 02:15 does not exist as local
    // time there and a zone-aware conversion would shift it. The scope must be in place before the
    // value is made.
    const testsupport::ZoneScope zone("America/New_York");
    EditorSettings dateTime;
    dateTime.kind = EditorKind::Date;
    dateTime.dateKind = grid::DateEditorKind::DateTime;
    dataset.edit();
    dataset.fieldByName("GIRIS").setAsDateTime(text::wallClock(QDate(2024, 3, 10), QTime(2, 15)));
    auto giris = editorOn("GIRIS", dateTime);
    auto* edit = inner<QDateTimeEdit>(*giris);
    EXPECT_EQ(edit->text(), "10.03.2024 02:15:00");
    edit->setTime(QTime(2, 45));
    EXPECT_EQ(dataset.fieldByName("GIRIS").asDateTime(), text::wallClock(QDate(2024, 3, 10), QTime(2, 45)));
}

TEST_F(FieldEditorTest, LookupComboStoresTheKeyAndNarrowsItsListThroughTheHook)
{
    db::Dataset floors("qKat");
    floors.setConnection(&connection);
    floors.setSql("SELECT DISTINCT KAT, 'Kat ' || KAT AS AD FROM ODA ORDER BY KAT");
    floors.open();
    db::DataSource floorSource(&floors);
    EditorSettings lookup;
    lookup.kind = EditorKind::LookupCombo;
    lookup.keyFieldNames = "KAT";
    lookup.listFieldNames = "AD";
    lookup.listSource = &floorSource;
    auto kat = editorOn("KAT", lookup);
    auto* combo = inner<QComboBox>(*kat);
    EXPECT_EQ(combo->count(), 6); // a blank entry and five floors
    EXPECT_EQ(combo->currentText(), "Kat 1");

    kat->setListFilterHook([&floors](FieldEditor&) {
        floors.setFilterText("KAT > 3");
        floors.setFiltered(true);
    });
    // The hook runs as the list drops down; floors 4 and 5 pass its filter, which with the blank
    // entry makes three.
    kat->dropDownList();
    EXPECT_EQ(combo->count(), 3);
    combo->hidePopup();
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, the signal of a user's choice, so it is emitted by
    // hand. Index 2 is floor 5, after the blank and floor 4.
    emit combo->activated(2);
    EXPECT_EQ(dataset.fieldByName("KAT").asInteger(), 5);
    EXPECT_TRUE(dataset.isEditing());
}

TEST_F(FieldEditorTest, BadInputStaysWithTheRecordInEditAndNoAutoEditUndoesTheChange)
{
    EditorSettings currency;
    currency.kind = EditorKind::Currency;
    auto fiyat = editorOn("FIYAT", currency);
    auto* line = inner<QLineEdit>(*fiyat);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, "on lira");
    EXPECT_FALSE(fiyat->commit());
    EXPECT_FALSE(fiyat->lastError().isEmpty());
    EXPECT_TRUE(dataset.isEditing());
    EXPECT_EQ(line->text(), "on lira");
    // Cancelling reloads the widget from the record, which throws the refused text away.
    dataset.cancel();
    EXPECT_EQ(line->text(), "100,1");

    source.setAutoEdit(false);
    // Without auto-edit the keystroke cannot open an edit, so the old text must come back and the
    // state stay Browse.
    QTest::keyClicks(line, "5");
    EXPECT_EQ(dataset.state(), db::DatasetState::Browse);
    EXPECT_EQ(line->text(), "100,1");
}

TEST_F(FieldEditorTest, ClosedOrDestroyedDatasetDisablesTheEditor)
{
    auto adi = editorOn("ADI");
    dataset.close();
    EXPECT_FALSE(adi->editorWidget()->isEnabled());
    EXPECT_EQ(inner<QLineEdit>(*adi)->text(), "");
    dataset.open();
    EXPECT_TRUE(adi->editorWidget()->isEnabled());
    EXPECT_EQ(inner<QLineEdit>(*adi)->text(), "Çift");

    auto other = std::make_unique<db::Dataset>("qTmp");
    other->setConnection(&connection);
    other->setSql("SELECT * FROM ODA");
    other->open();
    db::DataSource tmpSource(other.get());
    FieldEditor editor;
    editor.setFieldName("ADI");
    editor.setDataSource(&tmpSource);
    EXPECT_TRUE(editor.editorWidget()->isEnabled());
    // The source outlives its dataset here; the editor must drop its field and not keep a pointer
    // to it.
    other.reset();
    EXPECT_FALSE(editor.editorWidget()->isEnabled());
    EXPECT_EQ(editor.field(), nullptr);
}

} // namespace

TEST_F(FieldEditorTest, TypedTextGoesIntoItsOwnRecordBeforeTheDatasetMovesOrAddsOne)
{
    for (const char* how : {"setRecNo", "insert"}) {
        SCOPED_TRACE(how);
        connection.execute("UPDATE ODA SET ADI='cadde' WHERE ID=2");
        dataset.close();
        dataset.open();
        auto adi = editorOn("ADI");
        auto* line = inner<QLineEdit>(*adi);
        dataset.setRecNo(2);
        line->setFocus();
        line->selectAll();
        line->insert("Yazılan"); // typed: Turkish letters are no test key codes
        if (std::string(how) == "insert")
            dataset.insert();
        else
            dataset.setRecNo(5);
        EXPECT_EQ(stored("SELECT ADI FROM ODA WHERE ID=2").toString(), "Yazılan");
        // After insert the editor shows the empty new record, after setRecNo the name of room 5.
        EXPECT_EQ(line->text(), std::string(how) == "insert" ? QString() : QString("İpek"));
        // Leaving the untouched new record discards it, so the count stays at ten.
        dataset.first();
        EXPECT_EQ(queryColumn("SELECT COUNT(*) FROM ODA").value(0).toInt(), 10);
    }
}
