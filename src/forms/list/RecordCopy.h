#pragma once

#include <QStringList>

namespace db {
class Dataset;
}

// Which fields a record copy leaves to the new record's defaults. Fields that
// are not data fields, null values and auto-increment fields never copy.
struct TRecordCopyOptions
{
    // The field named "ID" (exactly, any case).
    bool SkipIdField = true;
    // Fields whose upper-case name contains "OTOID".
    bool SkipOtoIdFields = true;
    // The first field when its upper-case name contains "ID".
    bool SkipFirstIdField = true;
    // The commercial product's integer DURUM, MUHFC and FISNO.
    bool SkipCommercialCounters = false;
    // Further names left empty.
    QStringList IgnoreNames;
};

// The copy rules of the standard list form's copy action (with the ignore list).
TRecordCopyOptions ListCopyOptions(const QStringList& IgnoreNames);
// The rules of a detail row copy: every non-null data field that is not auto-increment.
TRecordCopyOptions DetailCopyOptions();

// Inserts a record into DataSet holding the current record's values as the
// options allow; the dataset is left inserting. Nothing happens without a
// current record (false).
bool CopyCurrentRecord(db::Dataset& DataSet, const TRecordCopyOptions& Options);
