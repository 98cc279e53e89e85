/*
 * Lets a user replace a password after proving the old one. BtnPostClick runs the checks in turn;
 * a failed check throws through refuse, which leaves the dialog open and the database unchanged.
 * Only after the confirmation are the new password stored, the forced-change flag cleared and the
 * monthly note written. FSDM supplies the connection, the current user and that flag. Cancel and
 * window close share one path, so neither gets round a forced change.
 */
#include "forms/dialogs/SifreD.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/UserError.h"
#include "platform/ui/UpperCaseTyping.h"

#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

// Ends the calling handler by throwing. Being noreturn, it lets callers go on as if the tested
// condition holds, as BtnPostClick does when it dereferences stored.
[[noreturn]] void refuse(const QString& Message)
{
    throw stop::UserError(Translate(Message, tkMessage));
}

} // namespace

TFSifreD::TFSifreD(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FSifreD"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(400, 260);
    BtnPost->setText(QStringLiteral("&Değiştir"));
    BtnVazgec->setText(QStringLiteral("&Vazgeç"));

    // The layout installs itself on Panel3. It must exist before the first AddEdit, which fetches
    // it from the panel and casts it to QFormLayout.
    new QFormLayout(Panel3);
    EUser = AddEdit(QStringLiteral("EUser"), QStringLiteral("Kullanıcı Kodu"), false);
    EESifre = AddEdit(QStringLiteral("EESifre"), QStringLiteral("Eski Şifre"), true);
    EYSifre = AddEdit(QStringLiteral("EYSifre"), QStringLiteral("Yeni Şifre"), true);
    EYSifre2 = AddEdit(QStringLiteral("EYSifre2"), QStringLiteral("Yeni Şifre (Tekrar)"), true);
}

QLineEdit* TFSifreD::AddEdit(const QString& Name, const QString& Label, bool Password)
{
    auto* edit = new QLineEdit(Panel3);
    edit->setObjectName(Name);
    if (Password) edit->setEchoMode(QLineEdit::Password);
    // Applied to the password fields too, and the comparisons in BtnPostClick are exact, so the
    // letter case matters.
    ui::setUpperCaseTyping(edit, true);
    auto* label = new QLabel(Label, Panel3);
    label->setObjectName(QStringLiteral("Label") + Name);
    label->setBuddy(edit);
    static_cast<QFormLayout*>(Panel3->layout())->addRow(label, edit);
    return edit;
}

void TFSifreD::FormShow()
{
    TFSimple::FormShow();
    EUser->setText(FSDM ? FSDM->User : QString());
}

// Enter moves to the next field, Shift+Enter to the previous one.
void TFSifreD::FormKeyDown(QKeyEvent* Event, int& Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) {
        TFSimple::FormKeyDown(Event, Key);
        return;
    }
    // True moves forward, false backward. Enter therefore does not submit the form from here.
    focusNextPrevChild(!(Event->modifiers() & Qt::ShiftModifier));
    Key = 0;
}

void TFSifreD::BtnVazgecClick()
{
    if (FSDM && FSDM->isSifreDegissin) refuse(QStringLiteral("Şifrenizi Değiştirmelisiniz!"));
    TFSimple::BtnVazgecClick();
}

// Routes closing the window through the cancel handler, so the forced-change test applies there as
// well.
void TFSifreD::reject()
{
    BtnVazgecClick();
}

std::optional<QString> TFSifreD::StoredPassword(const QString& UserCode) const
{
    db::Dataset user;
    user.setConnection(FSDM->DB);
    user.setSql(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU = ?"));
    user.setParameters({UserCode});
    user.open();
    // No row means an unknown user, which is kept apart from a user whose stored password is
    // empty.
    if (user.isEmpty()) return std::nullopt;
    return user.field(0).asString();
}

// The password form and its SIFRESIFRELI flag go into one UPDATE, so a row cannot end up with one
// new and the other old.
void TFSifreD::StorePassword(const QString& UserCode, const QString& Password) const
{
    // Bound values: the password never appears in a statement text or log.
    FSDM->DB->execute(QStringLiteral("UPDATE [USER] SET SIFRESI = ?, SIFRESIFRELI = ? WHERE KODU = ?"),
                      {StoredPasswordForm(Password), PasswordsScrambled ? 1 : 0, UserCode});
}

// Does nothing unless the monthly change setting is "1". Otherwise the month becomes part of the
// entry's name: for user ALI in March it is "03. Ayda ALI Sifresi Degisti", set to "1".
void TFSifreD::NoteMonthlyChange() const
{
    if (ReadConfig(QStringLiteral("Login"), QStringLiteral("Aylik Sifre Degistirmek Zorunlu"),
                   QStringLiteral("0")) != QLatin1String("1"))
        return;
    const QString month = QDate::currentDate().toString(QStringLiteral("MM"));
    WriteConfig(QStringLiteral("Login"),
                month + QStringLiteral(". Ayda ") + FSDM->User + QStringLiteral(" Sifresi Degisti"),
                QStringLiteral("1"));
}

void TFSifreD::BtnPostClick()
{
    const QString userCode = EUser->text();
    if (userCode.isEmpty()) {
        EUser->setFocus();
        return;
    }
    const QString newPassword = EYSifre->text();
    // Compared first because it needs no database access.
    if (newPassword != EYSifre2->text())
        refuse(QStringLiteral(
            "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));
    const std::optional<QString> stored = StoredPassword(userCode);
    if (!stored) refuse(QStringLiteral("Kullanıcı kodu geçersiz!"));
    if (EESifre->text() != ReferencePassword(*stored)) refuse(QStringLiteral("Eski şifreniz hatalı!"));
    // Two empty entries pass the equality test above, so emptiness needs its own check.
    if (newPassword.isEmpty()) refuse(QStringLiteral("Yeni Şifrenizi Giriniz.!"));
    // The temporary password is not repeated in the message.
    if (newPassword == TemporaryPassword()) refuse(QStringLiteral("Yeni Şifreniz Geçici Şifre Olamaz.!"));
    if (!Confirm(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?"))) return;
    StorePassword(userCode, newPassword);
    // Cleared only after the store: if that throws, the change stays compulsory.
    FSDM->isSifreDegissin = false; // the forced change is done
    NoteMonthlyChange();
    SetModalResult(mrOk);
    ShowMsg(QStringLiteral("Şifreniz başarı ile değiştirildi."));
}
