#pragma once

#include <QString>

// An integer setting of CONFIG; a missing key is stored with Default. A stored
// text that is no integer throws the conversion error (text::strToInt).
int ReadConfigInteger(const QString& Section, const QString& Key, int Default);

// The same, but a stored text that is no integer counts as Fallback.
int ReadConfigIntegerOr(const QString& Section, const QString& Key, int Default, int Fallback);
