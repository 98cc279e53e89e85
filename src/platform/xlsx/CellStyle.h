#pragma once

#include <QColor>
#include <QString>

#include <cstddef>

namespace xlsx {

enum class HorizontalAlign
{
    General,
    Left,
    Center,
    Right
};

enum class Border
{
    None,
    Thin,
    Double
};

// How one cell looks. Defaults are the workbook's (Calibri 11, no colours).
struct CellStyle
{
    QString fontName;
    double fontSize = 0; // 0: the default size
    bool bold = false;
    QColor fontColor;     // invalid: automatic
    QColor background;    // invalid: none
    QString numberFormat; // Excel's codes ("#,##0.00", "dd.mm.yyyy")
    HorizontalAlign align = HorizontalAlign::General;
    Border border = Border::None;
    bool wrap = false;

    bool operator==(const CellStyle& other) const;
};

size_t qHash(const CellStyle& style, size_t seed = 0);

// Excel's code for a date format written with the Turkish letters of the
// settings (g day, a month: "gg.aa.yyyy" -> "dd.mm.yyyy") or Delphi's (n
// minutes: "hh:nn" -> "hh:mm"); number formats ("#,##0.00") pass unchanged.
QString excelNumberFormat(const QString& format);

} // namespace xlsx
