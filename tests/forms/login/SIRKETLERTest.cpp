/*
 * Checks the window that lists the companies and, below each company, the user lists that open it.
 * Both datasets read the setup database: tDBG holds the companies, and TDBD follows its current
 * row. The tests rely on SetUp leaving tDBG on the first company. They cover the masked connection
 * string, the link between the two datasets, the check on a new list's database name and the
 * reading of users from a company's file.
 */
#include "LoginFixture.h"

#include "core/data/DDSet.h"
#include "core/login/Companies.h"
#include "forms/login/SIRKETLER.h"
#include "platform/db/dataset/Field.h"

#include <QPlainTextEdit>
#include <stdexcept>

namespace {

// The company list over two companies of the setup file; the first holds a
// password in its connection string and two user lists.
class SIRKETLERTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        execute(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YGRUBU) VALUES ('A','Ayşe',0)"));
        executeSetup(
            QStringLiteral("INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,SIRKETCS,MODUL) VALUES "
                           "(1,'Birinci','Provider=SQLOLEDB;User ID=sa;Password=gizli;Data Source=SRV',1)"));
        executeSetup(
            QStringLiteral("INSERT INTO SIRKETLER (SIRKETID,SIRKETADI,MODUL) VALUES (2,'İkinci',1)"));
        // Company 1 gets two lists and company 2 gets one, so the record count alone tells which
        // company TDBD is showing.
        executeSetup(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID,[DATABASE],KULLANICILAR) VALUES "
                                    "(1,'KORVANA.db',',A,'),(1,'KORVANA.db',',B,'),(2,'KORVANA.db',',C,')"));
        form = CreateForm<TFSIRKETLER>();
        form->show();
        form->tDBG->first();
    }

    TFSIRKETLER* form = nullptr;
};

} // namespace

TEST_F(SIRKETLERTest, ThePasswordOfTheConnectionStringIsNeverShown)
{
    ASSERT_TRUE(form->tDBG->isActive());
    EXPECT_EQ(form->tDBG->fieldByName(QStringLiteral("SIRKETADI")).asString(), QStringLiteral("Birinci"));
    EXPECT_TRUE(form->MSIRKETCS->isReadOnly());
    EXPECT_FALSE(form->MSIRKETCS->toPlainText().contains(QStringLiteral("gizli")));
    // Only the value is masked; the key stays readable, so one can still see that a password is
    // set.
    EXPECT_TRUE(form->MSIRKETCS->toPlainText().contains(QStringLiteral("Password=*****")));
    EXPECT_FALSE(form->tDBG->fieldByName(QStringLiteral("SIRKETCS")).isVisible());
}

TEST_F(SIRKETLERTest, TheUserListsFollowTheCompany)
{
    EXPECT_EQ(form->TDBD->recordCount(), 2);
    form->tDBG->next();
    EXPECT_EQ(form->TDBD->recordCount(), 1);
    EXPECT_EQ(form->TDBD->fieldByName(QStringLiteral("KULLANICILAR")).asString(), QStringLiteral(",C,"));
}

TEST_F(SIRKETLERTest, ANewUserListTakesTheCompanyAndADatabaseOfTheList)
{
    EXPECT_EQ(form->qDatabase, QStringList{QStringLiteral("KORVANA.db")});
    form->TDBD->append();
    EXPECT_EQ(form->TDBD->fieldByName(QStringLiteral("SIRKETID")).asInteger(), 1);
    form->TDBD->fieldByName(QStringLiteral("DATABASE")).setValue(QStringLiteral("OTEL]..[USER]; --"));
    // The database name must be one of qDatabase, and post() refuses others. The record stays in
    // editing after the refusal, so the corrected name can be posted, which makes 2 + 1 = 3 lists.
    EXPECT_THROW(form->TDBD->post(), std::runtime_error);
    form->TDBD->fieldByName(QStringLiteral("DATABASE")).setValue(QStringLiteral("KORVANA.db"));
    form->TDBD->post();
    EXPECT_EQ(form->TDBD->recordCount(), 3);
}

TEST_F(SIRKETLERTest, TheUsersComeFromTheCompanyFile)
{
    // Each entry is the code and the name joined by a space. A name that leads out of the folder
    // is refused before any users are returned.
    EXPECT_EQ(CompanyDatabaseUsers(QStringLiteral("KORVANA.db")), QStringList{QStringLiteral("A Ayşe")});
    EXPECT_THROW(CompanyDatabaseUsers(QStringLiteral("../KORVANA.db")), std::invalid_argument);
}
