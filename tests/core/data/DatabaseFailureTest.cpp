/*
 * Checks the message text made from a database error. Each case builds an SQLite error with a
 * result code, an engine text and a file path, and expects the message to name the cause and the
 * file, and to end with the engine text in brackets. Further tests cover the advice for a damaged
 * file, errors that get no explanation, and the shortening of long values.
 */
#include "core/data/DatabaseFailure.h"
#include "core/util/TextUtils.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

db::DbError sqliteFailure(int code, const char* text, const QString& file)
{
    // The code and the text say nothing about the file, so the path is added to the error
    // separately.
    db::DbError error = db::sqliteError(code, QString::fromLatin1(text));
    error.setFilePath(file);
    return error;
}

struct CauseCase
{
    const char* name;
    int code;
    const char* engineText;
    const char* cause;
};

class DatabaseFailureTextTest : public testing::TestWithParam<CauseCase>
{
};

TEST_P(DatabaseFailureTextTest, NamesTheFileAndTheCauseWithTheEnginesTextBeside)
{
    const CauseCase& c = GetParam();
    const QString text = DatabaseFailureText(sqliteFailure(c.code, c.engineText, "/srv/otel/DB/KORVANA.db"),
                                             QStringLiteral("Hiçbir parametre yazılmadı."));
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.cause))) << text.toStdString();
    EXPECT_TRUE(text.contains("/srv/otel/DB/KORVANA.db")) << text.toStdString();
    EXPECT_TRUE(text.contains("Hiçbir parametre yazılmadı.")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("(") + c.engineText + u')')) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, DatabaseFailureTextTest,
    testing::Values(
        CauseCase{"Locked", SQLITE_BUSY, "database is locked", "başka bir program tarafından kullanılıyor"},
        CauseCase{"ReadOnly", SQLITE_READONLY, "attempt to write a readonly database", "salt okunur"},
        CauseCase{"Full", SQLITE_FULL, "database or disk is full", "Diskte yer kalmadı"},
        CauseCase{"Damaged", SQLITE_CORRUPT, "database disk image is malformed", "PRAGMA integrity_check"},
        CauseCase{"NotADatabase", SQLITE_NOTADB, "file is not a database", "bir SQLite veritabanı değil"}),
    [](const testing::TestParamInfo<CauseCase>& info) { return std::string(info.param.name); });

TEST(DatabaseFailureText, TheDamageCheckOpensTheFileReadOnly)
{
    const QString text = DatabaseFailureText(
        sqliteFailure(SQLITE_CORRUPT, "database disk image is malformed", "/srv/otel/DB/KORVANA.db"));
    // The path is quoted in the command, so that a path with spaces remains one argument.
    EXPECT_TRUE(text.contains("sqlite3 -readonly \"/srv/otel/DB/KORVANA.db\"")) << text.toStdString();
}

TEST(DatabaseFailureText, OtherFailuresKeepTheEnginesTextAndLongValuesAreCut)
{
    // An error of the general kind without a file path comes back as the bare engine text, with no
    // brackets or added explanation.
    EXPECT_EQ(DatabaseFailureText(db::DbError(db::DbErrorKind::Other, "no such table: X")),
              "no such table: X");

    // A path of over ten million characters must be cut in the middle: the checks want a short
    // message that still shows its start and its file name.
    const QString longPath = "/x/" + QString(10 * 1024 * 1024, u'a') + "/KORVANA.db";
    const QString text = DatabaseFailureText(sqliteFailure(SQLITE_READONLY, "readonly", longPath));
    EXPECT_LT(text.size(), 1000);
    EXPECT_TRUE(text.contains(QStringLiteral("/x/aaa"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a/KORVANA.db"))) << text.left(200).toStdString();
    // The limit includes the ellipsis: two characters, the sign and two more make 5. A text of 3
    // characters fits and stays whole.
    EXPECT_EQ(ShortenedForMessage("abcdefghij", 5), QStringLiteral("ab") + QChar(0x2026) + "ij");
    EXPECT_EQ(ShortenedForMessage("abc", 5), "abc");
}

} // namespace
