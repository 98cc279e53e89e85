/*
 * Finds the command text a dataset opens with: its own SQL first, otherwise a SELECT built from
 * its properties.
 */
#include "core/DDSet.h"

#include "core/SDM.h"

TDDSet::TDDSet(const QString& Name) : db::Dataset(Name)
{
    if (FSDM && FSDM->DB) setConnection(FSDM->DB);
}

QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty()) return eTableName;
    const QString from = QStringLiteral("FROM ");
    const int at = sql().indexOf(from, 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    const int start = at + from.length();
    const int blank = sql().indexOf(' ', start);
    // Only a space ends the name: "FROM [STSTAKIP] ORDER BY" gives "[STSTAKIP]", brackets
    // included. Without a space the rest is taken.
    return sql().mid(start, blank < 0 ? -1 : blank - start);
}

bool TDDSet::CloseOpen()
{
    close();
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT) {
        // With the SQL emptied, commandText() builds the SELECT anew with the current filter.
        setSql({});
        FBuiltCommandText.clear();
    }
    open();
    return isActive();
}

QString TDDSet::commandText() const
{
    if (!sql().isEmpty()) return sql();
    if (eNotClrCT && !FBuiltCommandText.isEmpty()) return FBuiltCommandText;
    FBuiltCommandText = DDSetSelectText(*this, connection()->dialect());
    return FBuiltCommandText;
}
