/*
 * Checks what the logging code records and what it masks, in the LOG, ERISIM and transaction
 * tables, the monitor's memos, the trace and the error log file. Statements run through the
 * module's connections, and the hooks installed in SetUp pass them on to the logs. Some tests call
 * the hooks directly to supply a chosen duration or error. The switches are globals or
 * configuration values, so a test sets them before it runs a statement and then reads the results
 * back from the databases, the widgets or the folder.
 */
#include "DataModuleFixture.h"

#include "core/DataModuleCreate.h"
#include "core/audit/AuditLog.h"
#include "core/audit/StatementLog.h"
#include "core/data/Config.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/logs/ErrorLog.h"
#include "core/logs/SQLMonitor.h"
#include "core/logs/TimingTrace.h"
#include "core/schema/DatabaseCreation.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "core/windows/FormClasses.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class AuditLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Database.Ini has to name the embedded database before EnsureEmbeddedSchema creates the
        // tables in it. User is the name that the logged rows carry.
        f.useEmbeddedDatabase();
        KeepParametersInMemory = true;
        EnsureEmbeddedSchema();
        InstallStatementLogHooks(*f.sdm);
        f.sdm->User = QStringLiteral("KULLANICI");
    }
    void TearDown() override
    {
        // The switches outlive the test, and a main form set by the test is already destroyed
        // here, so they are reset for the next one.
        SQLMonitorActive = false;
        TraceActive = false;
        SetApplicationMainForm(nullptr);
    }

    db::ResultSet rows(db::Connection& connection, const QString& sql) { return connection.query(sql); }
    // Gives the first column of the first row as text; the marker keeps a missing row apart from
    // an empty value.
    QString value(db::Connection& connection, const QString& sql)
    {
        const db::ResultSet result = connection.query(sql);
        return result.rows.empty() ? QString("<no row>") : result.rows[0][0].toString();
    }

    DataModuleFixture f;
};

TEST_F(AuditLogTest, WriteLogStoresTheRowAsGiven)
{
    f.sdm->User = QStringLiteral("ABCDEFGHIJKLMNOPQRST"); // 20 characters
    WriteLog("PTARIH", "0", "SETPROGDATE", SQLDateValue(QDate(2024, 3, 14)) + " ONBURO");
    const db::ResultSet log =
        rows(*f.sdm->DB, "SELECT [TABLE],KAYITNO,ISLEM,DEGISIKLIK,[USER],TARIH FROM LOG");
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.rows[0][0].toString(), "PTARIH");
    EXPECT_EQ(log.rows[0][1].toString(), "0");
    EXPECT_EQ(log.rows[0][2].toString(), "SETPROGDATE");
    EXPECT_EQ(log.rows[0][3].toString(), "2024-03-14 ONBURO");
    // User name and computer name are each cut to 15 characters, so the 20-letter name ends at O
    // and the computer follows in parentheses.
    EXPECT_EQ(log.rows[0][4].toString(), "ABCDEFGHIJKLMNO(" + GetComputerNameStr().left(15) + ")");
    EXPECT_EQ(log.rows[0][5].toDate(), QDate::currentDate());

    WriteLog("USER", "7", "SIFRE", "UPDATE [USER] SET SIFRESI='gizli' WHERE USERID=7");
    // The password goes together with its quotes, while the column name and the WHERE clause stay
    // readable.
    EXPECT_EQ(value(*f.sdm->DB, "SELECT DEGISIKLIK FROM LOG WHERE KAYITNO='7'"),
              "UPDATE [USER] SET SIFRESI=*** WHERE USERID=7");
}

TEST_F(AuditLogTest, TheLogSwitchPutsTheUserOnTheMainConnection)
{
    HostName = QStringLiteral("PC1");
    f.sdm->UserID = QStringLiteral("7");
    // The test has stored no value for the switch yet, so this call shows its default, which is
    // on.
    LoadDatabaseLogSwitch();
    EXPECT_EQ(f.sdm->DB->eUserCode, "KULLANICI (PC1)");
    EXPECT_EQ(f.sdm->DB->eUserID(), 7);

    // Emptied by hand, so the check below shows that a switch at 0 does not put the user there
    // again.
    f.sdm->DB->eUserCode.clear();
    WriteConfig("Log", "Database LogTut Aktif", "0");
    LoadDatabaseLogSwitch();
    EXPECT_TRUE(f.sdm->DB->eUserCode.isEmpty());
}

TEST_F(AuditLogTest, TwoLoginsOfOneUserLeaveOneAccessRowWithTheLaterStatus)
{
    f.sdm->DB->execute("INSERT INTO [USER] (KODU) VALUES ('KULLANICI')");
    UserBranchId = QStringLiteral("3");
    // The second call changes the status of the existing row instead of adding one: P followed by
    // A leaves a single row with A.
    RecordAccess("P");
    RecordAccess("A");
    const db::ResultSet access = rows(*f.sdm->DB, "SELECT USERID,SUBEID,STATU,TARIH,SAAT FROM ERISIM");
    ASSERT_EQ(access.rows.size(), 1);
    EXPECT_EQ(access.rows[0][0].toInt(), 1);
    EXPECT_EQ(access.rows[0][1].toInt(), 3);
    EXPECT_EQ(access.rows[0][2].toString(), "A");
    EXPECT_EQ(access.rows[0][3].toDate(), QDate::currentDate());
    EXPECT_FALSE(access.rows[0][4].isNull());

    UserBranchId = QStringLiteral("1) OR (1=1"); // never reaches the statement
    RecordAccess("A");
    // A branch id that is not a number is stored as 0, again in the single row of this user.
    EXPECT_EQ(value(*f.sdm->DB, "SELECT SUBEID FROM ERISIM"), "0");
}

TEST_F(AuditLogTest, SlowSetupStatementsAboveTheThresholdWriteOneRow)
{
    SlowSQLLogActive = true;
    SlowSQLLimitSeconds = 3;
    // A statement, the duration reported for it in milliseconds and whether a LOG row is expected.
    struct Case
    {
        const char* sql;
        qint64 ms;
        bool logged;
    };
    // With a limit of 3 seconds, 3500 ms is logged and 2000 ms is not. The insert into LOG is left
    // out even at 9000 ms, which keeps the log from recording its own writes.
    const Case cases[] = {
        {"SELECT * FROM OPTIONS WHERE NAME='a'", 3500, true},
        {"SELECT * FROM CITIES", 2000, false},
        {"INSERT INTO LOG (TARIH) VALUES (NULL)", 9000, false},
    };
    for (const Case& c : cases) {
        // Calling the hooks by hand with an invented duration spares the test a statement that is
        // really slow.
        DBSetupWillExecute(*f.sdm->DBSetup, c.sql);
        DBSetupExecuteComplete(*f.sdm->DBSetup, c.sql, c.ms, nullptr);
    }
    const db::ResultSet log =
        rows(*f.sdm->DB, "SELECT ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1 FROM LOG WHERE ISLEM='SQLTEST'");
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.rows[0][1].toString(), "UZUNZAMAN");
    EXPECT_EQ(log.rows[0][2].toString(), "0");
    // 3500 ms is written as 3,5 seconds with a decimal comma, and the single quotes of the
    // statement are stored as double quotes.
    EXPECT_EQ(log.rows[0][3].toString(), "Sure (sn): 3,5");
    EXPECT_EQ(log.rows[0][4].toString(), "SELECT * FROM OPTIONS WHERE NAME=\"a\"");
}

TEST_F(AuditLogTest, TheTransactionLogKeepsEveryStatementAndTheResult)
{
    WriteConfig("TransLog", "Transaction Log Aktif", "1");
    f.sdm->DB->beginTransaction();
    DBBeginTransComplete();
    // The id has to be read after the begin hook, which starts the log entry, and is kept to find
    // its rows once the transaction has ended.
    const QString id = f.sdm->TransLogId;
    f.sdm->DB->execute("INSERT INTO DOVIZ (KODU,ADI) VALUES ('USD','DOLAR')");
    f.sdm->DB->execute("UPDATE DOVIZ SET ADI='ABD DOLARI' WHERE KODU='USD'");
    f.sdm->DB->rollback();
    const db::DbError error(db::DbErrorKind::PrimaryKey, "Violation of 'PK_DOVIZ'", "23000", 2627);
    DBRollbackTransComplete(&error);
    EXPECT_FALSE(f.sdm->StartedTramsLog);

    // The log is kept in the setup database, so the rollback on DB does not take its rows along.
    db::Connection& setup = *f.sdm->DBSetup;
    const db::ResultSet log = rows(setup, "SELECT KULLANICI,BILGISAYAR,SONUC,SONUC_LOG,BITIS,BASLANGIC FROM "
                                          "TRANSACTION_LOG WHERE UUID='" +
                                              id + "'");
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.rows[0][0].toString(), "KULLANICI");
    EXPECT_EQ(log.rows[0][1].toString(), GetComputerNameStr());
    EXPECT_EQ(log.rows[0][2].toString(), "Rollback");
    // The error is flattened into name and value pairs, and the quotes around PK_DOVIZ become
    // backticks.
    EXPECT_EQ(log.rows[0][3].toString(),
              "Number : 2627,Source : Korvana DB,Description : Violation of `PK_DOVIZ`,"
              "SQLState : 23000");
    EXPECT_FALSE(log.rows[0][4].isNull());
    EXPECT_FALSE(log.rows[0][5].isNull());
    // TRANSACTION_LOG holds the id bare, while TRANSACTION_SQLS holds it in braces. Ordering by ID
    // gives the statements in the order they ran.
    const db::ResultSet sqls =
        rows(setup, "SELECT SQL FROM TRANSACTION_SQLS WHERE UUID='{" + id + "}' ORDER BY ID");
    ASSERT_EQ(sqls.rows.size(), 2);
    EXPECT_EQ(sqls.rows[1][0].toString(), "UPDATE DOVIZ SET ADI='ABD DOLARI' WHERE KODU='USD'");

    // after the end no statement is logged
    f.sdm->DB->execute("DELETE FROM DOVIZ");
    EXPECT_EQ(value(setup, "SELECT COUNT(*) FROM TRANSACTION_SQLS"), "2");
}

// A main window with the monitor's page control and memos.
struct MonitorWindow
{
    MonitorWindow()
    {
        auto* pages = new QTabWidget(&window);
        // The monitor is handed only the main form, so it depends on these object names to reach
        // the widgets.
        pages->setObjectName("PCMain");
        statements = new QPlainTextEdit;
        statements->setObjectName("mmoSQL");
        errors = new QPlainTextEdit;
        errors->setObjectName("mmoSQLError");
        // The order of the tabs counts: page 0 takes statements and page 1 takes errors.
        pages->addTab(statements, "SQL");
        pages->addTab(errors, "Hata");
        (new QVBoxLayout(&window))->addWidget(pages);
        window.show();
        SetApplicationMainForm(&window);
        this->pages = pages;
    }
    // Owns the page control and, through it, both memos, so the pointers below are valid only as
    // long as this window.
    QWidget window;
    QTabWidget* pages;
    QPlainTextEdit* statements;
    QPlainTextEdit* errors;
};

TEST_F(AuditLogTest, TheMonitorShowsTheNewestLineFirstAndEmptiesAFullMemo)
{
    MonitorWindow w;
    SQLMonitorActive = true;
    SQLMonitorAdd("first", false);
    SQLMonitorAdd("second", false);
    SQLMonitorAdd("an error", true); // page 0 shows statements only
    QStringList lines = w.statements->toPlainText().split('\n');
    // Two lines and not three: the error was added while page 0 was showing, and it is not kept
    // for page 1 either.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" : second"));
    EXPECT_TRUE(lines[1].endsWith(" : first"));
    EXPECT_TRUE(w.errors->toPlainText().isEmpty());

    w.pages->setCurrentIndex(1);
    SQLMonitorAdd("an error", true);
    EXPECT_TRUE(w.errors->toPlainText().endsWith(" : an error"));

    w.pages->setCurrentIndex(0);
    QStringList full;
    // 5001 lines put the memo over its limit. The next line then empties the whole memo and stands
    // alone, instead of pushing out the oldest line.
    for (int i = 0; i < 5001; ++i)
        full << QString::number(i);
    w.statements->setPlainText(full.join('\n'));
    SQLMonitorAdd("after", false);
    lines = w.statements->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(" : after"));

    SQLMonitorActive = false;
    SQLMonitorAdd("off", false);
    EXPECT_FALSE(w.statements->toPlainText().contains("off"));
}

TEST_F(AuditLogTest, APasswordUpdateIsRedactedInEveryLog)
{
    MonitorWindow w;
    TraceLines().clear(); // the trace is process-wide
    SQLMonitorActive = true;
    UserLevel = 9;
    TraceActive = true;
    SlowSQLLogActive = true;
    // With a limit of 0 seconds the 1500 ms reported below counts as slow.
    SlowSQLLimitSeconds = 0;
    WriteConfig("TransLog", "Transaction Log Aktif", "1");
    WriteConfig("Error Handling", "Error Mesajlarini Goster", "0");
    WriteConfig("Error Handling", "Error Mesajlarini Kaydet", "1");
    const QString update = "UPDATE [USER] SET SIFRESI='gizli1' WHERE KODU='A'";

    // The transaction log is open from here to EndTransactionLog, so it takes in both statements
    // run on DB, the one that succeeds and the one that fails.
    DBBeginTransComplete();
    f.sdm->DB->execute(update);                  // monitor, trace, transaction log
    DBSetupWillExecute(*f.sdm->DBSetup, update); // slow-statement row
    DBSetupExecuteComplete(*f.sdm->DBSetup, update, 1500, nullptr);
    RunSQL("UPDATE [USER] SET SIFRESI='gizli1', YOKKOLON=1"); // fails: error log file
    EndTransactionLog("Commit", nullptr);
    // The checks below query the setup database themselves: not slow statements to log.
    SlowSQLLogActive = false;

    // An empty log would also lack the password, so the checks first make sure that something was
    // logged.
    EXPECT_FALSE(w.statements->toPlainText().isEmpty());
    EXPECT_FALSE(w.statements->toPlainText().contains("gizli1"));
    ASSERT_FALSE(TraceLines().isEmpty());
    for (const TTraceLine& line : TraceLines())
        EXPECT_FALSE(line.Text.contains("gizli1")) << line.Text.toStdString();
    EXPECT_EQ(value(*f.sdm->DBSetup, "SELECT COUNT(*) FROM TRANSACTION_SQLS WHERE SQL LIKE '%gizli1%'"), "0");
    // Two masked rows: the direct update and the failing RunSQL. The statement given to the setup
    // hooks is not among them.
    EXPECT_EQ(
        value(*f.sdm->DBSetup, "SELECT COUNT(*) FROM TRANSACTION_SQLS WHERE SQL LIKE '%SIFRESI=''***''%'"),
        "2");
    // LOG stores single quotes as double quotes, so the masked text looks different here than in
    // TRANSACTION_SQLS.
    EXPECT_EQ(value(*f.sdm->DB, "SELECT COUNT(*) FROM LOG WHERE ICERIK1 LIKE '%SIFRESI=\"***\"%'"), "1");
    EXPECT_EQ(value(*f.sdm->DB, "SELECT COUNT(*) FROM LOG WHERE ICERIK1 LIKE '%gizli1%'"), "0");
    const QByteArray errorLog = f.folder.readFile("Errors/ErrorLog.Txt");
    EXPECT_TRUE(errorLog.contains("SIFRESI='***'")) << errorLog.toStdString();
    EXPECT_FALSE(errorLog.contains("gizli1"));
}

TEST_F(AuditLogTest, ErrorLogEntriesNeverOverwriteOneAnother)
{
    // The calls follow one another at once and may fall within the same second; all three texts
    // still have to be in the file.
    for (int i = 0; i < 3; ++i)
        WriteErrorLogFile(QStringLiteral("hata %1").arg(i));
    const QString log = QString::fromUtf8(f.folder.readFile("Errors/ErrorLog.Txt"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(log.contains(QStringLiteral("=hata %1").arg(i))) << log.toStdString();

    // a log that cannot be written is moved aside and the entry starts a new one
    QDir errors(f.folder.filePath("Errors"));
    errors.remove("ErrorLog.Txt");
    errors.mkpath("ErrorLog.Txt"); // a folder in the way of the file
    WriteErrorLogFile(QStringLiteral("yeni"));
    const QString fresh = QString::fromUtf8(f.folder.readFile("Errors/ErrorLog.Txt"));
    EXPECT_TRUE(fresh.contains("=yeni")) << fresh.toStdString();
    // The obstacle is renamed with the day in front, such as 14.03.2024ErrorLog.Txt, and being a
    // folder shows that it is the one moved aside.
    EXPECT_TRUE(
        QFileInfo(errors.filePath(QDate::currentDate().toString("dd.MM.yyyy") + "ErrorLog.Txt")).isDir());
}

TEST_F(AuditLogTest, ConnectionStringPasswordsAreMaskedWhateverTheKeywordCase)
{
    WriteConfig("TransLog", "Transaction Log Aktif", "1");
    // The keyword comes as pwd, Pwd, password and PASSWORD, with the value at the end or before a
    // semicolon and once with blanks around it.
    const QStringList connections = {
        "Server=x;pwd=gizli1",
        "Provider=SQLOLEDB;password=gizli2;Initial Catalog=A",
        "Server=x;Pwd = gizli3 ;Database=y",
        "Provider=SQLOLEDB;PASSWORD=gizli4",
    };
    DBBeginTransComplete();
    const QString id = f.sdm->TransLogId;
    // No row has to match, since the log takes the text of the statement.
    for (const QString& connection : connections)
        f.sdm->DB->execute("UPDATE DOVIZ SET ADI='" + connection + "' WHERE KODU='YOK'");
    EndTransactionLog("Commit", nullptr);
    const db::ResultSet sqls =
        rows(*f.sdm->DBSetup, "SELECT SQL FROM TRANSACTION_SQLS WHERE UUID='{" + id + "}' ORDER BY ID");
    ASSERT_EQ(sqls.rows.size(), connections.size());
    // Only the value is replaced and the keyword keeps its letter case. In the third string the
    // blank after the equals sign stays, while the one before the semicolon goes with the value.
    const QStringList masked = {
        "Server=x;pwd=***",
        "Provider=SQLOLEDB;password=***;Initial Catalog=A",
        "Server=x;Pwd = ***;Database=y",
        "Provider=SQLOLEDB;PASSWORD=***",
    };
    for (int i = 0; i < connections.size(); ++i)
        EXPECT_EQ(sqls.rows[i][0].toString(), "UPDATE DOVIZ SET ADI='" + masked[i] + "' WHERE KODU='YOK'");
}

} // namespace
