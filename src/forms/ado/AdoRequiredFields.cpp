/*
 * Filters the catalog's column list down to the names a new record must supply, and treats a
 * failed query as no requirement.
 */
#include "forms/ado/AdoRequiredFields.h"

#include "platform/db/Connection.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/stop/SilentAbort.h"

QSet<QString> RequiredTableColumns(db::Connection& Connection, const QString& Table)
{
    // Positions within a row of tableColumnsQuery(), so the order must follow that query;
    // PrimaryKey is unused but keeps the later positions right.
    enum Column
    {
        Name,
        PrimaryKey,
        Identity,
        Computed,
        NonNull,
        HasDefault
    };
    QSet<QString> required;
    if (Table.isEmpty()) return required;
    try {
        const db::ResultSet result = Connection.query(Connection.dialect().tableColumnsQuery(Table));
        for (const auto& row : result.rows)
            if (row[NonNull].toInt() != 0 && row[HasDefault].toInt() == 0 && row[Identity].toInt() == 0 &&
                row[Computed].toInt() == 0)
                required.insert(row[Name].toString().toUpper());
    } catch (const stop::SilentAbort&) {
        // Caught ahead of the general handler, which would otherwise swallow the abort.
        throw;
    } catch (const std::exception&) {
        // Without the catalog the layout names no required field.
    }
    return required;
}
