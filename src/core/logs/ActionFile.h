#pragma once

#include <QString>

// Adds Data to the action trail "<exe dir>Actions/<file-name part of Name>",
// section "Liste", under the key "<date and time> (<random 10..98>)". Every
// "/" in Name is first turned into "."; an existing entry is never replaced.
// Any failure is ignored.
void WriteActionFile(const QString& Name, const QString& Data);
