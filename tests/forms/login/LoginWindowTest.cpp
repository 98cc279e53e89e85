/*
 * Drives the company login window against two real database files and checks who gets in, which
 * company is connected afterwards and when the program ends. SetUp prepares the main file, copies
 * it, adds one more user to the copy and registers three companies in the setup database before
 * the window is created. The tests fill the fields through type, companies and choose, then press
 * a button or call a handler directly. Which file is connected is read from the user codes it
 * holds, since only the copy has user B.
 */
#include "LoginFixture.h"

#include "core/login/Companies.h"
#include "core/messages/SystemLanguage.h"
#include "forms/login/Login2.h"
#include "platform/db/Connection.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::onNextModal;

namespace {

// The company login shown on KORVANA.db (users A and T, group GENEL) with the
// companies Birinci (this file), İkinci (IKINCI.db, a copy with user B, open to A and B)
// and Boş (no connection string).
class LoginWindowTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // GENEL is a group row (YGRUBU=1) that carries the level, YETKISI 5; the users added next
        // name it in GRUBU and have no level of their own.
        execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YGRUBU,YETKISI) VALUES ('GENEL','GENEL',1,5)"));
        execute(QStringLiteral(
            "INSERT INTO [USER] (KODU,GRUBU,YGRUBU,SIFRESI,DIL) VALUES ('A','GENEL',0,'PW','EN')"));
        execute(
            QStringLiteral("INSERT INTO [USER] (KODU,GRUBU,YGRUBU,SIFRESI) VALUES ('T','GENEL',0,'586')"));
        // The connection is closed so that the file is complete on disk when it is copied. The
        // copy then starts with GENEL, A and T, and B is added to the copy alone.
        FSDM->DB->close();
        ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("DB/KORVANA.db")),
                                folder.filePath(QStringLiteral("DB/IKINCI.db"))));
        db::Connection other(QStringLiteral("other"));
        other.setConnectionString(jetOf(QStringLiteral("DB/IKINCI.db")));
        other.execute(
            QStringLiteral("INSERT INTO [USER] (KODU,GRUBU,YGRUBU,SIFRESI) VALUES ('B','GENEL',0,'PWB')"));
        other.close();
        executeSetup(
            QStringLiteral(
                "INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,MODUL) VALUES (1,'Birinci',?,1)"),
            {jetOf(QStringLiteral("DB/KORVANA.db"))});
        executeSetup(QStringLiteral(
                         "INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,MODUL) VALUES (2,'İkinci',?,1)"),
                     {jetOf(QStringLiteral("DB/IKINCI.db"))});
        executeSetup(QStringLiteral("INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,MODUL) VALUES (3,'Boş',1)"));
        // Company 2 is the one company with a user list, and the codes stand between commas, also
        // at both ends. Companies 1 and 3 have no list, and the tests below expect them to be
        // offered to codes that stand in no list at all.
        executeSetup(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID,[DATABASE],KULLANICILAR) VALUES "
                                    "(2,'IKINCI',',A,B,')"));
        login = CreateForm<TFLogin2>();
        login->show();
        QApplication::processEvents();
    }

    void type(const QString& code, const QString& password)
    {
        login->EUserKodu->setText(code);
        // Setting the text moves no focus, so the exit handler, which a user triggers by leaving
        // the field, is called by hand.
        login->EUserKoduExit();
        login->ESifre->setText(password);
    }
    QStringList companies()
    {
        // The popup handler fills the list for the code that stands in EUserKodu at this moment,
        // so a test that changes the code afterwards still has the list of the former code.
        login->DBLSIRKETPropertiesInitPopup();
        QStringList names;
        for (int i = 0; i < login->DBLSIRKET->count(); ++i)
            names << login->DBLSIRKET->itemText(i);
        return names;
    }
    void choose(const QString& company)
    {
        // The company must already be in the list, so companies() has to run first: findText gives
        // -1 for an unknown name, and that index clears the selection.
        login->DBLSIRKET->setCurrentIndex(login->DBLSIRKET->findText(company));
    }
    QString usersOfMain()
    {
        QStringList codes;
        // Groups are left out by YGRUBU=0. The result shows which file is connected: "A,T" is
        // KORVANA.db and "A,B,T" is IKINCI.db.
        const db::ResultSet result =
            FSDM->DB->query(QStringLiteral("SELECT KODU FROM [USER] WHERE YGRUBU=0 ORDER BY KODU"));
        for (const auto& row : result.rows)
            codes << row[0].toString();
        return codes.join(QLatin1Char(','));
    }

    TFLogin2* login = nullptr;
};

} // namespace

TEST_F(LoginWindowTest, AltF4IsConsumedAndEnterMovesOn)
{
    QTest::keyClick(login, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(terminations, 0);
    login->activateWindow();
    login->EUserKodu->setFocus();
    QTest::keyClick(login->EUserKodu, Qt::Key_Return);
    // Without an active window, as on a headless platform, no widget has the focus, and that
    // outcome is accepted too.
    EXPECT_TRUE(login->ESifre->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(LoginWindowTest, TheFormerSwitchWordsAreOrdinaryCodes)
{
    // Both starting values are tried, so that a code which turned the web login on would be
    // noticed as well as one which turned it off.
    for (const bool web : {false, true}) {
        WebLoginActive = web;
        for (const char* word : {"ZEPHYRMODEX", "MORNINGBRIDGEQZX"}) {
            type(QString::fromUtf8(word), QString());
            EXPECT_EQ(login->EUserKodu->text(), QString::fromUtf8(word));
            EXPECT_EQ(WebLoginActive, web) << word;
        }
    }
    WebLoginActive = false;
}

TEST_F(LoginWindowTest, ALoginClosesTheWindowWithTheUsersLanguage)
{
    type(QStringLiteral("A"), QStringLiteral("PW"));
    // User A has DIL 'EN'. Only the first two letters are compared, in upper case, so an entry
    // such as en_US would match too.
    EXPECT_EQ(login->DBLLang->currentData().toString().left(2).toUpper(), QStringLiteral("EN"));
    login->BtnOk->click();
    EXPECT_TRUE(LoginDone);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(FSDM->User, QStringLiteral("A"));
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(LastUserCode, QStringLiteral("A"));
}

TEST_F(LoginWindowTest, ARefusalKeepsTheWindowOpenOnThePassword)
{
    type(QStringLiteral("A"), QString());
    login->BtnOk->click(); // an empty entry against a set password: no message
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(uiDouble.messageTexts().isEmpty());
    EXPECT_TRUE(FSDM->User.isEmpty());
}

TEST_F(LoginWindowTest, TheTemporaryPasswordForcesAChange)
{
    // The temporary password in the setup file equals the one stored for T, and this match is what
    // makes the login demand a change.
    folder.writeFile(QStringLiteral("Installation.Ini"), "[Guvenlik]\r\nGecici Sifre=586\r\n");
    type(QStringLiteral("T"), QStringLiteral("586"));
    bool cancelRefused = false;
    // The handler is registered before the click because the dialog is modal: BtnOk->click()
    // returns only after the dialog has closed, and the handler works inside that call. That is
    // also why it may capture locals by reference.
    onNextModal([&](QWidget* change) {
        auto* dialog = qobject_cast<TFSifreD*>(change);
        ASSERT_NE(dialog, nullptr);
        dialog->BtnVazgec->click(); // a forced change is not cancelled
        // The flag starts as false, so the test also fails if the dialog never appears and the
        // handler never runs.
        cancelRefused = dialog->isVisible() &&
                        uiDouble.messageTexts().contains(QStringLiteral("Şifrenizi Değiştirmelisiniz!"));
        dialog->EESifre->setText(QStringLiteral("586"));
        dialog->EYSifre->setText(QStringLiteral("YENI"));
        dialog->EYSifre2->setText(QStringLiteral("YENI"));
        // The answer is scripted before BtnPost is clicked, so that it is ready when the dialog
        // asks for confirmation.
        uiDouble.answerYes();
        dialog->BtnPost->click();
    });
    login->BtnOk->click();
    EXPECT_TRUE(cancelRefused);
    EXPECT_TRUE(uiDouble.messageTexts().contains(
        QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.")));
    EXPECT_FALSE(FSDM->isSifreDegissin);
    EXPECT_EQ(FSDM->DB->query(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='T'"))
                  .rows.at(0)
                  .at(0)
                  .toString(),
              QStringLiteral("YENI"));
}

TEST_F(LoginWindowTest, TheCompanyListShowsTheCompaniesOpenToTheCode)
{
    // A stands in the list ',A,B,' and is offered İkinci. C does not, and gets just the two
    // companies without a list.
    type(QStringLiteral("A"), QString());
    EXPECT_EQ(companies(),
              (QStringList{QStringLiteral("Birinci"), QStringLiteral("Boş"), QStringLiteral("İkinci")}));
    type(QStringLiteral("C"), QString());
    EXPECT_EQ(companies(), (QStringList{QStringLiteral("Birinci"), QStringLiteral("Boş")}));
    // A code holding a quote and a comma is one more code without access: it gets the same list as
    // C and neither breaks the query nor widens its result.
    type(QStringLiteral("C','x"), QString());
    EXPECT_EQ(companies(), (QStringList{QStringLiteral("Birinci"), QStringLiteral("Boş")}));
}

TEST_F(LoginWindowTest, OkRefusesACompanyNotOpenToTheCodeAndKeepsTheConnection)
{
    type(QStringLiteral("A"), QStringLiteral("PW"));
    companies();
    choose(QStringLiteral("İkinci"));
    // The company was picked while the code was A. Changing the code now leaves a choice that C
    // may not make, so OK has to check the access again instead of relying on the list.
    login->EUserKodu->setText(QStringLiteral("C"));
    // The handler is called directly because Qt does not support exceptions that pass through its
    // signal delivery, as one thrown under click() would.
    EXPECT_THROW(login->BtnOkClick(), std::runtime_error);
    EXPECT_EQ(usersOfMain(), QStringLiteral("A,T"));
    EXPECT_TRUE(FSDM->User.isEmpty());
}

TEST_F(LoginWindowTest, TheLoginChecksTheUserInTheChosenCompany)
{
    // B and its password exist in IKINCI.db alone, so this login can succeed only if the company
    // is switched before the user is looked up.
    type(QStringLiteral("B"), QStringLiteral("PWB"));
    login->EUserKodu->setText(QStringLiteral("A")); // the list is built for A, who may pick İkinci
    companies();
    choose(QStringLiteral("İkinci"));
    login->EUserKodu->setText(QStringLiteral("B"));
    login->BtnOk->click();
    EXPECT_EQ(FSDM->User, QStringLiteral("B"));
    EXPECT_EQ(usersOfMain(), QStringLiteral("A,B,T")); // IKINCI.db
    EXPECT_FALSE(PresetConnectionString.isEmpty());

    // A company without a connection string leaves the connection where it is.
    SelectCompanyConnection(QStringLiteral("3"), QStringLiteral("B"));
    EXPECT_EQ(usersOfMain(), QStringLiteral("A,B,T"));
}

TEST_F(LoginWindowTest, CancelAsksAndEndsTheRun)
{
    // Refusing the question must leave the window open and the hook uncalled; accepting it calls
    // the hook exactly once. The terminated state outlives the test, which is why TearDown calls
    // ui::resetTermination().
    uiDouble.answerNo();
    login->btnCancel->click();
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(login->isVisible());
    uiDouble.answerYes();
    login->btnCancel->click();
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(ui::applicationTerminated());
}

TEST_F(LoginWindowTest, ClosingWithoutALoginEndsTheRun)
{
    // No user has logged in here, so closing ends the run. After a successful login the window
    // closes too, but the count stays 0.
    login->reject();
    EXPECT_EQ(terminations, 1);
}

TEST_F(LoginWindowTest, TheChosenCompanysWebLoginSettingApplies)
{
    db::Connection other(QStringLiteral("other"));
    other.setConnectionString(jetOf(QStringLiteral("DB/IKINCI.db")));
    // The copied file may already hold a row for this key, so it is deleted first and the inserted
    // value is the only one that can be read.
    other.execute(QStringLiteral("DELETE FROM CONFIG WHERE KEYNAME='Sisteme Giris Web Servis Kullan Aktif'"));
    other.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                 "('HOTEL','Login','Sisteme Giris Web Servis Kullan Aktif','1')"));
    other.close();
    ASSERT_FALSE(WebLoginActive);

    // Leaving the list switches the company and its setting.
    type(QStringLiteral("A"), QStringLiteral("PW"));
    companies();
    choose(QStringLiteral("İkinci"));
    // The index is set by code and the focus does not move, so the exit handler is called by hand.
    // It connects to the chosen company and takes over that company's setting, in both directions.
    login->DBLSIRKETExit();
    EXPECT_TRUE(WebLoginActive);
    choose(QStringLiteral("Birinci"));
    login->DBLSIRKETExit();
    EXPECT_FALSE(WebLoginActive);

    // OK by its shortcut without leaving the list: the web login is required
    // (and, with no login service configured here, refused).
    choose(QStringLiteral("İkinci"));
    EXPECT_THROW(login->BtnOkClick(), std::exception);
    EXPECT_TRUE(WebLoginActive);
    EXPECT_FALSE(LoginDone);
    EXPECT_TRUE(FSDM->User.isEmpty());
    // The login failed, but the company had been switched by then, and the connection stays on
    // IKINCI.db. A company that is not open to the code is refused earlier, with the connection
    // unchanged.
    EXPECT_EQ(usersOfMain(), QStringLiteral("A,B,T"));
}

TEST_F(LoginWindowTest, ASecondLoginReadsRightsAndLevelFresh)
{
    ClearRightsCache(); // nothing cached by earlier tests
    execute(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE) VALUES ('GENEL','Kişiler',1)"));
    type(QStringLiteral("A"), QStringLiteral("PW"));
    login->BtnOk->click();
    ASSERT_TRUE(LoginDone);
    EXPECT_EQ(UserLevel, 5);
    // Kişiler has a USERD row, and that row decides: SIL is not set in it, so right 4 is refused
    // even at level 5. Odalar has no row, so there the level decides.
    EXPECT_FALSE(HasRight(FSDM->UserG, QStringLiteral("Kişiler"), QStringLiteral("4")));
    EXPECT_TRUE(HasRight(FSDM->UserG, QStringLiteral("Odalar"), QStringLiteral("3"))); // by level

    // Both values are changed directly in the database between the logins, so the second login
    // shows them only if it drops what the first one cached. The results then swap: right 4 on
    // Kişiler comes from SIL=1, and Odalar is refused at level 1.
    execute(QStringLiteral("UPDATE USERD SET SIL=1 WHERE KODU='GENEL'"));
    execute(QStringLiteral("UPDATE [USER] SET YETKISI=1 WHERE KODU='GENEL'"));
    login->show();
    QApplication::processEvents();
    type(QStringLiteral("A"), QStringLiteral("PW"));
    login->BtnOk->click();
    ASSERT_TRUE(LoginDone);
    EXPECT_EQ(UserLevel, 1);
    EXPECT_TRUE(HasRight(FSDM->UserG, QStringLiteral("Kişiler"), QStringLiteral("4")));
    EXPECT_FALSE(HasRight(FSDM->UserG, QStringLiteral("Odalar"), QStringLiteral("3")));
}
