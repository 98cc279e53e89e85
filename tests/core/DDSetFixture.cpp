/*
 * Builds a small embedded database for dataset tests and reads its state back as text. The
 * constructor creates the tables and the single row of T, and openT gives a test a dataset on it.
 * logRows, column and scalar then query sdm->DB directly, so they show what was stored, not what
 * an open dataset holds.
 */
#include "DDSetFixture.h"

#include "core/schema/DMSetupTablo.h"
#include "core/schema/FrameworkTables.h"

DDSetFixture::DDSetFixture()
{
    useEmbeddedDatabase();
    // The lookup's result is dereferenced unchecked, so both names must exist in the Std set.
    for (const char* table : {"LOG", "SAYACLAR"})
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, table), sdm->DB);
    exec(
        "CREATE TABLE T (TID INT PRIMARY KEY, ADI NVARCHAR(30) UNIQUE, ADET INT, DEPOID INT, FIYAT FLOAT, "
        "TARIH DATETIME, ADD_USERID INT, ADD_DATE DATETIME, EDIT_USERID INT, EDIT_DATE DATETIME, SUBEID INT, "
        "SIFRESI NVARCHAR(20), EFATURA_PAROLA NVARCHAR(20), NOTLAR NTEXT)");
    // The columns left out, such as TARIH, SUBEID and the stamps, start as NULL.
    exec("INSERT INTO T (TID, ADI, ADET, DEPOID, FIYAT, SIFRESI, EFATURA_PAROLA, NOTLAR) "
         "VALUES (12, 'Ali', 1, 4, 2.5, 'GIZLI', 'PAROLA1', 'uzun not')");
}

void DDSetFixture::logIn(const QString& UserCode, int UserId, const QString& BranchId)
{
    sdm->DB->eUserCode = UserCode;
    sdm->DB->SeteUserID(UserId);
    sdm->DB->eSUBEID = BranchId;
}

std::unique_ptr<TDDSet> DDSetFixture::openT(const QString& Filter)
{
    auto set = std::make_unique<TDDSet>(QStringLiteral("tT"));
    set->eTableName = QStringLiteral("T");
    set->eFilter = Filter;
    set->eOrder = QStringLiteral("TID");
    set->open();
    return set;
}

QStringList DDSetFixture::logRows()
{
    QStringList rows;
    const db::ResultSet result =
        sdm->DB->query("SELECT ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1 FROM LOG ORDER BY LOGID");
    for (const auto& row : result.rows) {
        QStringList values;
        // NULL becomes an empty string, so a row keeps its five parts.
        for (int c = 0; c < row.size(); ++c)
            values << row[c].toString();
        rows << values.join('|');
    }
    return rows;
}

QStringList DDSetFixture::column(const QString& Name, const QString& Where)
{
    QStringList values;
    for (const auto& row : sdm->DB->query("SELECT " + Name + " FROM T WHERE " + Where + " ORDER BY TID").rows)
        values << row[0].toString();
    return values;
}

QVariant DDSetFixture::scalar(const QString& Sql)
{
    const db::ResultSet result = sdm->DB->query(Sql);
    // No row gives an invalid QVariant.
    return result.rows.empty() ? QVariant() : result.rows[0][0];
}
