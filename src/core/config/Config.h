#pragma once

#include "core/config/ConfigCache.h"

#include <QString>

// Settings in table CONFIG, addressed by program word, section and key. A read
// of a missing key inserts the caller's default; values are cached for the run.
// Reads never raise; writes show their errors.

// ProgName empty means ProgramName.
QString ReadConfigEx(const QString& Section, const QString& Key, const QString& Default,
                     const QString& ProgName);
QString ReadConfig(const QString& Section, const QString& Key, const QString& Default,
                   const QString& ProgName = QString());
void WriteConfigEx(const QString& Section, const QString& Key, const QString& Value, const QString& ProgName);
void WriteConfig(const QString& Section, const QString& Key, const QString& Value);

// The section of this computer: "<computer name>-<Section>".
QString ComputerSection(const QString& Section);
QString ReadComputerConfig(const QString& Section, const QString& Key, const QString& Default);
// Writes, then drops the cached entry, so the next read goes to the table.
void WriteComputerConfig(const QString& Section, const QString& Key, const QString& Value);
