#pragma once

#include <QString>

namespace report {

class PreparedReport;
struct PreparedPage;

// Plain-text form of a dot-matrix page for raw printing: every text is put on
// a character grid of 10 characters per inch and 6 lines per inch, cut to its
// width and aligned in it; lines end with CR LF.
QString renderPageAsText(const PreparedPage& page);
// All pages, each ended by a form feed.
QString renderReportAsText(const PreparedReport& prepared);

inline constexpr double kCharacterWidth = 9.6; // report pixels: 10 cpi at 96 dpi
inline constexpr double kLineHeight = 16.0;    // 6 lpi

} // namespace report
