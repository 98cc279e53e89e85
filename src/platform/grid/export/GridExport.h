#pragma once

#include <QString>
#include <stdexcept>

namespace grid {

class GridTableView;

struct GridExportError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

enum class GridExportFormat
{
    Xlsx,
    Html,
    XmlSpreadsheet,
    Text
};

struct GridExportOptions
{
    // XLSX: numbers and dates as typed cells; false writes the texts the grid shows.
    bool typedValues = true;
    // Sheet name or page title; empty: the view's name.
    QString title;
};

// The name an export writes: the format's extension ("xlsx", "html", "xml",
// "txt") added when the name has none; a requested ".xls" becomes ".xlsx"
// (the XLSX format is written; there is no writer of the older format).
QString exportFileName(const QString& path, GridExportFormat format);

// Writes every record of the view as it shows them (visible columns in
// their order, sorted and filtered rows, all of them even in grid mode) and
// returns the file name written. Throws GridExportError.
QString exportGrid(GridTableView& view, const QString& path, GridExportFormat format,
                   const GridExportOptions& options = {});

} // namespace grid
