/*
 * Watches the statements of the main and the setup connection through hooks that run before and
 * after each execution. The hooks feed the SQL monitor, the timing trace, the slow-statement rows
 * in LOG and, between the begin and the end of a logged transaction, TRANSACTION_SQLS. The
 * transaction functions share FSDM->TransLogId and FSDM->StartedTramsLog: begin sets them, the
 * main connection's hook reads them, and commit or rollback closes the log. Failures of these log
 * writes are caught here, so the program's own statement is not disturbed.
 */
#include "core/audit/StatementLog.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/logs/SQLMonitor.h"
#include "core/logs/SecretRedaction.h"
#include "core/logs/TimingTrace.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QGuiApplication>

namespace {

// The setup connection's latest statement, stored before it runs and compared when it completes.
// There is one slot, so a later statement replaces an earlier one.
struct SlowStatement
{
    QString Text;
    QDateTime Start;
} LastSetupStatement;

bool IsSqlServer(const db::Connection& Connection)
{
    return Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer;
}

void MonitorStatement(const QString& SQL)
{
    if (UserLevel > 5 && SQLMonitorActive) SQLMonitorAdd(SQL, false);
}

void TraceStatement(const QString& SQL)
{
    // Redacted before it reaches the trace, since statement text can carry passwords.
    if (TraceActive) SureLogla(RedactSecrets(SQL), 1);
}

// The log's own writes never stop the statement they describe.
void ExecuteLogStatement(db::Connection& Connection, const QString& SQL, const QVariantList& Params = {})
{
    // Catches database errors only; the caller is not told of the failure, and any other exception
    // passes through.
    try {
        Connection.execute(SQL, Params);
    } catch (const db::DbError& e) {
        SQLMonitorAdd(QStringLiteral("***********************          Hata : ") + e.text() +
                          QLatin1Char('\r') + SQL,
                      true);
    }
}

void AddTransactionStatement(const QString& SQL)
{
    // The values are bound as parameters, so quotes inside the recorded SQL need no escaping.
    ExecuteLogStatement(*FSDM->DBSetup,
                        QStringLiteral("INSERT INTO TRANSACTION_SQLS (UUID,SQL,SAAT) VALUES (?,?,?)"),
                        {QLatin1Char('{') + FSDM->TransLogId + QLatin1Char('}'), RedactSecrets(SQL),
                         QDateTime::currentDateTime()});
}

QString SecondsText(double Seconds)
{
    // Up to three decimals, enough for whole milliseconds: 1234 ms arrives as 1.234 and loses
    // nothing.
    return text::formatFloat(QStringLiteral("0.###"), Seconds, text::FormatSettings::turkish());
}

QString MainConnectionUserCode()
{
    return FSDM->DB->eUserCode;
}

// Stores the duration in DEGISIKLIK and the statement itself in ICERIK1. The row goes to the main
// connection, although the statements measured are those of the setup connection.
void WriteSlowStatement(const QString& SQL, double Seconds)
{
    const text::FormatSettings& settings = text::FormatSettings::turkish();
    const QDateTime now = QDateTime::currentDateTime();
    QString text = RedactSecrets(SQL);
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QString statement =
        QStringLiteral(
            "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (") +
        SQLDateValue(now.date()) + QLatin1Char(',') +
        QuotedSQL(text::formatDateTime(settings.longTimeFormat, now, settings)) + QLatin1Char(',') +
        QuotedSQL(MainConnectionUserCode().left(15)) + QStringLiteral(",'SQLTEST','UZUNZAMAN',0,") +
        QuotedSQL(QStringLiteral("Sure (sn): ") + SecondsText(Seconds)) + QLatin1Char(',') + QuotedSQL(text) +
        QLatin1Char(')');
    try {
        FSDM->DB->execute(statement);
    } catch (const db::DbError& e) {
        // Shown and not rethrown: the slow statement has already run, and its caller must not fail
        // because of the log.
        ShowMsg(Translate(QStringLiteral("SQL Loga Kaydedilemedi")) + QStringLiteral("; ") +
                RedactSecrets(statement) + QLatin1Char('\r') + e.text());
    }
}

QString ErrorLines(const db::DbError* Error)
{
    // No error means the commit or rollback succeeded, and SONUC_LOG then stays empty.
    if (!Error) return QString();
    const auto clean = [](QString text) {
        // Single quotes become backticks because EndTransactionLog sets this text between plain
        // quotes without QuotedSQL; a quote left in would end the literal early.
        return RedactSecrets(text).replace(QLatin1Char('\''), QLatin1Char('`'));
    };
    return QStringList{QStringLiteral("Number : ") + QString::number(Error->nativeCode()),
                       QStringLiteral("Source : ") + clean(QStringLiteral("Korvana DB")),
                       QStringLiteral("Description : ") + clean(Error->text()),
                       QStringLiteral("SQLState : ") + clean(Error->sqlState())}
        .join(QLatin1Char(','));
}

} // namespace

// Needs DB and DBSetup to exist already. The hooks are plain functions that reach the module
// through FSDM, not through the DataModule passed here.
void InstallStatementLogHooks(TFSDM& DataModule)
{
    DataModule.DB->setWillExecute(DBWillExecute);
    DataModule.DB->setExecuteComplete(DBExecuteComplete);
    DataModule.DBSetup->setWillExecute(DBSetupWillExecute);
    DataModule.DBSetup->setExecuteComplete(DBSetupExecuteComplete);
}

void DBWillExecute(db::Connection& Connection, const QString& SQL)
{
    MonitorStatement(SQL);
    TraceStatement(SQL);
    // The setup connection is left out because AddTransactionStatement writes through it;
    // recording those inserts too would call this hook again without end.
    if (FSDM && FSDM->StartedTramsLog && &Connection != FSDM->DBSetup) AddTransactionStatement(SQL);
}

void DBExecuteComplete(db::Connection&, const QString& SQL, qint64, const db::DbError*)
{
    // The same text is traced before and after the run, so the pair of entries encloses the
    // execution.
    TraceStatement(SQL);
}

void DBSetupWillExecute(db::Connection&, const QString& SQL)
{
    MonitorStatement(SQL);
    // Stored only while the slow log is on, so a statement that started before it was switched on
    // has no matching text at completion.
    if (SlowSQLLogActive) LastSetupStatement = {SQL, QDateTime::currentDateTime()};
}

void DBSetupExecuteComplete(db::Connection&, const QString& SQL, qint64 ElapsedMs, const db::DbError*)
{
    // The log's own inserts are not measured. The test is case-sensitive, so such statements must
    // keep this exact spelling.
    if (!SlowSQLLogActive || SQL.contains(QLatin1String("INSERT INTO LOG"))) return;
    const double seconds = double(ElapsedMs) / 1000.0;
    // The limit itself does not count as slow: with a limit of 2, 2000 ms is skipped and 2001 ms
    // is logged. The text must also match the stored statement, so one replaced in the slot by a
    // nested statement is skipped.
    if (seconds > SlowSQLLimitSeconds && SQL == LastSetupStatement.Text) WriteSlowStatement(SQL, seconds);
}

void DBBeginTransComplete()
{
    if (ReadConfig(QStringLiteral("TransLog"), QStringLiteral("Transaction Log Aktif"),
                   QStringLiteral("0")) != QLatin1String("1"))
        return;
    // The id is set before the flag, because once the flag is up the next statement on the main
    // connection is recorded under this id.
    FSDM->TransLogId = NewGuidString();
    FSDM->StartedTramsLog = true;
    db::Connection& setup = *FSDM->DBSetup;
    // On SQL Server the name carries the database, with the schema left to its default; the
    // embedded database does not know this notation and gets the bare table name.
    const QString table = IsSqlServer(setup) ? QStringLiteral("DIVEROVIVI..TRANSACTION_LOG")
                                             : QStringLiteral("TRANSACTION_LOG");
    // If this insert fails, the flag stays set and the transaction's statements are still
    // recorded, without their header row.
    ExecuteLogStatement(
        setup, QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (UUID, PROGRAM, KULLANICI, BILGISAYAR, BASLANGIC) VALUES \r(") +
                   QuotedSQL(FSDM->TransLogId) + QLatin1Char(',') +
                   QuotedSQL(QGuiApplication::applicationDisplayName()) + QLatin1Char(',') +
                   QuotedSQL(FSDM->User) + QLatin1Char(',') + QuotedSQL(GetComputerNameStr()) +
                   QLatin1Char(',') + SQLDateTimeValue(QDateTime::currentDateTime()) + QLatin1Char(')'));
}

void DBCommitTransComplete(const db::DbError* Error)
{
    // Also called when the commit failed; Error then supplies the text for SONUC_LOG.
    EndTransactionLog(QStringLiteral("Commit"), Error);
}

void DBRollbackTransComplete(const db::DbError* Error)
{
    EndTransactionLog(QStringLiteral("Rollback"), Error);
}

void EndTransactionLog(const QString& Kind, const db::DbError* Error)
{
    // Without a logged begin there is no row to close, as when the transaction log is switched
    // off.
    if (!FSDM->StartedTramsLog) return;
    // Lowered before the update, so recording stops and a second end report does nothing.
    // TransLogId is kept, since the update still needs it to find the row.
    FSDM->StartedTramsLog = false;
    // All four values go into one arg call, which replaces the markers in a single pass; with
    // chained calls, a "%4" inside the error text would be taken for a marker.
    ExecuteLogStatement(
        *FSDM->DBSetup,
        QStringLiteral("UPDATE TRANSACTION_LOG SET BITIS = %1, SONUC = '%2', SONUC_LOG = '%3' WHERE "
                       "UUID = '%4' ")
            .arg(SQLDateTimeValue(QDateTime::currentDateTime()), Kind, ErrorLines(Error), FSDM->TransLogId));
}
