// The data module's connections: the main database with its side files
// attached, the Excel, setup, auto-log, integration and copy connections and
// the central server, each with its time-outs and connect hooks, and the
// statement-log hooks.
#include "core/audit/StatementLog.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/SDM.h"
#include "core/startup/ConnectionParams.h"
#include "core/startup/ConnectionParams_p.h"

// Creates the connection objects in one pass. Most hooks are lambdas, so their work runs when a
// connection opens and sees the state of that moment, while plain values such as time-outs,
// attached file names and the central server's string are fixed here.
void TFSDM::createConnections()
{
    DB = new TKorvanaDB(QStringLiteral("DB"), this);
    DB->setCommandTimeout(300);
    DB->setConnectionTimeout(45);
    // Both file names are worked out once, here, and not again at each connect.
    DB->setAttachedDatabases(
        {{QStringLiteral("DIVEROVIVI"), SiblingDatabaseFileName(QStringLiteral("DIVEROVIVI"))},
         {QStringLiteral("AUTOLOG"), SiblingDatabaseFileName(QStringLiteral("AUTOLOG"))}});
    DB->setBeforeConnect([](db::Connection& c) { ConnectDB(c); });
    DB->setAfterConnect(MainConnectionAfterConnect);
    DB->OnBeginTransComplete = [] { DBBeginTransComplete(); };
    DB->OnCommitTransComplete = [](const db::DbError* e) { DBCommitTransComplete(e); };
    DB->OnRollbackTransComplete = [](const db::DbError* e) { DBRollbackTransComplete(e); };

    DBExcel = new TKorvanaDB(QStringLiteral("DBExcel"), this);
    DBExcel->setConnectionTimeout(45);
    // The hook leaves its own argument unused and runs ConnectDB on the main connection, so
    // opening DBExcel prepares DB.
    DBExcel->setBeforeConnect([this](db::Connection&) { ConnectDB(*DB); });

    DBSetup = new TKorvanaDB(QStringLiteral("DBSetup"), this);
    DBSetup->setConnectionTimeout(45);
    DBSetup->setBeforeConnect(
        [](db::Connection& c) { SetupSideConnection(c, QStringLiteral("DIVEROVIVI")); });

    DBAutoLog = new TKorvanaDB(QStringLiteral("DBAutoLog"), this);
    DBAutoLog->setConnectionTimeout(45);
    DBAutoLog->setBeforeConnect([this](db::Connection& c) {
        // The main connection's string is copied at connect time, so a string DB received after
        // this function ran is still picked up. The copy must come before SetupSideConnection,
        // which then turns c towards AUTOLOG; the other way round the copy would overwrite that
        // choice.
        c.setConnectionString(DB->connectionString());
        SetupSideConnection(c, QStringLiteral("AUTOLOG"));
    });

    DBEnt = new TKorvanaDB(QStringLiteral("DBEnt"), this);
    DBEnt->setBeforeConnect([this](db::Connection& c) { DBEntBeforeConnect(c); });
    DBEnt->setAfterConnect([this](db::Connection& c) { DBEntAfterConnect(c); });

    ADOdb = new db::Connection(QStringLiteral("ADOdb"), this);
    ADOdb->setBeforeConnect(RefuseServerConnectionInFileMode);
    DBS = new db::Connection(QStringLiteral("DBS"), this);
    DBD = new db::Connection(QStringLiteral("DBD"), this);
    // The copy connections get double DB's command time-out (600 against 300) and a longer
    // connection time-out (150 against 45). They receive no string and no hook here.
    for (db::Connection* copyConnection : {DBS, DBD}) {
        copyConnection->setCommandTimeout(600);
        copyConnection->setConnectionTimeout(150);
    }
    dbKORVANA = new db::Connection(QStringLiteral("dbKORVANA"), this);
    dbKORVANA->setConnectionTimeout(100);
    dbKORVANA->setConnectionString(CentralServerConnectionString());
    dbKORVANA->setBeforeConnect(RefuseServerConnectionInFileMode);

    // Runs last because it is handed the whole module, whose connections all exist by now.
    InstallStatementLogHooks(*this);
}
