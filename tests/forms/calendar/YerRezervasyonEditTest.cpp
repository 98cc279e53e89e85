/*
 * Checks the place reservation editor TFYerRezervasyonEdit, from opening a new or stored event to
 * the row it saves. The editor works out the end of a new reservation from a configured period,
 * takes the guest from a modal list, and asks before a place is booked twice. Modal lists block
 * the caller, so a test registers its handler through onGuestList or onNextModal before the click
 * that opens the list. Questions are answered through uiDouble, whose answers are likewise queued
 * beforehand. Results are read from the event, the storage or the table.
 */
#include "CalendarFixture.h"

#include "core/desktop/FormRouter.h"
#include "forms/calendar/KonaklayanMisafir.h"
#include "support/ModalDriver.h"
#include "support/ZoneScope.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

namespace {

class YerRezervasyonEditTest : public CalendarFixture
{
protected:
    std::unique_ptr<TFYerRezervasyonEdit> editorOf(scheduler::Event& event)
    {
        auto* editor = dynamic_cast<TFYerRezervasyonEdit*>(scheduler::createEventEditor(event));
        EXPECT_NE(editor, nullptr);
        return std::unique_ptr<TFYerRezervasyonEdit>(editor);
    }
    // The end is set to 30 minutes, which differs from the default of 45, so a test can tell that
    // the editor replaced it. The event is returned by value and enters the storage only when an
    // editor saves it.
    scheduler::Event newReservation(const QString& start)
    {
        scheduler::Event event = storage->createEvent();
        event.start = at(start);
        event.finish = event.start.addSecs(30 * 60);
        event.resourceIds = {1};
        return event;
    }
    // The storage read again from the table.
    void reload()
    {
        // Closing and querying again drops the rows held in memory, so what follows has come
        // through the table's text form.
        events->close();
        events->setSql(QStringLiteral("SELECT * FROM TAKVIM ORDER BY ID"));
        storage->load();
    }
    // Chooses the guest list's row of a room, or closes the list without a choice (empty room).
    void onGuestList(const QString& room)
    {
        // The room is captured by value because the handler runs later, inside the click that
        // opens the list, when this function has already returned.
        testsupport::onNextModal([room](QWidget* modal) {
            auto* list = dynamic_cast<TFKONAKLAYANMISAFIR*>(modal);
            ASSERT_NE(list, nullptr);
            if (room.isEmpty()) {
                list->close();
                return;
            }
            // Locating moves the dataset to the room's row, and ASec then takes the current row.
            // Without a match, the assertion leaves the handler before a wrong guest is chosen.
            ASSERT_TRUE(list->tDBG->locate(QStringLiteral("ODANO"), {room}));
            list->ASec->trigger();
        });
    }
};

TEST_F(YerRezervasyonEditTest, ANewReservationLastsTheConfiguredPeriod)
{
    // A missing or unreadable period counts as 45 minutes, so 10:00 gives 10:45, and 23:30 gives
    // 00:15 on the next day. A stored 90 gives 11:30.
    const struct
    {
        const char* period; // nullptr: the key is missing
        const char* start;
        const char* end;
    } cases[] = {
        {nullptr, "2026-05-01 10:00", "2026-05-01 10:45"},
        {"90", "2026-05-01 10:00", "2026-05-01 11:30"},
        {"abc", "2026-05-01 10:00", "2026-05-01 10:45"},
        {nullptr, "2026-05-01 23:30", "2026-05-02 00:15"},
    };
    for (const auto& c : cases) {
        // Both the table and the cache are emptied for each case, since otherwise the period of
        // the case before would still apply.
        FSDM->DB->execute(QStringLiteral("DELETE FROM CONFIG"));
        ClearConfigCache();
        if (c.period) storeRow("HOTEL", "Ajanda", "Default Minutes Period", QLatin1String(c.period));
        scheduler::Event event = newReservation(QLatin1String(c.start));
        event.resourceIds.clear(); // no place: the cases do not meet
        auto editor = editorOf(event);
        editor->show();
        EXPECT_TRUE(editor->FisNew) << c.start;
        EXPECT_EQ(editor->finishFromBoxes(), at(QLatin1String(c.end))) << c.start;
        // The computed end counts as a change although nobody typed it, and the saved event gets
        // it.
        EXPECT_TRUE(editor->isChanged(editor->teEnd));
        editor->btnOk->click();
        EXPECT_EQ(event.finish, at(QLatin1String(c.end))) << c.start;
    }
    // The last case began with CONFIG empty, so this row was written while that case ran: a
    // missing key is filled in with the default.
    EXPECT_EQ(configRows().filter("Default Minutes Period"),
              QStringList({"HOTEL|Ajanda|Default Minutes Period|45"}));

    // An event already stored keeps its own two hours. The period applies to new reservations
    // only.
    scheduler::Event& existing = addEvent("Mevcut", "2026-05-01 10:00", "2026-05-01 12:00", {1});
    auto editor = editorOf(existing);
    editor->show();
    EXPECT_FALSE(editor->FisNew);
    EXPECT_EQ(editor->finishFromBoxes(), at("2026-05-01 12:00"));
}

// 02:00 to 03:00 on 10 March 2024 does not exist as New York's local time;
// a reservation there keeps its times through the editor and the storage.
TEST_F(YerRezervasyonEditTest, AReservationInsideTheSpringForwardHourKeepsItsTimes)
{
    // The zone holds until the end of the test, so loading, editing and saving all run under New
    // York time.
    const testsupport::ZoneScope zone("America/New_York");
    // The row is inserted with SQL so that these times first reach the program by being loaded,
    // not through an editor.
    FSDM->DB->execute(QStringLiteral("INSERT INTO TAKVIM (BASLAMA, BITIS, KONU, KAYNAKLAR) VALUES "
                                     "('2024-03-10 02:15:00.000', '2024-03-10 02:45:00.000', 'Gece', '1')"));
    reload();
    ASSERT_EQ(storage->eventCount(), 1);
    scheduler::Event& stored = storage->eventAt(0);
    EXPECT_EQ(stored.start, at("2024-03-10 02:15"));
    auto editor = editorOf(stored);
    editor->show();
    EXPECT_EQ(editor->teStart->time(), QTime(2, 15));
    EXPECT_EQ(editor->teEnd->time(), QTime(2, 45));
    editor->btnOk->click();

    // Counted on the wall clock, 01:30 plus 45 minutes is 02:15. Arithmetic in the real zone would
    // jump the missing hour and give 03:15.
    scheduler::Event event = newReservation("2024-03-10 01:30");
    // Place 2 keeps this reservation apart from the stored one at place 1, so no question about a
    // taken place can come up.
    event.resourceIds = {2};
    auto fresh = editorOf(event);
    fresh->show();
    EXPECT_EQ(fresh->finishFromBoxes(), at("2024-03-10 02:15")) << "01:30 and the default 45 minutes";
    fresh->btnOk->click();
    // Joining an empty text turns each column into plain text, so the comparison sees exactly what
    // is stored, without a conversion to a date.
    EXPECT_EQ(eventRows("BASLAMA || '', BITIS || ''"),
              QStringList({"2024-03-10 02:15:00.000|2024-03-10 02:45:00.000",
                           "2024-03-10 01:30:00.000|2024-03-10 02:15:00.000"}));
    // A second round through the table shows that an end inside the missing hour can be read back
    // as well as written.
    reload();
    ASSERT_EQ(storage->eventCount(), 2);
    EXPECT_EQ(storage->eventAt(1).finish, at("2024-03-10 02:15"));
}

TEST_F(YerRezervasyonEditTest, TheEditorsCaptionsAndLabels)
{
    scheduler::Event event = newReservation("2026-05-01 10:00");
    auto editor = editorOf(event);
    EXPECT_EQ(editor->objectName(), "FYerRezervasyonEdit");
    EXPECT_EQ(editor->windowTitle(), "Yer Rezervasyon Form");
    EXPECT_EQ(editor->btnOk->text(), "Kaydet");
    EXPECT_EQ(editor->btnCancel->text(), "Vazgeç");
    EXPECT_EQ(editor->btnDelete->text(), "&Sil");
    EXPECT_EQ(editor->btnRecurrence->text(), "&Tekrarla");
    EXPECT_EQ(editor->cbAllDayEvent->text(), "Tüm gün");
    EXPECT_EQ(editor->lbResource->text(), "Yerler");
    EXPECT_EQ(editor->Label2->text(), "Oda No");
    // Enter in this editor therefore opens the guest list and does not save.
    EXPECT_TRUE(editor->btnMisafir->isDefault());
    EXPECT_FALSE(editor->btnOk->isDefault());
    // A child widget is not visible until its window is shown, so the visibility checks have to
    // come after this call.
    editor->show();
    EXPECT_FALSE(editor->lbSubject->isVisible());
    EXPECT_TRUE(editor->Label1->isVisible());
    EXPECT_FALSE(editor->btnRecurrence->isEnabled());
}

TEST_F(YerRezervasyonEditTest, OnlyAChoiceInTheGuestListChangesTheGuest)
{
    scheduler::Event& event = addEvent("Eski Misafir", "2026-05-01 10:00", "2026-05-01 10:45", {1});
    event.location = QStringLiteral("999");
    auto editor = editorOf(event);
    editor->show();

    // Closed without a choice: the existing guest stays.
    onGuestList({});
    editor->btnMisafir->click();
    EXPECT_EQ(editor->teSubject->text(), "Eski Misafir");
    EXPECT_FALSE(editor->isChanged(editor->teSubject));
    // The global pointer is null once the list has closed, and the same holds below after a guest
    // has been chosen.
    EXPECT_EQ(FYerRezervasyonEdit, nullptr);

    onGuestList(QStringLiteral("102"));
    editor->btnMisafir->click();
    EXPECT_EQ(editor->teSubject->text(), "Ali Veli");
    EXPECT_EQ(editor->teLocation->text(), "102");
    EXPECT_EQ(editor->FSubject, "Ali Veli");
    // The chosen guest has to be marked as changed in both boxes, just as typed text would be.
    EXPECT_TRUE(editor->isChanged(editor->teSubject));
    EXPECT_TRUE(editor->isChanged(editor->teLocation));
    EXPECT_EQ(FYerRezervasyonEdit, nullptr);

    // A later cancel keeps the earlier choice.
    onGuestList({});
    editor->btnMisafir->click();
    EXPECT_EQ(editor->teSubject->text(), "Ali Veli");
    editor->btnOk->click();
    EXPECT_EQ(eventRows("KONU, YER"), QStringList({"Ali Veli|102"}));
}

TEST_F(YerRezervasyonEditTest, TheGuestListShowsGuestsInHouseAndAloneIsAPlainList)
{
    QWidget* form = nullptr;
    // Registered before ShowSelectForm, which does not return until the list is closed.
    testsupport::onNextModal([](QWidget* modal) {
        auto* list = dynamic_cast<TFKONAKLAYANMISAFIR*>(modal);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->windowTitle(), "Konaklayan Misafir Listesi");
        QStringList rooms;
        for (list->tDBG->first(); !list->tDBG->eof(); list->tDBG->next())
            rooms << list->tDBG->fieldByName("ODANO").asString();
        EXPECT_EQ(rooms, QStringList({"102", "305"}));
        EXPECT_EQ(list->tDBG->fieldByName("ADI").displayLabel(), "Misafir Adı Soyadı");
        EXPECT_TRUE(list->tDBG->fieldByName("ADI").isReadOnly());
        EXPECT_FALSE(list->tDBG->fieldByName("REZKISIID").isVisible());
        EXPECT_EQ(list->tDBG->fieldByName("ODANO").size(), 15);
        for (const char* name : {"mnuSInsert", "mnuSEdit", "mnuSDelete"})
            EXPECT_FALSE(list->findChild<QAction*>(QLatin1String(name))->isVisible()) << name;
        EXPECT_FALSE(list->AGor->isVisible());
        // The loop above has run the dataset to its end, so the row must be located again before
        // ASec takes the current one.
        list->tDBG->locate(QStringLiteral("ODANO"), {QStringLiteral("305")});
        list->ASec->trigger();
    });
    // Opened alone, with no reservation editor involved, the list passes its choice back through
    // the return value and SelectedRecordKey, which holds the key of the row for room 305 as text.
    EXPECT_EQ(ShowSelectForm(QStringLiteral("TFKONAKLAYANMISAFIR"), form), 99);
    EXPECT_EQ(SelectedRecordKey, "1");
}

TEST_F(YerRezervasyonEditTest, SavingOverAnotherReservationOfThePlaceAsksFirst)
{
    addEvent("Zeynep Ak", "2026-05-01 10:00", "2026-05-01 11:00", {1});
    // The stored reservation takes place 1 from 10:00 to 11:00. One that starts at exactly 11:00
    // does not overlap it, while 10:30 to 11:15 does.
    const struct
    {
        const char* name;
        const char* start;
        const char* end;
        QVariant place;
        bool asked;
    } cases[] = {
        {"other place", "2026-05-01 10:30", "2026-05-01 11:15", 2, false},
        {"touching ends", "2026-05-01 11:00", "2026-05-01 11:45", 1, false},
        {"same place overlapping", "2026-05-01 10:30", "2026-05-01 11:15", 1, true},
    };
    for (const auto& c : cases) {
        scheduler::Event event = newReservation(QLatin1String(c.start));
        event.finish = at(QLatin1String(c.end));
        event.resourceIds = {c.place};
        event.subject = QLatin1String(c.name);
        // The answer is queued before the editor opens and is used up by the first click on btnOk.
        if (c.asked) uiDouble.answerNo();
        auto editor = editorOf(event);
        editor->show();
        // Opening the editor puts the configured period into a new reservation, so the end the
        // case needs is set by hand afterwards.
        editor->teEnd->setTime(at(QLatin1String(c.end)).time());
        // Only questions asked from here on count, which ties them to the click on btnOk.
        uiDouble.clearRecord();
        const int before = storage->eventCount();
        editor->btnOk->click();
        if (!c.asked) {
            EXPECT_TRUE(uiDouble.asked().isEmpty()) << c.name;
            EXPECT_EQ(storage->eventCount(), before + 1) << c.name;
            continue;
        }
        ASSERT_EQ(uiDouble.asked().size(), 1);
        // By this case the "touching ends" reservation, 11:00 to 11:45, is stored at place 1 and
        // overlaps as well. The question names only Zeynep Ak.
        EXPECT_EQ(uiDouble.asked().first().text,
                  "Seçilen yer bu saatlerde dolu: Zeynep Ak 01.05.2026 10:00 - 01.05.2026 11:00. "
                  "Yine de kaydedilsin mi?");
        // After No the editor stays open with its values and nothing is stored, so the same editor
        // can be saved again below.
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(storage->eventCount(), before);
        // Yes stores it: a place may take several guests.
        uiDouble.answerYes();
        editor->btnOk->click();
        EXPECT_EQ(storage->eventCount(), before + 1);
    }
    EXPECT_EQ(eventRows("KONU, KAYNAKLAR"),
              QStringList({"Zeynep Ak|1", "other place|2", "touching ends|1", "same place overlapping|1"}));
}

} // namespace
