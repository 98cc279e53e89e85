/*
 * Exercises a database selection dialog that offers embedded files on one page and server
 * databases on the other. Each test starts from a dialog that is built but not yet shown, with its
 * server connection swapped for a recording backend, so canned answers go in first and the SQL
 * sent can be read afterwards. Later tests also drive the steps after a choice is confirmed and
 * the rights check when the form is opened by name. Those two depend on shared session state such
 * as FSDM and UserLevel, which they set before acting.
 */
#include "LoginFixture.h"

#include "core/data/Config.h"
#include "core/desktop/FormRouter.h"
#include "forms/login/DYSec.h"
#include "forms/login/Login2.h"
#include "platform/db/Connection.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <stdexcept>

namespace {

// Builds a one-column result with one row per value, so names({"OTEL", "OTEL2"}) reads like two
// rows of a sysdatabases query.
db::ResultSet names(std::initializer_list<const char*> values)
{
    std::vector<QVariantList> rows;
    for (const char* value : values)
        rows.push_back({QString::fromUtf8(value)});
    return db::ResultSet::fromValues({QStringLiteral("name")}, rows);
}

// The selection dialog on the embedded database; its server connection
// answers through a recording backend.
class DYSecTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        dialog = CreateForm<TFDYSec>();
        auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
        // The raw pointer must be taken before the move, because the connection owns the backend
        // afterwards. It is usable only while the dialog's connection keeps that backend.
        server = backend.get();
        dialog->DBC->setBackend(std::move(backend));
    }

    QString failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<none>");
    }

    TFDYSec* dialog = nullptr;
    db::RecordingBackend* server = nullptr;
};

} // namespace

TEST_F(DYSecTest, TheEmbeddedPageListsTheCompanyFilesOnly)
{
    // Written before the dialog is shown, so the list has a .db file it must reject by content,
    // not by extension.
    folder.writeFile(QStringLiteral("DB/bozuk.db"), "not a database");
    dialog->show();
    QStringList files;
    for (int i = 0; i < dialog->FLB->count(); ++i)
        files << dialog->FLB->item(i)->text();
    EXPECT_EQ(files, QStringList{QStringLiteral("KORVANA.db")});
    EXPECT_EQ(dialog->PC->currentIndex(), 0);
}

TEST_F(DYSecTest, ShowDbsListsTheModulesDatabasesWithoutAPassword)
{
    server->answer(QStringLiteral("sysdatabases"), names({"OTEL", "OTEL2"}));
    dialog->show();
    dialog->PC->setCurrentIndex(1);
    // The semicolon would split the connection string and inject a Database key if it were not
    // quoted. The last check expects the whole text to stay inside Data Source.
    dialog->ESQLServerName->setText(QStringLiteral("SRV;Database=x"));
    dialog->ESQLServerUser->setText(QStringLiteral("sa"));
    dialog->ESQLServerPsd->clear();
    dialog->RServer->click();
    EXPECT_EQ(
        server->statements().last(),
        QStringLiteral(
            "SELECT TOP 1000 name FROM sysdatabases WHERE dbid>4 AND Object_id(NAME+'.DBO.RES', 'U')>0"));
    EXPECT_EQ(dialog->DBGSec->count(), 2);
    const QString connection = dialog->DBC->connectionString();
    EXPECT_TRUE(connection.contains(QStringLiteral(";Persist Security Info=False;")))
        << connection.toStdString();
    EXPECT_FALSE(connection.contains(QStringLiteral("Password")));
    EXPECT_TRUE(connection.contains(QStringLiteral("Data Source=\"SRV;Database=x\"")))
        << connection.toStdString();
}

TEST_F(DYSecTest, TheServerPageRefusesMissingInput)
{
    dialog->show();
    dialog->PC->setCurrentIndex(1);
    dialog->ESQLServerName->setText(QStringLiteral("SRV"));
    dialog->ESQLServerUser->clear();
    // The handler is called directly so that its exception reaches failureOf. With no user name it
    // must fail before any statement goes to the server.
    EXPECT_NE(failureOf([this] { dialog->RServerClick(); }), QStringLiteral("<none>"));
    EXPECT_TRUE(server->statements().isEmpty());
    dialog->ESQLServerUser->setText(QStringLiteral("sa"));
    // The user name is filled in by now, but no database list was ever loaded, so confirming is
    // still refused.
    EXPECT_EQ(failureOf([this] { dialog->BtnPostClick(); }), QStringLiteral("Önce Databaseleri Seçiniz"));
}

TEST_F(DYSecTest, ANewDatabaseNeedsANameNoServerDatabaseHas)
{
    server->answer(QStringLiteral("dbid>4"), names({"OTEL"}));
    // The two answers are told apart by statement text: the module listing filters on dbid>4 and
    // selects TOP 1000, so it does not contain this second fragment. Muhasebe appears only in the
    // full server list.
    server->answer(QStringLiteral("SELECT name FROM sysdatabases"), names({"OTEL", "Muhasebe"}));
    dialog->show();
    const QByteArray iniBefore = folder.readFile(QStringLiteral("Database.Ini"));
    dialog->PC->setCurrentIndex(1);
    dialog->ESQLServerName->setText(QStringLiteral("SRV"));
    dialog->ESQLServerUser->setText(QStringLiteral("sa"));
    dialog->EDBName->setText(QStringLiteral("a]b;c' d"));
    // The key handler strips the bracket, semicolon, quote and space, turning a]b;c' d into abcd.
    dialog->EDBNameKeyUp();
    EXPECT_EQ(dialog->EDBName->text(), QStringLiteral("abcd"));
    dialog->EDBName->setText(QStringLiteral("MUHASEBE")); // not in the module's list, but on the server
    EXPECT_EQ(failureOf([this] { dialog->YSKurClick(); }),
              QStringLiteral("Please Enter A Different Database Name"));
    // The refused name is cleared, so the next call meets the empty-name check instead. MUHASEBE
    // clashed with Muhasebe, so the comparison ignores case.
    EXPECT_TRUE(dialog->EDBName->text().isEmpty());
    EXPECT_EQ(failureOf([this] { dialog->YSKurClick(); }), QStringLiteral("Please Enter New Database Name"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Database.Ini")), iniBefore);
}

TEST_F(DYSecTest, TheRecheckRunsTheEntryGateOnTheUsersGroupRow)
{
    RegisterWindowClass<TFLogin2>(QStringLiteral("TFLogin2"));
    execute(QStringLiteral("INSERT INTO [USER] (KODU,YGRUBU,YETKISI,ONBURO) VALUES ('GENEL',1,5,1)"));
    execute(QStringLiteral(
        "INSERT INTO [USER] (KODU,GRUBU,YGRUBU,SIFRESI,ONBURO) VALUES ('A','GENEL',0,'PW',1)"));
    WriteConfig(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"),
                QStringLiteral("1"));
    struct Case
    {
        const char* group;
        bool loginAsked;
        const char* userG;
        int level;
    };
    // GENEL matches the group row inserted above, so its level 5 is taken over without a login.
    // YOK has no row, so the login form appears, and rejecting it leaves the group empty and the
    // level 0.
    for (const Case& c : {Case{"GENEL", false, "GENEL", 5}, Case{"YOK", true, "", 0}}) {
        execute(QStringLiteral("UPDATE [USER] SET GRUBU=? WHERE KODU='A'"), {QString::fromUtf8(c.group)});
        FSDM->User = QStringLiteral("A");
        FSDM->UserSifre = QStringLiteral("PW");
        // Group and level are reset on each pass, otherwise the values from the GENEL pass could
        // carry over into the YOK pass.
        FSDM->UserG.clear();
        UserLevel = 0;
        // Confirming may destroy the dialog, in which case the QPointer becomes null and the
        // cleanup below skips it.
        const QPointer<TFDYSec> selection = CreateForm<TFDYSec>();
        selection->show();
        selection->FLB->setCurrentRow(0);
        uiDouble.answerYes();
        bool asked = false;
        if (c.loginAsked)
            testsupport::onNextModal([&asked](QWidget* modal) {
                asked = qobject_cast<TFLogin2*>(modal) != nullptr;
                static_cast<TFormML*>(modal)->reject();
            });
        selection->BtnPostClick();
        EXPECT_EQ(asked, c.loginAsked) << c.group;
        EXPECT_EQ(FSDM->UserG, QString::fromUtf8(c.userG)) << c.group;
        EXPECT_EQ(UserLevel, c.level) << c.group;
        if (selection) DestroyForm(selection);
        testsupport::flushDeferredDeletes();
    }
}

TEST_F(DYSecTest, OpenedByNameItNeedsTheOpenRightOnceAUserHasLoggedIn)
{
    DestroyForm(dialog);
    testsupport::flushDeferredDeletes();
    RegisterWindowClass<TFDYSec>(QStringLiteral("TFDYSec"));
    RightsActive = true;
    UserLevel = 0;
    NoRightMessage.clear();
    FSDM->UserG = QStringLiteral("KAT");
    // Opens the form by name and reports whether a modal appeared, rejecting it at once so the
    // call returns.
    const auto opens = [] {
        bool shown = false;
        testsupport::onNextModal(
            [&shown](QWidget* modal) {
                shown = true;
                static_cast<TFormML*>(modal)->reject();
            },
            2000);
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFDYSec"), form, 0, nullptr, true);
        // If no modal came up, the armed step is still waiting and holds a reference to the local
        // flag, so it has to be dropped before returning.
        testsupport::cancelPendingModalSteps();
        testsupport::flushDeferredDeletes();
        return shown;
    };

    FSDM->User.clear();
    EXPECT_TRUE(opens()) << "at start, before any login";
    FSDM->User = QStringLiteral("A");
    {
        const testsupport::NoModalExpected none;
        QWidget* form = nullptr;
        OpenForm(QStringLiteral("TFDYSec"), form, 0, nullptr, true);
    }
    // The message names KAT, the group code, and not user A, so the right is looked up by group.
    EXPECT_EQ(uiDouble.messageTexts(),
              QStringList({"KAT Kodlu Grup veya Kullanıcının Database Operations Formunu Açma Yetkisi Yok"}));
    execute(QStringLiteral("INSERT INTO USERD (KODU,FORM,YENILE) VALUES ('KAT','Database Operations',1)"));
    // The refusal above has already consulted the rights, so the cache is emptied for the new
    // USERD row to be seen.
    ClearRightsCache();
    EXPECT_TRUE(opens()) << "a logged-in user with the edit right";
}
