#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "forms/base/ListFormOutput.h"

// A numeric column's marker is right-aligned.
using TAdoListLayoutColumn = TListColumn;

// The lines of a default list layout (Tsr\<Name8>.Lst): an empty line, the
// three 105-character header lines (Turkish or English), a blank and the
// list caption, an empty line, then the caption, dash and band lines of the
// columns. A column is width pixels / 8 characters wide, at least its
// marker and two brackets, and at least 10 for a "Tarih" column.
QStringList AdoListLayoutLines(const QList<TAdoListLayoutColumn>& Columns, const QString& Caption,
                               bool Turkish, bool MultiLanguage);

// The default detail record layout: per field "<name padded to 20> : [<name>]".
QStringList AdoDetailRecordLayoutLines(const QStringList& FieldNames);
