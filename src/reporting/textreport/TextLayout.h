#pragma once

#include "reporting/textreport/TextReportContext.h"

#include <QStringList>

namespace db {
class Dataset;
class Field;
} // namespace db

// The text layout format: line kinds, printer-code groups and markers of
// header lines.

// Line kinds.
bool IsSQLBlockStart(const QString& Line);
bool IsDetailBandLine(const QString& Line);

// Replaces each "<ddd...>" group by its characters at the group's first
// column, the group's own characters by blanks. A bad group shows the
// format message once and keeps what was decoded.
void DecodePrinterCodes(QString& Line, const TTextReportContext& Context);

// Fills every marker of a header line from HeaderDataSet (may be null) and
// the special names; each value is cut and padded to its marker's width.
void FillHeaderMarkers(QString& Line, const db::Dataset* HeaderDataSet, const TTextReportContext& Context);

// A layout of the Tsr folder, the name found case-insensitively; UTF-8 when
// valid, else CP1254. False when there is no such file or it cannot be read;
// a name that is not a bare file name is refused (files::FileError naming it).
bool ReadTextLayoutFile(const QString& Folder, const QString& Name, QStringList& Lines, QString& Path);

// Shared by header and band markers.
namespace textlayout {

enum class Align
{
    Left,
    Right,
    Center
};

// Cut to Width, padded by Align, "[" and "]" turned into blanks.
QString FitValue(const QString& Value, int Width, Align Alignment);
// Thousands separators and Decimals places.
QString FormatNumber(double Value, int Decimals, const text::FormatSettings& Format);
// The field by number (a name holding ".") or by name; nullptr when the
// data set lacks the name. A number out of range throws TTextReportError.
db::Field* FindMarkerField(const db::Dataset& DataSet, const QString& Name);
// The text of a field whose name holds "SAAT" or "TIME": "HH:MM".
QString TimeText(const db::Field& Field, const text::FormatSettings& Format);
bool IsTimeName(const QString& Name);
// A marker with its brackets blanked and its "*M" and "/M" operators taken
// out (blanks keep the positions); Times and Divide tell which were there.
QString MarkerBody(const QString& Marker, bool& Times, bool& Divide);

} // namespace textlayout
