#pragma once

#include <QString>

// Caption recording (CONFIG Sistem/"Form Adı Kaydet Modu", read at start):
// while on, every new form caption is added to "Users.Cfg" beside the executable.
extern bool CaptionRecording;

// Adds Caption as a line of "Users.Cfg" when no line equals it (letter case
// ignored), while CaptionRecording is on.
void AddToUsersCfg(const QString& Caption);
void AddFormCaptionToUsersCfg(const QString& Caption);
