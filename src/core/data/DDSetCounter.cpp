#include "core/data/DDSetCounter.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DdlBuilder.h"
#include "platform/db/SqlDialect.h"

namespace {

int NumberOf(const db::ResultSet& Result, const QString& Table)
{
    if (Result.rows.empty() || Result.rows[0][0].isNull())
        throw db::DbError(db::DbErrorKind::Other,
                          QStringLiteral("SAYACLAR: %1 için yeni numara alınamadı.").arg(Table));
    return Result.rows[0][0].toInt();
}

int OnSqlServer(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    const QString batch = QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 ") + db::SqlDialect::quoted(Table) +
                          QLatin1Char(',') + db::SqlDialect::quoted(KeyField) +
                          QStringLiteral(", @ID OUTPUT\rSELECT @ID");
    return NumberOf(Connection.query(batch), Table);
}

// The first number of a table without a counter row.
int SeedOnSqlite(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    if (KeyField.isEmpty() || Connection.query(Connection.dialect().tableExistsQuery(Table)).rows.empty())
        return 1;
    const db::ResultSet largest =
        Connection.query(QStringLiteral("SELECT IFNULL(MAX(%1),0)+1 FROM %2")
                             .arg(db::DdlBuilder::bracketed(KeyField), db::DdlBuilder::bracketed(Table)));
    return NumberOf(largest, Table);
}

// Runs under the write lock: the UPDATE takes it before it reads.
int TakeOnSqlite(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    const db::ResultSet advanced = Connection.query(
        QStringLiteral("UPDATE SAYACLAR SET SIRANO=SIRANO+1 WHERE TABLENAME=? RETURNING SIRANO-1"), {Table});
    if (!advanced.rows.empty() && !advanced.rows[0][0].isNull()) return advanced.rows[0][0].toInt();
    const int id = SeedOnSqlite(Connection, Table, KeyField);
    Connection.execute(QStringLiteral("INSERT OR REPLACE INTO SAYACLAR (TABLENAME,SIRANO) VALUES (?,?)"),
                       {Table, id + 1});
    return id;
}

int OnSqlite(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    if (Connection.inTransaction()) return TakeOnSqlite(Connection, Table, KeyField);
    Connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const int id = TakeOnSqlite(Connection, Table, KeyField);
        Connection.execute(QStringLiteral("COMMIT"));
        return id;
    } catch (...) {
        try {
            Connection.execute(QStringLiteral("ROLLBACK"));
        } catch (const db::DbError&) {
            // The failed statement may have ended the transaction already.
        }
        throw;
    }
}

} // namespace

int SayacBul(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    if (Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return OnSqlServer(Connection, Table, KeyField);
    return OnSqlite(Connection, Table, KeyField);
}
