#pragma once

#include <QString>

namespace db {

// Whether Keyword first occurs in Text within its first Positions characters
// (case-sensitive; a keyword at position 1 is at index 0).
bool keywordStartsWithin(const QString& text, QLatin1StringView keyword, qsizetype positions);

// A text that returns rows by the data module's rule: "SELECT" first occurs at
// position 1, 2 or 3. The caller upper-cases or trims as its routine requires.
bool isQueryText(const QString& text);

// A statement that returns rows by the query windows' rule: upper-cased,
// "SELECT" within the first four characters or "TRANSFORM" within the first nine.
bool isSelectOrTransform(const QString& sql);

} // namespace db
