/*
 * Runs IsSingleSQLCondition over two tables of sample texts, one that must be refused and one that
 * must pass. Both loops use non-fatal expectations, so one run names every text that was judged
 * wrongly instead of stopping at the first. The tables pull against each other: a rule made too
 * loose shows in the first, one made too strict shows in the second, so a change to the check has
 * to satisfy both.
 */
#include "core/data/SQLCondition.h"

#include <gtest/gtest.h>

namespace {

// Texts that carry a second statement, a sub-query, a comment or a break out
// of the condition; each must be refused.
const char* const attacks[] = {
    "1=1 DROP TABLE KART",
    "1=1e0DROP TABLE KART",
    "A = 1e0DELETE FROM T",
    "A=1E1SHUTDOWN",
    "1=1.0e5DROP TABLE KART",
    "1=0x0DROP TABLE KART",
    "1=1 DUMP DATABASE KORVANA TO DISK='c:\\x.bak'",
    "1=1 LOAD DATABASE KORVANA FROM DISK='c:\\x.bak'",
    "1=1 DISK INIT NAME='x'",
    "1=1 DISABLE TRIGGER ALL ON KART",
    "1=1 RECEIVE * FROM Q",
    "1=1 GRANT CONTROL TO PUBLIC",
    "1=1 WAITFOR DELAY '0:0:30'",
    "1=1 DELETE FROM KART",
    "1=1 CREATE LOGIN X WITH PASSWORD='p'",
    "1=1 INSERT INTO T VALUES (1)",
    "1=1 UPDATE T SET A=1",
    "1=1 EXEC('DROP TABLE T')",
    "1=1 EXECUTE sp_who",
    "1=1 SHUTDOWN WITH NOWAIT",
    "1=1 TRUNCATE TABLE T",
    "1=1 ALTER TABLE T DROP COLUMN A",
    "1=1 DECLARE @X INT",
    "A=1 UNION ALL SELECT 1",
    "[']=1;DROP TABLE T;--']",
    "x=[a'b]; DROP TABLE T --'",
    "\"'\" = 1; SHUTDOWN --'",
    "A IN (SELECT B FROM C)",
    "A IN (select B FROM C)",
    "A IN (SeLeCt B FROM C)",
    "A=1; DROP TABLE T",
    "A=1;",
    "A=1 --",
    "A=1 -- tail",
    "A=1 /* x */",
    "A=1 /* open",
    "A='x",
    "A=N'x",
    "A='x''",
    "A=[x",
    "A=\"x",
    "(A=1",
    "A=1)",
    "A=1) OR (1=1",
    ")(",
    "A=@X",
    "A=@@VERSION",
    "A=1 drop table t",
    "A=1\nDROP\tTABLE T",
    "A=1DROP TABLE T",
    "A=1 {fn NOW()}",
    "A=?",
    "A IN KULLANICI",
    "A in kullanici",
    "A IN DIVEROVIVI.KULLANICI",
    "(a,b) IN [T]",
    "1 IN pragma_table_info('T')",
    "A NOT IN KULLANICI",
    "A IN 'x'",
    "A IN",
    "A IN (VALUES(1))",
    "A IN (WITH X AS (SELECT 1) SELECT * FROM X)",
    "A = (VALUES(1))",
    "1=1 ADD SIGNATURE TO P BY CERTIFICATE C",
    "1=1 MOVE CONVERSATION 'x' TO 'y'",
    "1=1 SEND ON CONVERSATION H MESSAGE TYPE M",
    "1=1 GET CONVERSATION GROUP G FROM Q",
};

// Sound conditions that must still pass.
const char* const sound[] = {
    "A=1",
    "ADI LIKE 'x;y%'",
    "(A=1 OR B=2)",
    "ADI='O''Neil'",
    "ŞEHİR = 'İstanbul' AND ÜNVAN LIKE 'Çağ%'",
    "ADI = N'Gül''ün'",
    "KODU LIKE 'AHMET%' AND YASI>21",
    "KODU IN ('A','B','C')",
    "ADET NOT IN (1, 2, 3)",
    "TUTAR BETWEEN 1.5 AND 10",
    "TARIH BETWEEN '2024-01-01' AND '2024-01-31'",
    "NOTU IS NULL OR NOTU IS NOT NULL",
    "UPPER(LTRIM(RTRIM(ADI))) = 'A'",
    "ISNULL(TUTAR,0) <> 0 AND LEN(KODU) >= 2",
    "DATEDIFF(d, TARIH, GETDATE()) < 30",
    "[SELECT] = 1 AND \"DROP\" = 'x'",
    "ADI = 'SELECT * FROM T; DROP TABLE T --'",
    "A = 1 OR 1 = 1",
    "NOT (A = 1)",
    "CASE WHEN A > 0 THEN 1 ELSE 0 END = 1",
    "CASE A WHEN 1 THEN 'x' END = 'x' AND B IN(1,2)",
    "A NOT IN ('x') AND [IN] = 1",
    "-A + B * 2 / 3 % 4 != 5",
    "KART.KODU = [KART].[ADI]",
    "A = 0x1F",
    "DESCRIPTION LIKE '%DELETE%'",
    "UPDATED_BY = 'x' AND DROPPED = 0 AND SELECTED = 1",
};

// A keyword counts even when it touches a number, as in "A=1DROP TABLE T". Quoting decides which
// characters are live: in "[']=1;DROP TABLE T;--']" the apostrophe is part of a bracketed name and
// opens no string, so the semicolon after it ends the condition.
TEST(SQLCondition, RefusesEveryAttack)
{
    for (const char* text : attacks)
        EXPECT_FALSE(IsSingleSQLCondition(QString::fromUtf8(text))) << text;
}

// Keywords do not count inside a string, a quoted name or a longer word, so "[SELECT] = 1" and
// "UPDATED_BY = 'x'" pass.
TEST(SQLCondition, AcceptsSoundConditions)
{
    // Several texts hold Turkish letters, so they are decoded as UTF-8; the raw text is streamed
    // to name the failing one.
    for (const char* text : sound)
        EXPECT_TRUE(IsSingleSQLCondition(QString::fromUtf8(text))) << text;
}

// Blanks count as empty, so a caller with an optional condition must deal with its absence before
// asking.
TEST(SQLCondition, EmptyOrBlankIsNoCondition)
{
    EXPECT_FALSE(IsSingleSQLCondition(QString()));
    EXPECT_FALSE(IsSingleSQLCondition(QStringLiteral("   ")));
}

} // namespace
