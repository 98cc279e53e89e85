/*
 * Converts user passwords between their stored and compared forms, and runs the prompts that
 * protect system functions. The system prompts obtain text through EnterPassword and compare it
 * exactly with a CONFIG value. The counter-code prompt instead shows a random code and recomputes
 * the expected answer from it and the installation's secret, so no answer is stored.
 */
#include "core/security/Passwords.h"

#include "core/data/Config.h"
#include "core/data/ConnectionSettings.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/PasswordScramble.h"
#include "core/windows/FormClasses.h"
#include "platform/ui/UiServices.h"

#include <QDialog>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

const QString SecuritySection = QStringLiteral("Guvenlik");
constexpr int SecurityCodeLow = 100000;
constexpr int SecurityCodeHigh = 1000000;
constexpr quint32 CounterCodeRange = 1000000;

void showNoRight()
{
    ShowMsg(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
}

QString counterCodeSecret()
{
    return InstallationSetting(SecuritySection, QStringLiteral("Karsi Kod Anahtari"));
}

} // namespace

QString ReferencePassword(const QString& StoredPassword)
{
    // The result is upper case while scrambling is on, so the caller must bring the typed password
    // to upper case before comparing. QString::toUpper ignores the locale: "i" becomes "I", not
    // "İ".
    return PasswordsScrambled ? UnscramblePassword(StoredPassword).toUpper() : StoredPassword;
}

QString StoredPasswordForm(const QString& Password)
{
    return PasswordsScrambled ? ScramblePassword(Password) : Password;
}

QString TemporaryPassword()
{
    return InstallationSetting(SecuritySection, QStringLiteral("Gecici Sifre"));
}

bool EnterPassword(const QString& Caption, QString& Password)
{
    QWidget* form = CreateFormOfClass(QStringLiteral("TFSifreGir"));
    auto* dialog = qobject_cast<QDialog*>(form);
    // Also taken when the registered class is not a QDialog; the form is then released and the UI
    // services ask instead.
    if (!dialog) {
        DestroyForm(form);
        const std::optional<QString> answer =
            ui::uiServices().inputText(Caption, QStringLiteral("Sistem Şifrenizi Giriniz."), QString(), true);
        Password = answer.value_or(QString());
        return answer.has_value();
    }
    dialog->setWindowTitle(Caption);
    dialog->setProperty("Modal", true);
    dialog->exec();
    // The window reports through its dynamic properties SifreGirildi and Sifre. They must be read
    // before DestroyForm, and a cancelled entry clears Password.
    const bool entered = dialog->property("SifreGirildi").toBool();
    Password = entered ? dialog->property("Sifre").toString() : QString();
    DestroyForm(dialog);
    return entered;
}

bool AskSystemPassword(const QString& Key, const QString& Default)
{
    const QString caption = Translate(Key) + Translate(QStringLiteral(" Giriniz"));
    const QString stored = ReadConfig(QStringLiteral("Sistem"), Key, Default);
    if (stored.isEmpty()) return true;
    QString typed;
    // A cancelled prompt counts as a refusal and shows the message too.
    const bool granted = EnterPassword(caption, typed) && typed == stored;
    if (!granted) showNoRight();
    return granted;
}

bool AskMainSystemPassword()
{
    QString typed;
    const bool granted =
        EnterPassword(QStringLiteral("Please Enter System Password"), typed) &&
        typed == ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QString());
    if (!granted) showNoRight();
    return granted;
}

qint64 CounterCodeOf(const QString& SecurityCode, const QString& Secret)
{
    if (Secret.isEmpty()) return -1;
    const QByteArray mac =
        QMessageAuthenticationCode::hash(SecurityCode.toUtf8(), Secret.toUtf8(), QCryptographicHash::Sha256);
    // Reads the first four bytes as a big-endian number, with the quint8 casts preventing sign
    // extension. Bytes 00 0F 42 41 give 1000001, and the remainder is 1.
    const quint32 head = (quint32(quint8(mac[0])) << 24) | (quint32(quint8(mac[1])) << 16) |
                         (quint32(quint8(mac[2])) << 8) | quint32(quint8(mac[3]));
    return head % CounterCodeRange;
}

bool AskCounterCode()
{
    // The upper bound is exclusive, so the code has six digits, from 100000 to 999999.
    const QString securityCode =
        QString::number(QRandomGenerator::global()->bounded(SecurityCodeLow, SecurityCodeHigh));
    const std::optional<QString> answer =
        ui::uiServices().inputText(Translate(QStringLiteral("Guvenlik Kodu:")) + securityCode,
                                   Translate(QStringLiteral("Lütfen Karşı Kodu Giriniz")), QString());
    if (!answer) return false;
    bool numeric = false;
    const qint64 typed = answer->trimmed().toLongLong(&numeric);
    const qint64 expected = CounterCodeOf(securityCode, counterCodeSecret());
    // The answer is compared as a number, so "000001" matches 1. The expected >= 0 test keeps a
    // typed "-1" from matching the result for an empty secret.
    return numeric && expected >= 0 && typed == expected;
}
