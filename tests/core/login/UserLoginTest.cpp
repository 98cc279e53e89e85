/*
 * Runs CheckLogin on an embedded database and checks its answer as well as what stays behind in
 * the tables and in the program's globals. Each test calls it through attempt, which folds login,
 * refusal and failure into one comparable string. The usual rows come from addUsers and are then
 * changed by single statements, while the first-run tests rely on an empty user table. The globals
 * outlive a test, so the fixture sets some of them before and after it, and a refusal has to leave
 * no identity in them.
 */
#include "core/login/UserLogin.h"

#include "DataModuleFixture.h"
#include "core/data/Config.h"
#include "core/login/Branches.h"
#include "core/login/WebLogin.h"
#include "core/messages/SystemLanguage.h"
#include "core/schema/DatabaseCreation.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/PasswordScramble.h"
#include "support/HttpStubServer.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Follows the system's language through IsTurkishSystem and not LanguageCode, which SetUp fixes to
// tr. The refusal table below calls it while gtest registers the cases, before any SetUp has run.
QString byLanguage(const char* Turkish, const char* English)
{
    return IsTurkishSystem() ? QString::fromUtf8(Turkish) : QString::fromUtf8(English);
}

// The login's checks on the embedded database with the group GENEL and the
// users A (password "PW", branch 2) and P (inactive).
class UserLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // EnsureEmbeddedSchema takes no connection, so the embedded database has to be in use
        // before it is called.
        f.useEmbeddedDatabase();
        EnsureEmbeddedSchema();
        WebLoginActive = false;
        // Gives the language checks a known start: a refusal is expected to leave tr in place.
        LanguageCode = QStringLiteral("tr");
    }
    void TearDown() override
    {
        // A code left over from a successful login would fail the tests that expect LastUserCode
        // to be empty after a refusal.
        LastUserCode.clear();
        LoginDone = false;
        ClearBranchState();
    }

    // GENEL is the group row (YGRUBU 1) and carries the level, YETKISI 5. A and P point to it
    // through GRUBU and set no level, so a login as A yields UserLevel 5. A's SUBEID 2 matches the
    // SUBELER row, and SKODU keeps a comma at both ends. Tests call this themselves because the
    // first run needs the table empty.
    void addUsers()
    {
        execute("INSERT INTO [USER] (KODU,ADI,YGRUBU,YETKISI,ONBURO) VALUES ('GENEL','GENEL',1,5,1)");
        execute("INSERT INTO [USER] (KODU,ADI,GRUBU,YGRUBU,SIFRESI,SUBEID,SKODU,GOREVI) VALUES "
                "('A','Ayşe','GENEL',0,'PW',2,',01,02,','ŞEF')");
        execute("INSERT INTO [USER] (KODU,GRUBU,YGRUBU,SIFRESI,PASIF) VALUES ('P','GENEL',0,'PW',1)");
        execute("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'02','Merkez')");
    }
    void execute(const char* sql) { f.sdm->DB->execute(QString::fromUtf8(sql)); }
    // Gives one string per row with the columns joined by a bar. NULL is spelt out so that it
    // differs from an empty text, and a boolean reads as true or false, as in
    // "GENEL|true|NULL|7|NULL".
    QStringList rows(const char* sql)
    {
        QStringList texts;
        const db::ResultSet result = f.sdm->DB->query(QString::fromUtf8(sql));
        for (const auto& row : result.rows) {
            QStringList columns;
            for (int i = 0; i < result.columns.size(); ++i)
                columns << (row[i].isNull() ? QStringLiteral("NULL") : row[i].toString());
            texts << columns.join(QLatin1Char('|'));
        }
        return texts;
    }

    // The refusal's text, "<silent>" for a silent one, "<logged in>" without one.
    QString attempt(const QString& code, const QString& password, const QString& language = {})
    {
        TLoginEntry entry{code, password, language};
        try {
            CheckLogin(entry);
        } catch (const TLoginRefused& refusal) {
            // An empty text is still a refusal, so it gets its own marker and can't be mistaken
            // for a login or a missing message.
            return refusal.text().isEmpty() ? QStringLiteral("<silent>") : refusal.text();
        } catch (const std::exception& e) {
            // Other failures turn into their message and show up in the comparison, where the test
            // reports them next to the expected text.
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<logged in>");
    }

    // Covers user, group, branch, level and LoginDone only. Tests that also care about
    // LastUserCode, UserSifre or LanguageCode check those themselves.
    void expectNoIdentity()
    {
        EXPECT_TRUE(f.sdm->User.isEmpty());
        EXPECT_TRUE(f.sdm->UserG.isEmpty());
        EXPECT_TRUE(UserBranchId.isEmpty());
        EXPECT_EQ(UserLevel, 0);
        EXPECT_FALSE(LoginDone);
    }

    // gtest builds a new fixture object for each test, so the data module, the queued answers and
    // the folder reached through it start afresh.
    DataModuleFixture f;
};

// The name becomes part of the test's name, so it has to be unique and may hold only letters,
// digits and underscores. The code and password are UTF-8 and are converted in the test body.
struct RefusalCase
{
    const char* name;
    const char* code;
    const char* password;
    QString expected;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from UserLoginTest.
class LoginRefusalTest : public UserLoginTest, public ::testing::WithParamInterface<RefusalCase>
{
};

} // namespace

TEST_P(LoginRefusalTest, RefusesAndLeavesNoIdentity)
{
    addUsers();
    const RefusalCase& c = GetParam();
    EXPECT_EQ(attempt(QString::fromUtf8(c.code), QString::fromUtf8(c.password)), c.expected);
    expectNoIdentity();
    // Holds even where the code exists, as for A with a wrong password: only a completed login may
    // store it.
    EXPECT_TRUE(LastUserCode.isEmpty());
}

// GENEL has a row but is a group, so it is answered like an unknown code. The quote case would
// match a row if the code were pasted into the SQL. P is given its right password, so the refusal
// can only come from PASIF. An empty password for A is refused without a text, unlike a wrong one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginRefusalTest,
    ::testing::Values(RefusalCase{"EmptyCode", "", "PW", QStringLiteral("Kullanıcı Kodunu Giriniz")},
                      RefusalCase{"GroupCodeIsNoUser", "GENEL", "",
                                  byLanguage("Kullanıcı Kodu Hatalı !", "Wrong User Code !")},
                      RefusalCase{"FormerSwitchOffWord", "ZEPHYRMODEX", "",
                                  byLanguage("Kullanıcı Kodu Hatalı !", "Wrong User Code !")},
                      RefusalCase{"FormerSwitchOnWord", "MORNINGBRIDGEQZX", "",
                                  byLanguage("Kullanıcı Kodu Hatalı !", "Wrong User Code !")},
                      RefusalCase{"QuoteInCode", "A' OR '1'='1", "PW",
                                  byLanguage("Kullanıcı Kodu Hatalı !", "Wrong User Code !")},
                      RefusalCase{"Inactive", "P", "PW",
                                  QStringLiteral("Kullanıcının Sisteme Girişi Kapatılmış")},
                      RefusalCase{"WrongPassword", "A", "XX",
                                  byLanguage("Kullanıcı Şifresi Hatalı !", "Wrong User Password !")},
                      RefusalCase{"EmptyPassword", "A", "", QStringLiteral("<silent>")},
                      RefusalCase{"LowerCasePassword", "A", "pw",
                                  byLanguage("Kullanıcı Şifresi Hatalı !", "Wrong User Password !")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserLoginTest, ALoginSetsTheIdentityLanguageAndBranch)
{
    addUsers();
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW"), QStringLiteral("ENG")),
              QStringLiteral("<logged in>"));
    EXPECT_TRUE(LoginDone);
    EXPECT_EQ(f.sdm->User, QStringLiteral("A"));
    EXPECT_EQ(f.sdm->UserG, QStringLiteral("GENEL"));
    EXPECT_EQ(f.sdm->UserName, QStringLiteral("Ayşe"));
    EXPECT_EQ(f.sdm->UserSifre, QStringLiteral("PW"));
    EXPECT_EQ(LastUserCode, QStringLiteral("A"));
    EXPECT_EQ(UserLevel, 5);
    EXPECT_EQ(UserDuty, QStringLiteral("ŞEF"));
    // ENG is stored as the short code EN and turns MultiLanguage on; TURKISH in the second login
    // goes back to tr and turns it off.
    EXPECT_EQ(LanguageCode, QStringLiteral("EN"));
    EXPECT_TRUE(MultiLanguage);
    EXPECT_EQ(f.sdm->DB->eUserLang, QStringLiteral("EN"));
    EXPECT_EQ(UserBranchId, QStringLiteral("2"));
    EXPECT_EQ(UserBranchCode, QStringLiteral("02"));
    EXPECT_EQ(UserBranchName, QStringLiteral("Merkez"));
    EXPECT_EQ(UserBranchCodes, QStringLiteral(",01,02,"));
    // ERISIM refers to the user by USERID, so the join brings the code back. Expecting exactly one
    // row also catches a login that is recorded twice.
    EXPECT_EQ(rows("SELECT U.KODU,E.STATU FROM ERISIM E JOIN [USER] U ON U.USERID=E.USERID"),
              QStringList{"A|A"});

    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW"), QStringLiteral("TURKISH")),
              QStringLiteral("<logged in>"));
    EXPECT_EQ(LanguageCode, QStringLiteral("tr"));
    EXPECT_FALSE(MultiLanguage);
}

TEST_F(UserLoginTest, ARefusedGateLeavesNoIdentity)
{
    addUsers();
    // A's password is right and its own flag isn't touched; clearing the group's flag alone has to
    // keep A out.
    execute("UPDATE [USER] SET ONBURO=0 WHERE KODU='GENEL'");
    execute("UPDATE [USER] SET ONBURO=1 WHERE KODU='P'"); // the flags are in use
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"),
                QStringLiteral("1"));
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW")),
              QStringLiteral("Bu Programa Giriş İzniniz Yok!."));
    expectNoIdentity();
    EXPECT_EQ(LanguageCode, QStringLiteral("tr"));
}

// YOK has no row in USER, but A's own ONBURO is 1 and USERD still holds rights for YOK. Neither
// may open the gate: a missing group row counts as no permission.
TEST_F(UserLoginTest, AGroupThatIsGoneIsARefusedGate)
{
    addUsers();
    execute("UPDATE [USER] SET GRUBU='YOK', ONBURO=1 WHERE KODU='A'");
    execute("INSERT INTO USERD (KODU,FORM,LISTE,SIL) VALUES ('YOK','Kişiler',1,1)");
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"),
                QStringLiteral("1"));
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW")),
              QStringLiteral("Bu Programa Giriş İzniniz Yok!."));
    expectNoIdentity();
    // The password was right, so these lines show that the gate's refusal also leaves no stored
    // password, no remembered code, no user folder and no ERISIM entry. Moving any of those writes
    // ahead of the gate without undoing them would fail here.
    EXPECT_TRUE(f.sdm->UserSifre.isEmpty());
    EXPECT_TRUE(LastUserCode.isEmpty());
    EXPECT_FALSE(QDir(f.folder.filePath(QStringLiteral("Users/A"))).exists());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ERISIM WHERE STATU='A'"), QStringList{"0"});
}

TEST_F(UserLoginTest, ASecondLoginReadsRightsAndLevelFresh)
{
    ClearRightsCache(); // nothing cached by earlier tests
    addUsers();
    execute("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('GENEL','Kişiler',1)");
    ASSERT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW")), QStringLiteral("<logged in>"));
    // Right 4 follows the SIL column. The USERD row starts with LISTE alone, so the answer is no
    // until SIL is set below.
    EXPECT_FALSE(HasRight(f.sdm->UserG, QStringLiteral("Kişiler"), QStringLiteral("4")));
    // Odalar has no row in USERD, so its answer comes from the level: granted at 5 here, denied at
    // 1 after the second login.
    EXPECT_TRUE(HasRight(f.sdm->UserG, QStringLiteral("Odalar"), QStringLiteral("3"))); // level 5

    // Both updates go straight to the tables, past the cached rights. They become visible only
    // because the next login reads rights and level again.
    execute("UPDATE USERD SET SIL=1 WHERE KODU='GENEL'");
    execute("UPDATE [USER] SET YETKISI=1 WHERE KODU='GENEL'");
    ASSERT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW")), QStringLiteral("<logged in>"));
    EXPECT_EQ(UserLevel, 1);
    EXPECT_TRUE(HasRight(f.sdm->UserG, QStringLiteral("Kişiler"), QStringLiteral("4")));
    EXPECT_FALSE(HasRight(f.sdm->UserG, QStringLiteral("Odalar"), QStringLiteral("3")));
}

TEST_F(UserLoginTest, ABranchThatIsGoneIsClearedFromTheUser)
{
    addUsers();
    // No SUBELER row has the id 9. The login goes through without a branch and writes NULL into
    // the user's SUBEID, so the stale id is gone from the table too.
    execute("UPDATE [USER] SET SUBEID=9 WHERE KODU='A'");
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW")), QStringLiteral("<logged in>"));
    EXPECT_TRUE(UserBranchId.isEmpty());
    EXPECT_EQ(rows("SELECT SUBEID FROM [USER] WHERE KODU='A'"), QStringList{"NULL"});
}

TEST_F(UserLoginTest, TheCommercialModuleWarnsOnceAboutAMissingDefaultBranch)
{
    addUsers();
    ModuleId = 16;
    // Without a SUBEID there is no default branch, while the codes 01 and 02 in SKODU still apply.
    execute("UPDATE [USER] SET SUBEID=NULL, QNV=1 WHERE KODU='A'");
    execute("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (3,'03','Sahil')");
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("PW")), QStringLiteral("<logged in>"));
    EXPECT_EQ(f.ui.messageTexts().filter(QStringLiteral("Varsayılan Şubesi")).size(), 1);
    EXPECT_EQ(BranchFilter, QStringLiteral(" (1=1) "));
    // The filter is built from the text of SKODU: ",01,02," loses its outer commas and becomes
    // '01','02'. Code 01 is listed although SUBELER has no such row.
    EXPECT_EQ(f.sdm->tSube->eFilterSube,
              QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01','02') )) "));
    // SUBELER holds 02 and 03 here. Code 01 has no row and 03 isn't among the user's codes, which
    // leaves one.
    EXPECT_EQ(repSubeSec.size(), 1); // branch 02 of the user's codes
}

TEST_F(UserLoginTest, TheFirstRunAddsTheSupervisorWithTheGivenPassword)
{
    // The login asks for the new password and its repetition while it runs, so both answers have
    // to be queued beforehand.
    f.ui.answerText(QStringLiteral("GIZLI")).answerText(QStringLiteral("GIZLI"));
    EXPECT_EQ(attempt(QStringLiteral("S"), QString()), QStringLiteral("<logged in>"));
    // The first run creates the group GENEL at level 7 without a password, and S inside it with
    // the password just typed. The extra parentheses keep the commas in the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(rows("SELECT KODU,YGRUBU,GRUBU,YETKISI,SIFRESI FROM [USER] ORDER BY KODU"),
              (QStringList{"GENEL|true|NULL|7|NULL", "S|false|GENEL|7|GIZLI"}));
    EXPECT_TRUE(f.ui.messageTexts().contains(
        byLanguage("İlk Kullanıcı Kodu S Olarak Eklenmiştir !", "As the first User Code \"S\" Added!")));
    EXPECT_EQ(f.sdm->User, QStringLiteral("S"));
    EXPECT_EQ(UserLevel, 7);
}

// The four attempts share one database. Each has to leave the user table empty, or the next would
// no longer meet a first run; the single count at the end therefore covers them all.
TEST_F(UserLoginTest, TheFirstRunAddsNothingWhenCancelledOrRefused)
{
    f.ui.cancelInput();
    EXPECT_EQ(attempt(QStringLiteral("S"), QString()), QStringLiteral("<silent>"));
    f.ui.answerText(QStringLiteral("A1")).answerText(QStringLiteral("A2"));
    EXPECT_EQ(attempt(QStringLiteral("S"), QString()),
              QStringLiteral(
                  "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));
    f.ui.answerText(QString()).answerText(QString());
    EXPECT_EQ(attempt(QStringLiteral("S"), QString()), QStringLiteral("Yeni Şifrenizi Giriniz.!"));
    // The new password equals the temporary one from the installation file. It is neither empty
    // nor mistyped, so only the comparison with that entry can refuse it.
    f.folder.writeFile(QStringLiteral("Installation.Ini"), "[Guvenlik]\r\nGecici Sifre=586\r\n");
    f.ui.answerText(QStringLiteral("586")).answerText(QStringLiteral("586"));
    EXPECT_EQ(attempt(QStringLiteral("S"), QString()), QStringLiteral("Yeni Şifreniz Geçici Şifre Olamaz.!"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM [USER]"), QStringList{"0"});
    expectNoIdentity();
}

TEST_F(UserLoginTest, WithTheWebLoginTheStoredPasswordKeepsItsCase)
{
    addUsers();
    PasswordsScrambled = true;
    // Bound as a parameter, so the scrambled text needs no quoting whatever characters it holds.
    f.sdm->DB->execute(QStringLiteral("UPDATE [USER] SET SIFRESI=? WHERE KODU='A'"),
                       {ScramblePassword("MixedPw")});
    // The stored password is the side that is upper-cased: MixedPw becomes MIXEDPW and no longer
    // equals the entry. The entry is taken as typed, which is why pw fails against PW in the table
    // above.
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("MixedPw")),
              byLanguage("Kullanıcı Şifresi Hatalı !", "Wrong User Password !")); // compared upper-cased

    testsupport::HttpStubServer service(testsupport::HttpStubServer::Transport::Tls);
    f.folder.writeFile(QStringLiteral("Installation.Ini"),
                       ("[Login]\r\nLogin Server=" + service.url(QString()) +
                        "\r\nCA File=" + service.certificateFile() + "\r\n")
                           .toUtf8());
    WebLoginActive = true;
    service.answer(R"(<LoginResult>{"Success":true,"Description":"","Object":null}</LoginResult>)");
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("MixedPw")), QStringLiteral("<logged in>"));
    // The session from the first web login is still open, so the next login logs out first. The
    // answers have to be queued in that order: LogOut, then Login.
    service.answer(R"(<LogOutResult>{"Success":true,"Description":"","Object":null}</LogOutResult>)");
    service.answer(R"(<LoginResult>{"Success":false,"Description":"kapalı","Object":null}</LoginResult>)");
    EXPECT_EQ(attempt(QStringLiteral("A"), QStringLiteral("MixedPw")),
              QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : kapalı"));
    expectNoIdentity();
    // Login, logout and the refused login. The very first attempt ran with the web login off and
    // sent nothing.
    EXPECT_EQ(service.requests().size(), 3u);
    WebLoginActive = false;
    // The fixture doesn't reset this flag, and a session still marked open would make a later web
    // login start with a logout.
    WebSessionOpen = false;
}
