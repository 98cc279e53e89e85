/*
 * Checks the translation dictionary from its in-memory map up to the SQL it sends. Texts are
 * reduced to a key, looked up in the screen or message dictionary, and read from or written to the
 * LANGDICT table; screen texts are loaded in one go and recorded when missing, while messages are
 * fetched on demand. The first fixture runs these paths on a real SQLite database and compares the
 * resulting rows, the second swaps in a recording backend and compares SQL Server statements
 * literally. The language has to be set before loading, as its code names the column that is read.
 */
#include "LangDictFixture.h"

#include "core/data/SDM.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "forms/components/DelimitedText.h"
#include "forms/translation/LangDictStatements.h"
#include "platform/db/backends/RecordingBackend.h"

#include <stdexcept>

namespace {

// Add refuses a key that is already there and keeps the first translation, while Set overwrites
// it. Folding covers A to Z, so "Kaydet" meets "KAYDET" but the dotless ı stays distinct from I.
TEST(TranslationDictionaryTest, KeysCompareIgnoringTheCaseOfAToZOnly)
{
    TTranslationDictionary dictionary;
    EXPECT_TRUE(dictionary.Add(QStringLiteral("KAYDET"), QStringLiteral("Save")));
    EXPECT_FALSE(dictionary.Add(QStringLiteral("Kaydet"), QStringLiteral("Store")));
    EXPECT_EQ(dictionary.Find(QStringLiteral("kaydet")), QStringLiteral("Save"));
    EXPECT_TRUE(dictionary.Add(QStringLiteral("ıI"), QStringLiteral("a")));
    EXPECT_FALSE(dictionary.Contains(QStringLiteral("II")));
    // An empty key is an ordinary entry: absent until added, then found.
    EXPECT_FALSE(dictionary.Contains(QString()));
    EXPECT_TRUE(dictionary.Add(QString(), QString()));
    EXPECT_TRUE(dictionary.Contains(QString()));
    dictionary.Set(QStringLiteral("kaydet"), QStringLiteral("Keep"));
    // The three entries are KAYDET, ıI and the empty key. Set through "kaydet" changed the
    // translation but left the stored key in its first spelling.
    ASSERT_EQ(dictionary.Count(), 3);
    EXPECT_EQ(dictionary.Entries().first().Key, QStringLiteral("KAYDET"));
    EXPECT_EQ(dictionary.Entries().first().Translation, QStringLiteral("Keep"));
}

// One list with its joined form. With strict off, an item that contains a blank is quoted; with
// strict on, quotes appear just where the separator or a quote demands them.
struct DelimitedCase
{
    const char* name;
    QStringList items;
    bool strict;
    QString text;
};

class DelimitedTextTest : public testing::TestWithParam<DelimitedCase>
{
};

TEST_P(DelimitedTextTest, JoinsAndSplitsBack)
{
    const DelimitedCase& c = GetParam();
    EXPECT_EQ(DelimitedText(c.items, u',', c.strict), c.text);
    // Splitting is not told which mode was used, so it must read both: a blank outside quotes
    // belongs to the item and does not end it.
    EXPECT_EQ(SplitDelimitedText(c.text), c.items);
}

// In CommaAndQuote the item say "x" is wrapped in quotes and its inner quotes are doubled.
// TrailingEmpty shows that a final separator stands for one more, empty item.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedTextTest,
    testing::Values(
        DelimitedCase{"Plain", {"Nakit", "Kredi"}, false, "Nakit,Kredi"},
        DelimitedCase{"BlankQuotedUnlessStrict", {"Tüm Kayıtlar", "Aktif"}, false, "\"Tüm Kayıtlar\",Aktif"},
        DelimitedCase{"StrictKeepsBlanks", {"Tüm Kayıtlar", "Aktif"}, true, "Tüm Kayıtlar,Aktif"},
        DelimitedCase{"CommaAndQuote", {"a,b", "say \"x\""}, true, "\"a,b\",\"say \"\"x\"\"\""},
        DelimitedCase{"TrailingEmpty", {"a", ""}, true, "a,"}),
    [](const auto& info) { return std::string(info.param.name); });

class LangDictTest : public LangDictFixture
{
};

// With Turkish as the interface language texts pass through untouched, ampersand included, and
// AddTranslation writes no row.
TEST_F(LangDictTest, TurkishInterfaceTranslatesNothing)
{
    EXPECT_EQ(TranslateText(QStringLiteral("&Kaydet"), false), QStringLiteral("&Kaydet"));
    EXPECT_EQ(Translate(QStringLiteral("Kayıt Silinsin mi?"), tkMessage),
              QStringLiteral("Kayıt Silinsin mi?"));
    LoadLanguageDictionary();
    AddTranslation(QStringLiteral("Kaydet"), tkScreenText);
    EXPECT_TRUE(langDictRows().isEmpty());
    EXPECT_EQ(FindOriginalText(QStringLiteral("Save")), QStringLiteral("Save"));
}

// Making the key drops the ampersand, trims blanks and folds case, so all three spellings reach
// KAYDET.
TEST_F(LangDictTest, VariantsOfAWordShareTheirKey)
{
    useEnglish({{QStringLiteral("KAYDET"), QStringLiteral("Save")}});
    for (const char* text : {"&Kaydet", "KAYDET", "  kaydet  "})
        EXPECT_EQ(TranslateText(QString::fromUtf8(text), false), QStringLiteral("Save")) << text;
    // The way back yields the stored key, not the spelling that was first shown; an unknown text
    // comes back unchanged.
    EXPECT_EQ(FindOriginalText(QStringLiteral("Save")), QStringLiteral("KAYDET"));
    EXPECT_EQ(FindOriginalText(QStringLiteral("Unknown")), QStringLiteral("Unknown"));
}

// The first call inserts a row with an empty translation and notes the key in memory, so the
// second neither inserts nor logs again. Translate falls back to the source text in both calls.
TEST_F(LangDictTest, MissingScreenTextIsRecordedOnceAndKeepsItsSource)
{
    useEnglish();
    EXPECT_EQ(Translate(QStringLiteral("Müşteri Adı")), QStringLiteral("Müşteri Adı"));
    EXPECT_EQ(Translate(QStringLiteral("Müşteri Adı")), QStringLiteral("Müşteri Adı"));
    EXPECT_EQ(langDictRows(), QStringList{QStringLiteral("DEVORIDI4|0|MUSTERI ADI|")});
    EXPECT_EQ(monitorLines(QStringLiteral("'MUSTERI ADI' no in dictionary !")), 1);
}

// Of the five rows one survives. SUBE sorts before şube, and both reduce to the same key, so
// "Branch" is kept and "Branch (second)" is refused. KASA belongs to another APPNAME, BOS has an
// empty translation, and MESAJ is of type 1, which the load does not read.
TEST_F(LangDictTest, LoadKeepsTheFirstOfEqualKeysInTrOrderAndIgnoresOtherModules)
{
    FSDM->DBSetup->execute(QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES "
                                          "('DEVORIDI4',0,'şube','Branch (second)'),"
                                          "(NULL,0,'SUBE','Branch'),"
                                          "('POS',0,'KASA','Till'),"
                                          "('DEVORIDI4',0,'BOS',''),"
                                          "('DEVORIDI4',1,'MESAJ','Message')"));
    useEnglish();
    EXPECT_EQ(ScreenDictionary().Count(), 1);
    EXPECT_EQ(ScreenDictionary().Find(QStringLiteral("SUBE")), QStringLiteral("Branch"));
}

TEST_F(LangDictTest, MessagesAreFetchedOneAtATime)
{
    FSDM->DBSetup->execute(QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES (NULL,1,'KAYIT "
                                          "SILINSIN MI?','Delete the record?')"));
    useEnglish();
    // Loading leaves the messages out; the first Translate queries the table for its one key and
    // keeps the answer in the message dictionary.
    EXPECT_EQ(MessageDictionary().Count(), 0);
    EXPECT_EQ(Translate(QStringLiteral("Kayıt silinsin mi?"), tkMessage),
              QStringLiteral("Delete the record?"));
    EXPECT_EQ(MessageDictionary().Find(QStringLiteral("KAYIT SILINSIN MI?")),
              QStringLiteral("Delete the record?"));
    // A message without a translation is shown as it is and not recorded.
    EXPECT_EQ(Translate(QStringLiteral("Yok"), tkMessage), QStringLiteral("Yok"));
    EXPECT_EQ(langDictRows().size(), 1);
}

// Both spellings of Çıkış reduce to CIKIS and share one row. Set updates a row that exists and
// inserts one that does not. Message rows carry no APPNAME, shown here as "-", so they are not
// tied to one module.
TEST_F(LangDictTest, AddAndSetOnSqlite)
{
    useEnglish();
    AddTranslation(QStringLiteral("Çıkış"), tkScreenText);
    AddTranslation(QStringLiteral("ÇIKIŞ"), tkScreenText);
    SetTranslation(QStringLiteral("Çıkış"), tkScreenText, QStringLiteral("Exit"));
    AddTranslation(QStringLiteral("Emin misiniz?"), tkMessage, QStringLiteral("Sure?"));
    SetTranslation(QStringLiteral("Emin misiniz?"), tkMessage, QStringLiteral("Are you sure?"));
    SetTranslation(QStringLiteral("Yeni mesaj"), tkMessage, QStringLiteral("New message"));
    EXPECT_EQ(langDictRows(), (QStringList{QStringLiteral("DEVORIDI4|0|CIKIS|Exit"),
                                           QStringLiteral("-|1|EMIN MISINIZ?|Are you sure?"),
                                           QStringLiteral("-|1|YENI MESAJ|New message")}));
    EXPECT_EQ(TranslateText(QStringLiteral("Çıkış"), false), QStringLiteral("Exit"));
    EXPECT_EQ(TranslateText(QStringLiteral("Emin misiniz?"), true), QStringLiteral("Are you sure?"));

    // A message whose translation column already holds the key is not inserted again.
    AddTranslation(QStringLiteral("Are you sure?"), tkMessage);
    // A translation made of blanks is not stored, so the count stays at 3.
    SetTranslation(QStringLiteral("Blank"), tkMessage, QStringLiteral("   "));
    EXPECT_EQ(langDictRows().size(), 3);
}

// 500 characters is the longest key that is inserted. At 501 a lookup skips the insert quietly,
// but SetTranslation raises, since the caller would otherwise lose the translation.
TEST_F(LangDictTest, KeysLongerThanTheColumnAreNotInserted)
{
    useEnglish();
    const QString longText(501, u'A');
    // TranslateText returns an empty string for a screen text without translation; falling back to
    // the source is left to Translate.
    EXPECT_EQ(TranslateText(longText, false), QString());
    EXPECT_TRUE(langDictRows().isEmpty());
    EXPECT_TRUE(ScreenDictionary().Contains(longText)); // still recorded once for the run
    EXPECT_THROW(SetTranslation(longText, tkScreenText, QStringLiteral("x")), std::runtime_error);
    AddTranslation(QString(500, u'B'), tkScreenText);
    EXPECT_EQ(langDictRows().size(), 1);
}

// A column name cannot be bound as a parameter, so the code goes into the SQL text itself. Exactly
// two letters are accepted, and they are turned to upper case.
TEST_F(LangDictTest, LanguageCodeMustBeTwoLettersBeforeItIsAColumn)
{
    for (const char* code : {"E'", "ENG", "E1", "E", "[E"})
        EXPECT_FALSE(LanguageColumnName(QString::fromLatin1(code)).has_value()) << code;
    EXPECT_EQ(LanguageColumnName(QStringLiteral("de")), QStringLiteral("DE"));

    setLanguage(QStringLiteral("E'"));
    EXPECT_THROW(LoadLanguageDictionary(), std::runtime_error);
    // With an unusable code, lookups still answer without raising: empty for a screen text, the
    // source for a message. Loading and storing raise.
    EXPECT_EQ(TranslateText(QStringLiteral("Kaydet"), false), QString());
    EXPECT_EQ(TranslateText(QStringLiteral("Mesaj"), true), QStringLiteral("Mesaj"));
    EXPECT_THROW(SetTranslation(QStringLiteral("Kaydet"), tkScreenText, QStringLiteral("Save")),
                 std::runtime_error);
    EXPECT_TRUE(langDictRows().isEmpty());
}

// An empty code counts as Turkish, and the comparison ignores case.
TEST_F(LangDictTest, SetTranslationRefusesTurkish)
{
    for (const char* code : {"tr", "TR", ""}) {
        setLanguage(QString::fromLatin1(code));
        EXPECT_THROW(SetTranslation(QStringLiteral("Kaydet"), tkScreenText, QStringLiteral("Kaydet2")),
                     std::runtime_error)
            << code;
    }
    EXPECT_TRUE(langDictRows().isEmpty());
}

TEST_F(LangDictTest, LoadAddsAMissingLanguageColumn)
{
    setLanguage(QStringLiteral("ES"));
    LoadLanguageDictionary();
    // The second load finds the column in place and must not try to add it again.
    LoadLanguageDictionary();
    SetTranslation(QStringLiteral("Kaydet"), tkScreenText, QStringLiteral("Guardar"));
    const db::ResultSet result = FSDM->DBSetup->query(QStringLiteral("SELECT TR, ES FROM LANGDICT"));
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows.at(0).at(1).toString(), QStringLiteral("Guardar"));
}

// The statements of SQL Server, as the recording connection receives them.
class LangDictSqlServerTest : public LangDictFixture
{
protected:
    void SetUp() override
    {
        LangDictFixture::SetUp();
        // The fixture opened a real database; it is closed before its backend is replaced.
        FSDM->DBSetup->close();
        auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
        // Taken before the move, as the connection owns the backend afterwards. The pointer is
        // valid as long as that backend stays installed.
        recording = backend.get();
        FSDM->DBSetup->setBackend(std::move(backend));
        // Sets the code without loading, so no load statements precede those of the test.
        setLanguage(QStringLiteral("EN"));
    }

    QStringList statements() const { return recording->statements(); }

    db::RecordingBackend* recording = nullptr;
};

TEST_F(LangDictSqlServerTest, Load)
{
    // The canned answer is tied to this piece of the statement text, so the ALTER TABLE sent
    // earlier does not use it up.
    recording->answer(QStringLiteral("SELECT TR, EN"),
                      db::ResultSet::fromValues({QStringLiteral("TR"), QStringLiteral("EN")},
                                                {{QStringLiteral("Kaydet"), QStringLiteral("Save")}}));
    LoadLanguageDictionary();
    // The order matters: the SELECT names the EN column, so the statement that creates it must
    // come first. The carriage returns are part of the expected text.
    EXPECT_EQ(
        statements(),
        (QStringList{QStringLiteral("IF NOT EXISTS(SELECT * FROM sys.columns c\r"
                                    "              where c.object_id = OBJECT_ID('LANGDICT')\r"
                                    "\t\t\t\tand name = 'EN')\r"
                                    "  ALTER TABLE LANGDICT\r"
                                    "    ADD [EN] NVARCHAR(500) NULL"),
                     QStringLiteral("SELECT TR, EN FROM LANGDICT WHERE (APPNAME = 'DEVORIDI4' OR APPNAME IS "
                                    "NULL) AND  TYPE = 0 AND ISNULL(EN,'') <> '' ORDER BY TR")}));
    EXPECT_EQ(ScreenDictionary().Find(QStringLiteral("KAYDET")), QStringLiteral("Save"));
}

TEST_F(LangDictSqlServerTest, OtherModulesReadTheEmptyScope)
{
    ModuleId = 2;
    // The scope is worked out at load time, so ModuleId has to be set beforehand. Rows with a NULL
    // APPNAME stay readable for this module too.
    LoadLanguageDictionary();
    EXPECT_TRUE(statements().last().contains(QStringLiteral("(APPNAME = '' OR APPNAME IS NULL)")));
}

TEST_F(LangDictSqlServerTest, LoadFailureIsRaisedWithTheDatabaseMessage)
{
    // The column check before it still succeeds; the failure hits the SELECT alone, and its text
    // must survive in the exception.
    recording->fail(QStringLiteral("SELECT TR, EN"),
                    db::DbError(db::DbErrorKind::Other, QStringLiteral("Invalid column")));
    try {
        LoadLanguageDictionary();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Invalid column")))
            << error.what();
    }
}

// A missing screen text costs one guarded insert, a missing message one lookup and no insert. The
// apostrophe in the key is doubled in each literal.
TEST_F(LangDictSqlServerTest, MissingScreenTextAndMessageLookup)
{
    TranslateText(QStringLiteral("Müşteri'nin Adı"), false);
    TranslateText(QStringLiteral("Kayıt yok"), true);
    EXPECT_EQ(
        statements(),
        (QStringList{QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [APPNAME] = "
                                    "'DEVORIDI4' AND [TYPE]=0 AND [TR] = 'MUSTERI''NIN ADI')) INSERT INTO "
                                    "[LANGDICT] (APPNAME,[TYPE],TR,EN) VALUES ('DEVORIDI4',0,'MUSTERI''NIN "
                                    "ADI','')"),
                     QStringLiteral("SELECT TR, EN FROM LANGDICT WHERE TR = 'KAYIT YOK' AND TYPE = 1 AND "
                                    "ISNULL(EN,'') <> '' ORDER BY TR")}));
}

// Add inserts if absent; Set uses the same guard with an ELSE UPDATE. The guard also looks for the
// key in EN, so a text that is already a translation does not become a source row. Screen texts
// are scoped by APPNAME, messages by TYPE alone.
TEST_F(LangDictSqlServerTest, AddAndSetStatements)
{
    AddTranslation(QStringLiteral("Emin misiniz?"), tkMessage, QStringLiteral("Sure?"));
    SetTranslation(QStringLiteral("Emin misiniz?"), tkMessage, QStringLiteral("Are you sure?"));
    SetTranslation(QStringLiteral("&Kaydet"), tkScreenText, QStringLiteral("Save"));
    EXPECT_EQ(
        statements(),
        (QStringList{
            QStringLiteral(" IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [TYPE]=1 AND ([TR] = 'EMIN "
                           "MISINIZ?' OR EN='EMIN MISINIZ?'))) INSERT INTO [LANGDICT] ([TYPE],TR,EN) VALUES "
                           "(1,'EMIN MISINIZ?','Sure?')"),
            QStringLiteral(
                " IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [TYPE]=1 AND ([TR] = 'EMIN "
                "MISINIZ?' OR EN='EMIN MISINIZ?')))\r INSERT INTO [LANGDICT] ([TYPE],TR,EN) VALUES "
                "(1,'EMIN MISINIZ?','Are you sure?')\r ELSE UPDATE LANGDICT SET EN = 'Are you "
                "sure?'\r WHERE [TYPE]=1 AND TR = 'EMIN MISINIZ?'"),
            QStringLiteral(
                " IF NOT (EXISTS(SELECT TOP 1 TR FROM [LANGDICT] WHERE [APPNAME] = 'DEVORIDI4' AND "
                "[TYPE]=0 AND ([TR] = 'KAYDET' OR EN='KAYDET')))\r INSERT INTO [LANGDICT] "
                "(APPNAME,[TYPE],TR,EN) VALUES ('DEVORIDI4',0,'KAYDET','Save')\r ELSE UPDATE "
                "LANGDICT SET EN = 'Save'\r WHERE APPNAME = 'DEVORIDI4' AND [TYPE]=0 AND TR = "
                "'KAYDET'")}));
    // The recorder stores no rows, so these answers come from memory: Set has to update the
    // dictionaries as well as the table.
    EXPECT_EQ(MessageDictionary().Find(QStringLiteral("EMIN MISINIZ?")), QStringLiteral("Are you sure?"));
    EXPECT_EQ(ScreenDictionary().Find(QStringLiteral("KAYDET")), QStringLiteral("Save"));
}

} // namespace
