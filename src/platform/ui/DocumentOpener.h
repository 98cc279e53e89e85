#pragma once

#include <QString>

#include <functional>

namespace ui {

// Opens a written file with the desktop's default program for its kind.
using DocumentOpener = std::function<bool(const QString& fileName)>;

bool openWithDefaultProgram(const QString& fileName);
// Replaces the desktop opener (tests record instead); empty restores it.
void setDocumentOpener(DocumentOpener opener);

} // namespace ui
