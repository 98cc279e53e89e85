#pragma once

namespace report {

// Report coordinates are screen pixels at a fixed 96 dpi; paper sizes and
// margins are millimetres.
inline constexpr double kDesignDpi = 96.0;

inline constexpr double mmToPixels(double mm)
{
    return mm * kDesignDpi / 25.4;
}
inline constexpr double pixelsToMm(double px)
{
    return px * 25.4 / kDesignDpi;
}
// Font sizes are points; this is their height in report pixels.
inline constexpr double pointsToPixels(double pt)
{
    return pt * kDesignDpi / 72.0;
}

} // namespace report

namespace report {

// Space between a memo's frame and its text, in report pixels.
inline constexpr double kMemoGapX = 2.0;
inline constexpr double kMemoGapY = 1.0;

} // namespace report
