/*
 * Checks how db::odbcError turns an SQLSTATE, a native error number and the server's message into
 * an error kind and a table name. Each OdbcCase is one server message with the expected result,
 * and the parameterised test runs once for each.
 */
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

struct OdbcCase
{
    const char* name;
    int nativeCode;
    const char* message;
    db::DbErrorKind kind;
    // Expected without its schema, so "dbo.SUBELER" gives SUBELER; empty where no table is to be
    // reported.
    const char* table;
};

class OdbcErrorTest : public testing::TestWithParam<OdbcCase>
{
};

TEST_P(OdbcErrorTest, ClassifiesTheServersMessage)
{
    const OdbcCase& c = GetParam();
    // The SQLSTATE is the same for every case, so the result has to come from the native code and
    // the wording.
    const db::DbError error =
        db::odbcError(QStringLiteral("23000"), c.nativeCode, QString::fromUtf8(c.message));
    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.tableName(), QString::fromUtf8(c.table));
}

// Code 547 covers foreign keys and CHECK constraints alike, so the message text must separate
// them. The CHECK case names dbo.T and still expects an empty table name.
INSTANTIATE_TEST_SUITE_P(
    Constraints, OdbcErrorTest,
    testing::Values(
        OdbcCase{"InsertForeignKey", 547,
                 "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_A\". The conflict "
                 "occurred in database \"D\", table \"dbo.SUBELER\", column 'SUBEID'.",
                 db::DbErrorKind::ForeignKey, "SUBELER"},
        OdbcCase{
            "DeleteReference", 547,
            "[FreeTDS][SQL Server]The DELETE statement conflicted with the REFERENCE constraint \"FK_B\". "
            "The conflict occurred in database \"D\", table \"dbo.REZ\", column 'ODAID'.",
            db::DbErrorKind::ForeignKey, "REZ"},
        OdbcCase{"OlderColumnReference", 547,
                 "DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_C'. The conflict occurred "
                 "in database 'D', table 'FOLYO', column 'REZID'.",
                 db::DbErrorKind::ForeignKey, "FOLYO"},
        OdbcCase{
            "CheckConstraint", 547,
            "The INSERT statement conflicted with the CHECK constraint \"CK_X\". The conflict occurred in "
            "database \"D\", table \"dbo.T\", column 'A'.",
            db::DbErrorKind::Other, ""},
        OdbcCase{"DuplicateKey", 2627, "Violation of PRIMARY KEY constraint 'PK_T'.",
                 db::DbErrorKind::PrimaryKey, ""}),
    [](const testing::TestParamInfo<OdbcCase>& info) { return std::string(info.param.name); });

} // namespace
