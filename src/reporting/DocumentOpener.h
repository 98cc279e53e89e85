#pragma once

#include <QString>

#include <functional>

// Opens a written file with the desktop's default program for its kind.
using TDocumentOpener = std::function<bool(const QString& FileName)>;

bool OpenWithDefaultProgram(const QString& FileName);
// Replaces the desktop opener (tests record instead); empty restores it.
void SetDocumentOpener(TDocumentOpener Opener);
