/*
 * Compares the fields a TDDSet is designed with, its FieldDefs, against the table's real columns,
 * and checks the SQL and the state that come out. The SQL Server tests reach no server: recorded
 * answers play the table and the statements are compared as text. The SQLite tests run such
 * changes for real and go on to defaults, cloning, refreshing, connection, command text, scroll
 * events, translated messages and overlong values. FieldDefs, eTableName and flags such as
 * eInitDefaultValues are set before the open that uses them.
 */
#include "DDSetFixture.h"

#include "core/data/DDSet.h"
#include "core/schema/DMSetupTablo.h"
#include "core/windows/FormClasses.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Field.h"

#include <QPlainTextEdit>

namespace {

using db::ColumnType;

TDDFieldDef def(const QString& name, ColumnType type, int size = 0, int tag = 0,
                const QString& expression = {})
{
    TDDFieldDef field;
    field.Name = name;
    field.Type = type;
    field.Size = size;
    field.Tag = tag;
    field.DefaultExpression = expression;
    return field;
}

db::ResultSet columnsOf(const QList<db::ColumnInfo>& columns)
{
    db::ResultSet result;
    result.columns = columns;
    return result;
}

// Runs TDDSet against a recorded SQL Server. Answers must be set before the call that asks for
// them; they are picked by a piece of the statement.
class SchemaSqlServerDDSetTest : public DataModuleFixture, public ::testing::Test
{
protected:
    SchemaSqlServerDDSetTest() : recording(useRecordedSqlServer()) {}

    // Compares whole statements, so doubled or trailing blanks in the expected text count.
    bool sent(const QString& sql) const { return recording.statements().contains(sql); }

    db::RecordingBackend& recording;
};

TEST_F(SchemaSqlServerDDSetTest, AlterTableAddsEveryMissingFieldWithItsType)
{
    TDDSet set;
    set.eTableName = "T";
    const struct
    {
        TDDFieldDef field;
        const char* statement;
    } cases[] = {
        {def("G", ColumnType::Guid), "ALTER TABLE [T] ADD  [G] uniqueidentifier"},
        {def("A", ColumnType::String, 50), "ALTER TABLE [T] ADD  [A] NVarChar (50)"},
        {def("N", ColumnType::Memo), "ALTER TABLE [T] ADD  [N] NText"},
        {def("P", ColumnType::Blob), "ALTER TABLE [T] ADD  [P] IMAGE"},
        {def("I", ColumnType::AutoInc), "ALTER TABLE [T] ADD  [I]  INT IDENTITY(1,1) NOT NULL "},
        {def("S", ColumnType::SmallInt), "ALTER TABLE [T] ADD  [S] SMALLINT"},
        {def("X", ColumnType::Integer), "ALTER TABLE [T] ADD  [X] INTEGER"},
        {def("L", ColumnType::LargeInt), "ALTER TABLE [T] ADD  [L] BIGINT"},
        {def("F", ColumnType::Float), "ALTER TABLE [T] ADD  [F] FLOAT"},
        {def("D", ColumnType::DateTime), "ALTER TABLE [T] ADD  [D] DATETIME"},
        {def("B", ColumnType::Boolean), "ALTER TABLE [T] ADD  [B] BIT"},
        {def("C", ColumnType::Decimal), "ALTER TABLE [T] ADD  [C] DECIMAL(18,2)"},
        {def("H", ColumnType::Float, 0, ComputedFieldTag, "ISNULL(F,0)*2"),
         "ALTER TABLE [T] ADD  [H] AS ISNULL(F,0)*2"},
    };
    // The table as it looks once the missing fields are added, for the open that follows.
    QList<db::ColumnInfo> all{{"ID", db::FieldKind::Integer}};
    for (const auto& c : cases) {
        set.FieldDefs.append(c.field);
        all.append({c.field.Name, db::FieldKind::Integer});
    }
    // ID goes in after the loop, so it is part of the design but not among the expected ALTER
    // statements.
    set.FieldDefs.prepend(def("ID", ColumnType::Integer));
    // The structure query sees ID alone, which makes the 13 fields of the cases missing; the open
    // afterwards gets the full list.
    recording.answer("SELECT TOP 1 * FROM [T]", columnsOf({{"ID", db::FieldKind::Integer}}), true);
    recording.answer("FROM [T]", columnsOf(all));
    EXPECT_TRUE(set.AlterTable());
    for (const auto& c : cases)
        EXPECT_TRUE(sent(c.statement)) << c.statement;
    EXPECT_FALSE(sent("ALTER TABLE [T] ADD  [ID] INTEGER"));
    EXPECT_TRUE(set.isActive());
}

TEST_F(SchemaSqlServerDDSetTest, ModifyTableWidensANarrowTextColumnWithItsType)
{
    TDDSet set;
    set.eTableName = "T";
    // ADI is 20 wide in the table and 40 in the design, so it is widened; KOD is 10 in both and
    // stays.
    set.FieldDefs = {def("ADI", ColumnType::String, 40), def("KOD", ColumnType::String, 10)};
    recording.answer("FROM [T]",
                     columnsOf({{"ADI", db::FieldKind::String, 20}, {"KOD", db::FieldKind::String, 10}}));
    // The column's own type name is asked from the catalog and goes into the ALTER statement, here
    // nvarchar with the new size 40.
    recording.answer("INFORMATION_SCHEMA.COLUMNS", db::ResultSet::fromValues({"DATA_TYPE"}, {{"nvarchar"}}));
    EXPECT_TRUE(set.ModifyTable());
    EXPECT_TRUE(sent("SELECT TOP 1 * FROM [T]"));
    EXPECT_TRUE(
        sent("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = 'T' AND COLUMN_NAME = "
             "'ADI'"));
    EXPECT_TRUE(sent("ALTER TABLE [T] ALTER COLUMN [ADI] nvarchar(40) "));
    // Searches the joined text, so an ALTER of KOD to whatever size would be found.
    EXPECT_FALSE(recording.statements().join('\n').contains("[KOD] nvarchar"));
}

TEST_F(SchemaSqlServerDDSetTest, CatalogDefaultsBecomeFieldDefaults)
{
    TDDSet set;
    set.eTableName = "T";
    set.eInitDefaultValues = true;
    recording.answer("FROM [T] WITH(NOLOCK", columnsOf({{"ADI", db::FieldKind::String, 20},
                                                        {"ADET", db::FieldKind::Integer},
                                                        {"AKTIF", db::FieldKind::Boolean},
                                                        {"ORAN", db::FieldKind::Float},
                                                        {"TARIH", db::FieldKind::DateTime},
                                                        {"KOD", db::FieldKind::String, 5}}));
    recording.answer("INFORMATION_SCHEMA.columns",
                     db::ResultSet::fromValues({"COLUMN_NAME", "COLUMN_DEFAULT"}, {{"ADI", "(N'abc')"},
                                                                                   {"ADET", "((5))"},
                                                                                   {"AKTIF", "((0))"},
                                                                                   {"ORAN", "((1.5))"},
                                                                                   {"TARIH", "(getdate())"},
                                                                                   {"KOD", QVariant()}}));
    set.open();
    EXPECT_TRUE(
        sent("SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, NUMERIC_PRECISION_RADIX, "
             "NUMERIC_SCALE, COLUMNPROPERTY(OBJECT_ID('T'), COLUMN_NAME, 'Iscomputed') AS ISCOMPUTED FROM "
             "INFORMATION_SCHEMA.columns WHERE TABLE_name = 'T'"));
    // The wrapping is taken off texts and whole numbers, (N'abc') to abc and ((5)) to 5, and a
    // bit's ((0)) becomes False. The float keeps its parentheses and gets a decimal comma;
    // (getdate()) stays as it is, and a NULL default gives an empty expression.
    EXPECT_EQ(set.fieldByName("ADI").defaultExpression(), "abc");
    EXPECT_EQ(set.fieldByName("ADET").defaultExpression(), "5");
    EXPECT_EQ(set.fieldByName("AKTIF").defaultExpression(), "False");
    EXPECT_EQ(set.fieldByName("ORAN").defaultExpression(), "((1,5))");
    EXPECT_EQ(set.fieldByName("TARIH").defaultExpression(), "(getdate())");
    EXPECT_EQ(set.fieldByName("KOD").defaultExpression(), "");
    EXPECT_FALSE(set.eInitDefaultValues); // once per dataset
}

using DDSetSqliteSchemaTest = DDSetFixture;

TEST_F(DDSetSqliteSchemaTest, OpenFixAddsMissingColumnsAndOpens)
{
    TDDSet set;
    set.eTableName = "T";
    set.FieldDefs = {def("TID", ColumnType::Integer), def("YENI", ColumnType::String, 15),
                     def("TOPLAM", ColumnType::Float, 0, ComputedFieldTag, "ADET*2")};
    EXPECT_FALSE(set.OpenFix()); // the first open fails on the missing columns
    ASSERT_TRUE(set.isActive());
    EXPECT_TRUE(set.findField("YENI"));
    // TOPLAM is computed by the table as ADET*2, so with ADET 1 it reads 2 and cannot be written.
    EXPECT_EQ(set.fieldByName("TOPLAM").asInteger(), 2);
    EXPECT_TRUE(set.fieldByName("TOPLAM").isReadOnly());
    set.close();
    // The columns exist by now, so the first open succeeds and the result is true.
    EXPECT_TRUE(set.OpenFix());
}

TEST_F(DDSetSqliteSchemaTest, CreateTableFromDataSetAddsTheDesignedFieldsAndOpens)
{
    TDDSet set;
    set.eTableName = "T";
    set.FieldDefs = {def("TID", ColumnType::Integer), def("EK", ColumnType::Boolean)};
    EXPECT_THROW(set.open(), db::DbError);
    // The table itself exists already; here the call adds the missing column and opens the set.
    CreateTableFromDataSet(set);
    EXPECT_TRUE(set.isActive());
    EXPECT_TRUE(set.findField("EK"));
}

TEST_F(DDSetSqliteSchemaTest, TableDefaultsFillNewRecords)
{
    exec("CREATE TABLE V (VID INTEGER PRIMARY KEY AUTOINCREMENT, ADET INT DEFAULT 5, DURUM NVARCHAR(10) "
         "DEFAULT "
         "'açık', AKTIF BIT DEFAULT 0)");
    TDDSet set;
    set.eTableName = "V";
    set.eInitDefaultValues = true;
    set.open();
    set.append();
    EXPECT_EQ(set.fieldByName("ADET").asInteger(), 5);
    EXPECT_EQ(set.fieldByName("DURUM").asString(), "açık");
    EXPECT_FALSE(set.fieldByName("AKTIF").asBoolean());
    // Tells the default 0 apart from a field left null.
    EXPECT_FALSE(set.fieldByName("AKTIF").isNull());
}

TEST_F(DDSetSqliteSchemaTest, CloneCopiesTheRowWithANewIdAndWithoutItsOwnIds)
{
    exec("CREATE TABLE ODA (ODAID INT PRIMARY KEY, OTOID INT, ADI NVARCHAR(20), KAT INT)");
    exec("INSERT INTO ODA VALUES (7, 3, 'Deniz', 2)");
    TDDSet set;
    set.eTableName = "ODA";
    set.open();
    // Clone leaves the copy unposted: ODAID is new, 7 + 1 = 8, OTOID is left empty instead of
    // copying 3, and the row is written by the post below.
    EXPECT_TRUE(set.Clone());
    EXPECT_EQ(set.state(), db::DatasetState::Insert);
    EXPECT_EQ(set.fieldByName("ODAID").asInteger(), 8);
    EXPECT_TRUE(set.fieldByName("OTOID").isNull());
    EXPECT_EQ(set.fieldByName("ADI").asString(), "Deniz");
    EXPECT_EQ(set.fieldByName("KAT").asInteger(), 2);
    set.post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ODA").toInt(), 2);
}

TEST_F(DDSetSqliteSchemaTest, CloneLeavesEmptyOnlyTheFieldNamedExactlyID)
{
    // The name is compared with its case: ID stays empty, while Id and id get the 9.
    const struct
    {
        const char* name;
        bool copied;
    } cases[] = {{"ID", false}, {"Id", true}, {"id", true}};
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        exec("DROP TABLE IF EXISTS ODA");
        exec("CREATE TABLE ODA (ODAID INT PRIMARY KEY, " + name + " INT)");
        exec("INSERT INTO ODA VALUES (7, 9)");
        TDDSet set;
        set.eTableName = "ODA";
        set.open();
        ASSERT_TRUE(set.Clone());
        ASSERT_EQ(set.field(1).name(), name);
        EXPECT_EQ(!set.field(1).isNull(), c.copied) << c.name;
        set.cancel();
    }
}

TEST_F(DDSetSqliteSchemaTest, RefreshWithoutBlinkStaysOnTheRowAndShowsNewValues)
{
    exec("INSERT INTO T (TID, ADI) VALUES (5, 'Önce')");
    exec("INSERT INTO T (TID, ADI) VALUES (30, 'Sonra')");
    auto t = openT();
    ASSERT_TRUE(t->locate("TID", {12}));
    exec("UPDATE T SET ADI='Değişti' WHERE TID=12");
    // With row 5 gone, the old row number would point past 12, so position alone is not enough to
    // come back.
    exec("DELETE FROM T WHERE TID=5");
    t->RefreshWithoutBlink();
    EXPECT_EQ(t->fieldByName("TID").asInteger(), 12);
    EXPECT_EQ(t->fieldByName("ADI").asString(), "Değişti");
    // A refresh must not leave the bound controls disabled.
    EXPECT_FALSE(t->controlsDisabled());
}

TEST_F(DDSetSqliteSchemaTest, RefreshWithoutBlinkOfAJoinKeepsThePosition)
{
    exec("INSERT INTO T (TID, ADI) VALUES (30, 'Sonra')");
    TDDSet join;
    join.eNotClrCT = true; // keeps its command text across the reopen
    join.setSql("SELECT A.TID, B.ADI FROM T A JOIN T B ON A.TID = B.TID ORDER BY A.TID");
    // The join gives rows 12 and 30; last stands on 30, where a plain reopen would start at 12
    // again.
    join.open();
    join.last();
    join.RefreshWithoutBlink();
    EXPECT_EQ(join.fieldByName("TID").asInteger(), 30);
    EXPECT_FALSE(join.controlsDisabled());
}

TEST_F(DDSetSqliteSchemaTest, WithoutAConnectionTheMainOneIsTaken)
{
    TDDSet set;
    // open has to replace the null connection by the data module's own.
    set.setConnection(nullptr);
    set.eTableName = "T";
    set.open();
    EXPECT_EQ(set.connection(), sdm->DB);
    EXPECT_EQ(set.recordCount(), 1);
}

TEST_F(DDSetSqliteSchemaTest, CloseClearsTheCommandTextUnlessKept)
{
    TDDSet set;
    set.setSql("SELECT TID FROM T");
    set.open();
    set.close();
    EXPECT_EQ(set.sql(), "");
    set.eNotClrCT = true;
    set.setSql("SELECT TID FROM T");
    set.open();
    set.close();
    EXPECT_EQ(set.sql(), "SELECT TID FROM T");
}

TEST_F(DDSetSqliteSchemaTest, ScrollEventsFollowTheCounter)
{
    auto t = openT();
    exec("INSERT INTO T (TID) VALUES (13)");
    // The row was inserted past the dataset, so it is seen after a reopen; next needs it to move
    // to.
    t->close();
    t->open();
    int scrolls = 0;
    t->events.afterScroll = [&scrolls](db::Dataset&) { ++scrolls; };
    t->DisableScrollEvents();
    t->next();
    EXPECT_EQ(scrolls, 0);
    t->EnableScrollEvents();
    // next moved to row 13 without an event, so going back is the first counted scroll.
    t->prior();
    EXPECT_EQ(scrolls, 1);
}

TEST_F(DDSetSqliteSchemaTest, MessagesOfAForeignLanguageComeFromTheOldDictionary)
{
    exec("CREATE TABLE LANGSENT (LANGSENTID INTEGER PRIMARY KEY AUTOINCREMENT, FORMNAME NVARCHAR(50), "
         "COMPNAME "
         "NVARCHAR(50), LANGSENT NVARCHAR(500))");
    exec("CREATE TABLE LANGSENTD (LANGSENTID INT, LANGCODE NVARCHAR(3), TRANSLATION NVARCHAR(500))");
    auto t = openT();
    EXPECT_EQ(t->DDSetExcStr("Kayıt silinsin mi?"), "Kayıt silinsin mi?"); // no language: no lookup
    sdm->DB->eUserLang = "EN";
    // The first lookup finds no entry, so it stores the text in Turkish capitals and gives it
    // back; i becomes İ.
    EXPECT_EQ(t->DDSetExcStr("Kayıt silinsin mi?"), "KAYIT SİLİNSİN Mİ?"); // an entry to translate
    exec("UPDATE LANGSENTD SET TRANSLATION='Delete the record?'");
    // Another spelling of the same words finds that entry, so LANGSENT still has one row.
    EXPECT_EQ(t->DDSetExcStr("kayıt silinsin mi?"), "Delete the record?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LANGSENT").toInt(), 1);
    exec("DROP TABLE LANGSENTD");
    EXPECT_EQ(t->DDSetExcStr("Başka"), "Başka"); // without the dictionary the text stays
}

TEST_F(DDSetSqliteSchemaTest, InvalidDataGoesToTheMonitorMemoWithoutPasswords)
{
    QWidget window;
    auto* memo = new QPlainTextEdit(&window);
    // The memo is found by this object name in the main form.
    memo->setObjectName("mmoSQL");
    SetApplicationMainForm(&window);
    // SQLite does not enforce the declared length, so 33 characters fit into a column of 30 and 25
    // into one of 20, 3 and 5 too many.
    exec("UPDATE T SET ADI='" + QString(33, 'x') + "', SIFRESI='" + QString(25, 's') + "'");
    auto t = openT();
    t->CheckForInvalidData();
    // Cleared before the first ASSERT, which may leave the test and destroy the window the pointer
    // refers to.
    SetApplicationMainForm(nullptr);
    const QStringList lines = memo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 4) << memo->toPlainText().toStdString();
    EXPECT_EQ(lines[0], "çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin /*");
    EXPECT_EQ(lines[1], "ADI (ftWideString) size(30) : " + QString(33, 'x') + " - 3 karakter fazla girilmiş");
    EXPECT_EQ(lines[2], "SIFRESI (ftWideString) size(20) : *** - 5 karakter fazla girilmiş");
    EXPECT_EQ(lines[3], "çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin */");
}

} // namespace
