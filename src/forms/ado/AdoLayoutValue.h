#pragma once

#include <QString>

// A column entry of the older list form's layout file: "caption,width".
// The text splits at its first comma; without one the caption is empty, and
// a missing or bad width is 30 pixels.
struct TAdoLayoutValue
{
    static constexpr int DefaultWidth = 30;

    QString Caption;
    int Width = DefaultWidth;

    static TAdoLayoutValue Parse(const QString& Text);
    QString ToString() const { return Caption + QLatin1Char(',') + QString::number(Width); }
};
