/*
 * Checks the event editor TFUserTakvimDlg, mainly how its firm and project boxes depend on each
 * other and on the event's FirmaId and ProjeId fields. SetUp registers the class with the
 * scheduler, and editorOf then gets an editor the way the scheduler makes one. A test changes
 * boxes, clicks btnOk, and reads the result from the event and from the table through eventRows.
 * New events also take values from globals such as FirmaIdToSet and AssignUserResource, which the
 * editor resets as it opens.
 */
#include "CalendarFixture.h"

#include "forms/calendar/LookupComboBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace {

class UserTakvimDlgTest : public CalendarFixture
{
protected:
    // The cast proves that the registered class was made. The editor writes back into the event on
    // OK, so the event passed in must live as long as the editor.
    std::unique_ptr<TFUserTakvimDlg> editorOf(scheduler::Event& event)
    {
        auto* editor = dynamic_cast<TFUserTakvimDlg*>(scheduler::createEventEditor(event));
        EXPECT_NE(editor, nullptr);
        return std::unique_ptr<TFUserTakvimDlg>(editor);
    }
    void SetUp() override
    {
        CalendarFixture::SetUp();
        // The calendar unit alone: its editor is the scheduler's.
        scheduler::setEventEditorClass<TFUserTakvimDlg>(QStringLiteral("TFUserTakvimDlg"));
    }
    // The project ids the drop-down offers.
    static QVariantList offeredProjects(TFUserTakvimDlg& editor)
    {
        // Opening the drop-down once before reading means that a list filled on opening is up to
        // date, also after the firm has changed.
        editor.txtProje->showPopup();
        editor.txtProje->hidePopup();
        QVariantList ids;
        for (int i = 0; i < editor.txtProje->count(); ++i)
            ids << editor.txtProje->itemData(i).toInt();
        return ids;
    }
};

TEST_F(UserTakvimDlgTest, TheFirmAndProjectLoadFromTheEventsFields)
{
    // Each case gives the stored ids, then the ids expected in the boxes and again after saving.
    // In the second case the event says firm 5, but project 7 belongs to firm 3, so the project
    // wins and 3 is shown and saved.
    const struct
    {
        const char* name;
        QVariant firmaId;
        QVariant projeId;
        QVariant firm;
        QVariant project;
    } cases[] = {
        {"firm without project", 12, QString(), 12, QVariant()},
        {"project of its firm, whatever FirmaId says", 5, 7, 3, 7},
        {"project id as text", QVariant(), QStringLiteral("9"), 5, 9},
        {"project not a number", 12, QStringLiteral("abc"), 12, QVariant()},
        {"unknown project keeps both ids", 12, 55, 12, 55},
    };
    for (const auto& c : cases) {
        scheduler::Event& event = addEvent(QLatin1String(c.name), "2026-05-01 10:00", "2026-05-01 11:00");
        event.setCustomField(QStringLiteral("FirmaId"), c.firmaId);
        event.setCustomField(QStringLiteral("ProjeId"), c.projeId);
        auto editor = editorOf(event);
        editor->show();
        // Comparing as text makes a null value equal to an empty one, and the number 9 equal to
        // the text "9".
        EXPECT_EQ(editor->txtFirma->editValue().toString(), c.firm.toString()) << c.name;
        EXPECT_EQ(editor->txtProje->editValue().toString(), c.project.toString()) << c.name;
        editor->btnOk->click();
        EXPECT_EQ(event.customField(QStringLiteral("FirmaId")).toString(), c.firm.toString()) << c.name;
        EXPECT_EQ(event.customField(QStringLiteral("ProjeId")).toString(), c.project.toString()) << c.name;
    }
    EXPECT_TRUE(uiDouble.messageTexts().isEmpty());
    // One row per case, in the order they were added. The text "abc" is gone after the save, while
    // the unknown number 55 is kept.
    EXPECT_EQ(eventRows("FIRMAID, PROJEID"), QStringList({"12|", "3|7", "5|9", "12|", "12|55"}));
}

TEST_F(UserTakvimDlgTest, AChangedFirmClearsTheProjectAndAProjectBringsItsFirm)
{
    scheduler::Event& event = addEvent("Toplantı", "2026-05-01 10:00", "2026-05-01 11:00");
    auto editor = editorOf(event);
    editor->show();
    EXPECT_EQ(editor->txtFirma->displayText(), "");
    // Ids 8, 7, 9 are not in number order, which shows that the list is sorted by something other
    // than the id.
    EXPECT_EQ(offeredProjects(*editor), QVariantList({8, 7, 9})) << "no firm: every project, by name";

    // Setting the project also changes the firm, and a changed firm normally clears the project.
    // The checks below make sure that 7 survives its own firm being filled in, and that the list
    // narrows to the projects of firm 3.
    editor->txtProje->setEditValue(7);
    EXPECT_EQ(editor->txtFirma->editValue().toInt(), 3);
    EXPECT_EQ(editor->txtFirma->displayText(), "Deniz Turizm");
    EXPECT_EQ(editor->txtProje->editValue().toInt(), 7);
    EXPECT_EQ(offeredProjects(*editor), QVariantList({8, 7}));

    // Project 7 belongs to firm 3, so choosing firm 5 must drop it. Project 9 is the only one left
    // to offer.
    editor->txtFirma->setEditValue(5);
    EXPECT_TRUE(editor->txtProje->editValue().isNull());
    EXPECT_EQ(editor->txtFirma->editValue().toInt(), 5);
    EXPECT_EQ(offeredProjects(*editor), QVariantList{9});

    // Archived firms are not offered.
    QVariantList firms;
    for (int i = 0; i < editor->txtFirma->count(); ++i)
        firms << editor->txtFirma->itemData(i).toInt();
    EXPECT_EQ(firms, QVariantList({3, 5, 12}));
}

TEST_F(UserTakvimDlgTest, CreationConsumesThePreselectionAndTheUserDefaults)
{
    FirmaIdToSet = 5;
    ProjeIdToSet = 9;
    ResourcesLocked = true;
    AssignUserResource = true;
    // This event is a local copy that has not been posted. The times and the resource 1 given here
    // are there to be replaced by the user defaults.
    scheduler::Event fresh = storage->createEvent();
    fresh.start = at("2026-04-01 09:00");
    fresh.finish = at("2026-04-01 09:30");
    fresh.resourceIds = {1};
    // One second is taken off here and sixty more in the checks, which leaves room for a start cut
    // to the whole minute. Opened at 10:07:42, a start of 10:07:00 still passes against 10:06:41.
    const QDateTime before = scheduler::currentWallClock().addSecs(-1);
    auto first = editorOf(fresh);
    first->show();
    // The preselection and AssignUserResource work for one editor only and are reset by it.
    // ResourcesLocked is not reset and still applies to the second editor.
    EXPECT_EQ(FirmaIdToSet, -1);
    EXPECT_EQ(ProjeIdToSet, -1);
    EXPECT_FALSE(AssignUserResource);
    EXPECT_TRUE(ResourcesLocked);
    EXPECT_EQ(first->txtFirma->editValue().toInt(), 5);
    EXPECT_EQ(first->txtProje->editValue().toInt(), 9);
    EXPECT_FALSE(first->cbResources->isEnabled());
    EXPECT_TRUE(first->gbResource->isVisible());
    EXPECT_TRUE(first->gbTaskComplete->isVisible());
    // The first resource named like the user, from now for one day.
    EXPECT_EQ(first->checkedResourceIds(), QVariantList{2});
    EXPECT_GE(first->startFromBoxes(), before.addSecs(-60));
    EXPECT_EQ(first->deStart->date(), QDate::currentDate());
    first->btnOk->click();
    EXPECT_EQ(fresh.resourceIds, QVariantList{2LL});
    EXPECT_GE(fresh.start, before.addSecs(-60));
    EXPECT_EQ(fresh.finish, fresh.start.addDays(1));

    // A second editor starts empty; an existing event keeps its resources and times.
    AssignUserResource = true;
    scheduler::Event& existing = addEvent("Mevcut", "2026-04-02 14:00", "2026-04-02 15:00", {1});
    auto second = editorOf(existing);
    second->show();
    EXPECT_TRUE(second->txtFirma->editValue().isNull());
    EXPECT_FALSE(AssignUserResource);
    EXPECT_EQ(second->checkedResourceIds(), QVariantList{1});
    second->btnOk->click();
    EXPECT_EQ(existing.start, at("2026-04-02 14:00"));
    EXPECT_EQ(existing.finish, at("2026-04-02 15:00"));
    EXPECT_EQ(existing.resourceIds, QVariantList{1});
}

TEST_F(UserTakvimDlgTest, YaptimCompletesTheTaskAndTheSaveReachesTheTable)
{
    scheduler::Event& event = addEvent("Rapor", "2026-05-01 10:00", "2026-05-01 11:00");
    auto editor = editorOf(event);
    editor->show();
    // The click only sets the box to 100. The table gets the value when btnOk saves.
    editor->cxButton1->click();
    EXPECT_EQ(editor->seTaskComplete->value(), 100);
    // No firm is set by hand. The 3 in the saved row comes from project 8.
    editor->txtProje->setEditValue(8);
    editor->btnOk->click();
    EXPECT_EQ(eventRows("KONU, TAMAMLANDI, FIRMAID, PROJEID"), QStringList({"Rapor|100|3|8"}));
}

TEST_F(UserTakvimDlgTest, WithoutTheLookupModuleTheBoxesAreEmptyAndDisabledAndTheIdsStay)
{
    // The module must be gone before the editor is made, because the editor loads its lookups
    // while opening. Resetting dmon also leaves the global FDMON null.
    dmon.reset();
    ASSERT_EQ(FDMON, nullptr);
    scheduler::Event& event = addEvent("Modülsüz", "2026-05-01 10:00", "2026-05-01 11:00");
    event.setCustomField(QStringLiteral("FirmaId"), 3);
    event.setCustomField(QStringLiteral("ProjeId"), 7);
    auto editor = editorOf(event);
    editor->show();
    EXPECT_FALSE(editor->txtFirma->isEnabled());
    EXPECT_FALSE(editor->txtProje->isEnabled());
    EXPECT_EQ(editor->txtFirma->displayText(), "");
    EXPECT_EQ(editor->txtProje->count(), 0);
    // Saving with empty, disabled boxes must not write their emptiness over the event, so 3 and 7
    // have to come through unchanged.
    editor->btnOk->click();
    EXPECT_TRUE(uiDouble.messageTexts().isEmpty());
    EXPECT_EQ(eventRows("FIRMAID, PROJEID"), QStringList({"3|7"}));
}

TEST_F(UserTakvimDlgTest, ALoadErrorIsShownAndTheEditorStaysOpen)
{
    FSDM->DB->execute(QStringLiteral("DROP TABLE STSTAKIP"));
    // An open dataset could go on serving rows it has already read. Once closed, it has to query
    // the dropped table again, and that fails.
    FDMON->TSTSTAKIP->close();
    scheduler::Event& event = addEvent("Hatalı", "2026-05-01 10:00", "2026-05-01 11:00");
    event.setCustomField(QStringLiteral("ProjeId"), 7);
    auto editor = editorOf(event);
    // The message is there before show() is called, so the error arises while the editor is being
    // made. The assertion also guards the first() calls below, which need a non-empty list.
    ASSERT_FALSE(uiDouble.messageTexts().isEmpty());
    EXPECT_TRUE(uiDouble.messageTexts().first().startsWith("Can't load data\r\n"))
        << uiDouble.messageTexts().first().toStdString();
    EXPECT_EQ(editor->teSubject->text(), "Hatalı");
}

} // namespace
