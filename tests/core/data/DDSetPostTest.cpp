/*
 * Checks what TDDSet does around a record change, mostly on table T with its row 12: the id taken
 * at append, the stamps, zeroes and nulls written by post, and the audit row in LOG for an edit or
 * delete. logIn sets the user that audit and stamps depend on, so it comes before the change.
 * column, scalar and logRows then read the database itself, not the dataset's buffer. Other tests
 * cover refused changes, failed posts, a missing log table and a detail set.
 */
#include "DDSetFixture.h"

#include "core/data/DDSet.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/WallClock.h"

namespace {

using PostTest = DDSetFixture;

// Names are padded to 12 characters and lines end in \r. A changed field shows old value, tab,
// arrow and new value; nulls stay blank and 2.5 is written with a comma. The password fields and
// the memo of T have no line here.
const QString DumpOfAliToVeli = "TID         : 12\r"
                                "ADI         : Ali\t--> Veli\r"
                                "ADET        : 1\r"
                                "DEPOID      : 4\r"
                                "FIYAT       : 2,5\r"
                                "TARIH       : \r"
                                "ADD_USERID  : \r"
                                "ADD_DATE    : \r"
                                "EDIT_USERID : \r"
                                "EDIT_DATE   : \r"
                                "SUBEID      : \r";

TEST_F(PostTest, AnEditWritesOneLogRowWithTheChangesAndTheDumpWithoutSecrets)
{
    logIn("S (PC1)", 0); // audit on, no user stamps
    auto t = openT();
    t->edit();
    t->fieldByName("ADI").setAsString("Veli");
    t->post();
    // logRows joins the columns of a log row with |, so the dump follows directly after the change
    // list.
    ASSERT_EQ(logRows(), QStringList({"YENILE|T|12|BP : ADI:Ali->Veli / |" + DumpOfAliToVeli}));
    EXPECT_EQ(scalar("SELECT [USER] FROM LOG").toString(), "S (PC1)");
    EXPECT_EQ(scalar("SELECT TARIH FROM LOG").toDate(), QDate::currentDate());
}

TEST_F(PostTest, AnEditWithoutChangeOrWithoutLoginWritesNoLogRow)
{
    logIn("S (PC1)", 0); // with user stamps every edit changes EDIT_DATE
    auto t = openT();
    t->edit();
    t->fieldByName("ADI").setAsString("Ali");
    t->post();
    EXPECT_TRUE(logRows().isEmpty());

    // An empty user name means nobody is logged in: the change is saved but not audited.
    logIn(QString(), 0);
    t->edit();
    t->fieldByName("ADI").setAsString("Veli");
    t->post();
    EXPECT_TRUE(logRows().isEmpty());
    EXPECT_EQ(column("ADI"), QStringList({"Veli"}));
}

TEST_F(PostTest, ADeleteDumpsEveryFieldButMemosAndPasswords)
{
    logIn();
    auto t = openT();
    t->deleteRecord();
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("SIL|T|12|BD|TID         : 12\rADI         : Ali\r"));
    for (const char* hidden : {"SIFRESI", "GIZLI", "PAROLA", "uzun not", "-->"})
        EXPECT_FALSE(rows[0].contains(hidden)) << hidden;
    EXPECT_TRUE(column("TID").isEmpty());
}

TEST_F(PostTest, QuotesBecomeBlanksInTheLogAndTurkishLettersComeBack)
{
    logIn();
    auto t = openT();
    t->edit();
    t->fieldByName("ADI").setAsString("O'Brien \"Şükrü\" İğdır");
    t->post();
    EXPECT_EQ(column("ADI"), QStringList({"O'Brien \"Şükrü\" İğdır"}));
    const QString change = scalar("SELECT DEGISIKLIK FROM LOG").toString();
    const QString dump = scalar("SELECT ICERIK1 FROM LOG").toString();
    // Each quote turns into one blank, so a quote beside a space leaves two blanks in the log; the
    // table keeps the quotes.
    EXPECT_TRUE(change.startsWith("BP : ADI:Ali->O Brien  Şükrü  İğdır / ")) << change.toStdString();
    EXPECT_TRUE(dump.contains("ADI         : Ali\t--> O Brien  Şükrü  İğdır\r")) << dump.toStdString();
}

TEST_F(PostTest, ALongTableNameIsKeptWhole)
{
    const QString table = "KONAKLAMA_REZERVASYON_ODA_DEGISIKLIKLERI"; // 40 characters
    exec("CREATE TABLE " + table + " (KID INT PRIMARY KEY, ADI NVARCHAR(20))");
    exec("INSERT INTO " + table + " VALUES (1, 'a')");
    logIn();
    TDDSet set;
    set.eTableName = table;
    set.open();
    set.deleteRecord();
    EXPECT_EQ(scalar("SELECT [TABLE] FROM LOG").toString(), table);
}

TEST_F(PostTest, InsertStampsTheUserTheDateAndTheBranch)
{
    logIn("S (PC1)", 7, "3");
    auto t = openT();
    t->eSubeZorunlu = true;
    // One second of slack, in case the stored time has lost its fraction.
    const QDateTime before = text::currentWallClock().addSecs(-1);
    t->append();
    EXPECT_EQ(t->fieldByName("SUBEID").asInteger(), 3); // from the new-record step
    t->fieldByName("ADI").setAsString("Yeni");
    t->post();
    EXPECT_EQ(column("ADD_USERID", "ADI='Yeni'"), QStringList({"7"}));
    EXPECT_EQ(column("SUBEID", "ADI='Yeni'"), QStringList({"3"}));
    EXPECT_GE(text::wallClockFromIsoText(column("ADD_DATE", "ADI='Yeni'").value(0)), before);
    EXPECT_EQ(column("EDIT_USERID", "ADI='Yeni'"), QStringList({""}));
    EXPECT_TRUE(logRows().isEmpty()); // inserts are not audited
}

TEST_F(PostTest, TheFirstEditorsIdStaysAndTheEditDateIsRenewed)
{
    // User 7 edits a row already stamped by 5: the id stays 5 while EDIT_DATE moves from 2001 to
    // today.
    exec("UPDATE T SET EDIT_USERID = 5, EDIT_DATE = '2001-01-01 10:00:00'");
    logIn("S (PC1)", 7);
    auto t = openT();
    t->edit();
    t->fieldByName("ADET").setAsInteger(2);
    t->post();
    EXPECT_EQ(column("EDIT_USERID"), QStringList({"5"}));
    EXPECT_EQ(QDateTime::fromString(column("EDIT_DATE").value(0), Qt::ISODate).date(), QDate::currentDate());
}

TEST_F(PostTest, NullNumbersBecomeZeroExceptIdsAndEmptyTextsBecomeNull)
{
    auto t = openT();
    t->append();
    t->fieldByName("ADI").setAsString("");
    // SIFRESI serves as the marker to find the row again, since ADI is left empty.
    t->fieldByName("SIFRESI").setAsString("x");
    t->post();
    const QString row = "SIFRESI='x'";
    EXPECT_EQ(column("ADET", row), QStringList({"0"}));
    EXPECT_EQ(column("FIYAT", row), QStringList({"0"}));
    EXPECT_EQ(column("DEPOID", row), QStringList({""}));
    EXPECT_EQ(column("SUBEID", row), QStringList({""}));
    // column gives an empty string for NULL as well as for empty text, so telling them apart takes
    // an IS NULL query.
    EXPECT_TRUE(scalar("SELECT ADI IS NULL FROM T WHERE " + row).toBool());

    // With this flag post leaves null numbers null and keeps an empty text as empty text.
    t->eNotSetNumFZero = true;
    t->append();
    t->fieldByName("ADI").setAsString("");
    t->fieldByName("SIFRESI").setAsString("y");
    t->post();
    EXPECT_EQ(column("ADET", "SIFRESI='y'"), QStringList({""}));
    EXPECT_EQ(column("ADI", "SIFRESI='y'"), QStringList({""}));
    EXPECT_FALSE(scalar("SELECT ADI IS NULL FROM T WHERE SIFRESI='y'").toBool());
}

TEST_F(PostTest, NewRecordsTakeTheirIdFromTheCounter)
{
    auto t = openT();
    t->append();
    EXPECT_EQ(t->fieldByName("TID").asInteger(), 13); // seeded from the largest id
    t->fieldByName("ADI").setAsString("a");
    t->post();
    t->append();
    EXPECT_EQ(t->fieldByName("TID").asInteger(), 14);
    t->cancel();
    // The id is taken at append, so cancelling 14 does not give it back and 15 is next.
    EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='T'").toInt(), 15);
}

TEST_F(PostTest, OnlyAFirstIntegerFieldWhoseFirstIdEndsItsNameCounts)
{
    // IDXID is not counted because the first ID in its name sits at the start, though the name
    // also ends in ID. KODID drops out by its text type, and subeid shows that case does not
    // matter.
    const struct
    {
        const char* firstColumn;
        bool counted;
    } cases[] = {
        {"SUBEID INT", true},          {"IDNO INT", false},       {"IDXID INT", false},
        {"KODID NVARCHAR(10)", false}, {"subeid SMALLINT", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new table per case has no rows and no counter row, so a counted id is 1.
        const QString table = QStringLiteral("CT%1").arg(++n);
        exec(QStringLiteral("CREATE TABLE %1 (%2, ADI NVARCHAR(10))")
                 .arg(table, QLatin1String(c.firstColumn)));
        TDDSet set(QStringLiteral("t") + table);
        set.eTableName = table;
        set.open();
        set.append();
        EXPECT_EQ(!set.field(0).isNull(), c.counted) << c.firstColumn;
        if (c.counted) {
            EXPECT_EQ(set.field(0).asInteger(), 1) << c.firstColumn;
        }
        set.cancel();
    }
}

TEST_F(PostTest, AReopenedSetCountsStampsAndZeroesByTheFieldsOfItsNewOpen)
{
    logIn("S (PC1)", 7);
    exec("CREATE TABLE CTA (ADI NVARCHAR(10), ADET INT, ADD_USERID INT)");
    TDDSet set("tSwitch");
    const auto postRow = [&](const QString& Table, const QString& Name) {
        set.close();
        set.eTableName = Table;
        set.open();
        set.append();
        set.fieldByName("ADI").setAsString(Name);
        set.post();
    };
    // CTA starts with a text field, so no id is counted there. Going to T and back would show up
    // field positions kept from an earlier open, as ADET and ADD_USERID sit elsewhere in the two
    // tables.
    postRow("CTA", "a1");
    postRow("T", "t1"); // TID first: counted
    postRow("CTA", "a2");
    EXPECT_EQ(column("TID", "ADI='t1'"), QStringList({"13"}));
    EXPECT_EQ(column("ADET", "ADI='t1'"), QStringList({"0"}));
    EXPECT_EQ(column("ADD_USERID", "ADI='t1'"), QStringList({"7"}));
    EXPECT_EQ(column("DEPOID", "ADI='t1'"), QStringList({""}));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(ADI || ':' || ADET || ':' || ADD_USERID, ' ') FROM CTA"),
              "a1:0:7 a2:0:7");
}

TEST_F(PostTest, RefusedKindsOfChangeAbortSilently)
{
    auto t = openT();
    // With ukModify alone, append and delete are refused at the call itself, so the set stays in
    // Browse.
    t->eAllowedUpdateKinds = ukModify;
    EXPECT_THROW(t->append(), stop::SilentAbort);
    EXPECT_THROW(t->deleteRecord(), stop::SilentAbort);
    t->eAllowedUpdateKinds = ukInsert;
    EXPECT_THROW(t->edit(), stop::SilentAbort);
    EXPECT_EQ(t->state(), db::DatasetState::Browse);
    EXPECT_EQ(column("TID"), QStringList({"12"}));
}

TEST_F(PostTest, AKeyViolationFailsThroughThePostErrorEventAndWritesNothing)
{
    exec("INSERT INTO T (TID, ADI) VALUES (20, 'Veli')");
    logIn();
    auto t = openT();
    QString reported;
    // Fail lets the error go on out of post, and the set stays in Insert with its values.
    t->events.onPostError = [&reported](db::Dataset&, const db::DbError& e) {
        reported = e.text();
        return db::PostErrorAction::Fail;
    };
    // The counter gives this row 21, above the largest id 20, so the clash is on ADI, where Ali
    // belongs to row 12.
    t->append();
    t->fieldByName("ADI").setAsString("Ali");
    EXPECT_THROW(t->post(), db::DbError);
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_EQ(t->state(), db::DatasetState::Insert);
    EXPECT_EQ(t->fieldByName("ADI").asString(), "Ali");
    t->cancel();

    t->last();
    t->edit();
    t->fieldByName("ADI").setAsString("Ali"); // taken by row 12
    EXPECT_THROW(t->post(), db::DbError);
    EXPECT_EQ(t->state(), db::DatasetState::Edit);
    EXPECT_EQ(column("ADI"), QStringList({"Ali", "Veli"}));
    EXPECT_TRUE(logRows().isEmpty()); // no audit row for a change that did not happen
}

TEST_F(PostTest, NullsOfEveryKindAreWrittenAndRead)
{
    auto t = openT();
    t->eNotSetNumFZero = true;
    t->append();
    const int id = t->fieldByName("TID").asInteger();
    t->post();
    t->close();
    t->open();
    ASSERT_TRUE(t->locate("TID", {id}));
    // Starts at 1 because field 0 is TID, filled by the counter. Without a login no stamps are
    // set, so the rest can be null.
    for (int i = 1; i < t->fieldCount(); ++i)
        EXPECT_TRUE(t->field(i).isNull()) << t->field(i).name().toStdString();
}

TEST_F(PostTest, AFailingLogRowIsShownAndTheChangeStays)
{
    // Without the table the audit insert fails, but the change stays saved; the error becomes a
    // message instead of an exception from post.
    exec("DROP TABLE LOG");
    logIn();
    auto t = openT();
    t->edit();
    t->fieldByName("ADI").setAsString("Veli");
    t->post();
    EXPECT_EQ(column("ADI"), QStringList({"Veli"}));
    ASSERT_EQ(ui.messageTexts().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].startsWith("Log Kaydedilemedi; "));
}

TEST_F(PostTest, ADetailTakesTheMastersKeyOnPost)
{
    exec("CREATE TABLE D (DID INT PRIMARY KEY, TID INT, ACIKLAMA NVARCHAR(20))");
    auto t = openT();
    TDDSet d(QStringLiteral("tD"));
    d.eTableName = "D";
    d.eMasterDetayFilter = "TID = :TID";
    d.setMasterSource(t.get());
    d.open();
    d.append();
    d.fieldByName("ACIKLAMA").setAsString("satır");
    // Post copies 12 from the master's current row into TID; left null, the new row would fall
    // outside the filter TID = :TID.
    d.post();
    EXPECT_EQ(scalar("SELECT TID FROM D").toInt(), 12);
    EXPECT_EQ(d.recordCount(), 1);
}

} // namespace
