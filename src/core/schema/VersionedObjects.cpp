/*
 * Creates views, functions and procedures once per name and version. The public functions choose a
 * kind and a connection and hand over to CreateVersionedObject, which checks the CONFIG guard,
 * completes the body, drops the old object, creates the new one and sets the guard. The guard is
 * read and written through the configuration without naming the target connection, so a version
 * text must tell databases apart where the same object goes into several of them.
 */
#include "core/schema/VersionedObjects.h"

#include "core/data/Config.h"
#include "core/data/Connections.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/logs/SQLMonitor.h"
#include "core/schema/SchemaCatalog.h"
#include "core/schema/SchemaStatements.h"
#include "core/windows/WaitForms.h"
#include "platform/db/Connection.h"
#include "platform/db/sql/DdlBuilder.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>
#include <QScopeGuard>

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
const QString GuardSection = QStringLiteral("Guncelleme");

enum class TVersionedKind
{
    View,
    Function,
    Procedure
};

// False (after the monitor warning) when the guard says the object exists.
bool GuardAllowsCreation(const QString& Key)
{
    // A missing key reads as "0" and lets the creation run. Any other value blocks it, not just
    // "1".
    if (ReadConfig(GuardSection, Key, QStringLiteral("0")) == QLatin1String("0")) return true;
    SQLMonitorAdd(CRLF + QStringLiteral("***********************         UYARI :") + CRLF +
                      QStringLiteral("Guncelleme -> \"") + Key + QStringLiteral("\" Parametresi = \"1\"") +
                      QStringLiteral(" olduğu için işlem yapılmadı...") + CRLF + CRLF,
                  true);
    return false;
}

// The version comment appended to the body; a user code cannot end it early.
QString VersionComment(const QString& Version, TVersionedKind Kind)
{
    // The date is written with the Turkish settings, so the comment looks the same whatever the
    // computer's regional settings are.
    const text::FormatSettings& settings = text::FormatSettings::turkish();
    const QString now =
        text::formatDateTime(settings.shortDateFormat + QLatin1Char(' ') + settings.longTimeFormat,
                             QDateTime::currentDateTime(), settings);
    const QString user = QString(FSDM->User).replace(QStringLiteral("*/"), QStringLiteral("* /"));
    const QString gap = Kind == TVersionedKind::Procedure ? QStringLiteral(" ") : QStringLiteral("  ");
    return CRLF + CRLF + QStringLiteral("/* Ver No:") + Version + gap + QStringLiteral("Created by ") + user +
           QStringLiteral(" at ") + now + QStringLiteral(" */");
}

bool ErrorsReported(bool ShowErrors)
{
    // The per-computer setting is read only when the caller did not ask for errors itself.
    return ShowErrors || SchemaErrorsReported();
}

// The SQL Server drop for each kind. Views and functions test for existence first, while the
// procedure form does not, so its first creation raises an error that the caller sends quietly to
// the monitor.
QString DropStatement(TVersionedKind Kind, const QString& Name)
{
    switch (Kind) {
    case TVersionedKind::View:
        return QStringLiteral("IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N") +
               QuotedSQL(Name) + QStringLiteral(")) ") + CR + QStringLiteral(" DROP VIEW ") + Name;
    case TVersionedKind::Function:
        return QStringLiteral(" IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name=") + QuotedSQL(Name) +
               QStringLiteral(")=1 ") + CR + QStringLiteral(" DROP FUNCTION ") + Name;
    case TVersionedKind::Procedure:
        return QStringLiteral(" DROP PROCEDURE [dbo].[") + Name + QLatin1Char(']');
    }
    return {};
}

// The text before Body differs by kind. A view gets its AS here, so its body starts at the SELECT;
// a function or procedure body must bring its own parameter list and AS.
QString CreateStatement(TVersionedKind Kind, const QString& Name, const QString& Body)
{
    switch (Kind) {
    case TVersionedKind::View:
        return QStringLiteral(" CREATE VIEW ") + Name + QStringLiteral(" AS ") + CRLF + Body;
    case TVersionedKind::Function:
        return QStringLiteral(" CREATE FUNCTION ") + Name + QStringLiteral("  ") + CRLF + Body;
    case TVersionedKind::Procedure:
        return QStringLiteral(" CREATE  PROCEDURE [dbo].[") + Name + QStringLiteral("]  ") + CRLF + Body;
    }
    return {};
}

void CreateVersionedObject(TVersionedKind Kind, const QString& Version, const QString& Name, QString Body,
                           db::Connection& Connection, bool DropFirst, bool ShowErrors)
{
    const bool sqlServer = IsSqlServerConnection(Connection);
    // This comes before the guard check, so on SQLite a skipped function or procedure neither logs
    // a warning nor sets a guard.
    if (!sqlServer && Kind != TVersionedKind::View) return;
    const QString key = VersionedObjectGuardKey(Name, Version);
    if (!GuardAllowsCreation(key)) return;
    // No-break spaces, which pasted procedure text can contain, become plain spaces before the
    // text reaches the server.
    if (Kind == TVersionedKind::Procedure) Body.replace(QChar(0x00A0), QLatin1Char(' '));
    Body += VersionComment(Version, Kind);
    ShowWaitForm(Name + QStringLiteral(" is being created..."));
    if (DropFirst) {
        const QString drop = sqlServer
                                 ? DropStatement(Kind, Name)
                                 : QStringLiteral("DROP VIEW IF EXISTS ") + db::DdlBuilder::bracketed(Name);
        // The result is ignored on purpose: a failed drop, for instance of an object that does not
        // exist yet, must not prevent the creation. With DropFirst off, an object that already
        // exists makes the CREATE fail and the guard stays unset.
        RunSchemaSQL(drop, Connection, false);
    }
    const QString create = CreateStatement(Kind, sqlServer ? Name : db::DdlBuilder::bracketed(Name), Body);
    if (RunSchemaSQL(create, Connection, ErrorsReported(ShowErrors)))
        WriteConfig(GuardSection, key, QStringLiteral("1"));
}

} // namespace

QString VersionedObjectGuardKey(const QString& Name, const QString& Version)
{
    // CONFIG entries are found by this exact text, so changing the format would make every object
    // be created again. Name "SPREADID2" with version "2 DB" gives "SPREADID2 2 DB Olusturuldu".
    return Name + QLatin1Char(' ') + Version + QStringLiteral(" Olusturuldu");
}

void CreateVersionedView(const QString& Version, const QString& Name, const QString& Body,
                         db::Connection* Connection, bool ShowErrors)
{
    CreateVersionedObject(TVersionedKind::View, Version, Name, Body, ConnectionOrMain(Connection), true,
                          ShowErrors);
}

void CreateVersionedFunction(const QString& Version, const QString& Name, const QString& Body,
                             db::Connection* Connection, bool DropFirst, bool ShowErrors)
{
    // Closes the wait window on every way out, including an exception from error reporting and the
    // case where the guard stopped the creation.
    const auto closeWaitForm = qScopeGuard([] { HideWaitForm(); });
    CreateVersionedObject(TVersionedKind::Function, Version, Name, Body, ConnectionOrMain(Connection),
                          DropFirst, ShowErrors);
}

void CreateVersionedProcedure(const QString& Version, const QString& Name, const QString& Body,
                              db::Connection* Connection, bool DropFirst, bool ShowErrors)
{
    CreateVersionedObject(TVersionedKind::Procedure, Version, Name, Body, ConnectionOrMain(Connection),
                          DropFirst, ShowErrors);
}

void CreateSpreadId2(db::Connection* Connection)
{
    db::Connection& connection = ConnectionOrMain(Connection);
    // The component name in the version gives each connection its own guard key, so creating the
    // procedure on one does not make the others skip it.
    CreateVersionedProcedure(QStringLiteral("2 ") + connection.objectName(), QStringLiteral("SPREADID2"),
                             SpreadId2ProcedureBody(), &connection, true, false);
}

// Reads and advances the counter in one statement; a table without a row
// starts from its largest id (names quoted, so the dynamic SQL cannot be
// turned into another statement).
QString SpreadId2ProcedureBody()
{
    // SIRANO holds the next id to hand out. With SIRANO at 7 the UPDATE returns 7 and stores 8,
    // because T-SQL assigns the variable from the value before the update. @NEWID is cleared first
    // since an UPDATE that matches no row leaves it unchanged, and NULL is the sign that there is
    // no counter. Without a field name or an existing table the result is 1 and 2 is stored.
    // Otherwise a largest id of 41 returns 42 and stores 43, and an empty table returns 1. The
    // DELETE removes a row whose SIRANO was NULL, so the insert leaves no second one.
    return QStringLiteral(
        "@TNAME nvarchar(255), @FIELDNAME NVARCHAR(50) = '', @NEWID int OUTPUT\r\n"
        "AS\r\n"
        "BEGIN\r\n"
        "  SET NOCOUNT ON\r\n"
        "  SET @NEWID = NULL\r\n"
        "  UPDATE SAYACLAR set @NEWID = SIRANO, SIRANO =SIRANO+1 where TABLENAME=@TNAME\r\n"
        "  IF @NEWID IS NULL\r\n"
        "  BEGIN\r\n"
        "    IF ISNULL(@FIELDNAME, '') = '' OR OBJECT_ID(@TNAME) IS NULL\r\n"
        "    BEGIN\r\n"
        "      SET @NEWID = 1\r\n"
        "      INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (@TNAME, 2)\r\n"
        "    END\r\n"
        "    ELSE\r\n"
        "    BEGIN\r\n"
        "      DECLARE @SQL NVARCHAR(1000)\r\n"
        "      SET @SQL = N'SELECT @MAXID = ISNULL(MAX(' + QUOTENAME(@FIELDNAME) + N'),0) FROM ' "
        "+ QUOTENAME(@TNAME)\r\n"
        "      EXEC sp_executesql @SQL, N'@MAXID int OUTPUT', @MAXID = @NEWID OUTPUT\r\n"
        "      SET @NEWID = @NEWID + 1\r\n"
        "      DELETE FROM SAYACLAR WHERE TABLENAME=@TNAME\r\n"
        "      INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (@TNAME, @NEWID + 1)\r\n"
        "    END\r\n"
        "  END\r\n"
        "END");
}
