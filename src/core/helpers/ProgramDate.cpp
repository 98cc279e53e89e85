/*
 * Supplies the business date, which is either the computer's date or the one stored in PTARIH, and
 * creates the stored date when there is none.
 */
#include "core/helpers/ProgramDate.h"

#include "core/audit/AuditLog.h"
#include "core/data/Connections.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/sql/SqlDialect.h"

QString SQLProgramDate()
{
    return SQLDateValue(ProgramDate());
}

QDate ProgramDate()
{
    const QDate today = QDate::currentDate();
    if (ModuleId > 8 || !ProgramDateFollowsNightAudit) return today;
    const QString read = QStringLiteral("SELECT TARIH FROM PTARIH WITH (NOLOCK)");
    QDateTime stored = SQLLookupDate(read);
    if (stored.isValid()) return stored.date();
    const QString insert =
        QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES(") + SQLDateValue(today) + QLatin1Char(')');
    // The emptiness test is part of the insert itself, so a row added since the first read is not
    // doubled. The other dialects get it as INSERT ... SELECT ... WHERE instead of IF.
    RunSQL(MainConnection()->dialect().kind() == db::SqlDialect::Kind::SqlServer
               ? QStringLiteral("IF (SELECT COUNT(*) FROM PTARIH)=0 ") + insert
               : QStringLiteral("INSERT INTO PTARIH (TARIH) SELECT ") + SQLDateValue(today) +
                     QStringLiteral(" WHERE (SELECT COUNT(*) FROM PTARIH)=0"));
    WriteLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"),
             SQLDateValue(today) + QStringLiteral(" ONBURO"));
    // Read again because another station's row may have won over today's date.
    stored = SQLLookupDate(read);
    return stored.isValid() ? stored.date() : today;
}
