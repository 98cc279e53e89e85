/*
 * Creates the named table and fills it by counting from 1 to rowCount in a recursive query,
 * deriving the other columns from that number.
 */
#include "ReportTable.h"

#include "platform/db/Connection.h"

namespace bench {

void createReportTable(db::Connection& connection, const QString& table, int rowCount)
{
    connection.execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, KOD INT, ADI NVARCHAR(40), "
                                      "TUTAR MONEY, TARIH DATETIME)")
                           .arg(table));
    // Row 28 gets day 1 + 0, so '01'. Row 1 is inserted even when rowCount is below 1.
    connection.execute(
        QStringLiteral("INSERT INTO %1 WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                       "WHERE I < %2) SELECT I, I % 1000, 'Misafir ' || I || ' çğış', (I % 977) * 0.25, "
                       "'2024-03-' || substr('0' || (1 + I % 28), -2) || ' 10:00:00' FROM N")
            .arg(table)
            .arg(rowCount));
}

} // namespace bench
