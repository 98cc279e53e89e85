/*
 * Drives TFormML windows through creation, showing, hot keys, caption clicks and destruction, and
 * checks what they report at each stage. Small probe windows supply the controls, and forms come
 * from CreateForm and go through DestroyForm or close, with the deferred deletes flushed
 * afterwards. Hot keys reach their windows through the handlers in FormHotKeyWindows, which
 * outlive a single test and so are cleared by the tests that set them. Questions to the user land
 * in a scripted double, except the password, which is typed into a real modal window. The last
 * test covers the component walk and its caption, hint, item and role adapters.
 */
#include "forms/base/FormMLU.h"

#include "LangDictFixture.h"

#include "core/state/ProgramGlobals.h"
#include "forms/base/FormFactory.h"
#include "forms/base/SIMPLE.h"
#include "forms/components/ComponentWalk.h"
#include "forms/dialogs/SifreGir.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUiServices.h"

#include "platform/ui/CheckGroup.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::flushDeferredDeletes;

namespace {

// A window whose creation step looks at the components its constructor built.
class TFProbe : public TFormML
{
public:
    explicit TFProbe(QWidget* owner = nullptr) : TFormML(owner)
    {
        setObjectName(QStringLiteral("FProbe"));
        setWindowTitle(QStringLiteral("Design Caption"));
        label = new QLabel(QStringLiteral("Adı"), this);
        label->setObjectName(QStringLiteral("Label1"));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit1"));
    }
    // Looks the label up by object name, so the flag turns true only if the probe's constructor
    // had already built and named it. A virtual call made from the base constructor would not
    // reach this override.
    void FormCreate() override
    {
        TFormML::FormCreate();
        sawLabelAtCreate = findChild<QLabel*>(QStringLiteral("Label1")) != nullptr;
    }
    QLabel* label;
    QLineEdit* edit;
    bool sawLabelAtCreate = false;
};

// A window with a check group and a radio group.
class TFGroups : public TFProbe
{
public:
    explicit TFGroups(QWidget* owner = nullptr) : TFProbe(owner)
    {
        checks = new ui::CheckGroup(QStringLiteral("Seçenekler"), this);
        checks->addItem(QStringLiteral("Kahvaltı"));
        radios = new ui::RadioGroup(QStringLiteral("Tip"), this);
        radios->addItem(QStringLiteral("Tek"));
        radios->move(0, 120);
    }
    ui::CheckGroup* checks;
    ui::RadioGroup* radios;
};

// Keeps the global MultiLanguage flag on for one scope, also when a failed ASSERT leaves the test
// early. The destructor sets false rather than the earlier value, so an inner instance would
// switch the mode off for the outer one.
struct MultiLanguageOn
{
    MultiLanguageOn() { MultiLanguage = true; }
    ~MultiLanguageOn() { MultiLanguage = false; }
};

// Sends the release without a press before it, so whatever follows comes from the release handling
// alone.
void sendKeyRelease(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyRelease(target, Qt::Key(key), modifiers);
}

} // namespace

// The nodes are named from zero: with eight of them, the last is at index 7 and is called Node7.
// The QPointer turns null only once the form is really deleted, hence the flush before that check.
TEST(FormMLU, FormCreateRunsAfterTheConstructorBuiltTheComponents)
{
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    EXPECT_TRUE(form->sawLabelAtCreate);
    EXPECT_EQ(form->Nodes().size(), 8);
    EXPECT_EQ(form->Nodes().at(7)->objectName(), QStringLiteral("Node7"));
    EXPECT_FALSE(form->Nodes().at(0)->isVisible());
    DestroyForm(form);
    flushDeferredDeletes();
    EXPECT_TRUE(form.isNull());
}

// No DestroyForm here: closing by itself must schedule the deletion that the flush then carries
// out.
TEST(FormMLU, AnyFormIsFreedWhenItCloses)
{
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    form->show();
    form->close();
    flushDeferredDeletes();
    EXPECT_TRUE(form.isNull());
}

TEST(FormMLU, TellsItsOpenerWhenShownAndWhenDestroyed)
{
    QPointer<TFProbe> opener = CreateForm<TFProbe>();
    QStringList heard;
    opener->SetStdFormOnShow([&heard](TFormML* f) { heard << QStringLiteral("show ") + f->objectName(); });
    opener->SetStdFormOnDestroy(
        [&heard](TFormML* f) { heard << QStringLiteral("destroy ") + f->objectName(); });

    QPointer<TFProbe> opened = CreateForm<TFProbe>();
    opened->setObjectName(QStringLiteral("FOpened"));
    // Set after creation but before show, so the opener's handlers must be looked up when the
    // event happens, not when the form is built.
    opened->FCSRSender = opener.data();
    opened->show();
    DestroyForm(opened);

    // An opener given as one of its controls: its window's handlers are used.
    QPointer<TFProbe> second = CreateForm<TFProbe>();
    second->setObjectName(QStringLiteral("FSecond"));
    second->FCSRSender = opener->edit;
    second->show();

    // Compared while the second form still lives, which is why the list has no "destroy FSecond".
    // The opener goes last, as the second form still refers to its edit.
    EXPECT_EQ(heard, (QStringList{"show FOpened", "destroy FOpened", "show FSecond"}));
    DestroyForm(second);
    DestroyForm(opener);
    flushDeferredDeletes();
}

// The menu item is added after CreateForm, so the caption can only be taken over later, when the
// form is shown. With keepOff false the title becomes "Menu Caption"; with true it stays "Design
// Caption".
TEST(FormMLU, CaptionComesFromTheMenuCaptionItemUnlessKeptOffTheWindowList)
{
    for (const bool keepOff : {false, true}) {
        QPointer<TFProbe> form = CreateForm<TFProbe>();
        auto* item = new QAction(QStringLiteral("Menu Caption"), form);
        item->setObjectName(QStringLiteral("mnuFormCaption"));
        form->NoShowInWindowList = keepOff;
        form->show();
        EXPECT_EQ(form->windowTitle(),
                  keepOff ? QStringLiteral("Design Caption") : QStringLiteral("Menu Caption"));
        DestroyForm(form);
    }
    flushDeferredDeletes();
}

TEST(FormMLU, CtrlAltLOpensTheDictionaryOnKeyReleaseOnly)
{
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    form->show();
    int opened = 0;
    // The handler holds a reference to a local counter, so it has to be removed from the registry
    // before the test returns.
    FormHotKeyWindows().LangDict = [&opened](TFormML*) { ++opened; };

    QTest::keyPress(form->edit, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(opened, 0);
    // The modifiers must match exactly: the same release with Shift added leaves the count at 0.
    sendKeyRelease(form->edit, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened, 0);
    sendKeyRelease(form->edit, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(opened, 1);

    FormHotKeyWindows().LangDict = nullptr;
    sendKeyRelease(form->edit, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier); // empty registry: nothing
    EXPECT_EQ(opened, 1);
    DestroyForm(form);
    flushDeferredDeletes();
}

TEST(FormMLU, CtrlAltYFiltersTheRightsEditorOnTheCaptionAndDoesNothingWithoutIt)
{
    // The apostrophe is doubled so that it does not end the SQL literal: Müşteri's becomes
    // Müşteri''s in both the LIKE prefix and the "Menu" name.
    EXPECT_EQ(RightsEditorFilter(QStringLiteral("Müşteri's")),
              QStringLiteral("(FORM LIKE 'Müşteri''s%' OR FORM='Müşteri''s Menu')"));

    testsupport::ScriptedUiServices ui; // no rights editor registered: no password is asked
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    form->show();
    sendKeyRelease(form->edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(ui.asked().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    DestroyForm(form);
    flushDeferredDeletes();
}

// The rights editor's hot key with the real password window, the system
// password stored as "Gizli".
class RightsHotKeyTest : public LangDictFixture
{
protected:
    void SetUp() override
    {
        LangDictFixture::SetUp();
        RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
        WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("Gizli"));
        // Records the form's name, the caption and the filter as one string joined by " | ", so a
        // single comparison covers what the editor was opened with.
        FormHotKeyWindows().RightsEditor = [this](TFormML* opener, const QString& caption,
                                                  const QString& filter) {
            opened << opener->objectName() + QStringLiteral(" | ") + caption + QStringLiteral(" | ") + filter;
        };
        form = CreateForm<TFProbe>();
        form->show();
    }

    void TearDown() override
    {
        // Cleared first, because the handler captures this fixture, which is destroyed after the
        // test while the registry stays.
        FormHotKeyWindows().RightsEditor = nullptr;
        DestroyForm(form);
        flushDeferredDeletes();
        LangDictFixture::TearDown();
    }

    // Types Password into the next password window and presses Enter.
    static void answerPasswordWindow(const QString& password)
    {
        testsupport::onNextModal([password](QWidget* modal) {
            auto* entry = qobject_cast<TFSifreGir*>(modal);
            // An unexpected modal is closed as well as reported; left open, it would keep the
            // blocked hot key call from returning.
            if (!entry) {
                ADD_FAILURE() << "no password window";
                modal->close();
                return;
            }
            EXPECT_EQ(entry->windowTitle(), QStringLiteral("Please Enter System Password"));
            QTest::keyClicks(entry->ESifre, password);
            QTest::keyClick(entry->ESifre, Qt::Key_Return);
        });
    }

    QPointer<TFProbe> form;
    QStringList opened;
};

TEST_F(RightsHotKeyTest, RightPasswordOpensTheRightsEditorOnTheCaption)
{
    answerPasswordWindow(QStringLiteral("Gizli"));
    sendKeyRelease(form->edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("FProbe | Design Caption | (FORM LIKE 'Design Caption%' OR "
                                                 "FORM='Design Caption Menu')")});
    // The password was asked by a window of its own, so the scripted double saw no question and no
    // message.
    EXPECT_TRUE(uiDouble.asked().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RightsHotKeyTest, TranslatedDialogIsFilteredOnItsTurkishCaption)
{
    // The dictionary key is the caption in capitals without Turkish letters: "Müşteri Kartı" is
    // found under "MUSTERI KARTI".
    useEnglish({{QStringLiteral("MUSTERI KARTI"), QStringLiteral("Customer Card")}});
    QPointer<TFSimple> dialog = CreateForm<TFSimple>();
    dialog->setObjectName(QStringLiteral("FMusteri"));
    dialog->setWindowTitle(QStringLiteral("Müşteri Kartı"));
    dialog->Modal = true;
    dialog->show();
    // Makes sure the window really shows the English title; otherwise a Turkish filter below would
    // prove nothing about keeping the source caption.
    ASSERT_EQ(dialog->windowTitle(), QStringLiteral("Customer Card"));
    answerPasswordWindow(QStringLiteral("Gizli"));
    sendKeyRelease(dialog->BtnPost, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("FMusteri | Müşteri Kartı | (FORM LIKE 'Müşteri Kartı%' OR "
                                                 "FORM='Müşteri Kartı Menu')")});
    DestroyForm(dialog);
}

TEST_F(RightsHotKeyTest, WrongOrCancelledPasswordOpensNothing)
{
    // Differs from the stored "Gizli" only in the case of its first letter, so the comparison must
    // be case-sensitive.
    answerPasswordWindow(QStringLiteral("gizli"));
    sendKeyRelease(form->edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    testsupport::clickOnNextModal(QStringLiteral("BtnVazgec"));
    sendKeyRelease(form->edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(opened.isEmpty());
    // One refusal message for the wrong password and one for the cancel: both end the same way,
    // with the editor's handler not called.
    EXPECT_EQ(uiDouble.messageTexts(), (QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"),
                                                    QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")}));
}

// Relies on MultiLanguage being false here, which holds after the other tests because
// MultiLanguageOn resets it at the end of its scope.
TEST(FormMLU, CtrlShiftClickOnACaptionDoesNothingOutsideMultiLanguageMode)
{
    testsupport::ScriptedUiServices ui; // any question would fail the test
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    form->show();
    QTest::mouseClick(form->label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ui.asked().isEmpty());
    DestroyForm(form);
    flushDeferredDeletes();
}

TEST(FormMLU, CtrlShiftClickOpensTheCaptionEditorInMultiLanguageMode)
{
    MultiLanguageOn multiLanguage;
    testsupport::ScriptedUiServices ui;
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    form->show();

    // Typing back the source text stores nothing and changes nothing.
    ui.answerText(QStringLiteral("Adı"));
    QTest::mouseClick(form->label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    // ASSERT rather than EXPECT, since the lines below read entry 0 and must not run on an empty
    // list.
    ASSERT_EQ(ui.asked().size(), 1);
    EXPECT_EQ(ui.asked().at(0).kind, testsupport::UiInteraction::Kind::InputText);
    EXPECT_EQ(ui.asked().at(0).caption, QStringLiteral("Yeni Etiket"));
    EXPECT_EQ(ui.asked().at(0).text, QStringLiteral("Adı"));
    EXPECT_EQ(ui.asked().at(0).detail, QStringLiteral("Adı"));
    EXPECT_EQ(form->label->text(), QStringLiteral("Adı"));
    for (QFrame* node : form->Nodes())
        EXPECT_FALSE(node->isVisible()); // markers only while the editor is open

    // Cancel changes nothing; a click without Shift asks nothing.
    ui.cancelInput();
    QTest::mouseClick(form->label, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(form->label, Qt::LeftButton, Qt::ControlModifier);
    // Two questions in all: the one answered above and the cancelled one. The click with Ctrl
    // alone added none.
    EXPECT_EQ(ui.asked().size(), 2);
    EXPECT_EQ(form->label->text(), QStringLiteral("Adı"));
    DestroyForm(form);
    flushDeferredDeletes();
}

// The clicked item reads "Kahvaltı", yet the question carries "Seçenekler", the caption of the
// group around it.
TEST(FormMLU, CtrlShiftClickOnAGroupItemEditsTheHookedGroupsCaption)
{
    MultiLanguageOn multiLanguage;
    testsupport::ScriptedUiServices ui;
    QPointer<TFGroups> groups = CreateForm<TFGroups>();
    groups->show();
    auto* checkItem = groups->checks->findChild<QCheckBox*>();
    auto* radioItem = groups->radios->findChild<QRadioButton*>();
    ASSERT_NE(checkItem, nullptr);
    ASSERT_NE(radioItem, nullptr);

    ui.answerText(QStringLiteral("Seçenekler"));
    QTest::mouseClick(checkItem, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(ui.asked().size(), 1);
    EXPECT_EQ(ui.asked().at(0).text, QStringLiteral("Seçenekler"));
    EXPECT_EQ(ui.asked().at(0).detail, QStringLiteral("Seçenekler"));
    // A plain click would toggle the box, so an unchecked item shows that the click was consumed
    // before reaching it.
    EXPECT_FALSE(checkItem->isChecked()); // the click went to the caption editor only

    // A radio group has no caption hook, nor have its items.
    QTest::mouseClick(radioItem, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ui.asked().size(), 1);
    DestroyForm(groups);
    flushDeferredDeletes();
}

TEST(ComponentWalk, AdaptersGiveCaptionsHintsAndItemsByKind)
{
    QPointer<TFProbe> form = CreateForm<TFProbe>();
    auto* group = new QGroupBox(QStringLiteral("Grup"), form);
    auto* combo = new QComboBox(group);
    combo->addItems({QStringLiteral("Bir"), QStringLiteral("İki")});
    auto* button = new QPushButton(QStringLiteral("&Tamam"), group);
    button->setToolTip(QStringLiteral("İpucu"));
    auto* action = new QAction(QStringLiteral("Eylem"), form);
    auto* inner = new TFProbe(form); // another window: not a component of this one

    // The walk goes below direct children, as the combo sits inside the group, and takes in
    // objects that are not widgets, such as the action. It stops at a nested window, leaving out
    // both that window and its label.
    const QList<QObject*> components = FormComponents(form);
    EXPECT_TRUE(components.contains(group));
    EXPECT_TRUE(components.contains(combo));
    EXPECT_TRUE(components.contains(action));
    EXPECT_FALSE(components.contains(inner));
    EXPECT_FALSE(components.contains(inner->label));

    EXPECT_EQ(ComponentCaption(group), QStringLiteral("Grup"));
    // The caption comes back raw, with the "&" of the shortcut still in it.
    EXPECT_EQ(ComponentCaption(button), QStringLiteral("&Tamam"));
    EXPECT_EQ(ComponentCaption(action), QStringLiteral("Eylem"));
    EXPECT_FALSE(HasCaption(form->edit));
    EXPECT_EQ(ComponentHint(button), QStringLiteral("İpucu"));
    // Setting items replaces the old list: after "Bir" and "İki", exactly "One" and "Two" remain.
    SetComponentItems(combo, {QStringLiteral("One"), QStringLiteral("Two")});
    EXPECT_EQ(ComponentItems(combo), (QStringList{"One", "Two"}));
    SetComponentCaption(group, QStringLiteral("Group"));
    EXPECT_EQ(group->title(), QStringLiteral("Group"));

    EXPECT_TRUE(HasComponentRole(form->label, crCaptionClick));
    EXPECT_FALSE(HasComponentRole(form->edit, crCaptionClick));
    EXPECT_FALSE(HasComponentRole(form->edit, crDataControl));
    // The role is worked out from the property at the time of asking: the same edit is no data
    // control before this line and is one after it.
    form->edit->setProperty(DataFieldProperty, QStringLiteral("ADI"));
    EXPECT_TRUE(HasComponentRole(form->edit, crDataControl));
    DestroyForm(form);
    flushDeferredDeletes();
}
