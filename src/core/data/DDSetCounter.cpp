#include "core/data/DDSetCounter.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"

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

// The counter's UPDATE of a table, its name quoted into the text: nothing to
// bind, one kept statement per table. Built again only for another table.
QString CounterUpdateOnSqlite(const QString& Table)
{
    thread_local QString table;
    thread_local QString statement;
    if (statement.isEmpty() || Table != table) {
        statement = QStringLiteral("UPDATE SAYACLAR SET SIRANO=KEEPVALUE(SIRANO)+1 WHERE TABLENAME=") +
                    db::SqlDialect::quoted(Table);
        table = Table;
    }
    return statement;
}

// Runs under the write lock: the UPDATE takes it before it reads.
int TakeOnSqlite(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    // The UPDATE notes the number it advances from, read back from the
    // connection when it found the row (RETURNING would build a temporary
    // table per number, a SELECT would be a second statement).
    if (Connection.execute(CounterUpdateOnSqlite(Table)) > 0) {
        const QVariant taken = Connection.keptValue();
        if (taken.typeId() == QMetaType::LongLong) return int(taken.value<qlonglong>());
        if (!taken.isNull()) return taken.toInt();
    }
    const int id = SeedOnSqlite(Connection, Table, KeyField);
    Connection.execute(QStringLiteral("INSERT OR REPLACE INTO SAYACLAR (TABLENAME,SIRANO) VALUES (?,?)"),
                       {Table, id + 1});
    return id;
}

// Runs Take inside an immediate write transaction (or the caller's open one).
template <class Take> auto UnderWriteLock(db::Connection& Connection, Take take)
{
    if (Connection.inTransaction()) return take();
    Connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const auto id = take();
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

int OnSqlite(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    return UnderWriteLock(Connection, [&] { return TakeOnSqlite(Connection, Table, KeyField); });
}

// A table without a usable row starts at 1; the row keeps 2.
qint64 RestartDocumentCounter(db::Connection& Connection, const QString& Table)
{
    Connection.execute(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME]=?"), {Table});
    Connection.execute(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME,SIRANO) VALUES (?,2)"), {Table});
    return 1;
}

qint64 DocumentCounterOnSqlite(db::Connection& Connection, const QString& Table)
{
    return UnderWriteLock(Connection, [&]() -> qint64 {
        const db::ResultSet advanced = Connection.query(
            QStringLiteral("UPDATE SAYACLAR SET SIRANO=SIRANO+1 WHERE [TABLENAME]=? AND SIRANO IS NOT NULL "
                           "RETURNING SIRANO-1"),
            {Table});
        if (!advanced.rows.empty() && !advanced.rows[0][0].isNull()) return advanced.rows[0][0].toLongLong();
        return RestartDocumentCounter(Connection, Table);
    });
}

// One batch in one transaction; the range lock of the UPDATE also holds a
// second workstation back while the first creates the row.
qint64 DocumentCounterOnSqlServer(db::Connection& Connection, const QString& Table)
{
    const QString table = db::SqlDialect::quoted(Table);
    const QString batch =
        QStringLiteral("SET NOCOUNT ON\rDECLARE @N BIGINT\rBEGIN TRAN\r"
                       "UPDATE SAYACLAR WITH (UPDLOCK, HOLDLOCK) SET @N = SIRANO, SIRANO = SIRANO + 1 "
                       "WHERE [TABLENAME] = ") +
        table +
        QStringLiteral(" AND SIRANO IS NOT NULL\rIF @N IS NULL\rBEGIN\r"
                       "DELETE FROM SAYACLAR WHERE [TABLENAME] = ") +
        table + QStringLiteral("\rINSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (") + table +
        QStringLiteral(", 2)\rSET @N = 1\rEND\rCOMMIT\rSELECT @N");
    const db::ResultSet result = Connection.query(batch);
    if (result.rows.empty() || result.rows[0][0].isNull())
        throw db::DbError(db::DbErrorKind::Other,
                          QStringLiteral("SAYACLAR: %1 için yeni numara alınamadı.").arg(Table));
    return result.rows[0][0].toLongLong();
}

} // namespace

int SayacBul(db::Connection& Connection, const QString& Table, const QString& KeyField)
{
    if (Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return OnSqlServer(Connection, Table, KeyField);
    return OnSqlite(Connection, Table, KeyField);
}

qint64 TakeDocumentCounter(db::Connection& Connection, const QString& Table)
{
    if (Connection.dialect().kind() == db::SqlDialect::Kind::SqlServer)
        return DocumentCounterOnSqlServer(Connection, Table);
    return DocumentCounterOnSqlite(Connection, Table);
}
