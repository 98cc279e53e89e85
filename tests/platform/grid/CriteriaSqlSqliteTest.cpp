/*
 * Turns filter criteria into SQL conditions and runs them against a real SQLite database, judging
 * them by the row IDs that come back. A table of cases builds one criteria tree each and renders
 * it in the list and the preview profile. Separate tests check the escaping of pattern characters,
 * the sort text, day ranges and the composed preview statement. The fixture's datasets provide the
 * field kinds, lookup and display format on which the rendering depends.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/filter/CriteriaSql.h"
#include "platform/grid/filter/CriteriaSqlClauses.h"
#include "support/TempFolder.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using grid::CriteriaSql;
using grid::CriteriaSqlProfile;
using grid::FilterBoolOperator;
using grid::FilterCriteria;
using grid::FilterList;
using grid::FilterOperator;

constexpr auto Eq = FilterOperator::Equal;
constexpr auto Ne = FilterOperator::NotEqual;
const QDate march1(2024, 3, 1);
const QDate march2(2024, 3, 2);

// Date-times as the program binds them (with milliseconds) and as literal
// statements write them (without); a lookup of room types; a calculated field.
class CriteriaSqlSqliteTest : public ::testing::Test
{
protected:
    // The rows are chosen so that near misses differ: times at midnight and at 23:59, a text
    // beginning with "False", one containing "= NULL", an apostrophe, and row 4 with NULL in
    // everything but ID and ADI.
    void SetUp() override
    {
        QDir(folder.path()).mkpath("DB");
        connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
        connection.execute("CREATE TABLE TIPLER (ID INT, ADI NVARCHAR(20))");
        connection.execute("INSERT INTO TIPLER VALUES (1,'Suit'), (2,'Standart')");
        connection.execute(
            "CREATE TABLE KONAK (ID INTEGER PRIMARY KEY, ADI NVARCHAR(30), MADI1 NVARCHAR(30), "
            "TUTAR MONEY, AKTIF BIT, TARIH DATE, GIRIS DATETIME, SAAT DATETIME, TIPID INT)");
        connection.execute(
            "INSERT INTO KONAK VALUES "
            "(1,'ABC Otel','Ali Veli',12.5,1,'2024-03-01','2024-03-01 00:00:00.000','2024-03-01 "
            "10:30:00.000',1),"
            "(2,'False story','Mehmet Ali',20,0,'2024-03-02','2024-03-01 10:30:00.000','2024-03-01 "
            "08:15:00',2),"
            "(3,'O''Neil','Ayşe',12.5,0,'2024-03-03','2024-03-02 00:00:00','2024-03-05 10:30:00.000',1),"
            "(4,'abc',NULL,NULL,NULL,NULL,NULL,NULL,NULL),"
            "(5,'Zeta','Veli',100,1,'2024-03-02','2024-03-02 23:59:00.000',NULL,2),"
            "(6,'x= NULL','ali',0.5,1,'2024-02-28','2024-03-03 00:00:00.000',NULL,NULL)");
        // Bound as a parameter, this value is stored in the format the program itself writes. Row
        // 3 holds the same moment as a literal without milliseconds, and a comparison has to find
        // both.
        connection.execute("INSERT INTO KONAK (ID,ADI,GIRIS) VALUES (7,'Yedi',?)",
                           {QDateTime(march2, QTime(0, 0))});
        tipler.setConnection(&connection);
        tipler.setSql("SELECT ID, ADI FROM TIPLER");
        tipler.open();
        konak.setConnection(&connection);
        // TIPADI and IKI are not columns of KONAK; the two NULLs only give the dataset fields of
        // these names, to which a lookup and a calculation are attached. A condition or sort text
        // on KONAK cannot simply name them.
        konak.setSql("SELECT *, NULL AS TIPADI, NULL AS IKI FROM KONAK");
        konak.open();
        // TIPID is looked up among the ID values of tipler and yields its ADI, so TIPID 1 reads
        // "Suit". tipler is already open at this point.
        konak.fieldByName("TIPADI").setLookup({{"TIPID"}, &tipler, {"ID"}, "ADI"});
        konak.fieldByName("IKI").setCalculation(
            [](const db::Dataset& d, int row) { return d.value(row, 0); });
        // This format makes SAAT a time of day for the filter: 10:30 matches row 1 on 1 March and
        // row 3 on 5 March alike.
        konak.fieldByName("SAAT").setDisplayFormat("HH:MM");
    }

    // Runs a condition as the program would and returns the IDs. An empty condition leaves out
    // WHERE, since a bare WHERE is not valid SQL, and so selects every row.
    QList<int> ids(const QString& where, const QString& order = "ID")
    {
        QList<int> out;
        const QString sql =
            "SELECT ID FROM KONAK" + (where.isEmpty() ? QString() : " WHERE " + where) + " ORDER BY " + order;
        for (const auto& row : connection.query(sql).rows)
            out << row[0].toInt();
        return out;
    }

    // Members are destroyed in reverse order: the datasets go before the connection they point to,
    // and the connection before the folder holding its database file.
    testsupport::TempFolder folder;
    db::Connection connection{"DB"};
    db::Dataset tipler{"tTipler"};
    db::Dataset konak{"tKonak"};
};

// build fills the root list with items, root sets how those are joined, and rows are the expected
// IDs in ascending order. previewRows is set only where the preview profile picks other rows.
struct RowCase
{
    const char* name;
    std::function<void(FilterList&)> build;
    QList<int> rows;
    FilterBoolOperator root = FilterBoolOperator::And;
    std::optional<QList<int>> previewRows = std::nullopt; // where the preview differs
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

// Equality on a text is a prefix match that ignores case: "ABC" finds "ABC Otel" and "abc". MADI1
// is the exception in the list profile, where "ali" is also found inside "Mehmet Ali" (row 2); the
// preview matches only at the start and returns 1 and 6.
const RowCase rowCases[] = {
    {"prefix search", [](FilterList& l) { l.addItem("ADI", Eq, {"ABC"}); }, {1, 4}},
    {"inequality", [](FilterList& l) { l.addItem("ADI", Ne, {"Zeta"}); }, {1, 2, 3, 4, 6, 7}},
    {"contains search",
     [](FilterList& l) { l.addItem("MADI1", Eq, {"ali"}); },
     {1, 2, 6},
     FilterBoolOperator::And,
     QList<int>{1, 6}},
    {"apostrophe", [](FilterList& l) { l.addItem("ADI", Eq, {"O'Neil"}); }, {3}},
    {"like pattern", [](FilterList& l) { l.addItem("ADI", FilterOperator::Like, {"%e%"}); }, {1, 2, 3, 5, 7}},
    {"float with comma", [](FilterList& l) { l.addItem("TUTAR", Eq, {"12,5"}); }, {1, 3}},
    {"float range",
     [](FilterList& l) {
         // One bound is text with a decimal comma, the other a number. Both ends are included: 0.5
         // (row 6), 12.5 (rows 1 and 3) and 20 (row 2) are in, 100 is out.
         l.addItem("TUTAR", FilterOperator::Between, {"0,5", 20});
     },
     {1, 2, 3, 6}},
    {"boolean true", [](FilterList& l) { l.addItem("AKTIF", Eq, {true}); }, {1, 5, 6}},
    {"boolean false beside a False text",
     [](FilterList& l) {
         // False as a boolean gives rows 2 and 3; "False" as a text must stay a text, and as a
         // prefix it leaves only row 2.
         l.addItem("AKTIF", Eq, {false});
         l.addItem("ADI", Eq, {"False"});
     },
     {2}},
    {"text holding = NULL", [](FilterList& l) { l.addItem("ADI", Ne, {"x= NULL"}); }, {1, 2, 3, 4, 5, 7}},
    {"blank date-time", [](FilterList& l) { l.addItem("GIRIS", Eq, {QVariant()}); }, {4}},
    {"date-time equals its day's midnight", [](FilterList& l) { l.addItem("GIRIS", Eq, {march2}); }, {3, 7}},
    {"date-time after a day",
     [](FilterList& l) { l.addItem("GIRIS", FilterOperator::Greater, {march2}); },
     {5, 6}},
    {"date-time over two days",
     [](FilterList& l) {
         // On a date-time the upper bound is midnight of 2 March, not the end of that day: rows 3
         // and 7 are in, row 5 at 23:59 is out. dayRangeSql, tested further down, takes the whole
         // day.
         l.addItem("GIRIS", FilterOperator::Between, {march1, march2});
     },
     {1, 2, 3, 7}},
    {"date-time value list",
     [](FilterList& l) { l.addItem("GIRIS", FilterOperator::InList, {march2}); },
     {3, 7}},
    {"date without time", [](FilterList& l) { l.addItem("TARIH", Eq, {march2}); }, {2, 5}},
    {"date over two days",
     [](FilterList& l) {
         // TARIH has no time part, so both days count in full and row 5 is included here.
         l.addItem("TARIH", FilterOperator::Between, {march1, march2});
     },
     {1, 2, 5}},
    {"hour and minute", [](FilterList& l) { l.addItem("SAAT", Eq, {QTime(10, 30)}); }, {1, 3}},
    {"hour and minute after",
     [](FilterList& l) { l.addItem("SAAT", FilterOperator::Greater, {"09:00"}); },
     {1, 3}},
    {"empty middle item",
     [](FilterList& l) {
         // Midnight on SAAT renders to nothing. The item must vanish together with its AND,
         // leaving ADI (rows 1 and 4) joined to AKTIF (rows 1, 5 and 6), which is row 1.
         l.addItem("ADI", Eq, {"ABC"});
         l.addItem("SAAT", Eq, {QTime(0, 0)});
         l.addItem("AKTIF", Eq, {true});
     },
     {1}},
    {"value list",
     [](FilterList& l) {
         // A value list compares whole texts, unlike equality: "abc" finds row 4 but not "ABC
         // Otel".
         l.addItem("ADI", FilterOperator::InList, {"abc", "Zeta"});
     },
     {4, 5}},
    {"float not in list",
     [](FilterList& l) {
         // Number and numeric text may be mixed. Rows 1, 2 and 3 are excluded by value; rows 4 and
         // 7 have a NULL amount, for which NOT IN is not true in SQL, so 5 and 6 remain.
         l.addItem("TUTAR", FilterOperator::NotInList, {12.5, "20"});
     },
     {5, 6}},
    {"lookup", [](FilterList& l) { l.addItem("TIPADI", Eq, {"Suit"}); }, {1, 3}},
    {"nested OR under AND",
     [](FilterList& l) {
         // The inner list needs its own parentheses: rows 1, 5, 6 are active, the names give 1, 4,
         // 5, and together that is 1 and 5. Without them row 5 would come in whether or not it was
         // active.
         l.addItem("AKTIF", Eq, {true});
         FilterList& names = l.addList(FilterBoolOperator::Or);
         names.addItem("ADI", Eq, {"ABC"});
         names.addItem("ADI", Eq, {"Zeta"});
     },
     {1, 5}},
    {"nested AND under OR",
     [](FilterList& l) {
         // The amount 12.5 gives rows 1 and 3, inactive gives 2 and 3, so the inner AND is row 3;
         // Zeta adds row 5.
         l.addItem("ADI", Eq, {"Zeta"});
         FilterList& both = l.addList(FilterBoolOperator::And);
         both.addItem("TUTAR", Eq, {12.5});
         both.addItem("AKTIF", Eq, {false});
     },
     {3, 5},
     FilterBoolOperator::Or},
    {"negated root",
     [](FilterList& l) {
         // The negation covers the whole OR: ABC takes out rows 1 and 4 and Zeta row 5, leaving 2,
         // 3, 6 and 7.
         l.addItem("ADI", Eq, {"ABC"});
         l.addItem("ADI", Eq, {"Zeta"});
     },
     {2, 3, 6, 7},
     FilterBoolOperator::NotOr},
    {"nothing rendered", [](FilterList& l) { l.addItem("SAAT", Eq, {QTime(0, 0)}); }, {1, 2, 3, 4, 5, 6, 7}},
};

class CriteriaSqlSqliteRows : public CriteriaSqlSqliteTest, public ::testing::WithParamInterface<RowCase>
{
};

// Both renderers receive the same criteria and the fields of konak before a condition is asked
// for, as the field kinds decide how a value is written. The condition text is attached to each
// check, so a failure shows the SQL that chose the wrong rows.
TEST_P(CriteriaSqlSqliteRows, BothProfilesPickTheRows)
{
    const RowCase& c = GetParam();
    FilterCriteria criteria;
    criteria.root.boolOperator = c.root;
    c.build(criteria.root);
    CriteriaSql list(connection.dialect(), CriteriaSqlProfile::list(true));
    CriteriaSql preview(connection.dialect(), CriteriaSqlProfile::preview());
    list.setFields(konak);
    preview.setFields(konak);
    const QString listCondition = list.condition(criteria);
    const QString previewCondition = preview.condition(criteria);
    EXPECT_EQ(ids(listCondition), c.rows) << listCondition.toStdString();
    EXPECT_EQ(ids(previewCondition), c.previewRows.value_or(c.rows)) << previewCondition.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CriteriaSqlSqliteRows, ::testing::ValuesIn(rowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "float range" becomes float_range. The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A compared value matches only itself before the wildcard: "%", "_" and the
// escape character are escaped; a LIKE typed as such keeps its pattern.
TEST_F(CriteriaSqlSqliteTest, PatternCharactersOfACompareValueMatchThemselves)
{
    connection.execute("CREATE TABLE KODLAR (ID INT, ADI NVARCHAR(20))");
    connection.execute("INSERT INTO KODLAR VALUES (1,'50%'),(2,'500'),(3,'50% indirim'),(4,'a_b'),(5,'axb'),"
                       "(6,'a\\b'),(7,'a\\\\b'),(8,'aXb')");
    db::Dataset kodlar{"tKodlar"};
    kodlar.setConnection(&connection);
    kodlar.setSql("SELECT * FROM KODLAR");
    kodlar.open();
    // Backslashes are doubled once more by C++: the value written "a\\b" is a\b, and its condition
    // holds a\\b. ESCAPE appears only when something was escaped, so plain "50" has none. The
    // typed LIKE keeps "_" as a wildcard and finds a_b, axb, a\b and aXb. Inequality compares the
    // whole text without a pattern, so "50% indirim" stays in the result.
    const struct
    {
        FilterOperator op;
        const char* value;
        const char* list; // the list form's condition
        QList<int> rows;
    } cases[] = {
        {Eq, "50%", " (ADI  LIKE '50\\%%' ESCAPE '\\')", {1, 3}},
        {Eq, "50", " (ADI  LIKE '50%')", {1, 2, 3}},
        {Eq, "a_b", " (ADI  LIKE 'a\\_b%' ESCAPE '\\')", {4}},
        {Eq, "a\\b", " (ADI  LIKE 'a\\\\b%' ESCAPE '\\')", {6}},
        {Eq, "a\\\\", " (ADI  LIKE 'a\\\\\\\\%' ESCAPE '\\')", {7}},
        {Eq, "A", " (ADI  LIKE 'A%')", {4, 5, 6, 7, 8}},
        {FilterOperator::Like, "a_b", " ([ADI] LIKE 'a_b%')", {4, 5, 6, 8}},
        {Ne, "50%", " (ADI <>'50%')", {2, 3, 4, 5, 6, 7, 8}},
    };
    CriteriaSql list(connection.dialect(), CriteriaSqlProfile::list(false));
    list.setFields(kodlar);
    for (const auto& c : cases) {
        FilterCriteria criteria;
        criteria.root.addItem("ADI", c.op, {QString::fromUtf8(c.value)});
        // The exact text is checked first and then executed, so a case fails both when the
        // escaping changes and when SQLite reads it differently than expected.
        const QString condition = list.condition(criteria);
        EXPECT_EQ(condition, QString::fromUtf8(c.list)) << c.value;
        QList<int> rows;
        for (const auto& row :
             connection.query("SELECT ID FROM KODLAR WHERE " + condition + " ORDER BY ID").rows)
            rows << row[0].toInt();
        EXPECT_EQ(rows, c.rows) << c.value;
    }
}

TEST_F(CriteriaSqlSqliteTest, SortTextTakesDataFieldsInSortOrder)
{
    grid::GridColumns columns;
    columns.addForFields(konak);
    // TIPADI is a lookup and IKI a calculated field, neither of which the server can sort by, so
    // both drop out while the rest keep their order and leave no stray comma.
    columns.setSorting({{columns.byFieldName("TIPADI"), grid::SortOrder::Ascending},
                        {columns.byFieldName("AKTIF"), grid::SortOrder::Descending},
                        {columns.byFieldName("IKI"), grid::SortOrder::Ascending},
                        {columns.byFieldName("TUTAR"), grid::SortOrder::Ascending}});
    const QString order = grid::sortOrderSql(connection.dialect(), columns, konak);
    EXPECT_EQ(order, "AKTIF DESC,TUTAR");
    // Active rows come first by amount: 6 (0.5), 1 (12.5), 5 (100); then the inactive 3 (12.5) and
    // 2 (20). The condition leaves out rows 4 and 7, whose AKTIF is NULL.
    EXPECT_EQ(ids("AKTIF IS NOT NULL", order), (QList<int>{6, 1, 5, 3, 2}));

    // When no data field is left the text is empty, the same as with no sorting, and a caller must
    // then leave out ORDER BY.
    columns.setSorting({{columns.byFieldName("TIPADI"), grid::SortOrder::Descending}});
    EXPECT_EQ(grid::sortOrderSql(connection.dialect(), columns, konak), "");
    columns.setSorting({});
    EXPECT_EQ(grid::sortOrderSql(connection.dialect(), columns, konak), "");
}

TEST_F(CriteriaSqlSqliteTest, DayRangeAndPreviewSelectRun)
{
    // The range runs to the end of the second day: row 5 at 23:59 on 2 March is in, row 6 at
    // midnight on 3 March is out.
    EXPECT_EQ(ids(grid::dayRangeSql(connection.dialect(), "GIRIS", march1, march2)),
              (QList<int>{1, 2, 3, 5, 7}));
    FilterCriteria criteria;
    criteria.root.addItem("AKTIF", Eq, {true});
    CriteriaSql sql(connection.dialect(), CriteriaSqlProfile::preview());
    sql.setFields(konak);
    // Condition and sort text are joined onto a plain SELECT. Active rows 1, 5 and 6 have the
    // amounts 12.5, 100 and 0.5, which in descending order gives 5, 1, 6.
    const QString select = grid::previewSelectSql(connection.dialect(), "SELECT ID, AKTIF, TUTAR FROM KONAK",
                                                  sql.condition(criteria), "TUTAR DESC");
    QList<int> rows;
    for (const auto& row : connection.query(select).rows)
        rows << row[0].toInt();
    EXPECT_EQ(rows, (QList<int>{5, 1, 6}));
}

} // namespace
