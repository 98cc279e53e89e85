/*
 * Checks how a command with :name parameters is turned into one with ? placeholders plus a list of
 * names. Each table row gives a command, the text expected from parse() and the names in
 * placeholder order. Most rows guard the opposite case, where a colon is no parameter and the text
 * must come back unchanged.
 */
#include "platform/db/sql/NamedParameters.h"

#include <gtest/gtest.h>

namespace {

struct ParameterCase
{
    const char* name;
    const char* command;
    const char* text;
    // One entry for each placeholder, in order and with repeats: A, b and A again give three
    // entries, so values can be bound by position.
    QStringList names;
};

TEST(NamedParametersTest, ParametersBecomePlaceholders)
{
    // A name starts with a letter or underscore, so :1 and 12:30 stay. Literals, bracketed or
    // double-quoted names, comments and the double colon are copied as they are, and an unclosed
    // literal reaches to the end of the text.
    const std::vector<ParameterCase> cases = {
        {"none", "SELECT * FROM T", "SELECT * FROM T", {}},
        {"one", "SELECT * FROM T WHERE ID=:ID", "SELECT * FROM T WHERE ID=?", {"ID"}},
        {"ordered and repeated",
         "SELECT * FROM T WHERE A = :A AND (B = :b OR C = :A)",
         "SELECT * FROM T WHERE A = ? AND (B = ? OR C = ?)",
         {"A", "b", "A"}},
        {"name characters", "WHERE X=:MASTER_ID2,:_k", "WHERE X=?,?", {"MASTER_ID2", "_k"}},
        {"Turkish name", "WHERE X = :ŞUBE_NO", "WHERE X = ?", {"ŞUBE_NO"}},
        {"text literal", "WHERE S = 'a:b' AND T = :T", "WHERE S = 'a:b' AND T = ?", {"T"}},
        {"time in literal", "WHERE H > '12:30' AND D = N'x :y'", "WHERE H > '12:30' AND D = N'x :y'", {}},
        {"doubled quote in literal",
         "WHERE S = 'it''s :no' AND P=:yes",
         "WHERE S = 'it''s :no' AND P=?",
         {"yes"}},
        {"bracketed name", "SELECT [A:B], \"C:D\" FROM T", "SELECT [A:B], \"C:D\" FROM T", {}},
        {"comments",
         "SELECT 1 -- :no\n/* :nor */ WHERE A=:A",
         "SELECT 1 -- :no\n/* :nor */ WHERE A=?",
         {"A"}},
        {"scope qualifier", "GRANT SELECT ON SCHEMA::dbo TO u", "GRANT SELECT ON SCHEMA::dbo TO u", {}},
        {"colon before digit", "SELECT :1, 12:30", "SELECT :1, 12:30", {}},
        {"bare colon at the end", "SELECT :", "SELECT :", {}},
        {"unterminated literal", "WHERE A = :A AND S = 'x :y", "WHERE A = ? AND S = 'x :y", {"A"}},
    };
    for (const ParameterCase& c : cases) {
        // Decoding as UTF-8 makes Ş a single letter, which the name scan must accept.
        const db::NamedParameters parsed = db::NamedParameters::parse(QString::fromUtf8(c.command));
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(parsed.names, c.names) << c.name;
    }
}

} // namespace
