/*
 * Folds the dictionary's Turkish keys to ASCII capitals and merges the rows whose keys then
 * coincide. One letter table drives both the folding in the program and the text of the SQL
 * function, so a change to it reaches both. On SQL Server the server groups a temporary copy; on
 * other connections the rows are grouped in memory and inserted again one by one.
 */
#include "forms/dictionary/LangDictRepair.h"

#include "core/schema/DMSetupTablo.h"
#include "core/schema/VersionedObjects.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/text/TurkishText.h"

#include <QHash>
#include <QVariantList>

namespace {

constexpr int EngCapitalSize = 1000;

// Columns whose largest value a repaired row keeps, in insert order.
const QStringList& mergedColumns()
{
    static const QStringList columns = {"EN", "NOTE", "DE", "NL", "FR", "RU", "IT", "AR", "FA"};
    return columns;
}

// Plain "i" is listed beside the Turkish letters because UPPER under a Turkish collation would
// turn it into "İ"; once replaced by "I" it no longer depends on the collation.
const struct
{
    QChar From;
    char To;
} EngCapitalLetters[] = {
    {u'Ç', 'C'}, {u'Ş', 'S'}, {u'Ğ', 'G'}, {u'Ö', 'O'}, {u'Ü', 'U'}, {u'İ', 'I'}, {u'ç', 'C'},
    {u'ş', 'S'}, {u'ğ', 'G'}, {u'ö', 'O'}, {u'ü', 'U'}, {u'ı', 'I'}, {u'i', 'I'},
};

void fixOnSqlServer(db::Connection& Setup)
{
    CreateVersionedFunction(QStringLiteral("1"), QStringLiteral("ENGCAPITAL"), EngCapitalFunctionBody(),
                            &Setup, true, false);
    // A #LD left on this connection by an earlier run would make the SELECT INTO below fail.
    Setup.execute(QStringLiteral("  IF OBJECT_ID('tempdb..#LD') IS NOT NULL  DROP TABLE #LD"));
    QString largest;
    // Each piece begins with its comma because the list is appended straight after TYPE. ISNULL
    // makes a group that holds only nulls come out as an empty text.
    for (const QString& column : mergedColumns())
        largest += QStringLiteral(",MAX(ISNULL(") + column + QStringLiteral(",''))");
    db::runInTransaction(Setup, [&] {
        Setup.execute(QStringLiteral("SELECT * INTO #LD FROM LANGDICT"));
        Setup.execute(QStringLiteral("DELETE FROM LANGDICT"));
        // The select list must keep the order of the insert's columns: both take the merged part
        // from mergedColumns(). ID is not carried over, so the merged rows do not keep their old
        // numbers.
        Setup.execute(QStringLiteral("INSERT INTO LANGDICT (APPNAME,TR,TYPE,") +
                      mergedColumns().join(QLatin1Char(',')) +
                      QStringLiteral(") SELECT APPNAME,dbo.ENGCAPITAL(TR),TYPE") + largest +
                      QStringLiteral(" FROM #LD GROUP BY APPNAME,dbo.ENGCAPITAL(TR),TYPE"));
    });
}

struct TRepairedRow
{
    QVariant AppName;
    QString Key;
    QVariant Type;
    QStringList Largest; // by mergedColumns()
};

// The rows of LANGDICT grouped by module, folded key and type, in the order
// of their first row; the comparison of the largest value is the column's
// (case-insensitive Turkish).
QList<TRepairedRow> groupedRows(db::Connection& Setup)
{
    const db::ResultSet rows =
        Setup.query(QStringLiteral("SELECT APPNAME,TR,TYPE,") + mergedColumns().join(QLatin1Char(',')) +
                    QStringLiteral(" FROM LANGDICT ORDER BY ID"));
    QList<TRepairedRow> groups;
    QHash<QString, int> groupOfKey;
    for (const QVariantList& row : rows.rows) {
        TRepairedRow repaired{row[0], EngCapital(row[1].toString()), row[2], {}};
        // "\1" stands for null, which keeps a null module or type apart from an empty one, as
        // GROUP BY does. The zero character between the parts keeps "A" + "BC" from meeting "AB" +
        // "C".
        const QString groupKey = (row[0].isNull() ? QStringLiteral("\1") : row[0].toString().toUpper()) +
                                 QChar(0) + repaired.Key + QChar(0) +
                                 (row[2].isNull() ? QStringLiteral("\1") : row[2].toString());
        auto found = groupOfKey.constFind(groupKey);
        if (found == groupOfKey.constEnd()) {
            for (int c = 0; c < mergedColumns().size(); ++c)
                repaired.Largest << row[3 + c].toString();
            // An index is stored rather than a pointer, as the list may move its rows while it
            // grows. It is taken before the append, so the present size is the new row's position.
            groupOfKey.insert(groupKey, int(groups.size()));
            groups << repaired;
            continue;
        }
        QStringList& largest = groups[*found].Largest;
        for (int c = 0; c < mergedColumns().size(); ++c) {
            const QString value = row[3 + c].toString();
            // Each column is judged by itself: a row with only EN "Open" and one with only DE
            // "Öffnen" merge into a row holding both. On a tie the earlier row's spelling stays.
            if (text::turkishCompareCaseInsensitive(value, largest[c]) > 0) largest[c] = value;
        }
    }
    return groups;
}

void fixOnSqlite(db::Connection& Setup)
{
    // Nine merged columns give nine ",?" after the three fixed marks, twelve in all, matching the
    // values bound below.
    const QString marks = QStringLiteral(",?").repeated(mergedColumns().size());
    const QString insert = QStringLiteral("INSERT INTO LANGDICT (APPNAME,TR,TYPE,") +
                           mergedColumns().join(QLatin1Char(',')) + QStringLiteral(") VALUES (?,?,?") +
                           marks + QLatin1Char(')');
    db::runInTransaction(Setup, [&] {
        // The groups must be complete before the DELETE, since from then on until the inserts they
        // exist only in memory.
        const QList<TRepairedRow> groups = groupedRows(Setup);
        Setup.execute(QStringLiteral("DELETE FROM LANGDICT"));
        for (const TRepairedRow& row : groups) {
            QVariantList values = {row.AppName, row.Key, row.Type};
            for (const QString& value : row.Largest)
                values << value;
            Setup.execute(insert, values);
        }
    });
}

} // namespace

QString EngCapital(const QString& Text)
{
    // The cut comes before "&" is removed, as the SQL function's parameter also cuts first.
    // "&Çıkış" becomes "&CIkIS", then "CIkIS", then "CIKIS".
    QString key = Text.left(EngCapitalSize);
    for (const auto& letter : EngCapitalLetters)
        key.replace(letter.From, QLatin1Char(letter.To));
    key.remove(QLatin1Char('&'));
    return key.toUpper();
}

QString EngCapitalFunctionBody()
{
    QString body = QStringLiteral("(@VERI NVARCHAR(1000))\r\nRETURNS NVARCHAR(1000)\r\nAS\r\nBEGIN\r\n"
                                  "  DECLARE @S VARCHAR(1000)\r\n  SET @S = @VERI\r\n");
    // The searched letter needs the N prefix: a plain literal goes through the database's code
    // page, which may lack letters such as "Ş" or "Ğ".
    for (const auto& letter : EngCapitalLetters)
        body += QStringLiteral("  SET @S = REPLACE(@S, N'") + letter.From + QStringLiteral("', '") +
                QLatin1Char(letter.To) + QStringLiteral("')\r\n");
    body += QStringLiteral("  SET @S = REPLACE(@S, '&', '')\r\n  RETURN UPPER(@S)\r\nEND");
    return body;
}

void FixLangDict(db::Connection& Setup)
{
    if (IsSqlServerConnection(Setup))
        fixOnSqlServer(Setup);
    else
        fixOnSqlite(Setup);
}
