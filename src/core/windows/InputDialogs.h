#pragma once

#include <QString>

class QDialog;

// Asks for a replacement word: Prompt over an edit holding Value and the box
// "Tüm aynı kelimeleri değiştir.". On "Tamam": Value := the edit's text,
// ReplaceAll := the box, true. Otherwise false and Value unchanged.
bool ReplaceWordDialog(const QString& Caption, const QString& Prompt, QString& Value, bool& ReplaceAll);

// Asks for a text with Caption as the title of its group: the typed text on
// OK, an empty text otherwise.
QString AskText(const QString& Caption);
