#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The string list's delimited text: items joined by Delimiter, an item quoted
// with '"' (inner quotes doubled) when it holds the delimiter or a quote, and,
// unless Strict, also a blank or a control character.
QString DelimitedText(const QStringList& Items, QChar Delimiter = u',', bool Strict = false);
// Splits a delimited text strictly at Delimiter, honouring quoted items; a
// trailing delimiter gives a last empty item.
QStringList SplitDelimitedText(const QString& Text, QChar Delimiter = u',');
