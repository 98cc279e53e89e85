// The data module's SQL routines: statement runners on the scratch datasets,
// row tests, separate queries, scalar lookups and the error reporting.
#include "core/data/SQLHelpers.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/ConfigInteger.h"
#include "core/data/ConnectionDatabaseName.h"
#include "core/data/Connections.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SDM.h"
#include "core/logs/ErrorLog.h"
#include "core/logs/SQLMonitor.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/state/ProgramGlobals.h"
#include "core/windows/StatusText.h"
#include "core/windows/WaitForms.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/QueryText.h"
#include "platform/stop/SilentAbort.h"
#include "platform/text/DelphiFormat.h"

#include <QGuiApplication>

namespace {

// Passed as a command timeout like the result of reportTimeout, so it is in seconds too.
constexpr int SeparateQueryTimeout = 3000;
const QString QueryFailed = QStringLiteral("Query Calismadi");

// The text test also catches errors that are not classed as connection errors but whose message
// contains this word followed by a space.
bool isConnectionError(const db::DbError& Error)
{
    return Error.isConnectionError() || Error.text().contains(QStringLiteral("Bağlantı "));
}

// CONFIG Raporlar/"Zaman Asimi Suresi" in seconds; a text that is no integer is a conversion error.
int reportTimeout()
{
    return ReadConfigInteger(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), 300);
}

// The dataset is closed first because a scratch dataset may still hold the result of an earlier
// call. The timeout goes back to 0 so that one set by an earlier runner does not carry over; a
// caller that wants its own must set it after this call.
void prepare(db::Dataset& DataSet, const QString& SQL, db::Connection& Connection)
{
    DataSet.close();
    DataSet.setSql(SQL);
    DataSet.setConnection(&Connection);
    DataSet.setCommandTimeout(0);
}

// A failure of the database file's state is shown once per cause and stops the
// action; any other error goes to ReportSQLError with its text.
void reportStatementError(const db::DbError& Error, const QString& Text)
{
    // ReportDatabaseFailure has already told the operator when it returns true, so only the abort
    // remains. The abort is thrown for a repeated cause as well, even though that one reached only
    // the status bar.
    if (!ReportDatabaseFailure(Error)) {
        ReportSQLError(Text);
        return;
    }
    throw stop::SilentAbort();
}

// The query error of RunSQL: a lost connection is closed silently, any other error reported.
void reportQueryError(const db::DbError& Error, db::Connection& Connection)
{
    // After a lost connection this returns normally and nothing is shown, so callers must be able
    // to go on without an open result.
    if (isConnectionError(Error))
        Connection.close();
    else
        reportStatementError(Error, Translate(QueryFailed) + QStringLiteral(" : ") + Error.text());
}

// The runners that report a query error with ShowMsg and leave statement errors to their caller.
void openOrExecuteOnMain(db::Dataset& DataSet, const QString& SQL, bool WithTimeout)
{
    // A query that fails to open is reported here and the function returns, even for a failure of
    // the file's state, so the caller finds the dataset without a result rather than getting an
    // exception.
    db::Connection& main = *FSDM->DB;
    SqlWaitCursor wait;
    prepare(DataSet, SQL, main);
    if (db::isQueryText(SQL)) {
        if (WithTimeout) DataSet.setCommandTimeout(reportTimeout());
        try {
            DataSet.open();
        } catch (const db::DbError& e) {
            if (!ReportDatabaseFailure(e)) ShowMsg(Translate(QueryFailed) + QStringLiteral(" : ") + e.text());
        }
        return;
    }
    if (WithTimeout) main.setCommandTimeout(reportTimeout());
    // This stands outside the try block, so a db::DbError from a statement reaches the caller
    // unreported.
    main.execute(SQL);
}

// False means either no rows or a query that failed and was reported; the caller cannot tell the
// two apart. On success the dataset stays open with its rows.
bool hasRows(db::Dataset& DataSet, const QString& SQL, db::Connection& Connection)
{
    SqlWaitCursor wait;
    prepare(DataSet, SQL, Connection);
    try {
        DataSet.open();
    } catch (const db::DbError& e) {
        reportQueryError(e, Connection);
        return false;
    }
    return !DataSet.isEmpty();
}

// The first column of the first row of qL after RunSQLOnLookup; qL is closed after.
template <class Value>
Value lookUp(const QString& SQL, db::Connection* Connection, Value (*read)(const db::Field&))
{
    // qL is closed before the run so that an old result cannot be taken for the new one, and again
    // after the value has been copied out. Every lookup shares this dataset, so a result left open
    // in it is lost at the next lookup.
    db::Dataset& qL = *FSDM->qL;
    qL.close();
    RunSQLOnLookup(SQL, Connection);
    Value result{};
    // The dataset can be inactive here, for instance when SQL was a statement and not a query. The
    // value-initialized result then stands: 0, an empty string or a null date.
    if (qL.isActive() && !qL.isEmpty() && qL.fieldCount() > 0) result = read(qL.field(0));
    qL.close();
    return result;
}

} // namespace

void RunSQL(const QString& SQL, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    db::Dataset& q = *FSDM->q;
    SqlWaitCursor wait;
    prepare(q, SQL, connection);
    // Without a DatabaseName the CONFIG setting is not read and the timeout stays at the 0 that
    // prepare set.
    if (!DatabaseName.isEmpty()) q.setCommandTimeout(reportTimeout());
    if (db::isQueryText(SQL.toUpper())) {
        try {
            q.open();
        } catch (const db::DbError& e) {
            reportQueryError(e, connection);
        }
        return;
    }
    if (!DatabaseName.isEmpty()) connection.setCommandTimeout(reportTimeout());
    try {
        connection.execute(SQL);
    } catch (const db::DbError& e) {
        // The statement is appended to the error text, so the dialog or log entry shows what was
        // being run.
        reportStatementError(e, e.text() + QLatin1Char(' ') + SQL);
    }
}

// Never reports to the operator: a failed query is swallowed and a failed statement goes only to
// the SQL monitor. A caller that needs to know whether a query worked has to look at the state of
// q.
void RunSQLQuiet(const QString& SQL, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    db::Dataset& q = *FSDM->q;
    SqlWaitCursor wait;
    prepare(q, SQL, connection);
    if (db::isQueryText(SQL.toUpper())) {
        try {
            q.open();
        } catch (const db::DbError&) {
        }
        return;
    }
    try {
        connection.execute(SQL);
    } catch (const db::DbError& e) {
        SQLMonitorAdd(QStringLiteral("***********************          Hata : ") + e.text() +
                          QLatin1Char('\r') + SQL,
                      true);
    }
}

void RunSQLOnLookup(const QString& SQL, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    db::Dataset& qL = *FSDM->qL;
    SqlWaitCursor wait;
    prepare(qL, SQL, connection);
    // The trimmed upper-case copy serves only this test; the SQL itself runs exactly as given, so
    // literals keep their case.
    if (db::isQueryText(SQL.trimmed().toUpper())) {
        try {
            qL.open();
        } catch (const db::DbError& e) {
            if (isConnectionError(e))
                FSDM->DB->close();
            else
                reportStatementError(e, Translate(QueryFailed) + QStringLiteral(" : ") + e.text());
            reportStatementError(e, e.text());
        }
        return;
    }
    try {
        connection.execute(SQL);
    } catch (const db::DbError& e) {
        reportStatementError(e, e.text() + QLatin1Char(' ') + SQL);
    }
}

// Leaves its result in q2, while the similar runners use q3, q5 and q6, so a result in one stays
// open while another runs.
void OpenSQLTimeout(const QString& SQL)
{
    openOrExecuteOnMain(*FSDM->q2, SQL, true);
}

void OpenSQLOnQ3(const QString& SQL)
{
    openOrExecuteOnMain(*FSDM->q3, SQL, true);
}

// Without the report timeout the dataset keeps the 0 from prepare, and a statement runs with
// whatever timeout the main connection already has.
void OpenSQLOnQ5(const QString& SQL)
{
    openOrExecuteOnMain(*FSDM->q5, SQL, false);
}

void OpenSQLOnQ6(const QString& SQL)
{
    openOrExecuteOnMain(*FSDM->q6, SQL, false);
}

// Shares qRapor with SQLExists, so a call to either one replaces the rows the other left open. The
// date query has a dataset of its own and leaves them alone.
bool SQLHasRows(const QString& SQL, db::Connection* Connection)
{
    return hasRows(*FSDM->qRapor, SQL, ConnectionOrMain(Connection));
}

bool SQLHasRowsOnDateQuery(const QString& SQL)
{
    return hasRows(*FSDM->qRaporTarih, SQL, *FSDM->DB);
}

// Unlike SQLHasRows, every db::DbError from opening goes to the status bar, so a failing query
// neither opens a dialog nor aborts the action; it just counts as no rows.
bool SQLExists(const QString& SQL)
{
    db::Dataset& qRapor = *FSDM->qRapor;
    SqlWaitCursor wait;
    prepare(qRapor, SQL, *FSDM->DB);
    try {
        qRapor.open();
    } catch (const db::DbError& e) {
        SetStatusText(DatabaseFailureText(e), 0);
        return false;
    }
    return !qRapor.isEmpty();
}

bool OpenSQLDataSet(std::unique_ptr<TDDSet>& DataSet, const QString& SQL, db::Connection* Connection)
{
    if (!DataSet) DataSet = std::make_unique<TDDSet>();
    if (DataSet->connection()) DataSet->close();
    SqlWaitCursor wait;
    prepare(*DataSet, SQL, ConnectionOrMain(Connection));
    DataSet->setCommandTimeout(reportTimeout());
    try {
        DataSet->open();
    } catch (const db::DbError& e) {
        // The connection is closed before the error is reported, because the report may leave by
        // SilentAbort. With a null Connection argument this is the main connection. False is
        // returned only when the report comes back.
        DataSet->connection()->close();
        reportStatementError(e, e.text());
        return false;
    }
    return true;
}

// Errors are not caught here, so they reach the caller, and the unique_ptr frees the half-prepared
// dataset on the way out. The dataset is new for each call and therefore does not disturb the
// scratch datasets.
std::unique_ptr<db::Dataset> OpenQuery(const QString& SQL, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    SqlWaitCursor wait;
    connection.open();
    auto query = std::make_unique<db::Dataset>();
    prepare(*query, SQL, connection);
    query->setCommandTimeout(SeparateQueryTimeout);
    query->open();
    return query;
}

qint64 ExecQuery(const QString& SQL, db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    SqlWaitCursor wait;
    connection.open();
    return connection.execute(SQL, {}, SeparateQueryTimeout);
}

QString SQLLookupString(const QString& SQL, db::Connection* Connection)
{
    // RunSQLOnLookup handles errors from opening or executing itself; this catch is for a
    // db::DbError raised outside those steps, such as while the dataset is being prepared.
    try {
        return lookUp<QString>(SQL, Connection, [](const db::Field& f) { return f.asString(); });
    } catch (const db::DbError& e) {
        reportStatementError(e, QStringLiteral("DB : ") +
                                    ConnectionDatabaseName(&ConnectionOrMain(Connection)) +
                                    QStringLiteral(" SQLLookup: ") + SQL + QLatin1Char(' ') + e.text());
        return {};
    }
}

QDateTime SQLLookupDate(const QString& SQL, db::Connection* Connection)
{
    try {
        return lookUp<QDateTime>(SQL, Connection, [](const db::Field& f) { return f.asDateTime(); });
    } catch (const db::DbError& e) {
        reportStatementError(e, QStringLiteral("SQLLookup: ") + SQL + QLatin1Char(' ') + e.text());
        return {};
    }
}

// Runs on the main connection only. A result of 0 can be a stored 0, no row at all or a reported
// failure.
int SQLLookupInteger(const QString& SQL)
{
    try {
        return lookUp<int>(SQL, FSDM->DB, [](const db::Field& f) { return f.asInteger(); });
    } catch (const db::DbError& e) {
        if (!ReportDatabaseFailure(e)) ShowMsg(e.text());
        return 0;
    }
}

void ReportSQLError(const QString& Text)
{
    const QString section = QStringLiteral("Error Handling");
    // The log file is written only when the dialog is switched off; with both flags off the error
    // is dropped. Both flags default to on, so an unset configuration shows the dialog.
    if (ReadConfigFlag(section, QStringLiteral("Error Mesajlarini Goster"), true))
        ShowError(Text);
    else if (ReadConfigFlag(section, QStringLiteral("Error Mesajlarini Kaydet"), true))
        WriteErrorLogFile(Text);
}

void ShowStopError(const QString& Text)
{
    PresentMessage(TMessageRequest(TMessageDialogKind::Error,
                                   Text.isEmpty() ? QStringLiteral("Program Akışı Durduruldu") : Text));
    throw stop::SilentAbort();
}

void ShowStopErrorFmt(const QString& Format, const QVariantList& Args)
{
    // ShowStopError never returns, so the lines below are reached only with a format that has
    // text.
    if (Format.isEmpty()) ShowStopError(Format);
    PresentMessage(TMessageRequest(TMessageDialogKind::ErrorPlain, Format, Args));
    throw stop::SilentAbort();
}

bool HasProperty(const QObject* Component, const QString& PropertyName)
{
    // Finds only properties declared in the class or its bases, with exact case; dynamic
    // properties set at run time are not in the meta-object. A null Component gives false.
    return Component && Component->metaObject()->indexOfProperty(PropertyName.toLatin1().constData()) >= 0;
}
