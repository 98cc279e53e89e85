/*
 * Checks the pieces behind the ADO list forms without opening a window: conditions made from
 * filter texts and tab captions, stored column layouts, printed list layouts and rows for the
 * change log. Most cases are tables of input and exact expected text, where spacing counts as
 * well. The change log tests need a live dataset, so their fixture opens a one-row table and keeps
 * its values from before the edit.
 */
#include "core/state/ProgramGlobals.h"
#include "forms/ado/AdoChangeLog.h"
#include "forms/ado/AdoColumnFilter.h"
#include "forms/ado/AdoLayoutValue.h"
#include "forms/ado/AdoListLayout.h"
#include "forms/list/StdDevFilterTabs.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const db::SqlDialect& sqlServer = db::SqlDialect::sqlServer();
const db::SqlDialect& sqlite = db::SqlDialect::sqlite();

struct ColumnFilterCase
{
    const char* name;
    TAdoFilterKind kind;
    const char* field;
    const char* text;
    // Within the struct this name hides the dialect constant above; the loop passes the constant
    // to Condition and compares the result with this text.
    const char* sqlServer; // condition on SQL Server; "" for none
    bool dayOfDateTime = false;
    bool nameSearch = false;
};

TEST(AdoColumnFilterTest, TextsGiveTheConditionsOfTheirKind)
{
    // A leading operator is split from the value, so ">=100" compares with 100, while a bare "7"
    // means equality and a bare text means "begins with". A value that does not fit its kind, such
    // as 10.5 for an integer or 31 February for a date, gives no condition at all and never
    // reaches the SQL.
    const ColumnFilterCase cases[] = {
        {"integer with operator", TAdoFilterKind::Integer, "ADET", ">=100", "[ADET]  >= 100"},
        {"integer default equality", TAdoFilterKind::Integer, "ADET", "7", "[ADET]  = 7"},
        {"integer refuses a fraction", TAdoFilterKind::Integer, "ADET", "10.5", ""},
        {"integer refuses SQL", TAdoFilterKind::Integer, "ADET", "1 OR 1=1", ""},
        {"text begins with", TAdoFilterKind::Text, "ADI", "ANK", "[ADI]  LIKE 'ANK%'"},
        {"text equality", TAdoFilterKind::Text, "ADI", "=ANK", "[ADI]  = 'ANK'"},
        {"text not equal", TAdoFilterKind::Text, "ADI", "<>ANK", "[ADI]  <> 'ANK'"},
        {"apostrophes doubled", TAdoFilterKind::Text, "ADI", "O'Neil", "[ADI]  LIKE 'O''Neil%'"},
        {"name search in both names", TAdoFilterKind::Text, "MADI1", "Al'i",
         " ((MADI1 LIKE '%Al''i%') OR (MADI2 LIKE '%Al''i%'))", false, true},
        {"day", TAdoFilterKind::Date, "TARIH", ">11.03.2024", "[TARIH]  > '2024-03-11'"},
        {"day of a date-time field", TAdoFilterKind::Date, "TARIH", "11.03.2024",
         "CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  = '2024-03-11'", true},
        {"not a date", TAdoFilterKind::Date, "TARIH", "31.02.2024", ""},
    };
    for (const ColumnFilterCase& c : cases) {
        TAdoColumnFilter filter{QString::fromUtf8(c.field), c.kind, QString::fromUtf8(c.text),
                                c.dayOfDateTime, c.nameSearch};
        EXPECT_EQ(filter.Condition(sqlServer), QString::fromUtf8(c.sqlServer)) << c.name;
    }
}

TEST(AdoColumnFilterTest, SqliteComparesDaysThroughTheDialect)
{
    // The fourth member asks for whole days: the column is cut to its first ten characters, the
    // yyyy-mm-dd part, so times on 11 March still match.
    TAdoColumnFilter day{QStringLiteral("TARIH"), TAdoFilterKind::Date, QStringLiteral("11.03.2024"), true};
    EXPECT_EQ(day.Condition(sqlite), QStringLiteral("substr([TARIH],1,10)  = '2024-03-11'"));
    TAdoColumnFilter moment{QStringLiteral("TARIH"), TAdoFilterKind::Date, QStringLiteral(">=11.03.2024")};
    // Without the day flag both sides pass through the dialect's date-time form. The expected text
    // is built with the same function, so this checks that it is used, not how it is worded.
    EXPECT_EQ(moment.Condition(sqlite), sqlite.comparableDateTime(QStringLiteral("[TARIH]")) +
                                            QStringLiteral(" >= ") +
                                            sqlite.comparableDateTime(QStringLiteral("'2024-03-11'")));
}

TEST(AdoColumnFilterTest, TabsQuoteTheirValueAndKeepOnlyNumbersBare)
{
    const struct
    {
        const char* caption;
        const char* condition;
    } cases[] = {
        {"&0 HEPSI", ""},
        {"&0 ALL", ""},
        {"&2 Ankara", "ILI='Ankara'"},
        {"&3 5:: Grup beş", "ILI=5"},
        {"&4 1=1 OR 1:: x", "ILI='1=1 OR 1'"},
        {"&5 O'Neil: kişi", "ILI='O''Neil'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterTabCondition(sqlServer, QStringLiteral("ILI"), QString::fromUtf8(c.caption)),
                  QString::fromUtf8(c.condition))
            << c.caption;
    // A caption that reads as a date is turned into year-month-day order before it is quoted.
    EXPECT_EQ(FilterTabCondition(sqlServer, QStringLiteral("TARIH"), QStringLiteral("&1 11.03.2024")),
              QStringLiteral("TARIH='2024-03-11'"));
}

TEST(AdoLayoutValueTest, SplitsAtTheFirstComma)
{
    const struct
    {
        const char* text;
        const char* caption;
        int width;
    } cases[] = {
        {"Adı,120", "Adı", 120}, {"Adet", "", 30}, {"Tutar,", "Tutar", 30},
        {"A,b,40", "A", 30},     {",64", "", 64},  {"Kod, 50", "Kod", 50},
    };
    for (const auto& c : cases) {
        const TAdoLayoutValue value = TAdoLayoutValue::Parse(QString::fromUtf8(c.text));
        EXPECT_EQ(value.Caption, QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(value.Width, c.width) << c.text;
    }
}

TEST(AdoListLayoutTest, WritesTheHeaderAndTheColumnLines)
{
    const QStringList lines =
        AdoListLayoutLines({{QStringLiteral("Tarih"), QStringLiteral("Tarih"), 40, false},
                            {QStringLiteral("TUTAR"), QStringLiteral("Tutarı Uzun Başlık"), 24, true},
                            {QStringLiteral("ADI"), QStringLiteral("Adı"), 80, false}},
                           QStringLiteral("Test Listesi"), false, false);
    // Nine lines: a blank, three header lines, the title, a blank, and then captions, rules and
    // markers.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QString());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lines[i].size(), 105) << i;
    EXPECT_TRUE(lines[1].startsWith(QLatin1String(" Korvana ")));
    EXPECT_TRUE(lines[1].endsWith(QLatin1String("Date  : [BUGUN   ]")));
    EXPECT_TRUE(lines[3].endsWith(QLatin1String("] User  : [PYETKILI]")));
    EXPECT_EQ(lines[4], QStringLiteral(" Test Listesi"));
    EXPECT_EQ(lines[5], QString());
    // Caption, rule and marker lines share the same column positions. The middle column is 8
    // characters wide, so its caption is cut to "Tutarı U", and the brackets and the ">" of its
    // marker count towards those 8. The leading blank lines up with the opening brace below.
    EXPECT_EQ(lines[6], QStringLiteral(" Tarih      Tutarı U Adı       "));
    EXPECT_EQ(lines[7], QStringLiteral(" ---------- -------- ----------"));
    EXPECT_EQ(lines[8], QStringLiteral("{[Tarih   ] [>TUTAR] [ADI     ]}"));

    // With both flags set the header labels are Turkish but the line length stays 105; an empty
    // column list is accepted.
    const QStringList turkish = AdoListLayoutLines({}, QStringLiteral("L"), true, true);
    EXPECT_TRUE(turkish[1].startsWith(QLatin1String(" Korvana Bilisim ")));
    EXPECT_TRUE(turkish[2].endsWith(QLatin1String("] Saat  : [>BUSAAT ]")));
    EXPECT_EQ(turkish[1].size(), 105);
}

TEST(AdoListLayoutTest, NumericMarkersTakeTheBarInMultiLanguageMode)
{
    const QStringList lines =
        AdoListLayoutLines({{QStringLiteral("ADET"), QStringLiteral("Adet"), 0, true}}, {}, false, true);
    // With just the last flag set the numeric marker starts with "|" instead of ">". Width 0 still
    // leaves room for the full field name.
    EXPECT_EQ(lines.last(), QStringLiteral("{[|ADET]}"));
    EXPECT_EQ(AdoDetailRecordLayoutLines({QStringLiteral("ADI")}),
              QStringList{QStringLiteral("ADI                  : [ADI]")});
}

// A dataset whose current record is one edited row of T.
class ChangeLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        connection.setConnectionString(
            db::ConnectionString::jetFile(folder.filePath(QStringLiteral("t.db"))));
        connection.execute(QStringLiteral("CREATE TABLE T (TID INTEGER PRIMARY KEY, ADI NVARCHAR(20), NOTU "
                                          "NVARCHAR(20), SIFRESI NVARCHAR(20), "
                                          "TARIH DATETIME, BOS NVARCHAR(5))"));
        connection.execute(QStringLiteral("INSERT INTO T VALUES (12, 'A', 'aynı', 'gizli', NULL, NULL)"));
        table.setConnection(&connection);
        table.setSql(QStringLiteral("SELECT * FROM T"));
        table.open();
        // Copies the values in field order before any edit; the log row compares them with the
        // current ones by position.
        for (int i = 0; i < table.fieldCount(); ++i)
            old << table.field(i).value();
        // Host name and address are program globals that end up in the log text, so they are reset
        // before and after each test.
        ResetProgramGlobals();
    }
    void TearDown() override { ResetProgramGlobals(); }

    // Members are destroyed in reverse order: the dataset goes before the connection it points to,
    // and the folder with the database file goes last.
    testsupport::TempFolder folder;
    db::Connection connection{QStringLiteral("AdoChangeLogDB")};
    db::Dataset table{QStringLiteral("tT")};
    QVector<QVariant> old;
};

TEST_F(ChangeLogTest, AnEditListsTheChangedFieldWithItsOldValue)
{
    table.edit();
    table.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("B"));
    table.fieldByName(QStringLiteral("SIFRESI")).setValue(QStringLiteral("yeni"));
    table.fieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate(2024, 3, 11), QTime(10, 0)));
    HostName = QStringLiteral("PC1");
    HostIP = QStringLiteral("10.0.0.5");
    // The record is still in edit mode, so the row is built from values that have not been posted.
    const TDDSetLogRow row =
        AdoChangeLogRow(table, QStringLiteral("T"), old, QStringLiteral("YENILE"), QStringLiteral("S"));
    EXPECT_EQ(row.Operation, QStringLiteral("YENILE"));
    EXPECT_EQ(row.Table, QStringLiteral("T"));
    EXPECT_EQ(row.RecordNo, QStringLiteral("12"));
    EXPECT_EQ(row.UserCode, QStringLiteral("S"));
    // Of the three edited fields just ADI appears here. SIFRESI is kept out of both texts, and
    // TARIH was NULL before, so it shows up in the content with its new value and no arrow. The
    // NULL field BOS gets no content line.
    EXPECT_EQ(row.Change, QStringLiteral("A->B "));
    EXPECT_EQ(row.Content, QStringLiteral("TID         \t:\"12\"\r\n"
                                          "ADI         \t: \"A\"\t-->\t \"B\"\r\n"
                                          "NOTU        \t: \"aynı\"\r\n"
                                          "TARIH       \t: \"11.03.2024 10:00:00\"\r\n"
                                          "Host and IP : PC1 10.0.0.5"));
    EXPECT_FALSE(row.Content.contains(QLatin1String("gizli")));
    EXPECT_FALSE(row.Content.contains(QLatin1String("yeni")));
}

TEST_F(ChangeLogTest, LongChangeListsAreCutToTheColumn)
{
    table.edit();
    table.fieldByName(QStringLiteral("NOTU")).setValue(QString(20, QLatin1Char('x')));
    table.fieldByName(QStringLiteral("ADI")).setValue(QString(20, QLatin1Char('y')));
    // A vector of 301 null values stands for a record whose old values are not known.
    const TDDSetLogRow edit = AdoChangeLogRow(table, QStringLiteral("T"), QVector<QVariant>(301),
                                              QStringLiteral("YENILE"), QString(60, QLatin1Char('u')));
    EXPECT_TRUE(edit.Change.isEmpty()) << "no old values: nothing counts as changed";
    QVector<QVariant> before = old;
    // Index 1 is ADI. Its entry alone would take 80 + 2 + 20 characters and a blank, 103 in total,
    // which is over the limit of 100 checked below.
    before[1] = QString(80, QLatin1Char('a'));
    const TDDSetLogRow longRow =
        AdoChangeLogRow(table, QStringLiteral("T"), before, QStringLiteral("YENILE"), QStringLiteral("S"));
    EXPECT_EQ(longRow.Change.size(), 100);
    EXPECT_EQ(edit.UserCode.size(), 50);
    // The same differing values give empty texts for this table name, so no card data reaches the
    // log row.
    const TDDSetLogRow card =
        AdoChangeLogRow(table, QStringLiteral("QFO4_REZKREDIKARTI"), before, QStringLiteral("YENILE"), {});
    EXPECT_TRUE(card.Content.isEmpty());
    EXPECT_TRUE(card.Change.isEmpty());
}

} // namespace
