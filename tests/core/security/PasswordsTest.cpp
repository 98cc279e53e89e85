#include "ConfigStoreFixture.h"

#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"

#include <QRegularExpression>

namespace {

// The refusal text expected after a wrong or cancelled system password.
const QString NoRight = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

class PasswordsTest : public ConfigStoreFixture
{
protected:
    void writeInstallationSettings(const QByteArray& lines) { folder.writeFile("Installation.Ini", lines); }
};

TEST_F(PasswordsTest, SystemPasswordNotSetPassesWithoutAsking)
{
    // With nothing stored and an empty default there is no password to compare, so the call
    // succeeds and no box appears.
    EXPECT_TRUE(AskSystemPassword(QStringLiteral("İnternetten Güncelleme Şifreniz"), QString()));
    EXPECT_TRUE(uiDouble.asked().isEmpty());
}

TEST_F(PasswordsTest, SystemPasswordMustMatchExactly)
{
    WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Rapor Şifresi"), QStringLiteral("Gizli1"));
    // Each call below takes one answer in this order: an exact match, a match in other letter
    // case, and a cancelled box. Only the first may pass.
    uiDouble.answerText(QStringLiteral("Gizli1")).answerText(QStringLiteral("GIZLI1")).cancelInput();
    EXPECT_TRUE(AskSystemPassword(QStringLiteral("Rapor Şifresi"), QString()));
    EXPECT_FALSE(AskSystemPassword(QStringLiteral("Rapor Şifresi"), QString()));
    EXPECT_FALSE(AskSystemPassword(QStringLiteral("Rapor Şifresi"), QString()));
    // Three password boxes and two refusal messages make five interactions.
    ASSERT_EQ(uiDouble.asked().size(), 5);
    EXPECT_EQ(uiDouble.asked().at(0).kind, testsupport::UiInteraction::Kind::InputPassword);
    EXPECT_EQ(uiDouble.asked().at(0).caption, QStringLiteral("Rapor Şifresi Giriniz"));
    EXPECT_EQ(uiDouble.messageTexts(), (QStringList{NoRight, NoRight}));
}

TEST_F(PasswordsTest, DefaultOfTheKeyIsStoredAndAsked)
{
    uiDouble.answerText(QStringLiteral("x"));
    // The default "123" becomes the password in force, so "x" is refused. It is also written to
    // the configuration, which the read with an empty default confirms.
    EXPECT_FALSE(AskSystemPassword(QStringLiteral("Silme Şifresi"), QStringLiteral("123")));
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Silme Şifresi"), QString()),
              QStringLiteral("123"));
}

TEST_F(PasswordsTest, MainSystemPassword)
{
    // An empty entry and a cancelled box are different answers: with no password stored the first
    // equals the empty password, the second is still a refusal.
    uiDouble.answerText(QString()).cancelInput();
    EXPECT_TRUE(AskMainSystemPassword()); // none stored: an empty entry passes
    EXPECT_FALSE(AskMainSystemPassword());
    WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("K"));
    // Once "K" is stored, the empty entry that passed before must fail.
    uiDouble.answerText(QStringLiteral("K")).answerText(QString());
    EXPECT_TRUE(AskMainSystemPassword());
    EXPECT_FALSE(AskMainSystemPassword());
    EXPECT_EQ(uiDouble.asked().at(0).caption, QStringLiteral("Please Enter System Password"));
    EXPECT_EQ(uiDouble.messageTexts(), (QStringList{NoRight, NoRight}));
}

TEST_F(PasswordsTest, TemporaryPasswordIsAnInstallationSetting)
{
    EXPECT_EQ(TemporaryPassword(), QString()); // none built in
    // Written between two calls: the second must return the new value, so the first empty result
    // may not be kept.
    writeInstallationSettings("[Guvenlik]\r\nGecici Sifre=GECICI9\r\n");
    EXPECT_EQ(TemporaryPassword(), QStringLiteral("GECICI9"));
}

TEST_F(PasswordsTest, StoredFormFollowsTheSuiteFlag)
{
    // Without scrambling both conversions leave the text and its letter case alone.
    PasswordsScrambled = false;
    EXPECT_EQ(StoredPasswordForm(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(ReferencePassword(QStringLiteral("abc")), QStringLiteral("abc"));
    PasswordsScrambled = true;
    const QString stored = StoredPasswordForm(QStringLiteral("abc"));
    EXPECT_NE(stored, QStringLiteral("abc"));
    // Scrambling does not keep letter case: "abc" comes back as "ABC", so a comparison in this
    // mode has to use the upper-case form.
    EXPECT_EQ(ReferencePassword(stored), QStringLiteral("ABC"));
}

// Answers the counter-code box from the security code in its caption.
class CounterCodeAnswerer : public testsupport::ScriptedUiServices
{
public:
    // Must be set before the box is asked for, since calling an empty std::function throws.
    std::function<QString(const QString& securityCode)> answerFor;
    QString caption;
    QString prompt;

    // Replaces the queued answers, because the right reply depends on a code known only when the
    // box opens.
    std::optional<QString> inputText(const QString& Caption, const QString& Prompt, const QString&,
                                     bool) override
    {
        caption = Caption;
        prompt = Prompt;
        // Takes the run of digits at the end of the caption, so a caption ending in "123456"
        // passes "123456" to answerFor.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)$")).match(Caption);
        return answerFor(match.captured(1));
    }
};

TEST_F(PasswordsTest, CounterCodeIsTheKeyedHashOfTheShownCode)
{
    writeInstallationSettings("[Guvenlik]\r\nKarsi Kod Anahtari=destek-anahtari\r\n");
    // Creating it is enough to receive the questions in place of the fixture's own double.
    CounterCodeAnswerer answerer;
    answerer.answerFor = [](const QString& code) {
        return QString::number(CounterCodeOf(code, QStringLiteral("destek-anahtari")));
    };
    EXPECT_TRUE(AskCounterCode());
    EXPECT_TRUE(answerer.caption.startsWith(QStringLiteral("Guvenlik Kodu:")));
    EXPECT_EQ(answerer.prompt, QStringLiteral("Lütfen Karşı Kodu Giriniz"));

    // Four wrong replies: a number from another key, text that is not a number, an empty entry,
    // and the shown code itself.
    for (const auto& wrong : std::vector<std::function<QString(const QString&)>>{
             [](const QString& code) {
                 return QString::number(CounterCodeOf(code, QStringLiteral("baska")) + 1);
             },
             [](const QString&) { return QStringLiteral("12a"); }, [](const QString&) { return QString(); },
             [](const QString& code) { return code; }}) {
        answerer.answerFor = wrong;
        EXPECT_FALSE(AskCounterCode());
    }
    // Unlike a wrong system password, a wrong counter code is refused without a message.
    EXPECT_TRUE(answerer.messageTexts().isEmpty());
}

TEST_F(PasswordsTest, WithoutASecretEveryCounterCodeIsRefused)
{
    CounterCodeAnswerer answerer;
    // Without a key CounterCodeOf gives -1, so the reply is "-1". It must be refused although it
    // equals the computed value.
    answerer.answerFor = [](const QString& code) { return QString::number(CounterCodeOf(code, QString())); };
    EXPECT_FALSE(AskCounterCode());
    EXPECT_EQ(CounterCodeOf(QStringLiteral("123456"), QString()), -1);
    EXPECT_NE(CounterCodeOf(QStringLiteral("123456"), QStringLiteral("a")),
              CounterCodeOf(QStringLiteral("123457"), QStringLiteral("a")));
}

} // namespace
