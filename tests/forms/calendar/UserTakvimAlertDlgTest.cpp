/*
 * Checks the window that scheduler::showReminders makes for due reminders. SetUp posts three
 * reminder events into the storage, and window() builds a Reminders object over it and hands back
 * the window with ownership. The tests then act on the visible list cxListView1 and compare it
 * with the hidden base list lvItems. What a button click did is read from the calendar table
 * through eventRows, so the checks cover the path from click to stored row.
 */
#include "CalendarFixture.h"

#include "forms/calendar/UserTakvimAlertDlg.h"
#include "platform/scheduler/Reminders.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class UserTakvimAlertDlgTest : public CalendarFixture
{
protected:
    // Three due reminders; the second has no firm or project.
    void SetUp() override
    {
        // The fixture's own set-up has to come first, because the rows below are created and
        // posted through storage.
        CalendarFixture::SetUp();
        const QDateTime soon = scheduler::currentWallClock().addSecs(5 * 60);
        const struct
        {
            const char* subject;
            const char* firm;
            const char* project;
        } rows[] = {{"Arama", "Deniz Turizm", "Otel Yazılımı"},
                    {"Not", nullptr, nullptr},
                    {"Sunum", "Kaya Seyahat", "Web Sitesi"}};
        int minutes = 0;
        for (const auto& row : rows) {
            scheduler::Event event = storage->createEvent();
            event.subject = QString::fromUtf8(row.subject);
            // The post-increment gives starts 5, 6 and 7 minutes from now, so the reminders have a
            // definite order: Arama, Not, Sunum. The row numbers used in the tests rely on it.
            event.start = soon.addSecs(60 * minutes++);
            event.finish = event.start.addSecs(3600);
            event.reminder = true;
            if (row.firm) event.setCustomField(QStringLiteral("FIRMA"), QString::fromUtf8(row.firm));
            if (row.project) event.setCustomField(QStringLiteral("PROJE"), QString::fromUtf8(row.project));
            storage->postEvent(event);
        }
    }

    std::unique_ptr<TFUserTakvimAlertDlg> window()
    {
        // Held in a fixture member so that it outlives the window, which is a local of the test
        // body.
        reminders = std::make_unique<scheduler::Reminders>(*storage);
        auto* made = scheduler::showReminders(*reminders);
        // The returned unique_ptr owns the window. If closing also deleted it, it would be deleted
        // twice.
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* alert = dynamic_cast<TFUserTakvimAlertDlg*>(made);
        EXPECT_NE(alert, nullptr);
        return std::unique_ptr<TFUserTakvimAlertDlg>(alert);
    }

    static void select(QTreeWidget* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->topLevelItem(row)->setSelected(true);
    }

    std::unique_ptr<scheduler::Reminders> reminders;
};

TEST_F(UserTakvimAlertDlgTest, TheVisibleListShowsEachReminderWithItsFirmAndProject)
{
    auto alert = window();
    EXPECT_EQ(alert->btnDismiss->text(), "Artık Anımsatma");
    EXPECT_EQ(alert->btnDismissAll->text(), "Hiçbirini Anımsatma");
    EXPECT_EQ(alert->btnOpenItem->text(), "Öğeyi Aç");
    EXPECT_EQ(alert->btnSnooze->text(), "Yeniden Anımsat");
    EXPECT_FALSE(alert->lvItems->isVisible());
    EXPECT_TRUE(alert->cxListView1->isVisible());
    EXPECT_EQ(alert->cxListView1->columnCount(), 4);
    EXPECT_EQ(alert->cxListView1->headerItem()->text(2), "Firma");
    EXPECT_EQ(alert->cxListView1->headerItem()->text(3), "Proje");
    EXPECT_EQ(alert->cxListView1->columnWidth(0), 150);
    QStringList shown;
    for (int i = 0; i < alert->cxListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = alert->cxListView1->topLevelItem(i);
        shown << item->text(0) + u'|' + item->text(2) + u'|' + item->text(3);
    }
    EXPECT_EQ(shown,
              QStringList({"Arama|Deniz Turizm|Otel Yazılımı", "Not||", "Sunum|Kaya Seyahat|Web Sitesi"}));

    // The base list follows the visible one, and the other way round after a dismiss.
    select(alert->cxListView1, {2});
    // NoUpdate moves only the current item and leaves the selection made above as it is.
    alert->cxListView1->setCurrentItem(alert->cxListView1->topLevelItem(2), 0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(alert->selectedRows(), QList<int>({2}));
    EXPECT_EQ(alert->lvItems->indexOfTopLevelItem(alert->lvItems->currentItem()), 2);
    alert->btnDismiss->click();
    ASSERT_EQ(alert->cxListView1->topLevelItemCount(), 2);
    EXPECT_EQ(alert->cxListView1->topLevelItem(1)->text(0), "Not");
    // Only the equality of the two positions matters here, not which row became current after the
    // dismiss.
    EXPECT_EQ(alert->cxListView1->indexOfTopLevelItem(alert->cxListView1->currentItem()),
              alert->lvItems->indexOfTopLevelItem(alert->lvItems->currentItem()));
    // Dismissing clears the reminder flag of the selected event alone. The event itself stays in
    // the table.
    EXPECT_EQ(eventRows("KONU, ANIMSAT"), QStringList({"Arama|true", "Not|true", "Sunum|false"}));
}

TEST_F(UserTakvimAlertDlgTest, TamamlandiNeedsExactlyOneReminderAndCompletesItsEvent)
{
    auto alert = window();
    const struct
    {
        const char* name;
        std::initializer_list<int> rows;
        bool enabled;
    } cases[] = {{"none", {}, false}, {"one", {1}, true}, {"two", {0, 2}, false}};
    for (const auto& c : cases) {
        select(alert->cxListView1, c.rows);
        EXPECT_EQ(alert->btnTamamlandi->isEnabled(), c.enabled) << c.name;
    }
    // The loop ends with rows 0 and 2 selected, which leaves the button disabled, so one row is
    // selected again before the click.
    select(alert->cxListView1, {1});
    alert->btnTamamlandi->click();
    // Row 1 is Not, so only its completion goes to 100.
    EXPECT_EQ(eventRows("KONU, TAMAMLANDI"), QStringList({"Arama|0", "Not|100", "Sunum|0"}));
}

} // namespace
