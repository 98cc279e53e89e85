/*
 * Opens windows by class name and checks what the router does with them: a tab in the main
 * window's bar, reuse of a window already open, a modal run that ends in freeing, and a refusal
 * when the right is lacking. The fixture registers three small window classes under their names,
 * since OpenForm and ShowFormWithRight receive the class as a string. The tests then read the tab
 * bar, the monitor lines and the collected messages. Windows and tabs go through deferred
 * deletion, so a test flushes it before checking that something is gone.
 */
#include "RouterFixture.h"

#include "core/data/SDM.h"
#include "core/desktop/FormRouter.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormTabs.h"
#include "forms/base/FormFactory.h"
#include "forms/base/SIMPLE.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

using testsupport::flushDeferredDeletes;

namespace {

// The caption has a hyphen and is longer than the text its tab shows, so the tests can tell the
// full caption from the shortened one.
class TFNotDefteri : public TFormML
{
public:
    explicit TFNotDefteri(QWidget* owner = nullptr) : TFormML(owner)
    {
        setWindowTitle(QStringLiteral("Not Defteri - Günlük Notlar ve Hatırlatmalar"));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included at the end of that file; without it the
// class's meta-object functions have no definition.
class TFNotSor : public TFSimple
{
    Q_OBJECT

public:
    explicit TFNotSor(QWidget* owner = nullptr) : TFSimple(owner)
    {
        setWindowTitle(QStringLiteral("Not Sor"));
    }
};

// A window that sets no caption.
class TFSoru : public TFormML
{
public:
    explicit TFSoru(QWidget* owner = nullptr) : TFormML(owner) {}
};

class FormRouterTest : public RouterFixture
{
protected:
    // Runs before each test, so each body starts with the three names registered. TFYokBoyle is
    // not among them, and the test of an unregistered class depends on that.
    void SetUp() override
    {
        RouterFixture::SetUp();
        RegisterWindowClass<TFNotDefteri>(QStringLiteral("TFNotDefteri"));
        RegisterWindowClass<TFNotSor>(QStringLiteral("TFNotSor"));
        RegisterWindowClass<TFSoru>(QStringLiteral("TFSoru"));
    }
};

// A window's object name is its class name without the leading T, in capitals: TFNotDefteri
// becomes FNOTDEFTERI. That name also finds the open window again.
TEST_F(FormRouterTest, AWindowIsNamedAfterItsClassGetsATabAndIsReused)
{
    EXPECT_EQ(RoutedFormName("TFStdDev"), "FSTDDEV");
    QWidget* form = nullptr;
    EXPECT_EQ(OpenForm("TFNotDefteri", form, 0, mainWindow.get()), 0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), "FNOTDEFTERI");
    EXPECT_TRUE(form->isVisible());
    // The fourth argument of OpenForm reaches the window as its FCSRSender.
    EXPECT_EQ(static_cast<TFormML*>(form)->FCSRSender, mainWindow.get());
    EXPECT_EQ(tabTexts(), QStringList({"Not Defteri - Günlük Notlar ve H"}));
    EXPECT_EQ(tabs()->height(), 25);
    EXPECT_TRUE(tabs()->tabsClosable());

    QWidget* again = nullptr;
    OpenForm("TFNotDefteri", again);
    EXPECT_EQ(again, form);
    EXPECT_EQ(tabs()->count(), 1);
    // Both calls leave an FCSR_1 line, but the other two markers stay at one, because the second
    // call reuses the window of the first.
    EXPECT_EQ(monitorLines("FCSR_1  "), 2);
    EXPECT_EQ(monitorLines("FCSR_8.1  "), 1);
    EXPECT_EQ(monitorLines("FCSR_29  "), 1);

    // Closing the window from its tab frees it and its tab goes.
    emit tabs()->tabCloseRequested(0);
    flushDeferredDeletes();
    EXPECT_EQ(FindApplicationWindow("FNOTDEFTERI"), nullptr);
    EXPECT_EQ(tabs()->count(), 0);
}

// A new tab goes in at index 0 and becomes current, which pushes the older window's tab to index
// 1.
TEST_F(FormRouterTest, NewestTabFirstAndAClickShowsItsWindow)
{
    QWidget* first = nullptr;
    OpenForm("TFNotDefteri", first);
    QWidget* second = nullptr;
    OpenForm("TFNotSor", second);
    EXPECT_EQ(tabTexts(), QStringList({"Not Sor", "Not Defteri - Günlük Notlar ve H"}));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    // Hidden first, so that its being visible afterwards can only come from the tab click.
    first->hide();
    emit tabs()->tabBarClicked(1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(tabs()->currentIndex(), 1);
}

// The bar is announced by its current tab's name.
TEST_F(FormRouterTest, ATabIsAnnouncedByItsWindowsCaptionOrWithoutOneByTheMainWindows)
{
    mainWindow->setWindowTitle(QStringLiteral("Korvana Ön Büro"));
    QWidget* noCaption = nullptr;
    OpenForm("TFSoru", noCaption);
    ASSERT_NE(noCaption, nullptr);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), "Korvana Ön Büro");

    QWidget* captioned = nullptr;
    OpenForm("TFNotDefteri", captioned);
    // The accessible name is the whole caption, not the 32 characters the tab shows, and it
    // changes because the new tab is now the current one.
    EXPECT_EQ(bar->text(QAccessible::Name), "Not Defteri - Günlük Notlar ve Hatırlatmalar");
    // Changing the title after opening shows that the name is taken from the window when asked,
    // not kept from the time the tab was made.
    captioned->setWindowTitle(QStringLiteral("Notlar"));
    EXPECT_EQ(tabs()->accessibleTabName(0), "Notlar");
    EXPECT_EQ(tabs()->accessibleTabName(1), "Korvana Ön Büro");
}

// A long caption with a hyphen is cut 20 characters from that hyphen, itself included. In
// "Cari-Hesaplar ve Hareketleri Listesi" four characters precede it, so 4 + 20 = 24 remain; in the
// caption of TFNotDefteri 12 precede it, so 32 remain. Shorter captions stay whole, even a lone
// hyphen.
TEST_F(FormRouterTest, TabCaptions)
{
    const struct
    {
        const char* caption;
        const char* tab;
    } cases[] = {
        {"Kullanıcılar", "Kullanıcılar"},
        {"Cari-Hesaplar ve Hareketleri Listesi", "Cari-Hesaplar ve Hareket"},
        {"-", "-"},
        {"A - B", "A - B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormTabCaption(c.caption), c.tab) << c.caption;
}

TEST_F(FormRouterTest, WithoutMDIModeEveryWindowIsModalAndFreedAfterwards)
{
    MDIMode = false;
    QPointer<QWidget> shown;
    // Must be set up before OpenForm, which does not return until the modal window has ended.
    testsupport::onNextModal([&](QWidget* modal) {
        shown = modal;
        EXPECT_EQ(modal->objectName(), "FNOTSOR");
        EXPECT_TRUE(static_cast<TFSimple*>(modal)->Modal == false);
        static_cast<TFormML*>(modal)->SetModalResult(mrOk);
    });
    QWidget* form = nullptr;
    // In this mode OpenForm returns the modal result, and the caller's pointer stays null since
    // the window does not outlive the call.
    EXPECT_EQ(OpenForm("TFNotSor", form, 0, nullptr, false, "X=1"), mrOk);
    EXPECT_EQ(form, nullptr);
    flushDeferredDeletes();
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(tabs(), nullptr);
}

TEST_F(FormRouterTest, ARefusedOpenLeavesNeitherWindowNorTab)
{
    // The right is granted for another form's caption, so it does not cover "Not Sor".
    logInWithRights("KAT", "Başka Form", "LISTE");
    QWidget* form = nullptr;
    EXPECT_EQ(OpenForm("TFNotSor", form), 0);
    EXPECT_EQ(form, nullptr);
    flushDeferredDeletes();
    EXPECT_EQ(FindApplicationWindow("FNOTSOR"), nullptr);
    EXPECT_EQ(tabTexts(), QStringList());
    EXPECT_EQ(uiDouble.messageTexts(),
              QStringList({"KAT Kodlu Grup veya Kullanıcının Not Sor Formunu Açma Yetkisi Yok"}));
}

TEST_F(FormRouterTest, ADialogsSaveButtonFollowsTheRowOfItsCaptionsKeyForm)
{
    logInWithRights("KAT", "SUBE NOTU", "EKLE");
    TFNotSor* dialog = CreateForm<TFNotSor>();
    // The caption matches the row "SUBE NOTU" once its ampersand is dropped and its letters are
    // turned into plain capitals.
    dialog->Yetkilendirme("KAT", "Şube &Notu");
    EXPECT_TRUE(dialog->BtnPost->isEnabled()) << "the row grants, level 0";
    FSDM->DB->execute("UPDATE USERD SET EKLE=0, LISTE=1");
    // A high level does not override an existing row: with EKLE=0 the button is disabled even at
    // level 9. The changed row takes effect only when Yetkilendirme runs again.
    UserLevel = 9;
    dialog->Yetkilendirme("KAT", "Şube &Notu");
    EXPECT_FALSE(dialog->BtnPost->isEnabled()) << "the row restricts, level 9";
    DestroyForm(dialog);
}

TEST_F(FormRouterTest, AnUnregisteredClassIsAnErrorNamingIt)
{
    try {
        OpenForm("TFYokBoyle");
        // Reached only if OpenForm returns normally, as an exception jumps straight to the
        // handler.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("TFYokBoyle"));
    }
    QWidget* form = nullptr;
    EXPECT_THROW(ShowFormWithRight("TFYokBoyle", form), std::runtime_error);
}

TEST_F(FormRouterTest, ShowFormWithRightChecksTheListRightOfPageZero)
{
    logInWithRights("KAT", "Not Sor", "LISTE");
    testsupport::onNextModal([](QWidget* modal) { static_cast<TFormML*>(modal)->SetModalResult(mrOk); });
    QWidget* form = nullptr;
    EXPECT_EQ(ShowFormWithRight("TFNotSor", form, 0, mainWindow.get()), mrOk);
    // The granted right counts for page 0; the same window asked for with page 1 is refused and
    // gives 0. The single message below belongs to this call, and its spelling differs from the
    // one OpenForm shows.
    EXPECT_EQ(ShowFormWithRight("TFNotSor", form, 1), 0);
    EXPECT_EQ(uiDouble.messageTexts(),
              QStringList({"KAT Kodlu Grup veya Kullanicinin Not Sor Formunu Acma Yetkisi Yok"}));
}

// Both windows have the caption "Not Sor", so a tab has to be tied to its window and not to its
// text; otherwise freeing the dialog would take the open window's tab along.
TEST_F(FormRouterTest, AModalWindowOfTheSameCaptionLeavesTheOpenWindowsTab)
{
    QWidget* open = nullptr;
    OpenForm("TFNotSor", open);
    ASSERT_EQ(tabTexts(), QStringList({"Not Sor"}));
    testsupport::onNextModal([](QWidget* modal) { static_cast<TFormML*>(modal)->SetModalResult(mrOk); });
    QWidget* dialog = nullptr;
    EXPECT_EQ(ShowFormWithRight("TFNotSor", dialog), mrOk);
    flushDeferredDeletes();
    EXPECT_EQ(tabTexts(), QStringList({"Not Sor"}));
    EXPECT_EQ(FormTabIndex(open), 0);

    // The open window's own tab goes with it.
    DestroyForm(open);
    flushDeferredDeletes();
    EXPECT_EQ(tabTexts(), QStringList());
}

TEST_F(FormRouterTest, TheSizeOfAWindowIsSavedUnderItsClassName)
{
    TFNotSor* form = CreateForm<TFNotSor>();
    form->setGeometry(40, 60, 640, 480);
    FormBoyutlariniKaydet(form);
    // The second save must update the existing row: one row is left, holding the new 700 x 500 and
    // the unchanged position 40, 60.
    form->resize(700, 500);
    FormBoyutlariniKaydet(form);
    const db::ResultSet rows =
        FSDM->DB->query("SELECT FORMADI, WSTATE, WIDTH, HEIGHT, FLEFT, FTOP FROM FORMLAR");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].toString(), "TFNotSor");
    EXPECT_EQ(rows.rows[0][1].toInt(), 0);
    EXPECT_EQ(rows.rows[0][2].toInt(), 700);
    EXPECT_EQ(rows.rows[0][3].toInt(), 500);
    EXPECT_EQ(rows.rows[0][4].toInt(), 40);
    EXPECT_EQ(rows.rows[0][5].toInt(), 60);
    DestroyForm(form);
}

TEST_F(FormRouterTest, SkinsAndNavigation)
{
    EXPECT_FALSE(dxSkinCSkinForm("TFKrvBloke"));
    EXPECT_FALSE(dxSkinCSkinForm("TfrxPreviewForm"));
    EXPECT_FALSE(dxSkinCSkinForm("TFGirisCikis"));
    EXPECT_TRUE(dxSkinCSkinForm("TFStdDev"));

    QWidget* form = nullptr;
    OpenForm("TFNotDefteri", form);
    form->showMinimized();
    QObject sender;
    // The sender's name is "mnuS" followed by the window's object name, here FNOTDEFTERI, and
    // ShowNavForm finds the minimized window by it.
    sender.setObjectName("mnuSFNOTDEFTERI");
    ShowNavForm(&sender);
    EXPECT_FALSE(form->isMinimized());
}

} // namespace

#include "FormRouterTest.moc"
