/*
 * Runs the login dialog from creation to close. FormCreate and FormShow reset the identity and
 * fill the language list, and leaving the user code looks up that user's language. OK passes the
 * entries to CheckLogin, which either throws TLoginRefused for ShowRefusal to present or returns,
 * after which FinishLogin translates the main window, stores the last user and sets mrOk. The
 * steps share globals such as LoginDone, WebLoginActive and FSDM->User. LoginDone is cleared on
 * show and read on close, where false ends the program.
 */
#include "forms/login/Login.h"

#include "core/audit/AuditLog.h"
#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/desktop/StatusBar.h"
#include "core/login/UserLogin.h"
#include "core/login/WebLogin.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/SystemLanguage.h"
#include "core/schema/DMSetupTablo.h"
#include "core/security/Passwords.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/FormClasses.h"
#include "forms/translation/LangDict.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/UserError.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/UpperCaseTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

QPushButton* button(const QString& Name, QWidget* Parent)
{
    auto* b = new QPushButton(Parent);
    b->setObjectName(Name);
    return b;
}

// Null when there is no main form yet or it has no child timer of this name; SetIdleTimer then
// does nothing.
QTimer* idleTimer()
{
    QWidget* main = ApplicationMainForm();
    return main ? main->findChild<QTimer*>(QStringLiteral("TimerIdle")) : nullptr;
}

// A quiet step of the window's creation and show: a failure never stops the login.
template <class Step> void quietly(Step&& step)
{
    // Catches only what derives from std::exception; anything else thrown by the step still
    // reaches the caller.
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

TFLogin::TFLogin(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FLogin"));
    // With CustomizeWindowHint only the title bar is asked for, so the window gets no close button
    // or system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(300, 220);
    auto* layout = new QVBoxLayout(this);
    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Body"));
    auto* form = new QFormLayout(Body);
    EUserKodu = new QLineEdit(Body);
    EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
    ESifre = new QLineEdit(Body);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    DBLLang = new QComboBox(Body);
    DBLLang->setObjectName(QStringLiteral("DBLLang"));
    lblKodu = new QLabel(Body);
    lblKodu->setObjectName(QStringLiteral("lblKodu"));
    lblPwd = new QLabel(Body);
    lblPwd->setObjectName(QStringLiteral("lblPwd"));
    lblDil = new QLabel(Body);
    lblDil->setObjectName(QStringLiteral("lblDil"));
    form->addRow(lblKodu, EUserKodu);
    form->addRow(lblPwd, ESifre);
    form->addRow(lblDil, DBLLang);
    lblKodu->setBuddy(EUserKodu);
    lblPwd->setBuddy(ESifre);
    lblDil->setBuddy(DBLLang);
    layout->addWidget(Body);

    auto* buttons = new QHBoxLayout;
    BtnOk = button(QStringLiteral("BtnOk"), this);
    BtnOk->setDefault(true);
    btnCancel = button(QStringLiteral("btnCancel"), this);
    SetCancelButton(btnCancel);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, ui::guarded([this] { BtnOkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, ui::guarded([this] { btnCancelClick(); }));
    connect(DBLLang, &QComboBox::currentIndexChanged, this,
            ui::guarded([this] { DBLLangPropertiesChange(); }));
    // The filter turns focus and key events of the user code edit into the EUserKodu... handlers,
    // so no QLineEdit subclass is needed.
    EUserKodu->installEventFilter(this);
}

bool TFLogin::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == EUserKodu) {
        // EUserKoduExit is virtual, so a derived login's version also runs from here.
        if (Event->type() == QEvent::FocusIn) EUserKoduEnter();
        if (Event->type() == QEvent::FocusOut) EUserKoduExit();
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            int code = key->key();
            EUserKoduKeyDown(key, code);
            // The handler sets the code to 0 for a key it has used up. Returning true then stops
            // the event before the edit sees it.
            if (code == 0) return true;
        }
    }
    return TFormML::eventFilter(Watched, Event);
}

void TFLogin::FormCreate()
{
    TFormML::FormCreate();
    quietly(PrepareUserTable);
    // A login of this run stands: the company login created at start may
    // follow the one the database selection asked for.
    if (!LoginDone) {
        // The logout needs the user code, so it comes before the clear. WebLoginActive still has
        // its earlier value here, as it is read again only further down.
        if (WebLoginActive && !FSDM->User.isEmpty()) quietly([] { WebServiceLogout(FSDM->User); });
        FSDM->User.clear();
        FSDM->UserG.clear();
    }
    SetCaptions();
    // Must precede the character case call, which takes its decision from WebLoginActive.
    ReadWebLoginActive();
    UserKoduSifreCharCaseAyarla();
}

void TFLogin::SetCaptions()
{
    // The captions follow the system language, not LanguageCode, which depends on the language
    // list and so on the user.
    const bool turkish = IsTurkishSystem();
    lblKodu->setText(turkish ? QStringLiteral("Kodu") : QStringLiteral("User"));
    lblPwd->setText(turkish ? QStringLiteral("Şifre") : QStringLiteral("Password"));
    lblDil->setText(turkish ? QStringLiteral("Dil") : QStringLiteral("Lang"));
    BtnOk->setText(turkish ? QStringLiteral("&Tamam") : QStringLiteral("&Ok"));
    btnCancel->setText(turkish ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel"));
}

void TFLogin::UserKoduSifreCharCaseAyarla()
{
    // Call this again whenever WebLoginActive may have changed, or the edits keep the typing mode
    // of the earlier setting.
    ui::setUpperCaseTyping(EUserKodu, !WebLoginActive);
    ui::setUpperCaseTyping(ESifre, !WebLoginActive);
}

void TFLogin::FormShow()
{
    TFormML::FormShow();
    setWindowTitle(QApplication::applicationName() + QLatin1Char(' ') + ProgramVersion +
                   QStringLiteral(" Login"));
    // The idle timer rests while the login is shown; FormClose starts it again if the
    // configuration asks for it.
    SetIdleTimer(false);
    quietly(UpgradeUserTableOnShow);
    UpdateStatusBar();
    EUserKodu->setText(LastUserCode);
    ESifre->clear();
    // The fallback when LastUserCode is empty. The key is kept per Windows user: for KASA it is
    // "KASA Son Kullanici", the same key FinishLogin writes, so both places must change together.
    if (EUserKodu->text().isEmpty())
        EUserKodu->setText(ReadConfig(QStringLiteral("Login"),
                                      WindowsUserName + QStringLiteral(" Son Kullanici"), QString()));
    RecordAccess(QStringLiteral("P"));
    EUserKodu->setFocus();
    ClearLoginIdentity();
    // From here on, closing the window without a successful login makes FormClose end the program.
    LoginDone = false;
    OpenLanguageList();
}

// The list stays on SQLite too: the embedded setup database has LANGCODE.
void TFLogin::OpenLanguageList()
{
    const auto fill = [this] {
        TDDSet& languages = *FSDM->tLangCode;
        languages.close();
        languages.open();
        // Without the blocker, clearing and filling would fire DBLLangPropertiesChange and
        // overwrite LanguageCode, since the first item added to an empty combo box becomes
        // current.
        const QSignalBlocker quiet(DBLLang);
        DBLLang->clear();
        for (languages.first(); !languages.eof(); languages.next())
            DBLLang->addItem(languages.fieldByName(QStringLiteral("LANGNAME")).asString(),
                             languages.fieldByName(QStringLiteral("LANGCODE")).asString());
        // No language is chosen until EUserKoduExit finds the one of the user.
        DBLLang->setCurrentIndex(-1);
    };
    try {
        fill();
    } catch (const std::exception&) {
        // One repair and one retry: if the list fails to open again, the exception leaves
        // FormShow.
        EnsureLanguageTables();
        fill();
    }
}

void TFLogin::EUserKoduExit()
{
    // The N prefix joins the quoted text to form a Unicode literal, so no space may come between
    // them.
    const QString language =
        SQLLookupString(QStringLiteral("SELECT DIL FROM [USER] WHERE KODU=N") + QuotedSQL(EUserKodu->text()));
    // MatchFixedString ignores case, so a stored "EN" finds the item "en". An unknown or empty
    // language gives -1, which deselects the list.
    DBLLang->setCurrentIndex(DBLLang->findData(language, Qt::UserRole, Qt::MatchFixedString));
    // An entered code sends the focus to the password; an empty one leaves it where the user went.
    if (!EUserKodu->text().isEmpty()) ESifre->setFocus();
}

void TFLogin::EUserKoduEnter()
{
    // Returning to the user code ends an open web session, as another user may be typed next.
    if (!WebLoginActive || !WebSessionOpen) return;
    const QString code = EUserKodu->text();
    WebServiceLogout(code);
    // The logged-in user can differ from the code in the edit and then needs a logout too; the
    // comparison avoids a second one for the same code.
    if (!FSDM->User.isEmpty() && FSDM->User != code) WebServiceLogout(FSDM->User);
}

void TFLogin::EUserKoduKeyDown(QKeyEvent*, int& Key)
{
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are tested.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    ESifre->setFocus();
    Key = 0;
}

void TFLogin::FormKeyDown(QKeyEvent* Event, int& Key)
{
    if (Key == Qt::Key_F4 && (Event->modifiers() & Qt::AltModifier)) {
        Key = 0; // the window cannot be closed with Alt+F4
        return;
    }
    // Enter moves on like Tab, except while the language list is dropped down, where it has to
    // pick the item.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !DBLLang->view()->isVisible()) {
        focusNextChild();
        Key = 0;
        return;
    }
    TFormML::FormKeyDown(Event, Key);
}

void TFLogin::DBLLangPropertiesChange()
{
    const QString value = DBLLang->currentData().toString();
    // Only a selected item with an empty code is ignored. With nothing selected (index -1) the
    // value is empty too, but it goes on to LoginLanguageCode, which sets the language for that
    // case.
    if (value.isEmpty() && DBLLang->currentIndex() >= 0) return;
    LanguageCode = LoginLanguageCode(value);
    // "tr" gives false, any other code true.
    MultiLanguage = LanguageCode != QLatin1String("tr");
}

void TFLogin::ShowRefusal(const TLoginRefused& Refusal)
{
    if (Refusal.clearEdits()) {
        EUserKodu->clear();
        ESifre->clear();
    }
    // Clearing and focusing come before the throw below, since nothing after it runs.
    if (Refusal.field() == TLoginField::UserCode) EUserKodu->setFocus();
    if (Refusal.field() == TLoginField::Password) {
        ESifre->setFocus();
        ESifre->selectAll();
    }
    if (!Refusal.text().isEmpty()) throw stop::UserError(Refusal.text());
}

void TFLogin::BtnOkClick()
{
    TLoginEntry entry{EUserKodu->text(), ESifre->text(), DBLLang->currentData().toString()};
    try {
        // A normal return means the user was accepted; a refusal comes as TLoginRefused, and other
        // exceptions pass to the guarded click handler.
        CheckLogin(entry);
    } catch (const TLoginRefused& refusal) {
        // Throws UserError when the refusal has a text, so the return below is reached only by a
        // silent one.
        ShowRefusal(refusal);
        return;
    }
    FinishLogin(entry.Password);
}

void TFLogin::FinishLogin(const QString& TypedPassword)
{
    // Loaded before TranslateMainWindows, which puts the texts on the windows.
    LoadLanguageDictionary();
    const QString temporary = TemporaryPassword();
    // An empty temporary password means there is none; without this test an empty entry would
    // match it and force a change.
    if (!temporary.isEmpty() && TypedPassword == temporary) {
        ShowMsg(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
        // Set before the form opens, so code running in it already finds the flag true.
        FSDM->isSifreDegissin = true;
        ShowFormWithRight(QStringLiteral("TFSifreD"));
    }
    TranslateMainWindows();
    ClearRightsCache();
    WriteConfig(QStringLiteral("Login"), WindowsUserName + QStringLiteral(" Son Kullanici"), FSDM->User);
    SolarCalendarMode = ReadConfigFlag(QStringLiteral("Sistem"), QStringLiteral("Semsi Takvim Aktif"), false);
    // Closing last, as a modal result takes effect once the handler is done: a
    // window freed on close would be gone in the password change's own loop.
    if (objectName() != QLatin1String("FQNVELPOS1")) SetModalResult(mrOk);
}

void TFLogin::TranslateMainWindows()
{
    QWidget* main = nullptr;
    // The first of these windows that exists is translated, else the application's main form. FSDM
    // is translated in either case.
    for (const QString& name :
         {QStringLiteral("FMain"), QStringLiteral("FMainS"), QStringLiteral("FGQTMain")})
        if ((main = FindApplicationWindow(name))) break;
    if (!main) main = ApplicationMainForm();
    if (main) TranslateForm(main);
    TranslateForm(FSDM);
}

void TFLogin::btnCancelClick()
{
    UserLevel = 0;
    // Here the cancel is only reported as mrCancel, without the question and the web logout below.
    if (ModuleId == 4) {
        SetModalResult(mrCancel);
        return;
    }
    if (!Confirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"))) return;
    if (WebLoginActive) {
        const QString code = EUserKodu->text();
        // Quiet, so that a failing web service cannot keep the program from ending.
        quietly([&] { WebServiceLogout(code); });
        if (!FSDM->User.isEmpty() && FSDM->User != code) quietly([] { WebServiceLogout(FSDM->User); });
    }
    ui::terminateApplication();
}

void TFLogin::FormClose(TCloseAction& Action)
{
    TFormML::FormClose(Action);
    if (!LoginDone) ui::terminateApplication();
    FSDM->tUser->close();
    // Undoes the stop made in FormShow, but only if the setting is on; it defaults to off.
    SetIdleTimer(ReadConfigFlag(QStringLiteral("Login"),
                                QStringLiteral("Uzun Sure Kullanilmadiginda LOGIN ekrani gelsin"), false));
}

void TFLogin::SetIdleTimer(bool Start)
{
    if (QTimer* timer = idleTimer()) {
        if (Start)
            timer->start();
        else
            timer->stop();
    }
}
