#pragma once

#include <QString>

namespace db {
class Connection;
}

// The key form of the dictionary repair: the value cut to 1000 characters,
// the Turkish letters "ÇŞĞÖÜİ" and "çşğöüıi" written as ASCII capitals, "&"
// removed, upper case. What the SQL function ENGCAPITAL returns.
QString EngCapital(const QString& Text);
// The T-SQL of ENGCAPITAL after its CREATE FUNCTION line.
QString EngCapitalFunctionBody();

// Puts LANGDICT's keys into the repair's key form: one row per module,
// folded key and type, each translation and NOTE the largest of the group
// (NULL read as empty). SQL Server: ENGCAPITAL version 1 is created first and
// the grouping runs on a copy in #LD; SQLite: the same grouping in the
// program. The copy, the emptying and the insert are one transaction: on an
// error LANGDICT keeps its rows and the error is raised.
void FixLangDict(db::Connection& Setup);
