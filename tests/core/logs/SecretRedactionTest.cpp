/*
 * Checks RedactSecrets, which masks password values in SQL statements and connection strings and
 * has to leave the remaining text as it was. A table of inputs and expected outputs drives the
 * first test. The second covers IsSecretColumnName, which judges a column by its name alone.
 */
#include "core/logs/SecretRedaction.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* name;
    const char* text;
    const char* redacted;
};

// A password column's whole value becomes the literal '***', be it an N'' literal, an expression
// or a subselect, while PWD gets bare asterisks. In an INSERT the value is found by position:
// SIFRESI is second in the column list, so the second value of each tuple is masked. In braces a
// semicolon belongs to the value, and so does a closing brace that is doubled or not followed by a
// semicolon or the end; stopping early would leave part of the password readable.
const Case cases[] = {
    {"update of a password", "UPDATE [USER] SET SIFRESI='gizli', ADI='Ali' WHERE KODU='A'",
     "UPDATE [USER] SET SIFRESI='***', ADI='Ali' WHERE KODU='A'"},
    {"national literal and brackets", "UPDATE SUBELER SET [EFATURA_PAROLA] = N'x''y' WHERE SUBEID=01",
     "UPDATE SUBELER SET [EFATURA_PAROLA] = '***' WHERE SUBEID=01"},
    {"password in a condition", "SELECT * FROM [USER] WHERE KODU='A' AND SIFRESI='p1'",
     "SELECT * FROM [USER] WHERE KODU='A' AND SIFRESI='***'"},
    {"expression value", "UPDATE USER SET ESIFRESI=UPPER('abc') + 'd' WHERE 1=1",
     "UPDATE USER SET ESIFRESI='***' WHERE 1=1"},
    {"insert values", "INSERT INTO [USER] (KODU,SIFRESI,ADI) VALUES ('A','s3cret','Ali'),('B','x','Veli')",
     "INSERT INTO [USER] (KODU,SIFRESI,ADI) VALUES ('A','***','Ali'),('B','***','Veli')"},
    {"insert select", "INSERT INTO OTEL (OTEL, EARSIV_PAROLA) SELECT 'X', (SELECT P FROM T) FROM Y",
     "INSERT INTO OTEL (OTEL, EARSIV_PAROLA) SELECT 'X', '***' FROM Y"},
    {"connection string",
     "INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('A','Provider=SQLOLEDB;User ID=SA;Password=12345678;"
     "Initial Catalog=A')",
     "INSERT INTO SIRKETLER (SIRKETADI,SIRKETCS) VALUES ('A','Provider=SQLOLEDB;User ID=SA;Password=***;"
     "Initial Catalog=A')"},
    {"odbc braces", "DRIVER={FreeTDS};UID={sa};PWD={p;w}}d};DATABASE={X}",
     "DRIVER={FreeTDS};UID={sa};PWD=***;DATABASE={X}"},
    {"odbc braces with a lone brace", "DRIVER={FreeTDS};UID={sa};PWD={p}w;x};DATABASE={X}",
     "DRIVER={FreeTDS};UID={sa};PWD=***;DATABASE={X}"},
    {"odbc braces at the end", "DRIVER={FreeTDS};PWD={a}b}", "DRIVER={FreeTDS};PWD=***"},
    {"lower-case pwd", "Server=x;pwd=secret", "Server=x;pwd=***"},
    // Outside a literal the keyword also reads as a password column: its value becomes a masked literal.
    {"lower-case password", "Provider=SQLOLEDB;password=secret;Initial Catalog=A",
     "Provider=SQLOLEDB;password='***';Initial Catalog=A"},
    {"mixed-case password", "Server=x;PassWord = \"se;cret\";Database=y",
     "Server=x;PassWord = '***';Database=y"},
    {"single-quoted pwd", "Server=x;pwd='secret5';Database=y", "Server=x;pwd=***;Database=y"},
    {"single-quoted PWD with a doubled quote", "PWD='sec''ret16'", "PWD=***"},
    {"blank before a quoted value", "x;pwd= 'secret19';", "x;pwd= ***;"},
    {"blank before a bare value", "x;Pwd =  secret20 ;y", "x;Pwd =  ***;y"},
    {"double-quoted with a doubled quote", "Password=\"se\"\"c;ret\";y", "Password='***';y"},
    {"nothing secret", "UPDATE [USER] SET SIFRESIFRELI=1, ADI='SIFRESI' WHERE KODU='PWD'",
     "UPDATE [USER] SET SIFRESIFRELI=1, ADI='SIFRESI' WHERE KODU='PWD'"},
    {"password column", "UPDATE T SET PASSWORD='abc'", "UPDATE T SET PASSWORD='***'"},
    {"comparison operator", "SELECT 1 WHERE SIFRESI == 'a'", "SELECT 1 WHERE SIFRESI == 'a'"},
};

TEST(SecretRedactionTest, SecretsAreMaskedAndTheRestKept)
{
    // Comparing the full text also catches masking that goes too far, as with ADI='SIFRESI', where
    // the word is data and not a column. The case's name tells which entry failed.
    for (const Case& c : cases)
        EXPECT_EQ(RedactSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.redacted)) << c.name;
}

TEST(SecretRedactionTest, SecretColumnNames)
{
    // The lower-case entry shows that case doesn't matter, and prefixes such as SMTP_ are allowed.
    for (const char* name : {"SIFRESI", "ESIFRESI", "EFATURA_PAROLA", "earsiv_parola", "SMTP_PASSWORD"})
        EXPECT_TRUE(IsSecretColumnName(name)) << name;
    // SIFRESIFRELI and PAROLAYOK begin with a secret word but go on after it, so a plain search
    // for that word inside the name would be wrong.
    for (const char* name : {"SIFRESIFRELI", "KODU", "PAROLAYOK"})
        EXPECT_FALSE(IsSecretColumnName(name)) << name;
}

} // namespace
