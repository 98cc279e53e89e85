/*
 * Checks balances, detail cascades, document counters and the seeding of the currency table,
 * mostly on a real embedded database so that the SQL is executed. Balances are worked out in two
 * ways, by walking a dataset and by a query on the table, and the tests compare both the numbers
 * and the formatted texts. The SQL Server form of the counter is compared as text on a recording
 * backend. The flag DeletingItems in sdm links the parts: cascades leave it off when they finish,
 * and while it is on the dataset balances do nothing.
 */
#include "DDSetFixture.h"

#include "core/data/DDSet.h"
#include "core/data/DDSetCounter.h"
#include "core/helpers/Accounting.h"
#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"
#include "core/settings/ConfigCache.h"
#include "platform/db/DbError.h"
#include "platform/text/DelphiDateTime.h"

#include <QSet>
#include <cmath>
#include <thread>

namespace {

// The embedded database with a movement table H (BORC, ALACAK, DeptTur) and
// a detail table HD of its rows.
class AccountingTest : public DDSetFixture
{
protected:
    AccountingTest()
    {
        KeepParametersInMemory = true;
        exec("CREATE TABLE H (HID INT PRIMARY KEY, BORC FLOAT, ALACAK FLOAT, DeptTur NVARCHAR(1))");
        exec("CREATE TABLE HD (HDID INT PRIMARY KEY, HID INT, TUTAR FLOAT)");
    }

    // The dataset is returned closed; the test opens it or leaves that to the routine it calls.
    std::unique_ptr<TDDSet> table(const QString& name, const QString& order)
    {
        auto set = std::make_unique<TDDSet>(QStringLiteral("t") + name);
        set->eTableName = name;
        set->eOrder = order;
        return set;
    }

    // A row is the text after the key: "100, 40, 'A'" becomes VALUES (1, 100, 40, 'A'). Numbering
    // restarts at 1 with each call, so a second call in the same test would hit the primary key.
    void movements(std::initializer_list<const char*> rows)
    {
        int id = 1;
        for (const char* row : rows)
            exec(QStringLiteral("INSERT INTO H VALUES (%1, %2)").arg(id++).arg(QLatin1String(row)));
    }
};

// A closed dataset is closed again afterwards and an open one stays open, so callers need not
// prepare or restore it.
TEST_F(AccountingTest, BalancesOfAnEmptyDatasetAreZeroAndLeaveItAsItWas)
{
    auto h = table("H", "HID");
    EXPECT_EQ(BakiyeHesapla(*h, "BORC", "ALACAK"), 0);
    EXPECT_FALSE(h->isActive());
    h->open();
    EXPECT_EQ(BorcHesapla(*h, "BORC", "ALACAK"), 0);
    EXPECT_TRUE(h->isActive());
}

TEST_F(AccountingTest, DatasetBalancesSumEveryRowAndKeepTheCurrentRecord)
{
    movements({"100, 40, 'A'", "250.5, 10, 'B'", "0, 60, NULL"});
    auto h = table("H", "HID");
    h->open();
    // Record 2 of 3 is neither first nor last, so a walk that ended at either edge without
    // returning would be noticed.
    h->setRecNo(2);
    // Debits are 100 + 250.5 + 0 = 350.5 and credits 40 + 10 + 60 = 110. Without a credit field
    // the debit sum alone is returned.
    EXPECT_DOUBLE_EQ(BakiyeHesapla(*h, "BORC", "ALACAK"), 350.5 - 110);
    EXPECT_DOUBLE_EQ(BakiyeHesapla(*h, "BORC"), 350.5);
    // The "A" row adds nothing of its debit but its credit still counts: −40.
    EXPECT_DOUBLE_EQ(BorcHesapla(*h, "BORC", "ALACAK"), 250.5 - 110);
    EXPECT_EQ(h->recNo(), 2);

    QString text;
    BABHesapla(*h, "BORC", text, "ALACAK");
    EXPECT_EQ(text, "Borç :350,50 TL  Alacak :110,00 TL  Bakiye :240,50 TL");
    // This routine counts the debit of the "A" row as well, so it shows 240,50 and not the 140,50
    // that BorcHesapla arrives at.
    BorcHesapla2(*h, "BORC", text, "ALACAK");
    EXPECT_EQ(text, "Bakiye : 240,50 TL");
}

TEST_F(AccountingTest, WhileDetailsAreDeletedBalancesDoNoWork)
{
    movements({"100, 40, 'B'"});
    auto h = table("H", "HID");
    // Set by hand to stand for a running cascade. The row would give 60, so the 0 shows that
    // nothing was added up.
    sdm->DeletingItems = true;
    EXPECT_EQ(BakiyeHesapla(*h, "BORC", "ALACAK"), 0);
    QString text;
    BABHesapla(*h, "BORC", text, "ALACAK");
    EXPECT_EQ(text, "");
    sdm->DeletingItems = false;
}

TEST_F(AccountingTest, BalanceMarks)
{
    movements({"100, 40, 'B'", "0, 60, 'B'"});
    QString result;
    // The sign turns into a mark and the amount is shown without it: 100 - 40 = 60 is marked (B),
    // 0 - 60 is marked (A). Over both rows the balance is zero, which gets no mark but keeps the
    // blank before it.
    SQLBakiyeHesaplaBA("H", "BORC", result, "WHERE HID=1", "ALACAK");
    EXPECT_EQ(result, "60,00 (B)");
    SQLBakiyeHesaplaBA("H", "BORC", result, "WHERE HID=2", "ALACAK");
    EXPECT_EQ(result, "60,00 (A)");
    SQLBakiyeHesaplaBA("H", "BORC", result, "", "ALACAK");
    EXPECT_EQ(result, "0,00 ");
    // An empty debit name counts as zero, so the result is 0 - (40 + 60) = -100.
    EXPECT_DOUBLE_EQ(SQLBakiyeHesapla("H", "", "", "ALACAK"), -100);

    const struct
    {
        int decimals;
        double amount;
        // Zero is marked (-) here, unlike in SQLBakiyeHesaplaBA. With no decimals 1234.5 becomes
        // 1.235, so a half is rounded away from zero and not to the even neighbour.
        const char* text;
    } cases[] = {{2, 1234.5, "1.234,50 (B)"}, {0, -1234.5, "1.235 (A)"}, {3, 0, "0,000 (-)"}};
    for (const auto& c : cases) {
        FormatBalanceBA(c.decimals, result, c.amount);
        EXPECT_EQ(result, c.text) << c.amount;
    }
}

TEST_F(AccountingTest, DetailChecksAndCascadesNeedAMaster)
{
    movements({"1, 0, 'B'", "2, 0, 'B'"});
    exec("INSERT INTO HD VALUES (1, 1, 5), (2, 1, 6), (3, 2, 7)");
    auto h = table("H", "HID");
    auto hd = table("HD", "HDID");

    // Without a master the question cannot be answered, and DetailVar returns true after its
    // message; DeleteDetails reports and deletes nothing.
    EXPECT_TRUE(DetailVar(*hd));
    DeleteDetails(*hd);
    EXPECT_EQ(ui.messageTexts(), QStringList({"Master Source Yok, Detail Varmi Kontrol Edilemedi",
                                              "Master Source Yok, Detail Silinemez"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HD").toInt(), 3);

    // The parameter :HID is filled from the current record of the master. After the open that is
    // HID 1, so two of the three details belong to it and the row of HID 2 must survive.
    hd->eMasterDetayFilter = QStringLiteral("HID = :HID");
    hd->setMasterSource(h.get());
    h->open();
    EXPECT_TRUE(DetailVar(*hd));
    EXPECT_FALSE(hd->isActive());
    DeleteDetailsSQL(*hd, "unused");
    EXPECT_FALSE(sdm->DeletingItems);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HD WHERE HID=1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HD").toInt(), 1);
    // The master still stands on HID 1, whose details are now gone, although HD is not empty.
    EXPECT_FALSE(DetailVar(*hd));
}

// The table holds the next number, not the last one given: the first call returns 1 and stores 2.
TEST_F(AccountingTest, CountersStartAtOneAndCountOn)
{
    EXPECT_EQ(NextCounterValue("FATURA"), 1);
    EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FATURA'").toInt(), 2);
    EXPECT_EQ(NextCounterValue("FATURA"), 2);
    EXPECT_EQ(scalar("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='FATURA'").toInt(), 3);

    // A row whose number is NULL is treated like a missing one, and it is replaced so that no
    // second row for the same name appears.
    exec("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('IRSALIYE', NULL)");
    EXPECT_EQ(NextCounterValue("IRSALIYE"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='IRSALIYE'").toInt(), 1);
}

TEST_F(AccountingTest, ACounterThatCannotBeReadGivesTheDayNumber)
{
    CacheConfigValue("Error Handling", "Error Mesajlarini Goster", "0");
    CacheConfigValue("Error Handling", "Error Mesajlarini Kaydet", "0");
    exec("DROP TABLE SAYACLAR");
    // The day number is the whole part of a Delphi date, which counts days from 30 December 1899;
    // 1 January 2024 is 45292.
    const qint64 today = qint64(std::floor(text::toDelphiDateTime(QDateTime::currentDateTime())));
    EXPECT_EQ(NextCounterValue("FATURA"), today);
}

TEST_F(AccountingTest, TwoConnectionsRacingForACounterNeverGetTheSameNumber)
{
    const QString connectionString = sdm->DB->connectionString();
    constexpr int PerRacer = 100;
    QList<qint64> got[2];
    QString errors[2];
    // Each racer has its own connection and writes to its own slot of got and errors, so the
    // threads share no data that needs a lock. The slots are read after both joins.
    const auto race = [&](int racer) {
        db::Connection connection(QStringLiteral("counter%1").arg(racer));
        connection.setConnectionString(connectionString);
        // An exception that left the thread function would end the whole program, so the text is
        // kept and checked in the main thread.
        try {
            for (int i = 0; i < PerRacer; ++i)
                got[racer].append(TakeDocumentCounter(connection, "FIS"));
        } catch (const db::DbError& e) {
            errors[racer] = e.text();
        }
        connection.close();
    };
    std::thread first(race, 0);
    std::thread second(race, 1);
    first.join();
    second.join();
    EXPECT_EQ(errors[0] + errors[1], "");
    QSet<qint64> all;
    for (const auto& numbers : got)
        for (qint64 n : numbers)
            all.insert(n);
    // A set drops duplicates, so with 100 numbers per racer any size below 200 means that a number
    // was given twice.
    EXPECT_EQ(all.size(), 2 * PerRacer);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 1);
}

TEST_F(AccountingTest, OnSqlServerTheCounterIsOneLockedBatch)
{
    db::RecordingBackend& recording = useRecordedSqlServer();
    recording.answer("SAYACLAR", db::ResultSet::fromValues({"N"}, {{qlonglong(7)}}));
    EXPECT_EQ(NextCounterValue("FAT'URA"), 7);
    ASSERT_FALSE(recording.statements().isEmpty());
    // The update reads the old number and raises it in one statement under a lock held to the end
    // of the transaction. If @N is still NULL there was no usable row, so a leftover NULL row is
    // deleted, 2 is stored and 1 is returned. The quote in the name is doubled wherever it occurs.
    EXPECT_EQ(recording.statements().last(),
              "SET NOCOUNT ON\rDECLARE @N BIGINT\rBEGIN TRAN\r"
              "UPDATE SAYACLAR WITH (UPDLOCK, HOLDLOCK) SET @N = SIRANO, SIRANO = SIRANO + 1 "
              "WHERE [TABLENAME] = 'FAT''URA' AND SIRANO IS NOT NULL\rIF @N IS NULL\rBEGIN\r"
              "DELETE FROM SAYACLAR WHERE [TABLENAME] = 'FAT''URA'\r"
              "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('FAT''URA', 2)\rSET @N = 1\rEND\rCOMMIT\r"
              "SELECT @N");
}

TEST_F(AccountingTest, AnEmptyCurrencyTableIsSeeded)
{
    CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, "DOVIZ"), sdm->DB);
    sdm->tDoviz->open();
    QStringList codes;
    for (const auto& row : sdm->DB->query("SELECT KODU FROM DOVIZ ORDER BY KODU").rows)
        codes << row[0].toString();
    EXPECT_EQ(codes, QStringList({"EURO", "GBP", "TL", "USD"}));
    // Opening again finds the table filled and must not add the four currencies a second time.
    sdm->tDoviz->close();
    sdm->tDoviz->open();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOVIZ").toInt(), 4);
}

} // namespace
