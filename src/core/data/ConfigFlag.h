#pragma once

#include <QString>

// The text of a "1"/"0" setting: on only for "1".
bool IsConfigFlagOn(const QString& Value);

// A "1"/"0" setting of CONFIG: on only for the text "1". A missing key is
// stored with Default.
bool ReadConfigFlag(const QString& Section, const QString& Key, bool Default);
// The same in this computer's section.
bool ReadComputerConfigFlag(const QString& Section, const QString& Key, bool Default);
