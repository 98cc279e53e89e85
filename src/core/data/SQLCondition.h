#pragma once

#include <QString>

// Where Text stops being one SQL condition that can be spliced into a WHERE:
// the position of the first token refused (a statement word, ";", a comment,
// a variable, an unclosed literal or name, a ")" without its "("), or
// Text.size() when the text is blank or leaves a "(" open; -1 when Text is
// one condition. One condition is an expression of literals, names,
// operators, function calls and balanced parentheses.
qsizetype SQLConditionFaultPosition(const QString& Text);

// True when Text is one SQL condition (SQLConditionFaultPosition gives -1).
bool IsSingleSQLCondition(const QString& Text);
