/*
 * Checks the datasets that the data module shares with the rest of the program: master and detail
 * links, default values, a delete that asks first, missing columns and the parent levels of
 * LOCATIONS. These tests run on a fixture whose constructor creates USER and USERD and fills them.
 * Two tests without that fixture check the transaction events, first on a connection with a
 * recording backend and then on the module's main connection.
 */
#include "DDSetFixture.h"

#include "core/data/KorvanaDB.h"
#include "core/data/SDM.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/SilentAbort.h"
#include "support/DataModuleFolder.h"

#include <stdexcept>

namespace {

// Seeds one user whose code holds a quote and rights rows for two codes, so a test can tell the
// rows selected through the user from those that merely exist.
class SharedDatasetsTest : public DDSetFixture
{
protected:
    SharedDatasetsTest()
    {
        for (const char* table : {"USER", "USERD"})
            CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, table), sdm->DB);
        exec("INSERT INTO [USER] (KODU, ADI) VALUES ('O''NEIL', 'Ayşe')");
        exec("INSERT INTO USERD (KODU, FORM) VALUES ('O''NEIL', 'Kullanıcılar')");
        exec("INSERT INTO USERD (KODU, FORM) VALUES ('BASKA', 'Kullanıcılar')");
    }
};

TEST_F(SharedDatasetsTest, UsersAndTheirRightsAreMasterAndDetail)
{
    TDDSet& users = *sdm->tUser;
    users.open();
    sdm->tUserD->open();
    // USERD holds two rows, but only the one with the current user's KODU is counted. The quote in
    // O'NEIL has to survive the link between the datasets.
    EXPECT_EQ(sdm->tUserD->recordCount(), 1);
    EXPECT_EQ(sdm->tUserD->fieldByName("KODU").asString(), "O'NEIL");
    EXPECT_EQ(sdm->tLog->eOrder, "TARIH DESC,SAAT DESC");
    EXPECT_EQ(sdm->TSAYACLAR->eFilter, "1=0");
    EXPECT_EQ(sdm->TSEMT->masterSource(), sdm->TMAHALLE.get());
    EXPECT_EQ(sdm->tSIRKETLER->connection(), sdm->DBSetup);
}

TEST_F(SharedDatasetsTest, ANewUserStartsAtLevelSeven)
{
    sdm->tUser->open();
    sdm->tUser->append();
    EXPECT_EQ(sdm->tUser->fieldByName("YETKISI").asInteger(), 7);
    sdm->tUser->cancel();
}

TEST_F(SharedDatasetsTest, DeletingAUserAsksAndTakesItsRightsAlong)
{
    TDDSet& users = *sdm->tUser;
    users.open();
    // The answer has to be set before the delete, because the question is asked inside
    // deleteRecord.
    ui.answerNo();
    try {
        users.deleteRecord();
        FAIL() << "the delete went on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "İşlem iptal Edildi");
    }
    // A refusal comes out as an exception and leaves both tables as they were.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [USER]").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM USERD").toInt(), 2);

    ui.answerYes();
    users.deleteRecord();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM [USER]").toInt(), 0);
    EXPECT_EQ(column("1", "0=1"), QStringList()); // T untouched
    // The cascade is limited to the deleted user's code, so the row of BASKA stays.
    EXPECT_EQ(scalar("SELECT KODU FROM USERD").toString(), "BASKA");
    ASSERT_FALSE(ui.asked().isEmpty());
    EXPECT_EQ(ui.asked().first().text, "Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?");
}

TEST_F(SharedDatasetsTest, TheUserDatasetBringsItsTableUpToDate)
{
    // The table starts with USERID and KODU only, and opening it with the field list of tUser
    // throws. After CreateTableFromDataSet the dataset is active without a second open call.
    exec("CREATE TABLE ESKIUSER (USERID INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(100))");
    TDDSet old;
    old.eTableName = "ESKIUSER";
    old.FieldDefs = sdm->tUser->FieldDefs;
    EXPECT_THROW(old.open(), db::DbError);
    CreateTableFromDataSet(old);
    EXPECT_TRUE(old.isActive());
    EXPECT_TRUE(old.findField("SIFRESIFRELI"));
}

TEST_F(SharedDatasetsTest, TheLocationChainKeepsLevelsAndGuardsParents)
{
    CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Setup, "LOCATIONS"), sdm->DBSetup);
    TDDSet& countries = *sdm->TULKE;
    TDDSet& cities = *sdm->TSEHIRLER;
    countries.open();
    countries.append();
    countries.fieldByName("NAME").setAsString("Türkiye");
    countries.post();
    // The test sets only NAME; the dataset itself fills in REFTYPE, 1 for a country and 2 for a
    // city.
    EXPECT_EQ(countries.fieldByName("REFTYPE").asInteger(), 1);
    cities.open();
    cities.append();
    cities.fieldByName("NAME").setAsString("İzmir");
    cities.post();
    const db::ResultSet city = sdm->DBSetup->query("SELECT REFTYPE, REFID FROM LOCATIONS WHERE NAME='İzmir'");
    ASSERT_EQ(city.rows.size(), 1u);
    EXPECT_EQ(city.rows[0][0].toInt(), 2);
    // The city refers to the country that was the current record when it was posted.
    EXPECT_EQ(city.rows[0][1].toLongLong(), countries.fieldByName("ID").asLargeInt());

    // Records have to be deleted from the bottom up: the country is refused while the city refers
    // to it and can go once the city is gone.
    EXPECT_THROW(countries.deleteRecord(), stop::SilentAbort);
    EXPECT_EQ(ui.messageTexts().value(0), "Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz.");
    cities.deleteRecord();
    countries.deleteRecord();
    EXPECT_TRUE(sdm->DBSetup->query("SELECT ID FROM LOCATIONS").rows.empty());
}

TEST(KorvanaDBTransactions, EventsReportEachEndWithItsError)
{
    TKorvanaDB connection(QStringLiteral("KorvanaDBEvents"));
    auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Refers to the backend object itself, not to the pointer, so it stays usable after the move
    // below.
    auto& recording = *backend;
    connection.setBackend(std::move(backend));
    QStringList events;
    connection.OnBeginTransComplete = [&events] { events << "begin"; };
    connection.OnCommitTransComplete = [&events](const db::DbError* e) {
        events << (e ? "commit failed" : "commit");
    };
    connection.OnRollbackTransComplete = [&events](const db::DbError* e) {
        events << (e ? "rollback failed" : "rollback");
    };
    connection.StartTrans();
    // A second StartTrans inside a running transaction raises no event and sends no statement, and
    // one CommitTrans ends it. The two begins come from the first StartTrans and from BeginTrans.
    connection.StartTrans();
    connection.CommitTrans();
    connection.BeginTrans();
    connection.RollbackTrans();
    EXPECT_EQ(events, QStringList({"begin", "commit", "begin", "rollback"}));
    EXPECT_EQ(recording.statements().count("BEGIN TRANSACTION"), 2);
    connection.close();
    // On a closed connection the commit throws, and the event still fires with a non-null error.
    EXPECT_THROW(connection.CommitTrans(), db::DbError);
    EXPECT_EQ(events.last(), "commit failed");
}

TEST(KorvanaDBTransactions, TheMainConnectionKeepsTheTransactionLog)
{
    testsupport::DataModuleFolder module;
    EXPECT_TRUE(FSDM->DB->OnBeginTransComplete);
    EXPECT_TRUE(FSDM->DB->OnCommitTransComplete);
    EXPECT_TRUE(FSDM->DB->OnRollbackTransComplete);
    EXPECT_FALSE(FSDM->DBSetup->OnBeginTransComplete);
}

} // namespace
