#pragma once

#include <QString>

// The name of the system's default language, as "Turkish (Turkey)"; at most 50 characters.
QString SystemLanguageName();
// True when that name names Turkish or Turkey (in English or Turkish).
bool IsTurkishSystem();
// The test on a given name.
bool IsTurkishLanguageName(const QString& Name);
