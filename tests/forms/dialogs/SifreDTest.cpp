#include "core/ConfigStoreFixture.h"

#include "core/schema/FrameworkTables.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/PasswordScramble.h"
#include "forms/base/FormFactory.h"
#include "forms/dialogs/SifreD.h"
#include "forms/dialogs/SifreGir.h"
#include "platform/db/sql/DdlBuilder.h"
#include "support/ModalDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::flushDeferredDeletes;

namespace {

// The password change on a USER table of the SQLite database with user A
// (password "ESKI" as stored) and the dialog shown.
class SifreDTest : public ConfigStoreFixture
{
protected:
    void SetUp() override
    {
        ConfigStoreFixture::SetUp();
        const db::TableDefinition* user = FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("USER"));
        ASSERT_NE(user, nullptr);
        for (const QString& sql : db::DdlBuilder(FSDM->DB->dialect()).createTable(*user))
            FSDM->DB->execute(sql);
        folder.writeFile(QStringLiteral("Installation.Ini"), "[Guvenlik]\r\nGecici Sifre=586\r\n");
        FSDM->User = QStringLiteral("A");
        FSDM->isSifreDegissin = false;
    }

    void TearDown() override
    {
        if (dialog) DestroyForm(dialog);
        flushDeferredDeletes();
        ConfigStoreFixture::TearDown();
    }

    void addUser(const QString& code, const QString& storedPassword)
    {
        FSDM->DB->execute(QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI) VALUES (?,?)"),
                          {code, storedPassword});
    }

    QString storedPassword(const QString& code)
    {
        return FSDM->DB->query(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU=?"), {code})
            .rows.at(0)
            .at(0)
            .toString();
    }

    void open()
    {
        dialog = CreateForm<TFSifreD>();
        dialog->show();
    }

    // Types into the edits as a user does (the edits turn it upper case).
    void type(const QString& old, const QString& fresh, const QString& again)
    {
        for (auto [edit, text] :
             {std::pair{dialog->EESifre, old}, {dialog->EYSifre, fresh}, {dialog->EYSifre2, again}}) {
            edit->clear();
            QTest::keyClicks(edit, text);
        }
    }

    // Clicks the button as a user does: an error raised by its handler is shown.
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TFSifreD* dialog = nullptr;
};

struct RefusalCase
{
    const char* name;
    const char* user;
    const char* old;
    const char* fresh;
    const char* again;
    const char* message;
};

class SifreDRefusalTest : public SifreDTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(SifreDRefusalTest, RefusesAndStaysOpen)
{
    const RefusalCase& c = GetParam();
    addUser(QStringLiteral("A"), QStringLiteral("ESKI"));
    open();
    dialog->EUser->setText(QString::fromUtf8(c.user));
    type(QString::fromUtf8(c.old), QString::fromUtf8(c.fresh), QString::fromUtf8(c.again));
    click(dialog->BtnPost);
    EXPECT_EQ(uiDouble.messageTexts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(storedPassword(QStringLiteral("A")), QStringLiteral("ESKI"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SifreDRefusalTest,
    testing::Values(
        RefusalCase{"NewPasswordsDiffer", "A", "eski", "yeni1", "yeni2",
                    "Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."},
        RefusalCase{"UnknownUser", "B", "eski", "yeni", "yeni", "Kullanıcı kodu geçersiz!"},
        RefusalCase{"WrongOldPassword", "A", "esk", "yeni", "yeni", "Eski şifreniz hatalı!"},
        RefusalCase{"EmptyNewPassword", "A", "eski", "", "", "Yeni Şifrenizi Giriniz.!"},
        RefusalCase{"TemporaryPassword", "A", "eski", "586", "586", "Yeni Şifreniz Geçici Şifre Olamaz.!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SifreDTest, EmptyUserCodeStopsSilently)
{
    addUser(QStringLiteral("A"), QStringLiteral("ESKI"));
    open();
    dialog->EUser->clear();
    click(dialog->BtnPost);
    EXPECT_TRUE(uiDouble.asked().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SifreDTest, ChangeStoresTheNewPasswordAfterTheConfirmation)
{
    addUser(QStringLiteral("A"), QStringLiteral("ESKI"));
    open();
    EXPECT_EQ(dialog->EUser->text(), QStringLiteral("A"));
    type(QStringLiteral("eski"), QStringLiteral("yeni"), QStringLiteral("yeni"));
    EXPECT_EQ(dialog->EYSifre->text(), QStringLiteral("YENI"));
    uiDouble.answerNo().answerYes();
    click(dialog->BtnPost); // No: nothing changes
    EXPECT_EQ(storedPassword(QStringLiteral("A")), QStringLiteral("ESKI"));
    EXPECT_TRUE(dialog->isVisible());
    click(dialog->BtnPost);
    EXPECT_EQ(storedPassword(QStringLiteral("A")), QStringLiteral("YENI"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(uiDouble.messageTexts(), QStringList{QStringLiteral("Şifreniz başarı ile değiştirildi.")});
    dialog = nullptr; // freed on close
}

TEST_F(SifreDTest, ScrambledPasswordsAndTheSameTextAgain)
{
    PasswordsScrambled = true;
    addUser(QStringLiteral("A"), ScramblePassword(QStringLiteral("eski")));
    open();
    type(QStringLiteral("eski"), QStringLiteral("eski"), QStringLiteral("eski"));
    uiDouble.answerYes();
    click(dialog->BtnPost);
    EXPECT_EQ(storedPassword(QStringLiteral("A")), ScramblePassword(QStringLiteral("ESKI")));
    EXPECT_EQ(FSDM->DB->query(QStringLiteral("SELECT SIFRESIFRELI FROM [USER]")).rows.at(0).at(0).toInt(), 1);
    dialog = nullptr;
}

TEST_F(SifreDTest, MonthlyChangeIsNotedUnderTheLoggedInUser)
{
    WriteConfig(QStringLiteral("Login"), QStringLiteral("Aylik Sifre Degistirmek Zorunlu"),
                QStringLiteral("1"));
    addUser(QStringLiteral("A"), QStringLiteral(""));
    open();
    type(QString(), QStringLiteral("yeni"), QStringLiteral("yeni"));
    uiDouble.answerYes();
    click(dialog->BtnPost);
    const QString key =
        QDate::currentDate().toString(QStringLiteral("MM")) + QStringLiteral(". Ayda A Sifresi Degisti");
    ClearConfigCache();
    EXPECT_EQ(ReadConfig(QStringLiteral("Login"), key, QStringLiteral("0")), QStringLiteral("1"));
    dialog = nullptr;
}

TEST_F(SifreDTest, ForcedChangeCannotBeCancelled)
{
    FSDM->isSifreDegissin = true;
    open();
    click(dialog->BtnVazgec);
    QTest::keyClick(dialog->EUser, Qt::Key_Escape);
    EXPECT_EQ(uiDouble.messageTexts(), (QStringList{QStringLiteral("Şifrenizi Değiştirmelisiniz!"),
                                                    QStringLiteral("Şifrenizi Değiştirmelisiniz!")}));
    EXPECT_TRUE(dialog->isVisible());
    FSDM->isSifreDegissin = false;
    click(dialog->BtnVazgec);
    EXPECT_FALSE(dialog->isVisible());
    dialog = nullptr;
}

TEST_F(SifreDTest, EnterMovesToTheNextFieldAndShiftEnterBack)
{
    open();
    dialog->activateWindow();
    dialog->EESifre->setFocus();
    QTest::keyClick(dialog->EESifre, Qt::Key_Return);
    EXPECT_EQ(dialog->focusWidget(), dialog->EYSifre);
    QTest::keyClick(dialog->EYSifre, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(dialog->focusWidget(), dialog->EESifre);
}

TEST_F(SifreDTest, SystemPasswordThroughThePasswordWindow)
{
    RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Rapor Şifresi"), QStringLiteral("Gizli"));
    testsupport::onNextModal([](QWidget* modal) {
        auto* entry = qobject_cast<TFSifreGir*>(modal);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->windowTitle(), QStringLiteral("Rapor Şifresi Giriniz"));
        EXPECT_EQ(entry->ESifre->echoMode(), QLineEdit::Password);
        QTest::keyClicks(entry->ESifre, QStringLiteral("Gizli"));
        QTest::keyClick(entry->ESifre, Qt::Key_Return);
        if (entry->isVisible()) {
            ADD_FAILURE() << "Enter did not accept";
            entry->BtnPost->click();
        }
    });
    EXPECT_TRUE(AskSystemPassword(QStringLiteral("Rapor Şifresi"), QString()));
    testsupport::clickOnNextModal(QStringLiteral("BtnVazgec"));
    EXPECT_FALSE(AskSystemPassword(QStringLiteral("Rapor Şifresi"), QString()));
    flushDeferredDeletes();
}

} // namespace
