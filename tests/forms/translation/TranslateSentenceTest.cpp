/*
 * Checks that TranslateSentence finds a sentence by its own text and a language code, and gives
 * the sentence back unchanged when there is no usable translation. The fixture fills LANGSENT and
 * LANGSENTD, joined on LANGSENTID, and the first test reads them through the real setup
 * connection. The second exchanges that connection's backend for a recording one with a prepared
 * answer, so that the SQL Server text can be compared letter by letter.
 */
#include "LangDictFixture.h"

#include "core/data/SDM.h"
#include "core/helpers/TranslateSentence.h"
#include "platform/db/backends/RecordingBackend.h"

namespace {

// The sentence tables of the setup database with one sentence in English and
// German, one with a blank English translation.
class TranslateSentenceTest : public LangDictFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next lines already go through
        // FSDM->DBSetup.
        LangDictFixture::SetUp();
        createTable(*FSDM->DBSetup, TFrameworkTableSet::Setup, "LANGSENT");
        createTable(*FSDM->DBSetup, TFrameworkTableSet::Setup, "LANGSENTD");
        // The doubled quote is SQL escaping: the stored sentence has one apostrophe, as in the
        // cases below.
        FSDM->DBSetup->execute(QStringLiteral("INSERT INTO LANGSENT (LANGSENTID,LANGSENT) VALUES "
                                              "(1,'Müşteri''nin borcu var.'),(2,'Oda boş.')"));
        FSDM->DBSetup->execute(
            QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION) VALUES "
                           "(1,'EN','The customer owes money.'),"
                           "(1,'DE','Der Kunde hat Schulden.'),(2,'EN',' ')"));
    }
};

struct SentenceCase
{
    const char* sentence;
    const char* code;
    const char* expected;
};

TEST_F(TranslateSentenceTest, LooksTheSentenceUpForTheLanguage)
{
    // If the quotes in "x' OR '1'='1" were not doubled, the condition would hold for every joined
    // row and some translation would come back instead of the sentence.
    const SentenceCase cases[] = {
        {"Müşteri'nin borcu var.", "EN", "The customer owes money."},
        {"Müşteri'nin borcu var.", "DE", "Der Kunde hat Schulden."},
        {"Müşteri'nin borcu var.", "FR", "Müşteri'nin borcu var."}, // no row for the language
        {"Başka bir cümle.", "EN", "Başka bir cümle."},             // no such sentence
        {"Oda boş.", "EN", "Oda boş."},                             // blank translation
        {"Müşteri'nin borcu var.", "", "Müşteri'nin borcu var."},
        {"", "EN", ""},
        {"x' OR '1'='1", "EN", "x' OR '1'='1"},
    };
    for (const SentenceCase& c : cases)
        EXPECT_EQ(TranslateSentence(QString::fromUtf8(c.sentence), QString::fromUtf8(c.code)),
                  QString::fromUtf8(c.expected))
            << c.sentence << " / " << c.code;
}

TEST_F(TranslateSentenceTest, SqlServerStatement)
{
    FSDM->DBSetup->close();
    auto backend = std::make_unique<db::RecordingBackend>(db::SqlDialect::sqlServer());
    // Taken before the move, which leaves the unique_ptr empty; the pointer is good while the
    // connection keeps this backend.
    db::RecordingBackend* recording = backend.get();
    FSDM->DBSetup->setBackend(std::move(backend));
    recording->answer(QStringLiteral("SELECT TOP 1 T.LANGSENT"),
                      db::ResultSet::fromValues({QStringLiteral("LANGSENT"), QStringLiteral("TRANSLATION")},
                                                {{QStringLiteral("Oda'nın"), QStringLiteral("The room's")}}));
    EXPECT_EQ(TranslateSentence(QStringLiteral("Oda'nın"), QStringLiteral("EN")),
              QStringLiteral("The room's"));
    // An empty sentence returns without a query, which is why the list below holds a single
    // statement.
    EXPECT_EQ(TranslateSentence(QString(), QStringLiteral("EN")), QString());
    EXPECT_EQ(recording->statements(),
              QStringList{QStringLiteral("SELECT TOP 1 T.LANGSENT, D.TRANSLATION FROM LANGSENT T\n"
                                         "INNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID\n"
                                         "WHERE D.LANGCODE = 'EN' AND T.LANGSENT = 'Oda''nın'")});
}

} // namespace
