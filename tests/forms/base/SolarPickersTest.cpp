/*
 * Checks the solar calendar pickers that cover the date editors of a dialog while
 * SolarCalendarMode is on. Creating the form puts the pickers in place, showing it fills the
 * data-bound ones from the record in TRecDDSET, and leaving a picker writes its date back into
 * that record in Gregorian form. The tests use one reservation dialog and a one-row table, and
 * follow a date from typed text through the picker and the dataset to the database.
 * SolarCalendarMode has to be set before the form is created.
 */
#include "core/ConfigStoreFixture.h"

#include "core/data/DDSet.h"
#include "core/security/Rights.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/base/SIMPLE.h"
#include "forms/controls/PersianDate.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/SolarDatePicker.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

using testsupport::flushDeferredDeletes;
using ui::SolarDatePicker;

namespace {

// The object name and the field lead to different things later: the picker's name is "PERS_" plus
// the object name, and its hint is the field.
ui::DbDateEdit* boundEdit(const QString& name, const QString& field, QWidget* parent)
{
    auto* edit = new ui::DbDateEdit(parent);
    edit->setObjectName(name);
    edit->setDataField(field);
    return edit;
}

// A reservation dialog: arrival and departure bound to the record, a
// cancellation date bound but hidden, a plain report date and a date in the
// tool bar.
class TFRezervasyon : public TFSimple
{
public:
    explicit TFRezervasyon(QWidget* owner = nullptr) : TFSimple(owner)
    {
        setWindowTitle(QStringLiteral("Rezervasyon"));
        auto* layout = new QVBoxLayout(Panel3);
        bar = new QToolBar(Panel3);
        bar->setObjectName(QStringLiteral("tbUst"));
        barDate = new ui::DateEdit(bar);
        barDate->setObjectName(QStringLiteral("edBarTarih"));
        // addWidget on a tool bar returns the action that wraps the widget. It is kept because an
        // item in a tool bar is shown or hidden through its action.
        barItem = qobject_cast<QWidgetAction*>(bar->addWidget(barDate));
        giris = boundEdit(QStringLiteral("edGiris"), QStringLiteral("GIRIS"), Panel3);
        cikis = boundEdit(QStringLiteral("edCikis"), QStringLiteral("CIKIS"), Panel3);
        iptal = boundEdit(QStringLiteral("edIptal"), QStringLiteral("IPTAL"), Panel3);
        // Hidden before the pickers are made, so this edit gets none.
        iptal->hide();
        tarih = new ui::DateEdit(Panel3);
        tarih->setObjectName(QStringLiteral("edTarih"));
        // The order fixes the layout indexes that the tests check: bar 0, giris 1, cikis 2, iptal
        // 3, tarih 4.
        for (QWidget* w : std::initializer_list<QWidget*>{bar, giris, cikis, iptal, tarih})
            layout->addWidget(w);
    }

    // The saving step sees the arrival date as the record holds it then.
    void BtnPostClick() override
    {
        // Read before the base class handles the click, so it shows whether the picker's date had
        // already reached the record when saving began.
        if (TRecDDSET) arrivalAtSave = TRecDDSET->fieldByName(QStringLiteral("GIRIS")).asDate();
        TFSimple::BtnPostClick();
    }

    SolarDatePicker* picker(const QString& name) const { return findChild<SolarDatePicker*>(name); }
    // Finds a picker by its hint, which is the only way to reach the one for edTarih, as that
    // picker has no object name. Returns null if no hint matches.
    SolarDatePicker* pickerWithHint(const QString& hint) const
    {
        for (SolarDatePicker* p : findChildren<SolarDatePicker*>())
            if (p->textHint() == hint) return p;
        return nullptr;
    }

    QToolBar* bar;
    ui::DateEdit* barDate;
    QWidgetAction* barItem;
    ui::DbDateEdit* giris;
    ui::DbDateEdit* cikis;
    ui::DbDateEdit* iptal;
    ui::DateEdit* tarih;
    QDate arrivalAtSave;
};

// A window that is neither a dialog nor a list form.
class TFDuz : public TFormML
{
public:
    // Has the same bound edit as the dialog but derives from TFormML directly, so only the kind of
    // window differs.
    explicit TFDuz(QWidget* owner = nullptr) : TFormML(owner)
    {
        edit = boundEdit(QStringLiteral("edGiris"), QStringLiteral("GIRIS"), this);
    }
    ui::DbDateEdit* edit;
};

class SolarPickersTest : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        // Tests that need the plain editors turn this off again before they create their form.
        SolarCalendarMode = true;
        FSDM->DB->execute(
            QStringLiteral("CREATE TABLE RZV (ID INTEGER PRIMARY KEY, GIRIS DATE, CIKIS DATE)"));
        // The row has an arrival date but no departure date, so one record covers both a filled
        // and an empty picker.
        FSDM->DB->execute(QStringLiteral("INSERT INTO RZV (ID,GIRIS,CIKIS) VALUES (1,'2024-03-20',NULL)"));
    }

    void TearDown() override
    {
        // The form goes before the base fixture is taken down. The pointer is null in tests that
        // make no form or whose form is already freed.
        if (form) DestroyForm(form);
        flushDeferredDeletes();
        SolarCalendarMode = false;
        ConfigStoreFixture::TearDown();
    }

    // Opens the dataset only; a test still has to put it into the form's TRecDDSET, before showing
    // the form if the pickers are to be filled.
    void openRecord()
    {
        record = std::make_unique<TDDSet>(QStringLiteral("tRzv"));
        record->setSql(QStringLiteral("SELECT ID, GIRIS, CIKIS FROM RZV"));
        record->open();
    }

    // Shows the dialog as the active window, so that focus moves as on screen.
    void showActive()
    {
        // Marked modal so that closing the dialog only hides it; the tests look at it afterwards,
        // and one shows it a second time.
        form->Modal = true;
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // Focuses the picker and types Text over its date.
    static void typeInto(SolarDatePicker* picker, const QString& text)
    {
        picker->setFocus();
        // Typing starts in the year, the leftmost part, so a text such as 1403.07.01 runs through
        // the sections in order.
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, text);
    }

    // Reads the database itself and not the dataset, so it sees a value only after it has been
    // posted. With an empty table at(0) would fail, so a row has to exist.
    QVariant storedValue(const QString& column)
    {
        return FSDM->DB->query(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM RZV"))
            .rows.at(0)
            .at(0);
    }

    // A QPointer, so TearDown sees null if the form was freed during the test.
    QPointer<TFRezervasyon> form;
    std::unique_ptr<TDDSet> record;
};

TEST_F(SolarPickersTest, OffTheDateEditorsStay)
{
    SolarCalendarMode = false;
    form = CreateForm<TFRezervasyon>();
    EXPECT_TRUE(form->SolarPickers().isEmpty());
    EXPECT_TRUE(form->findChildren<SolarDatePicker*>().isEmpty());
    EXPECT_FALSE(form->giris->isHidden());
}

TEST_F(SolarPickersTest, ShownDateEditorsOfADialogAreCovered)
{
    form = CreateForm<TFRezervasyon>();
    auto* layout = static_cast<QVBoxLayout*>(form->Panel3->layout());
    // Four of the five date edits are covered: giris, cikis, tarih and the one in the tool bar.
    // The hidden iptal is left out.
    ASSERT_EQ(form->SolarPickers().size(), 4);

    // Data-bound: named after the edit, knows its field, takes the edit's place.
    SolarDatePicker* giris = form->picker(QStringLiteral("PERS_edGiris"));
    ASSERT_NE(giris, nullptr);
    EXPECT_EQ(giris->textHint(), QStringLiteral("GIRIS"));
    EXPECT_EQ(giris->dateKind(), SolarDatePicker::DateKind::Solar);
    EXPECT_EQ(giris->divider(), QChar(u'.'));
    EXPECT_EQ(layout->indexOf(giris), 1);
    // The edit has left the layout but still exists, hidden, and the picker holds its former
    // index.
    EXPECT_EQ(layout->indexOf(form->giris), -1);
    EXPECT_TRUE(form->giris->isHidden());
    EXPECT_FALSE(giris->isHidden());
    EXPECT_NE(form->picker(QStringLiteral("PERS_edCikis")), nullptr);

    // A hidden edit keeps its editor.
    EXPECT_EQ(form->picker(QStringLiteral("PERS_edIptal")), nullptr);
    EXPECT_EQ(form->pickerWithHint(QStringLiteral("IPTAL")), nullptr);

    // Plain: no name of its own, the edit's name as hint.
    SolarDatePicker* tarih = form->pickerWithHint(QStringLiteral("edTarih"));
    ASSERT_NE(tarih, nullptr);
    EXPECT_TRUE(tarih->objectName().isEmpty());
    // Still index 4, because the hidden iptal keeps its own place at 3.
    EXPECT_EQ(layout->indexOf(tarih), 4);
    EXPECT_TRUE(form->tarih->isHidden());

    // In the tool bar: a picker item in place of the edit's item.
    SolarDatePicker* barPicker = form->picker(QStringLiteral("PERS_edBarTarih"));
    ASSERT_NE(barPicker, nullptr);
    EXPECT_EQ(barPicker->parentWidget(), form->bar);
    EXPECT_EQ(barPicker->textHint(), QStringLiteral("edBarTarih"));
    EXPECT_FALSE(form->barItem->isVisible());
    const QList<QAction*> items = form->bar->actions();
    // The bar now has two items: the picker's first, then the edit's own item, which is hidden but
    // not removed.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(qobject_cast<QWidgetAction*>(items.at(0))->defaultWidget(), barPicker);

    // Shown, the pickers appear where the edits were.
    form->Modal = true;
    form->show();
    EXPECT_TRUE(giris->isVisible());
    EXPECT_FALSE(form->giris->isVisible());
}

TEST_F(SolarPickersTest, OtherWindowsKeepTheirDateEditors)
{
    QPointer<TFDuz> plain = CreateForm<TFDuz>();
    EXPECT_TRUE(plain->SolarPickers().isEmpty());
    EXPECT_FALSE(plain->edit->isHidden());
    DestroyForm(plain);
}

TEST_F(SolarPickersTest, ShowFillsThePickersFromTheRecord)
{
    openRecord();
    form = CreateForm<TFRezervasyon>();
    form->TRecDDSET = record.get();
    SolarDatePicker* cikis = form->picker(QStringLiteral("PERS_edCikis"));
    // A stale date in the picker shows that filling also clears: the record's CIKIS is NULL, so
    // the picker must end up empty.
    cikis->setPickedDate(QDate(2024, 1, 5)); // left from another record
    form->Modal = true;
    form->show();

    SolarDatePicker* giris = form->picker(QStringLiteral("PERS_edGiris"));
    EXPECT_EQ(giris->pickedDate(), QDate(2024, 3, 20));
    EXPECT_EQ(giris->text(), QStringLiteral("1403.01.01"));
    // PersianDateToStr takes a day number, 45371 for this date, and separates with slashes; they
    // are turned into the picker's dots before comparing.
    EXPECT_EQ(giris->text(), PersianDateToStr(45371).replace(u'/', u'.')); // 2024-03-20
    EXPECT_TRUE(cikis->isEmpty());                                         // the record has no departure date
    EXPECT_TRUE(form->pickerWithHint(QStringLiteral("edTarih"))->isEmpty());
}

TEST_F(SolarPickersTest, DateEditAndPickerFollowEachOther)
{
    form = CreateForm<TFRezervasyon>();
    SolarDatePicker* barPicker = form->picker(QStringLiteral("PERS_edBarTarih"));
    // For a picker with a name the link works both ways: a date set in the edit shows in the
    // picker and the reverse.
    form->barDate->setDate(QDate(2024, 3, 21));
    EXPECT_EQ(barPicker->pickedDate(), QDate(2024, 3, 21));
    EXPECT_EQ(barPicker->text(), QStringLiteral("1403.01.02"));

    barPicker->setPickedDate(QDate(2024, 9, 22));
    EXPECT_EQ(form->barDate->date(), QDate(2024, 9, 22));

    // The plain edit's picker has no name: the edit follows it, not back.
    SolarDatePicker* tarih = form->pickerWithHint(QStringLiteral("edTarih"));
    tarih->setPickedDate(QDate(2025, 1, 1));
    EXPECT_EQ(form->tarih->date(), QDate(2025, 1, 1));
    form->tarih->setDate(QDate(2025, 2, 2));
    EXPECT_EQ(tarih->pickedDate(), QDate(2025, 1, 1));

    // An emptied picker leaves the edit alone.
    barPicker->clearDate();
    EXPECT_EQ(form->barDate->date(), QDate(2024, 9, 22));
}

TEST_F(SolarPickersTest, PickerWithoutAnOpenRecordWritesNothing)
{
    form = CreateForm<TFRezervasyon>();
    SolarDatePicker* giris = form->picker(QStringLiteral("PERS_edGiris"));
    // Setting a date from code does not write to a record; SolarPickerExit does that, and it is
    // called directly here to stand for leaving the picker.
    giris->setPickedDate(QDate(2024, 5, 1));
    EXPECT_NO_THROW(form->SolarPickerExit(giris)); // no record

    openRecord();
    // The dataset exists but is closed. The picker must neither raise an error nor open it or put
    // it into edit mode.
    record->close();
    form->TRecDDSET = record.get();
    EXPECT_NO_THROW(form->SolarPickerExit(giris));
    EXPECT_EQ(record->state(), db::DatasetState::Inactive);

    // A record freed before the window is forgotten by it.
    record.reset();
    EXPECT_EQ(form->TRecDDSET.get(), nullptr);
    EXPECT_NO_THROW(form->SolarPickerExit(giris));
}

TEST_F(SolarPickersTest, LeavingAPickerWritesTheGregorianDateIntoTheRecord)
{
    openRecord();
    form = CreateForm<TFRezervasyon>();
    form->TRecDDSET = record.get();
    showActive();

    // 20 March 2025 is the last day of a leap year in the picker's calendar.
    SolarDatePicker* cikis = form->picker(QStringLiteral("PERS_edCikis"));
    // The year 1403 starts on 20 March 2024. Six months of 31 days and five of 30 make 336, so
    // 30.12 is day 366, which falls on 20 March 2025.
    typeInto(cikis, QStringLiteral("1403.12.30"));
    EXPECT_EQ(cikis->pickedDate(), QDate(2025, 3, 20));
    EXPECT_EQ(record->state(), db::DatasetState::Browse); // not left yet
    QTest::keyClick(cikis, Qt::Key_Return);               // Enter moves to the next field
    EXPECT_NE(form->focusWidget(), cikis);
    EXPECT_EQ(record->state(), db::DatasetState::Edit);
    EXPECT_EQ(record->fieldByName(QStringLiteral("CIKIS")).asDate(), QDate(2025, 3, 20));
    // Leaving the picker only changes the dataset's edit buffer; the date reaches the table with
    // post(), which also returns the state to Browse for the check further down.
    record->post();
    EXPECT_EQ(storedValue(QStringLiteral("CIKIS")).toDate(), QDate(2025, 3, 20));

    // An empty picker writes nothing.
    SolarDatePicker* giris = form->picker(QStringLiteral("PERS_edGiris"));
    giris->clearDate();
    giris->setFocus();
    // Moving the focus to another field is what leaves the emptied picker; the arrival date in the
    // record must survive it.
    form->pickerWithHint(QStringLiteral("edTarih"))->setFocus();
    EXPECT_EQ(record->state(), db::DatasetState::Browse);
    EXPECT_EQ(record->fieldByName(QStringLiteral("GIRIS")).asDate(), QDate(2024, 3, 20));
}

TEST_F(SolarPickersTest, CancelledDialogLeavesTheRecordUntouched)
{
    openRecord();
    form = CreateForm<TFRezervasyon>();
    form->TRecDDSET = record.get();
    showActive();
    SolarDatePicker* giris = form->picker(QStringLiteral("PERS_edGiris"));
    typeInto(giris, QStringLiteral("1403.07.01"));

    // Opening the picker's popup does not leave it.
    QStyleOptionComboBox option;
    option.initFrom(giris);
    // The style is asked where the drop-down arrow lies, so the click hits it under whatever style
    // the test runs with.
    const QRect arrow =
        giris->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, giris);
    QTest::mouseClick(giris, Qt::LeftButton, Qt::NoModifier, arrow.center());
    ASSERT_TRUE(giris->calendarWidget()->isVisible());
    giris->calendarWidget()->window()->close();
    EXPECT_EQ(record->state(), db::DatasetState::Browse);

    // Neither does a click on the cancel button, nor Escape.
    giris->setFocus();
    // The click moves the focus to the cancel button, so the picker does lose it; the typed date
    // must still not reach the record.
    QTest::mouseClick(form->BtnVazgec, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(record->state(), db::DatasetState::Browse);
    showActive();
    // Typed again because the dialog was shown anew. Escape closes it with the focus still in the
    // picker, a different way out from the button.
    typeInto(giris, QStringLiteral("1403.07.01"));
    QTest::keyClick(giris, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(record->state(), db::DatasetState::Browse);
    EXPECT_EQ(record->fieldByName(QStringLiteral("GIRIS")).asDate(), QDate(2024, 3, 20));
}

TEST_F(SolarPickersTest, SaveClickedFromAPickerFindsTheTypedDateInTheRecord)
{
    openRecord();
    form = CreateForm<TFRezervasyon>();
    form->TRecDDSET = record.get();
    showActive();
    typeInto(form->picker(QStringLiteral("PERS_edGiris")), QStringLiteral("1403.07.01"));
    // The save button takes the focus when clicked, so the picker is left and writes its date
    // before BtnPostClick runs. 1403.07.01 is 186 days, six months of 31, after 20 March 2024: 22
    // September.
    QTest::mouseClick(form->BtnPost, Qt::LeftButton);
    EXPECT_EQ(form->arrivalAtSave, QDate(2024, 9, 22));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SolarPickersTest, EmptyRecordEmptiesThePickers)
{
    // The dataset then opens without a row, so there is no date to show and the earlier one must
    // go.
    FSDM->DB->execute(QStringLiteral("DELETE FROM RZV"));
    openRecord();
    form = CreateForm<TFRezervasyon>();
    form->TRecDDSET = record.get();
    SolarDatePicker* giris = form->picker(QStringLiteral("PERS_edGiris"));
    giris->setPickedDate(QDate(2024, 1, 5)); // left from another record
    form->Modal = true;
    form->show();
    EXPECT_TRUE(giris->isEmpty());
}

TEST_F(SolarPickersTest, RecordPickersFollowTheDialogsEditRight)
{
    // The rights table is created empty, so no row grants the user anything and the level alone
    // decides.
    FSDM->DB->execute(
        QStringLiteral("CREATE TABLE USERD (USERDID INTEGER PRIMARY KEY, KODU NVARCHAR(15), FORM "
                       "NVARCHAR(100), LISTE INT, EKLE INT, YENILE INT, SIL INT, SEC INT, COGALT INT, "
                       "YAZDIR INT, RAPOR INT, DETAY INT, GORUNTULE INT)"));
    WriteConfig(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
    RightsActive = true;
    UserLevel = 0; // no row and no level: no edit right
    form = CreateForm<TFRezervasyon>();
    form->Modal = true;
    form->show();
    // Turned off as soon as the form is shown; the enabled states checked below were already set
    // by then.
    RightsActive = false;
    EXPECT_FALSE(form->BtnPost->isEnabled());
    EXPECT_FALSE(form->picker(QStringLiteral("PERS_edGiris"))->isEnabled());
    // The report date is not bound to the record, so the missing edit right does not lock it.
    EXPECT_TRUE(form->pickerWithHint(QStringLiteral("edTarih"))->isEnabled());
}

TEST_F(SolarPickersTest, DestroyForgetsThePickers)
{
    form = CreateForm<TFRezervasyon>();
    ASSERT_FALSE(form->SolarPickers().isEmpty());
    // Called directly, without freeing the form, so that the emptied list can still be read from
    // it.
    form->RunFormDestroy();
    EXPECT_TRUE(form->SolarPickers().isEmpty());
}

} // namespace
