// The stand-in windows' own texts on a Turkish installation: shipped in
// DB/Turkce.ini at the first start and shown after the start loaded them.
#include "ProgramFixture.h"

#include "core/data/Config.h"
#include "core/state/ProgramGlobals.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/print/PageSetupDialog.h"
#include "platform/grid/view/GridNavigator.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "platform/scheduler/EventEditor.h"
#include "platform/scheduler/SchedulerTexts.h"
#include "platform/ui/StandardButtonTexts.h"
#include "platform/ui/TextTable.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The three text tables are shared by the whole process, so Turkish texts loaded by one test would
// still be there in the next. Each test here calls this through a scope guard, which also runs
// when an ASSERT leaves the test early. The guard is declared before the program fixture and
// therefore runs after the fixture is destroyed.
void resetStandInTexts()
{
    grid::gridTexts().reset();
    scheduler::schedulerTexts().reset();
    ui::standardButtonTexts().reset();
}

// The texts of Qt's standard buttons, in the table's order, as a button box
// holding all of them shows them.
QStringList standardButtonTexts()
{
    // A new box on each call: its buttons take the texts in force now, so calls before and after a
    // reset can be compared.
    QDialogButtonBox box;
    QStringList texts;
    for (const QDialogButtonBox::StandardButton button : ui::standardButtons())
        texts << box.addButton(button)->text();
    return texts;
}

// The pointer to member picks the language column to read, for example &ui::TextEntry::english.
// The entries come in the table's order, so the list can be compared with standardButtonTexts()
// item by item.
QStringList tableTexts(const char* ui::TextEntry::*Language)
{
    QStringList texts;
    for (const ui::TextEntry& entry : ui::standardButtonTexts().entries())
        texts << QString::fromUtf8(entry.*Language);
    return texts;
}

// The texts of a widget's standard edit menu, without separators and shortcuts.
template <typename Edit> QStringList editMenuTexts()
{
    Edit edit;
    // The caller owns the menu Qt returns here, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Qt puts the shortcut after a tab in the item's text. Only the part before the tab is kept,
    // so "&Undo" followed by a tab and its keys becomes "&Undo".
    for (QAction* item : menu->actions())
        if (!item->isSeparator()) texts << item->text().section(u'\t', 0, 0);
    return texts;
}

// The accessible names of a crowded tab bar's scroll buttons.
QStringList tabScrollButtonNames()
{
    // The bar needs no tabs and is never shown: its two scroll buttons exist as children from its
    // construction.
    QTabBar bar;
    QStringList names;
    for (QToolButton* button : bar.findChildren<QToolButton*>())
        names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    // Sorted so that the comparison does not depend on the order in which the bar made its
    // buttons.
    names.sort();
    return names;
}

} // namespace

TEST(StandInTexts, QtsEditMenusAndTabBarButtonsFollowTheTurkishForms)
{
    const auto reset = qScopeGuard(resetStandInTexts);
    ProgramFixture program;
    program.start();
    const QStringList turkishEdit{"&Geri al",  "&Yinele", "Ke&s",      "&Kopyala",
                                  "Ya&pıştır", "Sil",     "Tümünü Seç"};
    // Only the first seven items are compared, from undo to select all; further items the menu may
    // have do not matter.
    EXPECT_EQ(editMenuTexts<QLineEdit>().mid(0, 7), turkishEdit);
    EXPECT_EQ(editMenuTexts<QPlainTextEdit>().mid(0, 7), turkishEdit);
    EXPECT_EQ(tabScrollButtonNames(), (QStringList{"Sağa Kaydır", "Sola Kaydır"}));
    // The button texts stay the program's own where Qt's catalogue says otherwise.
    EXPECT_EQ(standardButtonTexts().last(), "Varsayılanlara Dön");

    // The program is still running here. Resetting the tables is enough to bring English back, and
    // the menus and buttons made afterwards show it.
    resetStandInTexts();
    EXPECT_EQ(editMenuTexts<QPlainTextEdit>().value(0), "&Undo") << "English again";
    EXPECT_EQ(tabScrollButtonNames(), (QStringList{"Scroll Left", "Scroll Right"}));
}

TEST(StandInTexts, TheFirstStartShipsEveryStandInTextInTurkish)
{
    const auto reset = qScopeGuard(resetStandInTexts);
    ProgramFixture program;
    program.start();
    const QString path = program.folder.filePath(QStringLiteral("DB/Turkce.ini"));
    ASSERT_TRUE(QFile::exists(path));
    const ini::IniFile file(path);
    // Every entry of all three tables is looked up, so a new text without a Turkish line in the
    // shipped file fails here.
    for (const ui::TextTable* table :
         {&grid::gridTexts(), &scheduler::schedulerTexts(), &ui::standardButtonTexts()}) {
        for (const ui::TextEntry& entry : table->entries()) {
            const QString key = QString::fromLatin1(entry.resourceName);
            // The default is an empty string, so a missing key and an empty value fail the same
            // check.
            const QString turkish = file.readString(QStringLiteral("1055"), key, QString());
            EXPECT_FALSE(turkish.isEmpty()) << entry.resourceName;
            EXPECT_NE(turkish, QString::fromUtf8(entry.english))
                << entry.resourceName << " is not translated";
        }
    }

    // A file the installation changed stays as it is.
    program.stop();
    // Written while the program is stopped, with a single key and a value that differs from the
    // shipped "Tamam". The next start must neither overwrite the file nor add the missing keys,
    // and must still load this one: the scheduler's Ok text becomes "Evet".
    program.folder.writeFile("DB/Turkce.ini", "[1055]\r\nscxOk=Evet\r\n");
    program.start();
    EXPECT_EQ(program.folder.readFile("DB/Turkce.ini"), "[1055]\r\nscxOk=Evet\r\n");
    EXPECT_EQ(scheduler::schedulerText(scheduler::SchedulerText::Ok), "Evet");
}

TEST(StandInTexts, AfterTheStartTheGridAndTheEventEditorSpeakTurkish)
{
    const auto reset = qScopeGuard(resetStandInTexts);
    ProgramFixture program;
    program.start();

    // The view is made after the start, when the Turkish texts are loaded.
    grid::GridTableView view;
    grid::GridNavigator* navigator = view.navigator();
    EXPECT_EQ(navigator->button(int(grid::NavigatorButton::First))->toolTip(), "İlk kayıt");
    EXPECT_EQ(navigator->button(int(grid::NavigatorButton::GotoBookmark))->toolTip(), "Yer imine git");
    // A screen reader names a navigator button by its hint, not by its glyph.
    for (const auto& [button, name] : {std::pair{grid::NavigatorButton::Next, "Sonraki kayıt"},
                                       std::pair{grid::NavigatorButton::Refresh, "Verileri yenile"}})
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(navigator->button(int(button)))->text(QAccessible::Name),
            QString::fromUtf8(name));
    // The position text is filled from the row and the count: 1 and 20 give "1 / 20".
    navigator->showPosition(1, 20);
    EXPECT_EQ(navigator->infoText(), "1 / 20");
    EXPECT_EQ(grid::gridText(grid::GridText::FilterRowInfo), "Filtrelemek için burayi kullaniniz");
    grid::PageSetupDialog setup{grid::PageSettings{}};
    EXPECT_EQ(setup.findChildren<QCheckBox*>().value(0)->text(), "Yatay");
    EXPECT_EQ(setup.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text(), "Tamam");

    scheduler::Event event;
    scheduler::EventEditor editor(event);
    editor.create();
    EXPECT_EQ(editor.windowTitle(), "Olay");
    EXPECT_EQ(editor.lbSubject->text(), "Konu:");
    EXPECT_EQ(editor.lbLocation->text(), "Yer:");
    EXPECT_EQ(editor.icbLabel->itemText(0), "Yok");
    EXPECT_EQ(editor.cbxTaskStatus->itemText(0), "Başlamadı");
    // The item is found by its data, 15, and not by its place in the list, so adding another
    // reminder time does not break this check.
    EXPECT_EQ(editor.cbReminderMinutes->itemText(editor.cbReminderMinutes->findData(15)), "15 dakika");
    EXPECT_EQ(editor.btnOk->text(), "Tamam");
    EXPECT_EQ(editor.btnCancel->text(), "İptal");
}

TEST(StandInTexts, WithTurkishFormsSwitchedOffTheEnglishDefaultsStay)
{
    const auto reset = qScopeGuard(resetStandInTexts);
    ProgramFixture program;
    program.start();
    // The setting is written through the running program and takes effect at the next start. The
    // first start has already put Turkish into the shared tables, so they are reset between the
    // two starts; otherwise the old texts would remain and hide whether the second start loaded
    // any.
    WriteConfig("Genel", "Formlarda Turkce Aktif", "0");
    program.stop();
    resetStandInTexts();
    program.start();
    EXPECT_EQ(grid::gridText(grid::GridText::NavigatorFirst), "First record");
    EXPECT_EQ(scheduler::schedulerText(scheduler::SchedulerText::Ok), "OK");
    EXPECT_EQ(standardButtonTexts(), tableTexts(&ui::TextEntry::english));
}

TEST(StandInTexts, QtsStandardButtonsSpeakTurkishInATurkishInstallationOnly)
{
    const auto reset = qScopeGuard(resetStandInTexts);
    // Checked before any program has started, while Qt still shows its built-in texts. This ties
    // the table's English column to Qt's, which the later comparisons with that column rely on.
    EXPECT_EQ(standardButtonTexts(), tableTexts(&ui::TextEntry::english))
        << "the table's English is Qt's own";
    ProgramFixture program;
    program.start();
    EXPECT_EQ(standardButtonTexts(),
              (QStringList{"Tamam", "Kaydet", "Tümünü Kaydet", "Aç", "&Evet", "&Tümüne Evet", "&Hayır",
                           "Tümüne H&ayır", "Durdur", "Yeniden Dene", "Yoksay", "Kapat", "İptal", "Kaydetme",
                           "Yardım", "Uygula", "Sıfırla", "Varsayılanlara Dön"}));
    // A message box shows the same texts as the button box, so the translation is not tied to one
    // kind of window.
    QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), "&Evet");
    EXPECT_EQ(question.button(QMessageBox::No)->text(), "&Hayır");

    resetStandInTexts();
    EXPECT_EQ(standardButtonTexts(), tableTexts(&ui::TextEntry::english)) << "English again";
}
