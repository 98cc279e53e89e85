#pragma once

#include <QString>

// What the documents window takes from the list form that opens it: the
// documents folder (ending in "/"), the record's id, the list's table and a
// file mask ("<document number>*" or empty). The documents window implements it.
class TDocumentsTarget
{
public:
    virtual ~TDocumentsTarget() = default;
    virtual void SetDocumentsTarget(const QString& HedefDizin, const QString& RecordID,
                                    const QString& TableName, const QString& HdfFilterFileExt) = 0;
};
