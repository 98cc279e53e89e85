/*
 * Turns the column list of FrameworkTables.def into table definitions and serves them by set, by
 * module or by name. The macro makes one row per column, BuildTables groups the rows, and
 * FrameworkTables keeps the result in a static built on first use. The references and pointers
 * handed out lead into static data, so callers must not free them.
 */
#include "core/schema/FrameworkTables.h"

#include <QHash>
#include <vector>

namespace {

struct ColumnRow
{
    TFrameworkTableSet Set;
    const char* Table;
    db::ColumnDefinition Column;
};

// The tokens of the table's Module, Nullability and Key columns.
constexpr TFrameworkTableSet SetOf_STD = TFrameworkTableSet::Std;
constexpr TFrameworkTableSet SetOf_SETUP = TFrameworkTableSet::Setup;
constexpr TFrameworkTableSet SetOf_ACCESS = TFrameworkTableSet::Access;
constexpr TFrameworkTableSet SetOf_MENU = TFrameworkTableSet::Menu;
constexpr bool NotNull = false;
constexpr bool Null = true;
constexpr bool Key = true;
constexpr bool NoKey = false;

const std::vector<ColumnRow>& Rows()
{
    // The macro pastes the entry's module token onto SetOf_, so STD becomes SetOf_STD; a new token
    // in the list needs its constant above.
    static const std::vector<ColumnRow> rows = {
#define FRAMEWORK_COLUMN(Module, Table, Column, Type, Size, Nullability, Default, IsKey)                     \
    {SetOf_##Module, #Table,                                                                                 \
     db::ColumnDefinition{QStringLiteral(#Column), db::ColumnType::Type, Size, Nullability,                  \
                          QStringLiteral(Default), IsKey}},
#include "core/schema/FrameworkTables.def"
    };
    return rows;
}

// Consecutive rows of one set and table make one table.
QHash<TFrameworkTableSet, QList<db::TableDefinition>> BuildTables()
{
    QHash<TFrameworkTableSet, QList<db::TableDefinition>> tables;
    const ColumnRow* previous = nullptr;
    for (const ColumnRow& row : Rows()) {
        QList<db::TableDefinition>& list = tables[row.Set];
        // Only the row just before is compared, so the rows of a table must stand together: A, A,
        // B, A would give three tables, and FindFrameworkTable would find only the first A.
        if (!previous || previous->Set != row.Set || qstrcmp(previous->Table, row.Table) != 0)
            list.append(db::TableDefinition{QString::fromLatin1(row.Table), {}});
        list.last().columns.append(row.Column);
        previous = &row;
    }
    return tables;
}

} // namespace

const QList<db::TableDefinition>& FrameworkTables(TFrameworkTableSet Set)
{
    static const QHash<TFrameworkTableSet, QList<db::TableDefinition>> tables = BuildTables();
    static const QList<db::TableDefinition> none;
    const auto found = tables.constFind(Set);
    // A set without rows gives a shared empty list, so callers can loop over the result without a
    // test.
    return found == tables.constEnd() ? none : *found;
}

const QList<db::TableDefinition>& SchemaModuleTables(TSchemaModule Module)
{
    static const QList<db::TableDefinition> none;
    switch (Module) {
    case TSchemaModule::TFDMSTDTABLO:
        return FrameworkTables(TFrameworkTableSet::Std);
    case TSchemaModule::TFDMSETUPTABLO:
        return FrameworkTables(TFrameworkTableSet::Setup);
    // Other modules have no definitions here, so CreateDataModuleTables builds nothing for them.
    default:
        return none;
    }
}

QString SchemaModuleName(TSchemaModule Module)
{
    switch (Module) {
    case TSchemaModule::TFDMSTDTABLO:
        return QStringLiteral("TFDMSTDTABLO");
    case TSchemaModule::TFDMSETUPTABLO:
        return QStringLiteral("TFDMSETUPTABLO");
    case TSchemaModule::TFDMONTABLO:
        return QStringLiteral("TFDMONTABLO");
    case TSchemaModule::TFDMONSATISTABLO:
        return QStringLiteral("TFDMONSATISTABLO");
    case TSchemaModule::TFDMPOSTABLO:
        return QStringLiteral("TFDMPOSTABLO");
    case TSchemaModule::TFDMQNVTABLO:
        return QStringLiteral("TFDMQNVTABLO");
    case TSchemaModule::TFdmSPATable:
        return QStringLiteral("TFdmSPATable");
    }
    // Reached only by a value not listed above. Without a default label, compilers can warn when a
    // new enumerator has no case.
    return {};
}

const db::TableDefinition* FindFrameworkTable(TFrameworkTableSet Set, const QString& Table)
{
    // The search ignores case, so "sayaclar" finds SAYACLAR; a name not in this set gives nullptr.
    for (const db::TableDefinition& table : FrameworkTables(Set))
        if (table.name.compare(Table, Qt::CaseInsensitive) == 0) return &table;
    return nullptr;
}
