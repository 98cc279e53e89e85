/*
 * Checks that a deleted record can be put back from its entry in the change log. A deletion
 * through the dataset writes a SIL row with a text dump of the record; the log window reads that
 * row through a view, asks for a password and inserts the record again. Most tests take this whole
 * path, while others insert a log row by hand to reach the refusals, or call the dump parser and
 * the statement builder on their own. The password handler has to be set before the restore
 * starts, because the password window is modal.
 */
#include "RecordActionsFixture.h"

#include "core/data/SDM.h"
#include "core/state/ProgramGlobals.h"
#include "forms/dialogs/SifreGir.h"
#include "forms/logs/Log.h"
#include "forms/logs/LogRestore.h"
#include "platform/db/backends/RecordingBackend.h"
#include "platform/text/WallClock.h"
#include "support/QtWarningTrap.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

namespace {

class LogTest : public RecordActionsFixture
{
protected:
    void SetUp() override
    {
        RecordActionsFixture::SetUp();
        // The view renames USER to KULLANICI and TABLE to TABLOADI, so filters given to openLog
        // must use these names and not those of LOG.
        FSDM->DB->execute("CREATE VIEW LOGLISTESI AS SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,"
                          "[TABLE] AS TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG]");
        FSDM->DB->execute("CREATE TABLE R (TID INT PRIMARY KEY, ADI NVARCHAR(30), TARIH DATETIME, "
                          "TUTAR DECIMAL(12,2), AKTIF BIT)");
        // The row mixes Turkish letters, a time with seconds, decimals and a bit, so a restore
        // that loses any of them no longer matches the texts of rRows().
        FSDM->DB->execute("INSERT INTO R VALUES (12, 'Işıl Çağrı Öğüt', '2024-03-14T09:05:30', 1234.56, 1)");
        RegisterWindowClass<TFLog>(QStringLiteral("TFLog"));
        RegisterWindowClass<TFSifreGir>(QStringLiteral("TFSifreGir"));
    }

    // The system password (none stored) is entered empty in the password window.
    void enterEmptyPassword()
    {
        // This serves the next modal window only, so it must be called before each restore.
        testsupport::onNextModal([](QWidget* modal) {
            auto* entry = qobject_cast<TFSifreGir*>(modal);
            ASSERT_NE(entry, nullptr);
            entry->BtnPost->click();
        });
    }

    // Deletes R's row through the suite's dataset, which writes its LOG row.
    void deleteThroughDataset()
    {
        TDDSet r(QStringLiteral("tR"));
        r.setConnection(FSDM->DB);
        r.eTableName = QStringLiteral("R");
        // R holds a single row, and open() leaves the dataset on it, so deleteRecord() needs no
        // search.
        r.open();
        r.deleteRecord();
    }

    TFLog* openLog(const QString& filter)
    {
        QWidget* form = nullptr;
        OpenForm("TFLog", form, 0, nullptr, false, filter);
        // The cast is unchecked and relies on SetUp having registered TFLog under this name. The
        // pointer stays null if no form was opened, which callers assert where it matters.
        return static_cast<TFLog*>(form);
    }

    QStringList rRows()
    {
        QStringList rows;
        for (const auto& row : FSDM->DB->query("SELECT TID, ADI, TARIH, TUTAR, AKTIF FROM R").rows) {
            QStringList values;
            for (int i = 0; i < 5; ++i)
                values << row[i].toString();
            rows << values.join(u'|');
        }
        return rows;
    }

    void insertLogRow(const QString& operation, const QString& table, const QString& dump)
    {
        // The record number is fixed at 12, while the dump may name another key. Lines of a dump
        // end with a carriage return and have the form "NAME : value".
        FSDM->DB->execute("INSERT INTO LOG (TARIH, SAAT, [USER], ISLEM, [TABLE], KAYITNO, ICERIK1) VALUES "
                          "('2024-03-14', '10:00:00', 'S', ?, ?, '12', ?)",
                          {operation, table, dump});
    }
};

TEST_F(LogTest, ADeletedRowComesBackAsItWas)
{
    const QStringList before = rRows();
    deleteThroughDataset();
    ASSERT_EQ(rRows(), QStringList());
    TFLog* log = openLog("KAYITNO='12' AND [TABLOADI]='R'");
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->tDBG->recordCount(), 1);
    EXPECT_EQ(log->tDBG->fieldByName("ISLEM").asString(), "SIL");
    EXPECT_FALSE(log->AEkle->isEnabled());
    EXPECT_FALSE(log->ASil->isEnabled());

    enterEmptyPassword();
    // The click opens the password window, and the restore runs once the handler has confirmed it.
    log->SpeedButton1->click();
    EXPECT_EQ(uiDouble.messageTexts().last(), "Silinen kayıt tabloya tekrar eklendi.");
    EXPECT_EQ(rRows(), before);
}

struct TextCase
{
    const char* name;
    const char* text;
};

class LogTextTest : public LogTest, public testing::WithParamInterface<TextCase>
{
};

// The dataset dumps a deleted text as it stands; its restore writes that text.
TEST_P(LogTextTest, ADeletedTextComesBackAsItWas)
{
    const QString text = QString::fromUtf8(GetParam().text);
    // The text is changed by plain SQL, so the deletion that follows is the step whose dump
    // carries it.
    FSDM->DB->execute("UPDATE R SET ADI = ?", {text});
    deleteThroughDataset();
    TFLog* log = openLog("KAYITNO='12' AND [TABLOADI]='R'");
    enterEmptyPassword();
    log->SpeedButton1->click();
    EXPECT_EQ(uiDouble.messageTexts().last(), "Silinen kayıt tabloya tekrar eklendi.");
    const db::ResultSet result = FSDM->DB->query("SELECT ADI FROM R");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0].toString(), text);
}

// The texts resemble marks that occur in dumps: an arrow between two values, quotes around a
// value, and a single quote at the start that has no partner. A parser that cleaned up such marks
// would change the restored text.
INSTANTIATE_TEST_SUITE_P(Texts, LogTextTest,
                         testing::Values(TextCase{"Arrow", "a --> b"}, TextCase{"Quoted", "\"tırnaklı\""},
                                         TextCase{"LeadingQuote", "\"yarım"}, TextCase{"Plain", "düz metin"}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LogTest, OnlyDeletionsAreRestored)
{
    insertLogRow("YENILE", "R", "TID         : 12\r");
    TFLog* log = openLog("1=1");
    enterEmptyPassword();
    // An operation other than SIL raises an exception, although its dump is well formed. A
    // deletion that cannot be restored is reported by a message instead.
    EXPECT_THROW(log->SpeedButton1Click(), std::runtime_error);
}

// The reason is a text the message must contain: the table name where the table is refused, the
// column name where a value is.
struct RefusalCase
{
    const char* name;
    const char* table;
    const char* dump;
    const char* reason;
};

class LogRefusalTest : public LogTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(LogRefusalTest, RunsNothingAndSaysWhy)
{
    const RefusalCase& c = GetParam();
    // Table X exists so that the statement hidden in the first case's table name would have
    // something to drop; the last check finds it still there.
    FSDM->DB->execute("CREATE TABLE X (A INT)");
    insertLogRow("SIL", QString::fromUtf8(c.table), QString::fromUtf8(c.dump));
    TFLog* log = openLog("ISLEM='SIL'");
    enterEmptyPassword();
    log->SpeedButton1Click();
    const QString message = uiDouble.messageTexts().last();
    EXPECT_TRUE(message.startsWith("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
    // The dumps carry key 13, which is free in R, so an insert that did run would show up as a
    // second row next to 12.
    EXPECT_EQ(rRows().size(), 1);
    EXPECT_EQ(FSDM->DB->query("SELECT COUNT(*) FROM sqlite_master WHERE name='X'").rows[0][0].toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, LogRefusalTest,
    testing::Values(RefusalCase{"Injection", "R; DROP TABLE X", "TID         : 13\r", "R; DROP TABLE X"},
                    RefusalCase{"MissingTable", "YOK", "TID         : 13\r", "YOK"},
                    RefusalCase{"BadNumber", "R", "TID         : 13\rTUTAR       : 12abc\r", "TUTAR"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(LogTest, OnSqlServerTheValuesAreBoundByTheirKinds)
{
    db::RecordingBackend& recording = recordSqlServer();
    SQLServerMode = true;
    struct ModeBack
    {
        // The destructor resets the global mode however the test is left, also when a failed
        // assertion or an exception ends it early.
        ~ModeBack() { SQLServerMode = false; }
    } modeBack;
    // The recording backend replies to statements that contain the given text. The replies say
    // that the table exists, which columns it has and, through an empty result, what kind each
    // column is.
    recording.answer("from sysobjects", db::ResultSet::fromValues({"X"}, {{1}}));
    recording.answer("FROM sys.columns",
                     db::ResultSet::fromValues({"NAME", "PK", "IDENT", "COMPUTED"},
                                               {{"TID", 1, 0, 0}, {"ADI", 0, 0, 0}, {"TARIH", 0, 0, 0}}));
    db::ResultSet columns;
    columns.columns = {{"TID", db::FieldKind::Integer},
                       {"ADI", db::FieldKind::String, 30},
                       {"TARIH", db::FieldKind::DateTime}};
    recording.answer("SELECT TOP 0 * FROM T", columns);
    // The builder only returns the statement. YOKALAN is no column of T and is dropped, so four
    // dump lines give three columns and three placeholders.
    const TLogRestoreStatement restore = BuildLogRestoreStatement(
        "T", "TID         : 12\rADI         : Ali\rTARIH       : 14.03.2024\rYOKALAN     : 5\r", *FSDM->DB);
    EXPECT_EQ(restore.SQL, " INSERT INTO T([TID],[ADI],[TARIH]) VALUES (?,?,?) ");
    // Each value is converted by its column's kind: "12" becomes an integer, "Ali" stays a text,
    // and 14.03.2024 becomes a date and time at midnight.
    EXPECT_EQ(restore.Values, QVariantList({12LL, "Ali", text::wallClock(QDate(2024, 3, 14), QTime(0, 0))}));
}

TEST(LogDumpTest, ReadsBothDumpsAndDropsTheZeroDateOfTimes)
{
    const QList<TLogDumpLine> lines = ParseLogDump(
        "ADI         \t: \"Ali Veli\"\r\nSAAT        \t: \"30.12.1899 10:15:00\"\r\nBOS:\rnot a line");
    // The text without a colon is skipped, while "BOS:" counts as a line with an empty value,
    // which makes three. The time keeps its own colons, so a line is split at the first one.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].Name, "ADI");
    EXPECT_EQ(lines[0].Value, "Ali Veli");
    EXPECT_EQ(lines[1].Value, "30.12.1899 10:15:00");
    EXPECT_EQ(lines[2].Value, "");
}

TEST(LogDumpTest, OnlyTheOlderFormsValuesLoseTheirQuotes)
{
    const QList<TLogDumpLine> lines =
        ParseLogDump("ADI         \t: \"Ali\"\rNOTU        : \"Ali\"\rNOT2        : a\t--> b\r");
    ASSERT_EQ(lines.size(), 3);
    // A tab before the colon marks the older form, whose quotes are only wrapping and are removed.
    // Without the tab, quotes belong to the value, and a tab with an arrow inside a value stays as
    // well.
    EXPECT_EQ(lines[0].Value, "Ali");
    EXPECT_EQ(lines[1].Value, "\"Ali\"");
    EXPECT_EQ(lines[2].Value, "a\t--> b");
}

} // namespace

// A read-only log offers no adding, saving or deleting, on either page, and
// building it prints no Qt warning.
TEST_F(LogTest, AReadOnlyLogOffersNoAddSaveOrDeleteAndBuildsWithoutWarnings)
{
    deleteThroughDataset();
    // The trap is set before the window is opened, so that it also catches warnings printed while
    // the window is built.
    testsupport::QtWarningTrap trap;
    TFLog* log = openLog(QString());
    ASSERT_NE(log, nullptr);
    QCoreApplication::processEvents();
    // Each page is shown in turn and its events are processed, since a page change could enable
    // the actions again.
    for (int page : {0, 1}) {
        log->PC->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (QAction* action : {log->AEkle, log->AKaydet, log->ASil})
            EXPECT_FALSE(action->isEnabled()) << page << " " << action->objectName().toStdString();
    }
    EXPECT_EQ(trap.warnings(), QStringList());
}
