#pragma once

#include <QString>

// True when Text is one SQL condition that can be spliced into a WHERE:
// no ";", no comment, no sub-query, quotes and brackets balanced.
bool IsSingleSQLCondition(const QString& Text);
