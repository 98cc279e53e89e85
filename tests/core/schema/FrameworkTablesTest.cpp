/*
 * Checks the framework's table definitions without opening a database. One test walks all tables
 * of four sets and applies the same structural rules to each of them. The other looks up chosen
 * columns by set, table and column name, because one table name can carry different definitions in
 * different sets. The tests share no state and can run in any order.
 */
#include "core/schema/FrameworkTables.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(FrameworkTablesTest, EveryTableStartsWithItsNotNullKeyAndHasUniqueColumns)
{
    for (TFrameworkTableSet set : {TFrameworkTableSet::Std, TFrameworkTableSet::Setup,
                                   TFrameworkTableSet::Access, TFrameworkTableSet::Menu}) {
        // Starts empty for each set: a table name must be unique within its set, but may return in
        // another, as OTEL does in Access and Std.
        QSet<QString> tables;
        for (const db::TableDefinition& table : FrameworkTables(set)) {
            EXPECT_FALSE(tables.contains(table.name)) << table.name.toStdString();
            tables.insert(table.name);
            // Ends the test on a table without columns, before keyColumn() and the loop below
            // depend on one.
            ASSERT_FALSE(table.columns.isEmpty());
            EXPECT_TRUE(table.keyColumn().key) << table.name.toStdString();
            EXPECT_FALSE(table.keyColumn().nullable) << table.name.toStdString();
            QSet<QString> columns;
            for (int i = 0; i < table.columns.size(); ++i) {
                const db::ColumnDefinition& column = table.columns[i];
                // Holds in both directions: column 0 must be the key, and a key flag on a later
                // column fails too.
                EXPECT_EQ(column.key, i == 0) << table.name.toStdString() << "." << column.name.toStdString();
                // Names are compared in upper case, so "Kodu" and "KODU" in one table would count
                // as duplicates.
                EXPECT_FALSE(columns.contains(column.name.toUpper())) << column.name.toStdString();
                columns.insert(column.name.toUpper());
            }
        }
    }
    // Exact counts: adding or removing a table in these sets means changing the number here.
    EXPECT_EQ(FrameworkTables(TFrameworkTableSet::Std).size(), 25);
    EXPECT_EQ(FrameworkTables(TFrameworkTableSet::Setup).size(), 20);
    EXPECT_EQ(SchemaModuleTables(TSchemaModule::TFDMONTABLO).size(), 0);
}

TEST(FrameworkTablesTest, DisagreeingDefinitionsTakeTheWiderUnicodeType)
{
    struct Case
    {
        TFrameworkTableSet set;
        const char* table;
        const char* column;
        db::ColumnType type;
        int size;
    };
    // OTEL.VD is 30 wide in Access and 50 in Std, so the lookup must respect the set. Memo and
    // AutoInc columns carry size 0.
    const Case cases[] = {
        {TFrameworkTableSet::Std, "USERD", "FORM", db::ColumnType::String, 100},
        {TFrameworkTableSet::Setup, "REPORTS", "XML", db::ColumnType::Memo, 0},
        {TFrameworkTableSet::Setup, "RT_USERRIGHTS", "USERCODE", db::ColumnType::String, 15},
        {TFrameworkTableSet::Setup, "RT_REPORTS", "REPORTID", db::ColumnType::AutoInc, 0},
        {TFrameworkTableSet::Std, "LOG", "SAAT", db::ColumnType::String, 11},
        {TFrameworkTableSet::Access, "OTEL", "VD", db::ColumnType::String, 30},
        {TFrameworkTableSet::Std, "OTEL", "VD", db::ColumnType::String, 50},
    };
    for (const Case& c : cases) {
        const db::TableDefinition* table = FindFrameworkTable(c.set, c.table);
        ASSERT_NE(table, nullptr) << c.table;
        const db::ColumnDefinition* column = table->findColumn(c.column);
        ASSERT_NE(column, nullptr) << c.column;
        EXPECT_EQ(column->type, c.type) << c.table << "." << c.column;
        EXPECT_EQ(column->size, c.size) << c.table << "." << c.column;
    }
    // The lower-case name must find REPORTS, so the lookup ignores case. The loop above has
    // already asserted that this table exists, which makes the dereference valid.
    const db::TableDefinition& reports = *FindFrameworkTable(TFrameworkTableSet::Setup, "reports");
    EXPECT_EQ(reports.keyColumn().defaultValue, "newid()");
    EXPECT_EQ(reports.findColumn("CREATED")->defaultValue, "getdate()");
}

} // namespace
