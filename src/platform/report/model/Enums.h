#pragma once

#include <QObject>

namespace report {
Q_NAMESPACE

enum class HAlign
{
    Left,
    Right,
    Center,
    Justify
};
Q_ENUM_NS(HAlign)

enum class VAlign
{
    Top,
    Center,
    Bottom
};
Q_ENUM_NS(VAlign)

// Placement of an object inside its band, applied when the band is laid out.
enum class ObjectAlign
{
    None,
    Left,   // to the band's left edge
    Right,  // to the band's right edge
    Center, // centred horizontally
    Width,  // the band's whole width
    Bottom, // to the band's bottom edge
    Client, // the whole band
};
Q_ENUM_NS(ObjectAlign)

enum class FontStyle
{
    Bold = 1,
    Italic = 2,
    Underline = 4,
    StrikeOut = 8
};
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_FLAG_NS(FontStyles)

enum class FrameSide
{
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8
};
Q_DECLARE_FLAGS(FrameSides, FrameSide)
Q_FLAG_NS(FrameSides)

enum class Orientation
{
    Portrait,
    Landscape
};
Q_ENUM_NS(Orientation)

// How a memo shows the values of its expressions.
enum class DisplayKind
{
    Text,     // as the value converts to text
    Numeric,  // "%2.2n"-style Format text, or a FormatFloat mask such as "#,##0.00"
    DateTime, // FormatDateTime mask
    Boolean,  // "False text,True text"
};
Q_ENUM_NS(DisplayKind)

} // namespace report

Q_DECLARE_OPERATORS_FOR_FLAGS(report::FontStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(report::FrameSides)
