/*
 * Tests TDDTransaction as a unit of work: datasets join it, their posts and deletes stay in
 * memory, and its Post writes them all in one database transaction, masters before details, while
 * Cancel throws them away. The main fixture links a master and a detail, switches on cached
 * updates, lets both join and then opens the unit, in that order. Callbacks on the connection
 * collect the writes and transaction events, and direct queries show what the database really
 * holds. A last fixture uses a recorded SQL Server to compare exact statements, their order and
 * their bound values.
 */
#include "DDSetFixture.h"

#include "core/data/DDSet.h"
#include "core/data/DDTransaction.h"
#include "core/data/KorvanaDB.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/SilentAbort.h"

namespace {

// A master M and its detail D (detail ids from the counter, ACIKLAMA unique)
// in one unit of work with cached updates; the statements sent and the
// transaction events are recorded.
class UnitOfWorkTest : public DDSetFixture
{
protected:
    // The tables are filled before the unit opens, so the sets start on master 1 and detail 10.
    // The callbacks are installed last, which keeps the setup statements out of the recorded
    // lists.
    UnitOfWorkTest()
    {
        exec("CREATE TABLE M (MID INT PRIMARY KEY, ADI NVARCHAR(20))");
        exec("CREATE TABLE D (DID INT PRIMARY KEY, MID INT, ACIKLAMA NVARCHAR(20) UNIQUE)");
        exec("INSERT INTO M VALUES (1, 'bir')");
        exec("INSERT INTO D VALUES (10, 1, 'on')");
        m.eTableName = "M";
        d.eTableName = "D";
        // The detail shows the rows of the current master; ":MID" takes its value from the master
        // row through the link set below.
        d.eMasterDetayFilter = "MID = :MID";
        d.eOrder = "DID";
        d.setMasterSource(&m);
        unit.SetCachedUpdates(true);
        m.SeteTransaction(&unit);
        d.SeteTransaction(&unit);
        unit.Open();
        sdm->DB->setWillExecute([this](db::Connection&, const QString& sql) {
            const bool write =
                sql.startsWith("INSERT") || sql.startsWith("UPDATE") || sql.startsWith("DELETE");
            if (write && !sql.contains("SAYACLAR")) writes << sql; // the counter's own statements aside
        });
        sdm->DB->OnBeginTransComplete = [this] { events << "begin"; };
        // The error argument is ignored, so an entry says that the callback ran and nothing about
        // success.
        sdm->DB->OnCommitTransComplete = [this](const db::DbError*) { events << "commit"; };
        sdm->DB->OnRollbackTransComplete = [this](const db::DbError*) { events << "rollback"; };
    }

    // Sets the text alone: DID comes from the counter and MID from the current master row, so the
    // master must stand on the right row first. Afterwards the detail stays on the new row, which
    // callers use to read, edit or delete it.
    void addDetail(const QString& text)
    {
        d.append();
        d.fieldByName("ACIKLAMA").setAsString(text);
        d.post();
    }

    // Asks the connection and not the datasets, so pending changes do not show. Each row becomes
    // one string with commas between its fields, such as "1,a".
    QStringList rows(const QString& sql)
    {
        QStringList values;
        for (const auto& row : sdm->DB->query(sql).rows) {
            QStringList fields;
            for (int c = 0; c < row.size(); ++c)
                fields << row[c].toString();
            values << fields.join(',');
        }
        return values;
    }

    TDDSet m{QStringLiteral("tM")};
    TDDSet d{QStringLiteral("tD")};
    TDDTransaction unit;
    QStringList writes;
    QStringList events;
};

TEST_F(UnitOfWorkTest, AMasterAndTwoDetailsAreWrittenMastersFirstInOneTransaction)
{
    m.append();
    m.fieldByName("ADI").setAsString("iki");
    m.post();
    // The key is known before anything is saved, because the counter hands it out for the new row.
    // The details added next can therefore already carry it.
    const int master = m.fieldByName("MID").asInteger();
    addDetail("a");
    addDetail("b");
    EXPECT_TRUE(unit.HasChanges());
    EXPECT_TRUE(rows("SELECT MID FROM M WHERE ADI='iki'").isEmpty()); // nothing written yet
    ASSERT_TRUE(unit.Post());
    EXPECT_EQ(events, QStringList({"begin", "commit"}));
    ASSERT_EQ(writes.size(), 3);
    EXPECT_TRUE(writes[0].startsWith("INSERT INTO [M] ([MID],[ADI]) VALUES (?,?)"));
    EXPECT_TRUE(writes[1].startsWith("INSERT INTO [D] "));
    EXPECT_TRUE(writes[2].startsWith("INSERT INTO [D] "));
    // MID<>1 leaves out the row from the setup. Both new details must hold the key that the master
    // got before saving.
    EXPECT_EQ(rows("SELECT MID,ACIKLAMA FROM D WHERE MID<>1 ORDER BY DID"),
              QStringList({QString::number(master) + ",a", QString::number(master) + ",b"}));
    EXPECT_FALSE(unit.HasChanges());
}

TEST_F(UnitOfWorkTest, TwoEditsOfARowWriteOneUpdateOfBothFields)
{
    exec("ALTER TABLE M ADD NOTU NVARCHAR(20)");
    // Closed and opened again so that the set gets a field for the column just added.
    m.close();
    unit.Open();
    m.edit();
    m.fieldByName("ADI").setAsString("BİR");
    m.post();
    m.edit();
    m.fieldByName("NOTU").setAsString("not");
    m.post();
    ASSERT_TRUE(unit.Post());
    // The two posts concern the same row, so they are merged into one UPDATE that names both
    // changed fields.
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(writes[0].startsWith("UPDATE [M] SET [ADI] = ?,[NOTU] = ? WHERE [MID]=?"))
        << writes[0].toStdString();
    EXPECT_EQ(rows("SELECT ADI,NOTU FROM M"), QStringList({"BİR,not"}));
}

TEST_F(UnitOfWorkTest, ARowInsertedAndDeletedBeforePostIsOnlyDeletedById)
{
    addDetail("gecici");
    const int id = d.fieldByName("DID").asInteger();
    d.deleteRecord();
    ASSERT_TRUE(unit.Post());
    // The row had its id from the counter, so it is deleted by that id although it was never
    // inserted. The DELETE matches no row and does no harm.
    EXPECT_EQ(writes, QStringList({"DELETE FROM [D] WHERE [DID]=?"}));
    EXPECT_TRUE(rows("SELECT DID FROM D WHERE DID=" + QString::number(id)).isEmpty());
}

TEST_F(UnitOfWorkTest, ADeletedRowIsDeletedByItsFirstField)
{
    d.deleteRecord();
    // The deletion is still pending here, so the database keeps row 10 until the unit posts.
    EXPECT_EQ(rows("SELECT DID FROM D"), QStringList({"10"}));
    ASSERT_TRUE(unit.Post());
    EXPECT_TRUE(rows("SELECT DID FROM D").isEmpty());
}

TEST_F(UnitOfWorkTest, AFailingSecondMemberRollsBackEverythingAndARetryGoesThrough)
{
    m.edit();
    m.fieldByName("ADI").setAsString("değişti");
    m.post();
    addDetail("on"); // violates the unique ACIKLAMA of row 10
    // The master's UPDATE goes first and succeeds, then the detail's INSERT breaks the unique
    // rule. The exception reaches the caller after the rollback, which also undoes the master's
    // change.
    EXPECT_THROW(unit.Post(), db::DbError);
    EXPECT_EQ(events, QStringList({"begin", "rollback"}));
    EXPECT_EQ(rows("SELECT ADI FROM M"), QStringList({"bir"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM D"), QStringList({"1"}));
    // A failed post must keep the pending changes in memory, otherwise the retry below would have
    // nothing to write.
    EXPECT_TRUE(unit.HasChanges());
    EXPECT_EQ(m.fieldByName("ADI").asString(), "değişti");

    // The set still stands on the refused new row. Changing its text from "on" to "on bir" removes
    // the clash with row 10, and the same unit can post again.
    d.edit();
    d.fieldByName("ACIKLAMA").setAsString("on bir");
    d.post();
    // Cleared so that the next check sees the events of the retry alone.
    events.clear();
    ASSERT_TRUE(unit.Post());
    EXPECT_EQ(events, QStringList({"begin", "commit"}));
    EXPECT_EQ(rows("SELECT ADI FROM M"), QStringList({"değişti"}));
    EXPECT_EQ(rows("SELECT ACIKLAMA FROM D ORDER BY DID"), QStringList({"on", "on bir"}));
    EXPECT_FALSE(unit.HasChanges());
}

TEST_F(UnitOfWorkTest, AuditRowsOfCachedChangesGoWithTheirUnit)
{
    logIn("S (PC1)", 0);
    m.edit();
    m.fieldByName("ADI").setAsString("iki");
    m.post();
    addDetail("on");                  // violates the unique ACIKLAMA of row 10
    EXPECT_TRUE(logRows().isEmpty()); // nothing is written before the unit posts
    EXPECT_THROW(unit.Post(), db::DbError);
    EXPECT_TRUE(logRows().isEmpty()); // rolled back with the rows
    // Moves to the pending row, which comes after row 10, so that the deletion hits the refused
    // detail and not the stored one.
    d.last();
    d.deleteRecord(); // the offending detail goes
    ASSERT_TRUE(unit.Post());
    ASSERT_EQ(logRows().size(), 2);
    // The parts between the bars are the operation, the table, the key of the row and the change
    // as old->new. The second entry shows that a deleted new row with a counter id leaves a
    // deletion entry too.
    EXPECT_TRUE(logRows().value(0).startsWith("YENILE|M|1|BP : ADI:bir->iki / |"));
    EXPECT_TRUE(logRows().value(1).startsWith("SIL|D|"));

    m.edit();
    m.fieldByName("ADI").setAsString("üç");
    m.post();
    unit.Cancel();
    EXPECT_EQ(logRows().size(), 2); // a cancelled change leaves no audit row
}

TEST_F(UnitOfWorkTest, CancelReturnsToTheDatabaseState)
{
    m.edit();
    m.fieldByName("ADI").setAsString("x");
    m.post();
    d.deleteRecord();
    // Both members go back at once: the edited master shows "bir" again and the deleted detail
    // returns.
    ASSERT_TRUE(unit.Cancel());
    EXPECT_FALSE(unit.HasChanges());
    EXPECT_EQ(m.fieldByName("ADI").asString(), "bir");
    EXPECT_EQ(d.recordCount(), 1);
    // Posting without changes counts as success and sends no write.
    EXPECT_TRUE(unit.Post());
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(UnitOfWorkTest, AReadOnlyUnitRefusesChangesAndHasNone)
{
    m.edit();
    m.fieldByName("ADI").setAsString("x");
    m.post();
    // Set after a change is already pending, to show that the unit then reports no changes even
    // so, and that Post returns false instead of writing.
    unit.ReadOnly = true;
    EXPECT_FALSE(unit.HasChanges());
    EXPECT_THROW(m.edit(), stop::SilentAbort);
    EXPECT_THROW(d.append(), stop::SilentAbort);
    EXPECT_THROW(d.deleteRecord(), stop::SilentAbort);
    EXPECT_FALSE(unit.Post());
}

TEST_F(UnitOfWorkTest, MembersRefuseALocalFilter)
{
    // Setting the text and switching the filter on are refused separately, which is why the same
    // message is expected twice. Both properties stay at their empty state.
    d.setFilterText("ACIKLAMA = 'on'");
    d.setFiltered(true);
    EXPECT_FALSE(d.isFiltered());
    EXPECT_EQ(d.filterText(), "");
    EXPECT_EQ(ui.messageTexts(),
              QStringList(2, QStringLiteral("Transaction kullanıldığında filtre kullanılamaz.!")));
}

TEST_F(UnitOfWorkTest, AnIdentityKeyIsReadBackIntoTheRow)
{
    exec("CREATE TABLE K (KID INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(20))");
    exec("INSERT INTO K (ADI) VALUES ('ilk')");
    TDDSet k(QStringLiteral("tK"));
    k.eTableName = "K";
    k.SeteTransaction(&unit);
    // The unit was opened in the fixture before this set joined, so the set is opened on its own.
    k.open();
    k.append();
    k.fieldByName("ADI").setAsString("ikinci");
    k.post();
    ASSERT_TRUE(unit.Post());
    // The table already holds a row with key 1, so the database gives 2. The row in memory has no
    // key of its own before the post and must take over this one.
    EXPECT_EQ(k.fieldByName("KID").asInteger(), 2);
    EXPECT_EQ(k.fieldByName("ADI").asString(), "ikinci");
}

TEST_F(UnitOfWorkTest, InsertOnlyMembersGetTheirRowsReadBackAndNothingStaysPending)
{
    exec("CREATE TABLE K (KID INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(20))");
    TDDSet k(QStringLiteral("tK"));
    k.eTableName = "K";
    k.SeteTransaction(&unit);
    k.open();
    // With inserts as the allowed kind, new rows must still count as saved after the post. Both
    // ways of getting a key are covered: the counter for D and the database for K.
    k.eAllowedUpdateKinds = ukInsert;
    d.eAllowedUpdateKinds = ukInsert;
    addDetail("yeni");
    k.append();
    k.fieldByName("ADI").setAsString("kimlikli");
    k.post();
    ASSERT_TRUE(unit.Post());
    EXPECT_FALSE(unit.HasChanges());
    EXPECT_EQ(k.fieldByName("KID").asInteger(), 1);
    EXPECT_EQ(rows("SELECT ACIKLAMA FROM D ORDER BY DID"), QStringList({"on", "yeni"}));
    // Emptied so that a second Post can prove that no row was left pending and inserted twice.
    writes.clear();
    ASSERT_TRUE(unit.Post());
    EXPECT_TRUE(writes.isEmpty()) << writes.join('\n').toStdString();
}

// A new row whose key the database gives, deleted before the save, leaves
// nothing to write and nothing to ask about.
TEST_F(UnitOfWorkTest, ANewIdentityRowDeletedBeforeSavingLeavesNoChange)
{
    exec("CREATE TABLE K (KID INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(20))");
    TDDSet k(QStringLiteral("tK"));
    k.eTableName = "K";
    k.SeteTransaction(&unit);
    k.open();
    k.append();
    k.fieldByName("ADI").setAsString("gecici");
    k.post();
    EXPECT_TRUE(unit.HasChanges());
    // Unlike a row with a counter id, this one has no key yet that a DELETE could name, so the
    // pending insert simply disappears.
    k.deleteRecord();
    EXPECT_FALSE(unit.HasChanges());
    ASSERT_TRUE(unit.Post());
    EXPECT_TRUE(writes.isEmpty()) << writes.join('\n').toStdString();
    EXPECT_TRUE(rows("SELECT KID FROM K").isEmpty());
}

// The order of joining does not decide the order of writing: masters first.
class UnitOfWorkOrderTest : public DDSetFixture
{
};

TEST_F(UnitOfWorkOrderTest, ADetailThatJoinedBeforeItsMasterIsWrittenAfterIt)
{
    exec("CREATE TABLE M (MID INT PRIMARY KEY, ADI NVARCHAR(20))");
    exec("CREATE TABLE D (DID INT PRIMARY KEY, MID INT, ACIKLAMA NVARCHAR(20))");
    TDDSet m(QStringLiteral("tM"));
    TDDSet d(QStringLiteral("tD"));
    TDDTransaction unit;
    m.eTableName = "M";
    d.eTableName = "D";
    d.eMasterDetayFilter = "MID = :MID";
    d.setMasterSource(&m);
    unit.SetCachedUpdates(true);
    // The detail joins first on purpose: writing in order of joining would put its INSERT before
    // that of its master.
    d.SeteTransaction(&unit);
    m.SeteTransaction(&unit);
    unit.Open();
    QStringList writes;
    sdm->DB->setWillExecute([&writes](db::Connection&, const QString& sql) {
        if ((sql.startsWith("INSERT") || sql.startsWith("UPDATE")) && !sql.contains("SAYACLAR"))
            writes << sql;
    });
    m.append();
    m.fieldByName("ADI").setAsString("yeni");
    m.post();
    d.append();
    d.fieldByName("ACIKLAMA").setAsString("satır");
    d.post();
    ASSERT_TRUE(unit.Post());
    ASSERT_EQ(writes.size(), 2) << writes.join('\n').toStdString();
    EXPECT_TRUE(writes[0].startsWith("INSERT INTO [M] ")) << writes[0].toStdString();
    EXPECT_TRUE(writes[1].startsWith("INSERT INTO [D] ")) << writes[1].toStdString();
    // The join finds the pair only if the detail was stored with the key of the new master.
    EXPECT_EQ(sdm->DB->query("SELECT COUNT(*) FROM D JOIN M ON M.MID = D.MID").rows[0][0].toInt(), 1);
}

TEST_F(UnitOfWorkTest, FindDataSetAndMembership)
{
    EXPECT_EQ(unit.DatasetCount(), 2);
    EXPECT_EQ(unit.FindDataSet("tD"), &d);
    EXPECT_EQ(unit.FindDataSet("yok"), nullptr);
    TDDTransaction other;
    d.SeteTransaction(&other);
    EXPECT_EQ(unit.DatasetCount(), 1);
    EXPECT_EQ(other.FindDataSet("tD"), &d);
    // Goes back to the fixture's unit while the local one still exists, since the detail set
    // outlives this test body.
    d.SeteTransaction(&unit);
}

class UnitOfWorkSqlServerTest : public DataModuleFixture, public ::testing::Test
{
protected:
    UnitOfWorkSqlServerTest() : recording(useRecordedSqlServer()) {}
    db::RecordingBackend& recording;
};

TEST_F(UnitOfWorkSqlServerTest, StatementsAndTheAuditRowRunWithBoundValuesInOneTransaction)
{
    // No database stands behind the recorder, so the row and the column types that the set works
    // with are supplied here.
    db::ResultSet table = db::ResultSet::fromValues({"MID", "ADI"}, {{1, "bir"}});
    table.columns[0].kind = db::FieldKind::Integer;
    table.columns[1].kind = db::FieldKind::String;
    table.columns[1].size = 20;
    recording.answer("FROM [M] WITH(NOLOCK", table);
    // Answers the request for a new key, so the appended row gets MID 5.
    recording.answer("EXEC SPREADID2", db::ResultSet::fromValues({""}, {{5}}));
    sdm->DB->eUserCode = "S (PC1)";
    TDDTransaction unit;
    unit.SetCachedUpdates(true);
    TDDSet m(QStringLiteral("tM"));
    m.eTableName = "M";
    m.SeteTransaction(&unit);
    unit.Open();
    m.edit();
    m.fieldByName("ADI").setAsString("O'Neil Ş");
    m.post();
    m.append();
    m.fieldByName("ADI").setAsString("iki");
    m.post();
    // Drops what opening and editing sent, so the lists below begin with the post.
    recording.clearStatements();
    ASSERT_TRUE(unit.Post());
    // The writes with their values, in order (the transaction markers carry none).
    QStringList sent;
    QList<QVariantList> values;
    const QList<QVariantList> parameters = recording.parameters();
    // Index into the parameter lists, which have no entry for transaction markers. It moves on for
    // each other statement, including those not collected, or the values would be matched to the
    // wrong statement.
    qsizetype next = 0;
    for (const QString& statement : recording.statements()) {
        const bool marker = statement.endsWith("TRANSACTION");
        const bool write = statement.startsWith("INSERT") || statement.startsWith("UPDATE");
        if (marker || (write && !statement.contains("CONFIG"))) { // the transaction log's setting aside
            sent << statement;
            values << (marker ? QVariantList() : parameters.value(next));
        }
        if (!marker) ++next;
    }
    // The INSERT comes before the UPDATE although the edit was made first, and the audit row is
    // written before the commit. One audit row is expected, for the edit; the insert leaves none.
    ASSERT_EQ(sent,
              QStringList({"BEGIN TRANSACTION", "INSERT INTO [M] ([MID],[ADI]) VALUES (?,?)",
                           "UPDATE [M] SET [ADI] = ? WHERE [MID]=?",
                           "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) "
                           "VALUES (?,?,?,?,?,?,?,?)",
                           "COMMIT TRANSACTION"}));
    EXPECT_EQ(values[1], QVariantList({5, "iki"}));
    // The new value comes first and the key last, in the order of the question marks. The
    // apostrophe travels unchanged because it is bound.
    EXPECT_EQ(values[2], QVariantList({"O'Neil Ş", 1}));
    // Index 6 is DEGISIKLIK in the column list above. In the audit text the apostrophe becomes a
    // space, unlike in the value written to M.
    EXPECT_EQ(values[3].value(6).toString(), "BP : ADI:bir->O Neil Ş / ");
    EXPECT_EQ(values[3].value(4).toString(), "M");
}

} // namespace
