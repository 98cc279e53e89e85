#pragma once

#include "platform/db/sql/TableDefinition.h"

#include <QList>
#include <QString>

// The groups of framework table definitions (FrameworkTables.def).
enum class TFrameworkTableSet
{
    Std,    // every company database
    Setup,  // the setup database DIVEROVIVI
    Access, // ERISIM and OTEL as start-up creates them
    Menu    // TDMENU and TDCONNSTR
};

// The schema modules whose definitions the schema routines run. Only the
// framework's two carry definitions in this program; the module tables of
// the suite's other products are theirs.
enum class TSchemaModule
{
    TFDMSTDTABLO,
    TFDMSETUPTABLO,
    TFDMONTABLO,
    TFDMONSATISTABLO,
    TFDMPOSTABLO,
    TFDMQNVTABLO,
    TFdmSPATable
};

// The tables of a set, in definition order.
const QList<db::TableDefinition>& FrameworkTables(TFrameworkTableSet Set);
// The tables of a schema module; empty for the other products' modules.
const QList<db::TableDefinition>& SchemaModuleTables(TSchemaModule Module);
// The class name of a schema module ("TFDMSTDTABLO").
QString SchemaModuleName(TSchemaModule Module);
// The table of a set by name (case-insensitive); null when it has none.
const db::TableDefinition* FindFrameworkTable(TFrameworkTableSet Set, const QString& Table);
