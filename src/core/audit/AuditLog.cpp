/*
 * Writes the explicit audit rows and the access rows, and turns on the stamping done by the
 * suite's datasets. WriteLog builds one LOG insert and handles its own database errors, so the
 * caller goes on. LoadDatabaseLogSwitch copies the logged-in user from FSDM to the main
 * connection, so it has to run after the login has filled those fields. RecordAccess keeps one
 * ERISIM row per user by choosing between update and insert.
 */
#include "core/audit/AuditLog.h"

#include "core/data/Config.h"
#include "core/data/DatabaseFailure.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/logs/SecretRedaction.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/KrvUtils.h"
#include "platform/db/DbError.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QDateTime>

namespace {

// Only the time is printed; today's date is there because the formatter takes a full date and
// time.
QString SystemTime(const QTime& Time)
{
    const text::FormatSettings& settings = text::FormatSettings::turkish();
    return text::formatDateTime(settings.longTimeFormat, QDateTime(QDate::currentDate(), Time), settings);
}

// A number-like id as SQL text after a literal "0": digits only, so an empty
// or foreign value reads as 0 and cannot change the statement.
QString IdDigits(const QString& Id)
{
    const QString id = Id.trimmed();
    // One foreign character rejects the whole id: "12" stays "12", while "-5" or "12;" gives an
    // empty text.
    for (const QChar c : id)
        if (!c.isDigit()) return QString();
    return id;
}

} // namespace

void WriteLog(const QString& TableName, const QString& RecordNo, const QString& Operation,
              const QString& Change)
{
    // Secrets are redacted on the full text as it was given, before the quotes are removed and the
    // text is cut to 100 characters.
    QString change = RedactSecrets(Change);
    change.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    // At most 32 characters: 15 for the user, 15 for the computer and the two brackets.
    const QString user =
        FSDM->User.left(15) + QLatin1Char('(') + GetComputerNameStr().left(15) + QLatin1Char(')');
    const QString sql =
        QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  (") +
        SQLDateValue(QDate::currentDate()) + QLatin1Char(',') + QuotedSQL(SystemTime(QTime::currentTime())) +
        QLatin1Char(',') + QuotedSQL(TableName) + QLatin1Char(',') + QuotedSQL(user) + QLatin1Char(',') +
        QuotedSQL(Operation.left(25)) + QLatin1Char(',') + QuotedSQL(RecordNo) + QLatin1Char(',') +
        QuotedSQL(change.left(100)) + QLatin1Char(')');
    try {
        FSDM->DB->execute(sql);
    } catch (const db::DbError& e) {
        // The message is shown only when ReportDatabaseFailure returns false. It carries the
        // statement with its secrets redacted.
        if (!ReportDatabaseFailure(e))
            ShowMsg(e.text() + QStringLiteral(" (") + RedactSecrets(sql) + QLatin1Char(')'));
    }
}

void LoadDatabaseLogSwitch()
{
    if (ReadConfig(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1")) !=
        QLatin1String("1"))
        return;
    // A filled eUserCode is what makes the datasets write audit rows, so the early return above
    // leaves it untouched.
    FSDM->DB->eUserCode = FSDM->User + QStringLiteral(" (") + HostName + QLatin1Char(')');
    bool number = false;
    const int id = FSDM->UserID.trimmed().toInt(&number);
    // A UserID that is empty or not a whole number, such as "12a", leaves the connection's user id
    // as it was; 0 there means no stamps.
    if (!FSDM->UserID.trimmed().isEmpty() && number) FSDM->DB->SeteUserID(id);
}

void RecordAccess(const QString& Status)
{
    if (ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1")) !=
        QLatin1String("1"))
        return;
    // Comes after the switch test, so a system with access tracking off does not get the tables,
    // and before the first statement on ERISIM, which needs them.
    EnsureAccessTables();
    // The id is looked up by user code in USER, not taken from FSDM->UserID.
    const QString id = IdDigits(
        SQLLookupString(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=") + QuotedSQL(FSDM->User)));
    const QString branch = IdDigits(UserBranchId);
    const QString date = SQLDateValue(QDate::currentDate());
    const QString time = SQLTimeLiteral(QStringLiteral("HH:MM:SS"), QTime::currentTime());
    // The literal 0 before the id keeps the SQL valid in every case: id "12" gives USERID=012,
    // which is 12, and an empty id gives USERID=0. The update, the insert and this test must build
    // the id the same way, or a user would get a second row.
    if (SQLHasRows(QStringLiteral("SELECT * FROM ERISIM WHERE USERID=0") + id))
        RunSQL(QStringLiteral("UPDATE ERISIM SET TARIH=") + date + QStringLiteral(",SAAT=") + time +
               QStringLiteral(",SUBEID=0") + branch + QStringLiteral(",STATU=") + QuotedSQL(Status) +
               QStringLiteral(" WHERE USERID=0") + id);
    else
        RunSQL(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (0") + id +
               QLatin1Char(',') + date + QLatin1Char(',') + time + QStringLiteral(",0") + branch +
               QLatin1Char(',') + QuotedSQL(Status) + QStringLiteral(") "));
}
