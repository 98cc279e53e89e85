#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>

// CaptionRecording: rows of core/state/ProgramGlobals.def.

// Adds Caption as a line of "Users.Cfg" when no line equals it (letter case
// ignored), while CaptionRecording is on.
void AddToUsersCfg(const QString& Caption);
void AddFormCaptionToUsersCfg(const QString& Caption);
