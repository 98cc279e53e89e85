#include "core/helpers/GetCurrencyRate.h"

#include "core/data/Config.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"

namespace {

// The rate column of a kind; empty for a kind that names no rate column.
QString rateColumn(QString kind)
{
    if (kind.isEmpty()) kind = QStringLiteral("KUR3");
    if (kind.left(3).toUpper() != QLatin1String("KUR"))
        kind =
            ReadConfig(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3"));
    kind = kind.trimmed().toUpper();
    if (kind == QLatin1String("KUR5")) return QStringLiteral("MBDOVSATIS");
    if (kind == QLatin1String("KUR6")) return QStringLiteral("MBEFALIS");
    if (kind == QLatin1String("KUR7")) return QStringLiteral("MBEFSATIS");
    static const QStringList plainColumns = {QStringLiteral("KUR1"), QStringLiteral("KUR2"),
                                             QStringLiteral("KUR3"), QStringLiteral("KUR4")};
    // The kind becomes a column name in the statement: only the rate columns pass.
    return plainColumns.contains(kind) ? kind : QString();
}

double storedRate(const QString& column, const QString& code, const QDate& date)
{
    if (column.isEmpty()) return 0;
    db::Dataset& q = *FSDM->q;
    double rate = 0;
    try {
        RunSQL(QStringLiteral("SELECT ") + column + QStringLiteral(" AS SONUC FROM DOVIZISL WHERE TARIH=") +
               SQLDateValue(date) + QStringLiteral(" AND KODU=") + QuotedSQL(code));
        if (!q.isActive())
            rate = 0;
        else if (q.isEmpty())
            rate = 1;
        else
            rate = q.fieldByName(QStringLiteral("SONUC")).asFloat();
    } catch (...) {
        rate = 0; // a reported error has been shown; the lookup goes on
    }
    q.close();
    return rate;
}

} // namespace

double GetCurrencyRate(const QString& CurrencyCode, const QString& RateKind, const QDate& Date)
{
    if (CurrencyCode.isEmpty()) return 1;
    const double rate = storedRate(rateColumn(RateKind), CurrencyCode, Date);
    return rate == 0 ? 1 : rate;
}
