#pragma once

#include "core/data/AuditTables.h"
#include "core/data/DDSetLog.h"

#include <QVariant>
#include <QVector>

// The change-log row of the older list form for the current record of
// Source: every field as "<name padded to 12>\t:" with its quoted value, and
// for an edit ("YENILE") the fields whose text changed with their old value
// and "-->" in ICERIK1 and "old->new " in DEGISIKLIK. OldRecord holds the
// values before the action, by field number. Password fields are left out,
// rows of the credit-card table carry no field lines, and every value is cut
// to its LOG column's size.
TDDSetLogRow AdoChangeLogRow(const db::Dataset& Source, const QString& Table,
                             const QVector<QVariant>& OldRecord, const QString& IslemMode,
                             const QString& UserCode);
