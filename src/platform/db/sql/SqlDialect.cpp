/*
 * Holds the quoting that the dialects share and hands out one instance of each dialect.
 */
#include "platform/db/sql/SqlDialect.h"

#include "platform/db/sql/SqlServerDialect.h"
#include "platform/db/sql/SqliteDialect.h"

namespace db {

QString SqlDialect::bracketed(const QString& name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) +
           QLatin1Char(']');
}

QString SqlDialect::quoted(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

const SqlDialect& SqlDialect::sqlServer()
{
    // Built on the first call and kept until the program exits, so builders may store the returned
    // reference.
    static const SqlServerDialect dialect;
    return dialect;
}

const SqlDialect& SqlDialect::sqlite()
{
    static const SqliteDialect dialect;
    return dialect;
}

} // namespace db
