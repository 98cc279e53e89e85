/*
 * Maps each location level to its dataset name and filter, and blocks deleting a location that
 * still has children. The names and filters come from one constant table, while the delete guard
 * queries LOCATIONS on the setup connection.
 */
#include "core/helpers/LocationChain.h"

#include "core/data/Connections.h"
#include "core/data/SQLHelpers.h"

namespace {

struct TLocationLevelInfo
{
    TLocationLevel Level;
    const char* DatasetName;
    const char* Filter;
};

constexpr TLocationLevelInfo Levels[] = {
    {TLocationLevel::Ulke, "TULKE", "REFID IS NULL OR REFID = -1"},
    {TLocationLevel::Sehir, "TSEHIRLER", ""},
    {TLocationLevel::Ilce, "TILCE", ""},
    {TLocationLevel::Mahalle, "TMAHALLE", "REFTYPE=4"},
    {TLocationLevel::Semt, "TSEMT", "REFTYPE=5"},
};

const TLocationLevelInfo& infoOf(TLocationLevel level)
{
    // Levels must stay in enum order without gaps, since Sehir = 2 reads Levels[1]. The index is
    // not range-checked.
    return Levels[int(level) - 1];
}

} // namespace

// The data module's chain datasets (SharedDatasets.cpp) set REFTYPE of a new
// row and call CheckLocationDelete before a delete.

QString LocationDatasetName(TLocationLevel Level)
{
    return QLatin1String(infoOf(Level).DatasetName);
}

QString LocationFilter(TLocationLevel Level)
{
    return QLatin1String(infoOf(Level).Filter);
}

void CheckLocationDelete(int Level, qint64 Id)
{
    // Children sit one level down: deleting country 7 (level 1) looks for REFTYPE = 2 AND REFID =
    // 7.
    const QString sql = QStringLiteral("SELECT TOP 1 ID FROM LOCATIONS WHERE REFTYPE = %1 AND REFID = %2")
                            .arg(Level + 1)
                            .arg(Id);
    if (SQLHasRows(sql, SetupConnection()))
        ShowStopError(QStringLiteral("Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz."));
}
