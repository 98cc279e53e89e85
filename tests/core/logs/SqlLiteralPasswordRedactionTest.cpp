#include "core/logs/SecretRedaction.h"
#include "platform/db/ConnectionString.h"

#include <gtest/gtest.h>

namespace {

QString InSqlLiteral(const QString& Text)
{
    return QLatin1Char('\'') + QString(Text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

} // namespace

// A stored connection string written into a statement (company records keep
// the main connection's string) shows none of its password in the logs,
// whatever quotes the password holds and however the string quoted it.
TEST(SqlLiteralPasswordRedactionTest, NoPieceOfThePasswordSurvivesInsideASqlLiteral)
{
    const QStringList pieces{QStringLiteral("QxA"), QStringLiteral("QxB"), QStringLiteral("QxC")};
    const struct
    {
        const char* name;
        QString password; // written by the connection-string writer
        QString raw;      // or stored by another program as it stands
    } cases[] = {
        {"single quotes inside", QStringLiteral("QxA'QxB'QxC"), {}},
        {"double quotes inside", QStringLiteral("QxA\"QxB\"QxC"), {}},
        {"doubled quotes inside", QStringLiteral("QxA''QxB\"\"QxC"), {}},
        {"semicolon and quotes", QStringLiteral("QxA;QxB'QxC"), {}},
        {"single-quoted value", {}, QStringLiteral("Password='QxA;QxB''QxC'")},
        {"double-quoted value", {}, QStringLiteral("Password=\"QxA;QxB\"\"QxC'QxA\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString password =
            c.raw.isEmpty() ? QStringLiteral("Password=") + db::ConnectionString::quoteValue(c.password)
                            : c.raw;
        const QString connection = QStringLiteral("Provider=SQLOLEDB;User ID=sa;") + password +
                                   QStringLiteral(";Initial Catalog=HOTEL;Data Source=srv");
        for (const QString& sql : {QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('A',") +
                                       InSqlLiteral(connection) + QLatin1Char(')'),
                                   QStringLiteral("UPDATE SIRKETLER SET SIRKETCS=") +
                                       InSqlLiteral(connection) + QStringLiteral(" WHERE SIRKETADI='A'")}) {
            const QString logged = RedactSecrets(sql);
            for (const QString& piece : pieces)
                EXPECT_FALSE(logged.contains(piece)) << logged.toStdString();
            EXPECT_TRUE(logged.contains(QLatin1String("Initial Catalog=HOTEL;Data Source=srv")))
                << logged.toStdString();
        }
    }
}
