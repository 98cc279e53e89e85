#pragma once

#include "core/state/BranchItem.h"
#include "core/state/ProgramGlobals.h"

#include <QList>
#include <QString>

namespace db {
class Dataset;
}

// UserBranchCode, UserBranchName, UserCostCentres, UserSpecialCodes, UserDuty, UserIdNumber, repSubeSec: rows
// of core/state/ProgramGlobals.def.

// Empties the branch state; BranchFilter becomes "1=1".
void ClearBranchState();

// The branch state of the user of UserRow (a USER row): the codes, cost
// centres and special codes of the row, the user's own branch from SUBELER
// (a branch id that names no branch is cleared in USER), and with ModuleId 16
// the default-branch warning, BranchFilter and the branch filter of tSube.
void ApplyUserBranchState(db::Dataset& UserRow);

// After tSube opens: repSubeSec holds one item per branch.
void tSubeAfterOpen(db::Dataset& DataSet);

// The condition of the rows of the branches with the given codes (a comma
// list, leading and trailing comma optional); " 1=1 " for no code.
QString BranchFilterSQL(const QString& BranchCodes);

// True for a column name, optionally qualified and bracketed ("KOD", "T.KOD", "[T].[KOD]").
bool IsColumnName(const QString& Name);

// One LIKE condition per value of the comma list on FieldName, joined with
// " OR ", then " OR  ISNULL(FieldName,'')=''"; empty for no value. Throws
// std::invalid_argument when FieldName is not a column name.
QString LikeFilterSQL(const QString& Values, const QString& FieldName);

// Lets the operator check branches (all of them, or those of UserBranchCodes),
// starting with the codes of Caption; returns the chosen code list.
QString BranchNames(const QString& Caption);
