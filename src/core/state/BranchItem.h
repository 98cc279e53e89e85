#pragma once

#include <QString>

// One branch of the data module's branch check list (repSubeSec) for the
// grids' check-list editors.
struct TBranchItem
{
    QString Description;      // SUBEADI
    QString ShortDescription; // SUBEKODU
    qint64 Tag = 0;           // SUBEID
};
