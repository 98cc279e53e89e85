/*
 * Checks a typed condition in two passes, first its form as a single condition and then its fields
 * against the list.
 */
#include "forms/ado/AdoExtraFilter.h"

#include "core/data/SQLCondition.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/DatasetFilter.h"

void CheckExtraFilter(const QString& Condition, const db::Dataset& List)
{
    if (Condition.trimmed().isEmpty()) return;
    const qsizetype fault = SQLConditionFaultPosition(Condition);
    if (fault >= 0)
        throw db::DbError(db::DbErrorKind::Other,
                          QStringLiteral("Filter expression \"%1\": not one condition at position %2")
                              .arg(Condition)
                              .arg(fault + 1));
    // Built only because its constructor throws on an unknown field; the object itself is not
    // used.
    const db::DatasetFilter check(Condition, List);
}
