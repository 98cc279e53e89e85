/*
 * Runs single schema statements and turns a database error into a false result, so a caller can
 * carry on with its next step.
 */
#include "core/schema/SchemaStatements.h"

#include "core/data/ConfigFlag.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SQLHelpers.h"
#include "core/logs/SQLMonitor.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

bool SchemaErrorsReported()
{
    return ReadComputerConfigFlag(QStringLiteral("Database Islemleri"),
                                  QStringLiteral("Teknik Hata Mesajlarini Uyar"), false);
}

bool RunSchemaSQL(const QString& SQL, db::Connection& Connection, bool Reported)
{
    try {
        Connection.execute(SQL);
        return true;
    } catch (const db::DbError& e) {
        // A failure that ReportDatabaseFailure has handled is not reported a second time as an SQL
        // error. Only DbError is caught; other exceptions pass to the caller.
        if (ReportDatabaseFailure(e)) return false;
        if (Reported)
            ReportSQLError(e.text() + QLatin1Char(' ') + SQL);
        else
            SQLMonitorAdd(QStringLiteral("***********************          Hata : ") + e.text() +
                              QLatin1Char('\r') + SQL,
                          true);
        return false;
    }
}
