#pragma once

#include <QString>

namespace db {
class Connection;
class Dataset;
class Field;
} // namespace db

// The audit rows of the suite's dataset in table LOG: one per edit that
// changed a value ("YENILE") and one per delete ("SIL"), with a summary of
// the changes and a dump of the row's fields that the log viewer turns back
// into a deleted record.
//
// Password columns (SIFRESI and every column whose name ends in PAROLA) are
// never dumped or listed, and rows of the credit-card table carry no field
// lines at all.

enum class TDDSetLogKind
{
    Edit,  // the current edit of a dataset: old and new values
    Delete // the current record as it is
};

// One LOG row before it is written.
struct TDDSetLogRow
{
    QString UserCode;  // USER
    QString Operation; // ISLEM
    QString Table;     // TABLE
    QString RecordNo;  // KAYITNO
    QString Change;    // DEGISIKLIK
    QString Content;   // ICERIK1
};

// A field whose value the audit never shows (passwords).
bool IsSecretLogField(const QString& FieldName);

// The value of a field as text (NULL gives ""), the current one or, with
// Old, the one before the edit.
QString LogValueText(const db::Field& Field, bool Old = false);

// Whether the edit changed a data field that is not a blob (old and new
// compared as texts): only such an edit gets an audit row.
bool EditChangedLoggedValue(const db::Dataset& DataSet);

// ICERIK1: one line per data field (blob and memo fields, password fields and
// lines of 1000 characters or more left out), "<name padded to 12>:", for a
// changed field in an edit " <old>\t-->", then " <current>", each line ended
// by a carriage return.
QString LogFieldDump(const db::Dataset& DataSet, const QString& Table, TDDSetLogKind Kind);
// DEGISIKLIK of an edit: "BP : " and "<field>:<old>-><new> / " per changed
// field (decimal and unsigned byte fields never count as changed), cut to
// 100 characters.
QString LogChangeSummary(const db::Dataset& DataSet, const QString& Table);

// The row of an edit or delete of the dataset's current record by UserCode.
TDDSetLogRow BuildLogRow(const db::Dataset& DataSet, const QString& Table, const QString& UserCode,
                         TDDSetLogKind Kind);

// Writes the row on the connection with bound values, so every text (table
// names, Turkish letters) is stored as it is; today and the current time in
// the system time format fill TARIH and SAAT. Errors reach the caller.
void WriteLogRow(db::Connection& Connection, const TDDSetLogRow& Row);
