/*
 * Checks how configuration values travel between the CONFIG table and the cache in memory. A read
 * looks in the cache, then in the table, and inserts its default when no row exists. A write
 * replaces the row and updates the cache, or drops the cache entry when it fails, and a write
 * group puts several writes into one transaction. Most table tests run on SQLite; two use a
 * recorded SQL Server to check the statements sent, and the ConfigCacheTest cases need no
 * database. A test calls ClearConfigCache to force the next read back to the table.
 */
#include "ConfigStoreFixture.h"

#include "core/data/SDM.h"
#include "core/util/KrvUtils.h"
#include "platform/db/Connection.h"

#include <QElapsedTimer>

namespace {

// A default unlike the values under test, so a read that fell back to it can be told from one that
// found an empty stored value.
const QString NoValue = QStringLiteral("<none>");

class ConfigTest : public ConfigStoreFixture
{
};

TEST_F(ConfigTest, MissingKeyInsertsItsDefaultAndLaterReadsComeFromTheCache)
{
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("X"), QStringLiteral("5")),
              QStringLiteral("5"));
    // The read itself stored the default. A row is shown as program word, section, key and value,
    // and HOTEL is the program word used when none is given.
    EXPECT_EQ(configRows(), QStringList{QStringLiteral("HOTEL|Sistem|X|5")});

    // Changed behind the cache's back: the next read still gives the cached 5, and the 9 appears
    // only after the cache is cleared. The default of 1 is not used, since a row exists.
    FSDM->DB->execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='9'"));
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("X"), QStringLiteral("1")),
              QStringLiteral("5"));
    ClearConfigCache();
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("X"), QStringLiteral("1")),
              QStringLiteral("9"));
}

TEST_F(ConfigTest, ProgramWordIsNotPartOfTheCacheKey)
{
    storeRow(QStringLiteral("QNV"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("qnv"));
    // The only row so far belongs to QNV, so this read for HOTEL stores and caches d. The next
    // read asks for QNV, but the cache key is made of section and key alone, so it gets that d and
    // not qnv.
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(
        ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("QNV")),
        QStringLiteral("d"));
    EXPECT_EQ(configRows(), (QStringList{QStringLiteral("QNV|S|K|qnv"), QStringLiteral("HOTEL|S|K|d")}));
    // With the cache empty the program word counts again in the look-up, and the QNV row is found.
    ClearConfigCache();
    EXPECT_EQ(
        ReadConfigEx(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), QStringLiteral("QNV")),
        QStringLiteral("qnv"));
}

TEST_F(ConfigTest, StoredRowWinsOverTheDefaultAndNullReadsAsEmpty)
{
    storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("stored"));
    // VALUESTR is left out and stays null. The row still counts as found, so the read gives an
    // empty string instead of d and inserts nothing.
    FSDM->DB->execute(
        QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME) VALUES ('HOTEL','S','N')"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("stored"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("d")), QString());
    EXPECT_EQ(configRows().size(), 2);
}

// The stored row is found as the table compares: Turkish letter case and
// trailing blanks aside, for the section, the key and the program word.
TEST_F(ConfigTest, AStoredRowIsFoundInAnotherTurkishLetterCase)
{
    storeRow(QStringLiteral("hotel"), QStringLiteral("İŞLEM ıŞIK"), QStringLiteral("Kısa Ad  "),
             QStringLiteral("stored"));
    EXPECT_EQ(ReadConfig(QStringLiteral("işlem ışık"), QStringLiteral("KISA AD"), QStringLiteral("d")),
              QStringLiteral("stored"));
    ClearConfigCache();
    // "I" folds to "ı", not to "i": another key.
    EXPECT_EQ(ReadConfig(QStringLiteral("işlem işik"), QStringLiteral("KISA AD"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The second row is the default stored for the section that did not match.
    EXPECT_EQ(configRows().size(), 2);
}

// A section, key and value that have to come back unchanged.
struct TextCase
{
    // Becomes part of the GoogleTest test name, so it has to be unique and free of blanks and
    // punctuation.
    const char* name;
    QString section;
    QString key;
    QString value;
};

class ConfigTextTest : public ConfigStoreFixture, public testing::WithParamInterface<TextCase>
{
};

TEST_P(ConfigTextTest, QuotesAndTurkishLettersAreStoredIntact)
{
    const TextCase& c = GetParam();
    // Text enters the table in two ways, through WriteConfig and as the default that ReadConfig
    // inserts. This half covers the write, with the cache cleared so that the value really comes
    // from the table.
    WriteConfig(c.section, c.key, c.value);
    EXPECT_EQ(configRows(),
              QStringList{QStringLiteral("HOTEL|") + c.section + u'|' + c.key + u'|' + c.value});
    ClearConfigCache();
    EXPECT_EQ(ReadConfig(c.section, c.key, NoValue), c.value);

    // A key without a row, so that the same value now goes in as a default.
    const QString otherKey = c.key + QStringLiteral(" 2");
    EXPECT_EQ(ReadConfig(c.section, otherKey, c.value), c.value);
    EXPECT_EQ(configRows().last(), QStringLiteral("HOTEL|") + c.section + u'|' + otherKey + u'|' + c.value);
    EXPECT_TRUE(uiDouble.messageTexts().isEmpty());
}

// The first value would end the statement and drop the table if its quote went into the SQL
// undoubled. In the last case the empty stored value has to win over NoValue.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigTextTest,
    testing::Values(TextCase{"SingleQuotes", QStringLiteral("O'Neil"), QStringLiteral("it's"),
                             QStringLiteral("'); DROP TABLE CONFIG; --")},
                    TextCase{"TurkishLetters", QStringLiteral("Rapor Tasarım"),
                             QStringLiteral("Entegratör Kullanılıyor"), QStringLiteral("İıŞşĞğÜüÖöÇç")},
                    TextCase{"DoubleQuotesAndBrackets", QStringLiteral("[CONFIG]"),
                             QStringLiteral("\"Anahtar\""), QStringLiteral("a\"b]c")},
                    TextCase{"EmptyValue", QStringLiteral("Bos"), QStringLiteral("Deger"), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigTest, WriteLeavesExactlyOneRowAndUpdatesTheCache)
{
    storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"));
    // Same section and key under another program word: the writes below must leave this row alone.
    storeRow(QStringLiteral("QNV"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("q"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("1"));
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"));
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("3"));
    // The HOTEL row now comes last although it was stored first, because a write deletes the old
    // row and inserts a new one.
    EXPECT_EQ(configRows(), (QStringList{QStringLiteral("QNV|S|K|q"), QStringLiteral("HOTEL|S|K|3")}));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("3"));
}

TEST_F(ConfigTest, WriteForAnotherProgramWord)
{
    WriteConfigEx(QStringLiteral("EFaturaEnt"), QStringLiteral("EArsiv Aktif"), QStringLiteral("1"),
                  QStringLiteral("QNV"));
    EXPECT_EQ(configRows(), QStringList{QStringLiteral("QNV|EFaturaEnt|EArsiv Aktif|1")});
}

TEST_F(ConfigTest, ComputerSectionIsWrittenAndReadBackFromTheTable)
{
    // The computer name in front of the section keeps the value apart from those of other
    // computers.
    const QString section = GetComputerNameStr() + QStringLiteral("-TL");
    WriteComputerConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("USD"));
    EXPECT_EQ(configRows(), QStringList{QStringLiteral("HOTEL|") + section + QStringLiteral("|TL Kodu|USD")});
    // The cache is not cleared after this change, yet the read gives EUR, so it does not rely on a
    // cached USD.
    FSDM->DB->execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='EUR'"));
    EXPECT_EQ(ReadComputerConfig(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")),
              QStringLiteral("EUR"));
}

TEST_F(ConfigTest, FailedInsertOfAWriteKeepsTheOldRow)
{
    storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("old"));
    // Puts old into the cache before the write fails, which the last check of this test depends
    // on.
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("old"));
    // Only the value bad is refused, so the earlier part of the write succeeds and its insert is
    // what fails.
    FSDM->DB->execute(QStringLiteral("CREATE TRIGGER NO_BAD BEFORE INSERT ON CONFIG WHEN NEW.VALUESTR='bad' "
                                     "BEGIN SELECT RAISE(ABORT, 'yazma engellendi'); END"));
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("bad"));

    // Replacing a row is one transaction, so the failed insert also brings back the deleted row.
    // The error is shown once and no transaction stays open.
    EXPECT_EQ(configRows(), QStringList{QStringLiteral("HOTEL|S|K|old")});
    ASSERT_EQ(uiDouble.messageTexts().size(), 1);
    EXPECT_TRUE(uiDouble.messageTexts().first().contains(QStringLiteral("yazma engellendi")));
    EXPECT_FALSE(FSDM->DB->inTransaction());
    // Makes table and cache differ: a leftover cache entry would give old in the read below.
    FSDM->DB->execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='changed'"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("changed"))
        << "the cache entry was dropped";
}

TEST_F(ConfigTest, WriteInsideTheCallersTransactionJoinsIt)
{
    FSDM->DB->beginTransaction();
    // A write outside a transaction opens and commits its own. Here it must do neither, or the
    // caller's rollback could not take the row back.
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_TRUE(FSDM->DB->inTransaction());
    FSDM->DB->rollback();
    EXPECT_TRUE(configRows().isEmpty());
}

TEST_F(ConfigTest, MissingTableGivesDefaultsThatAreNotCached)
{
    // Renaming makes statements on CONFIG fail and lets the test bring the same table back later.
    FSDM->DB->execute(QStringLiteral("ALTER TABLE CONFIG RENAME TO CONFIG_AWAY"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    WriteConfig(QStringLiteral("S"), QStringLiteral("W"), QStringLiteral("v"));
    // The single message comes from the write; the failed read gave its default silently.
    EXPECT_EQ(uiDouble.messageTexts().size(), 1);

    FSDM->DB->execute(QStringLiteral("ALTER TABLE CONFIG_AWAY RENAME TO CONFIG"));
    storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("stored"));
    // Both reads reach the table again. K gives the stored row and not the earlier default, and W
    // gives d because the failed write left no v in the cache.
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("stored"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("W"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(ConfigTest, LockedTableLosesNothingAndDoesNotStick)
{
    storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("old"));
    // A second connection to the same database plays the other program. Its open transaction
    // blocks writes until the rollback below.
    db::Connection other(QStringLiteral("other"));
    other.setConnectionString(FSDM->DB->connectionString());
    other.beginTransaction();
    other.execute(QStringLiteral("UPDATE CONFIG SET TYPES=1")); // holds the write lock

    QElapsedTimer timer;
    timer.start();
    // The default is returned although its row cannot be stored at the moment.
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("New"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_LT(timer.elapsed(), 2000) << "the missing row's insert waited for the other program";
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
    EXPECT_EQ(uiDouble.messageTexts().size(), 1);
    other.rollback();

    EXPECT_EQ(configRows(), QStringList{QStringLiteral("HOTEL|S|K|old")});
    // The default was not cached while its insert failed, so this read tries again and now stores
    // the row.
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("New"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(configRows().size(), 2) << "the default row is stored once the lock is gone";
    // The refused write left neither its row nor its value in the cache.
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("old"));
}

TEST_F(ConfigTest, WithoutTheDataModuleReadsGiveTheDefault)
{
    // Without the module there is no connection to use: the read falls back to its default
    // silently, while the write reports one message.
    dataModule.reset();
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(uiDouble.messageTexts().size(), 1);
}

TEST_F(ConfigTest, SqlServerStatementTexts)
{
    db::RecordingBackend& server = recordSqlServer();
    // The recorder gives this row to statements that contain the text. The look-up of O'Yok gets
    // no row and so goes on to the insert.
    server.answer(QStringLiteral("KEYNAME='Var'"),
                  db::ResultSet::fromValues(
                      {QStringLiteral("SECTIONSTR"), QStringLiteral("KEYNAME"), QStringLiteral("VALUESTR")},
                      {{QStringLiteral("Sistem"), QStringLiteral("Var"), QStringLiteral("7")}}));
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Var"), QStringLiteral("0")),
              QStringLiteral("7"));
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("O'Yok"), QStringLiteral("5")),
              QStringLiteral("5"));
    WriteConfig(QStringLiteral("EFaturaEnt"), QStringLiteral("e-Arşiv Aktif"), QStringLiteral("1"));

    // A found key costs one SELECT. A missing key adds an INSERT whose NOT EXISTS part keeps a row
    // stored in the meantime from being doubled. A write is a DELETE and an INSERT between BEGIN
    // and COMMIT. The quote in O'Yok is doubled wherever it appears.
    EXPECT_EQ(
        server.statements(),
        (QStringList{
            QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' AND "
                           "SECTIONSTR='Sistem' AND KEYNAME='Var'"),
            QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' AND "
                           "SECTIONSTR='Sistem' AND KEYNAME='O''Yok'"),
            QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) SELECT "
                           "'HOTEL','Sistem','O''Yok','5' WHERE NOT EXISTS (SELECT 1 FROM CONFIG WHERE "
                           "PROGNAME='HOTEL' AND SECTIONSTR='Sistem' AND KEYNAME='O''Yok')"),
            QStringLiteral("BEGIN TRANSACTION"),
            QStringLiteral("DELETE FROM [CONFIG] WHERE PROGNAME='HOTEL' AND SECTIONSTR='EFaturaEnt' AND "
                           "KEYNAME='e-Arşiv Aktif'"),
            QStringLiteral("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                           "('HOTEL','EFaturaEnt','e-Arşiv Aktif','1')"),
            QStringLiteral("COMMIT TRANSACTION")}));
}

TEST_F(ConfigTest, FailedSqlServerInsertIsRolledBack)
{
    db::RecordingBackend& server = recordSqlServer();
    // The brackets matter: they match the insert of a write, while the insert of a missing default
    // names CONFIG without them.
    server.fail(
        QStringLiteral("INSERT INTO [CONFIG]"),
        db::DbError(db::DbErrorKind::Other, QStringLiteral("String or binary data would be truncated.")));
    WriteConfig(QStringLiteral("S"), QStringLiteral("K"), QString(300, u'x'));
    // Ending with the rollback also undoes the delete that ran before the insert.
    EXPECT_EQ(server.statements().last(), QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(uiDouble.messageTexts(),
              QStringList{QStringLiteral("String or binary data would be truncated.")});
}

TEST(ConfigCacheTest, CacheRoutines)
{
    TStringCache cache;
    EXPECT_FALSE(cache.Clear()) << "no dictionary before the first use";
    cache.AddIfMissing(QStringLiteral("A B"), QStringLiteral("1"));
    cache.AddIfMissing(QStringLiteral("A B"), QStringLiteral("2"));
    QString value;
    EXPECT_TRUE(cache.Find(QStringLiteral("A B"), value));
    EXPECT_EQ(value, QStringLiteral("1")) << "an existing entry is not replaced";
    cache.Remove(QStringLiteral("A B"));
    EXPECT_FALSE(cache.Find(QStringLiteral("A B"), value));
    EXPECT_TRUE(cache.Clear());
    // Section and key are joined by one blank, and either part may hold blanks of its own.
    EXPECT_EQ(ConfigCacheKey(QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut")),
              QStringLiteral("Sistem Parametreleri Hafızada Tut"));
}

TEST(ConfigCacheTest, CachedReadsOnlyWhileParametersAreKeptInMemory)
{
    ClearConfigCache();
    CacheConfigValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    QString value;
    // The entry stays in the cache while the flag is off. It is not given out then, but is found
    // again without being stored anew once the flag is on.
    KeepParametersInMemory = false;
    EXPECT_FALSE(GetCachedConfig(QStringLiteral("S"), QStringLiteral("K"), value));
    KeepParametersInMemory = true;
    EXPECT_TRUE(GetCachedConfig(QStringLiteral("S"), QStringLiteral("K"), value));
    EXPECT_EQ(value, QStringLiteral("v"));
    RemoveCachedConfig(QStringLiteral("S"), QStringLiteral("K"));
    EXPECT_FALSE(GetCachedConfig(QStringLiteral("S"), QStringLiteral("K"), value));
    ClearRightsCache();
    ClearConfigCache();
}

// Reads of one section in a row, with other sections cached, removed and cleared between them.
TEST(ConfigCacheTest, ASectionReadAgainAfterOtherSectionsChangedGivesItsOwnValues)
{
    ClearConfigCache();
    CacheConfigValue(QStringLiteral("Genel"), QStringLiteral("A"), QStringLiteral("1"));
    QString value;
    // Looks up Genel before the other sections arrive. The same look-up follows their insertion,
    // where a reference kept to a moved entry would give a wrong value.
    ASSERT_TRUE(FindCachedConfig(QStringLiteral("Genel"), QStringLiteral("A"), value));
    for (int i = 0; i < 500; ++i) // the table of sections grows and moves its entries
        CacheConfigValue(QStringLiteral("Bolum %1").arg(i), QStringLiteral("A"), QString::number(i));
    ASSERT_TRUE(FindCachedConfig(QStringLiteral("Genel"), QStringLiteral("A"), value));
    EXPECT_EQ(value, QStringLiteral("1"));
    ASSERT_TRUE(FindCachedConfig(QStringLiteral("Bolum 7"), QStringLiteral("A"), value));
    EXPECT_EQ(value, QStringLiteral("7"));
    EXPECT_FALSE(FindCachedConfig(QStringLiteral("Genel"), QStringLiteral("B"), value));

    RemoveCachedConfig(QStringLiteral("Genel"), QStringLiteral("A"));
    EXPECT_FALSE(FindCachedConfig(QStringLiteral("Genel"), QStringLiteral("A"), value));
    // An existing entry is not replaced, so the 2 can take effect only because the old value was
    // removed first.
    CacheConfigValue(QStringLiteral("Genel"), QStringLiteral("A"), QStringLiteral("2"));
    ASSERT_TRUE(FindCachedConfig(QStringLiteral("Genel"), QStringLiteral("A"), value));
    EXPECT_EQ(value, QStringLiteral("2"));
    ClearConfigCache();
    EXPECT_FALSE(FindCachedConfig(QStringLiteral("Genel"), QStringLiteral("A"), value));
    EXPECT_FALSE(FindCachedConfig(QStringLiteral("Bolum 7"), QStringLiteral("A"), value));
}

// The cache is keyed by "<section> <key>": pairs that join to the same text share one entry.
TEST(ConfigCacheTest, PairsWithTheSameJoinedKeyShareOneEntry)
{
    ClearConfigCache();
    // Rapor Tasarim with Ekran and Rapor with Tasarim Ekran both join to "Rapor Tasarim Ekran".
    const QString wideSection = QStringLiteral("Rapor Tasarim");
    const QString shortSection = QStringLiteral("Rapor");
    const QString longKey = QStringLiteral("Tasarim Ekran");
    CacheConfigValue(wideSection, QStringLiteral("Ekran"), QStringLiteral("first"));
    CacheConfigValue(shortSection, longKey, QStringLiteral("second")); // the entry stays
    QString value;
    ASSERT_TRUE(FindCachedConfig(shortSection, longKey, value));
    EXPECT_EQ(value, QStringLiteral("first"));

    // Removing the entry through one pair takes it away from the other as well, so the next value
    // can be stored through either.
    RemoveCachedConfig(shortSection, longKey);
    EXPECT_FALSE(FindCachedConfig(wideSection, QStringLiteral("Ekran"), value));
    EXPECT_FALSE(FindCachedConfig(shortSection, longKey, value));

    CacheConfigValue(shortSection, longKey, QStringLiteral("third"));
    ASSERT_TRUE(FindCachedConfig(wideSection, QStringLiteral("Ekran"), value));
    EXPECT_EQ(value, QStringLiteral("third"));
    EXPECT_TRUE(ClearConfigCache());
    EXPECT_FALSE(FindCachedConfig(shortSection, longKey, value));
}
} // namespace

TEST_F(ConfigTest, AMissingKeyReadByTwoProgramsAtOnceIsStoredOnce)
{
    // The other program inserts the row between this program's look-up and its insert.
    db::Connection otherProgram(QStringLiteral("Other"));
    otherProgram.setConnectionString(FSDM->DB->connectionString());
    // The hook runs before the statement does, which places the other program's row exactly
    // between look-up and insert. otherProgram has no hook of its own, so its insert does not come
    // back here.
    FSDM->DB->setWillExecute([&otherProgram](db::Connection&, const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT INTO CONFIG")))
            otherProgram.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
                                                "VALUES ('HOTEL','Sistem','Log Tutma Aktif','0')"));
    });
    EXPECT_EQ(ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Log Tutma Aktif"), QStringLiteral("0")),
              QStringLiteral("0"));
    // The hook holds a reference to otherProgram, which ends with this test while the connection
    // lives on, so it has to be removed.
    FSDM->DB->setWillExecute({});
    EXPECT_EQ(configRows(), QStringList{QStringLiteral("HOTEL|Sistem|Log Tutma Aktif|0")});
}

TEST_F(ConfigTest, AWriteGroupWritesAllRowsOrNoneAndCachesOnlyWhatWasCommitted)
{
    {
        // Writes made while a group exists belong to its transaction, and the end of the block
        // undoes them unless Commit was called.
        TConfigWriteGroup group;
        WriteConfig(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"));
        WriteConfig(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("1"));
        // Destroyed without Commit: nothing stays, nothing is cached.
    }
    EXPECT_TRUE(configRows().isEmpty());
    QString cached;
    EXPECT_FALSE(FindCachedConfig(QStringLiteral("S"), QStringLiteral("A"), cached));

    // Gives the failing group something to lose: A is written as 1 before B is refused, and has to
    // be 0 again afterwards.
    storeRow(QStringLiteral("HOTEL"), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("0"));
    FSDM->DB->execute(QStringLiteral("CREATE TRIGGER NoB BEFORE INSERT ON CONFIG WHEN NEW.KEYNAME='B' "
                                     "BEGIN SELECT RAISE(ABORT, 'B refused'); END"));
    // In a group the error comes out as an exception and not as a message. The group is destroyed
    // uncommitted on the way to the catch block, which rolls back the write of A.
    try {
        TConfigWriteGroup group;
        WriteConfig(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"));
        WriteConfig(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("1"));
        group.Commit();
        ADD_FAILURE() << "the refused row did not end the group";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("B refused"))) << e.text().toStdString();
    }
    EXPECT_EQ(configRows(), QStringList{QStringLiteral("HOTEL|S|A|0")});
    EXPECT_TRUE(uiDouble.messageTexts().isEmpty()); // the group's owner reports

    FSDM->DB->execute(QStringLiteral("DROP TRIGGER NoB"));
    {
        TConfigWriteGroup group;
        WriteConfig(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"));
        WriteConfig(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("1"));
        group.Commit();
    }
    EXPECT_EQ(configRows(), (QStringList{QStringLiteral("HOTEL|S|A|1"), QStringLiteral("HOTEL|S|B|1")}));
    // With the rows gone, the 1 can only come from the cache, so Commit has passed the group's
    // values on to it.
    FSDM->DB->execute(QStringLiteral("DELETE FROM CONFIG"));
    EXPECT_EQ(ReadConfig(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("0")), QStringLiteral("1"));
}
