#pragma once

#include <QString>

// The translation of a whole sentence into language LangCode from the
// sentence tables of the setup database (LANGSENT, LANGSENTD); Sentence
// itself when either is empty, when the sentence has no row for the language
// or when its translation is blank.
QString TranslateSentence(const QString& Sentence, const QString& LangCode);
