/*
 * Feeds typed texts to integer fields of three widths and checks which are taken, which are
 * refused, and that a refusal leaves the field null. One appended record serves as the scratch
 * buffer for all cases and is cancelled at the end, so nothing is posted.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Typed text in the integer kinds: whole numbers in any accepted spelling
// are taken, a fraction or a number outside the kind's range is refused
// (never rounded); a number stored as floating point is rounded.
TEST(FieldIntegerText, WholeNumbersAreTakenFractionsAndOverflowsRefused)
{
    testsupport::TempFolder folder;
    QDir(folder.path()).mkpath("DB");
    db::Connection connection{"DB"};
    connection.setConnectionString(db::ConnectionString::jetFile(folder.filePath("DB/K.db")));
    connection.execute("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, S SMALLINT, I INT, L BIGINT)");
    db::Dataset dataset{"qT"};
    dataset.setConnection(&connection);
    dataset.setSql("SELECT * FROM T");
    dataset.open();
    // Puts the dataset into an editing state, so that its fields can be assigned.
    dataset.append();

    // Several dots are read as thousands marks, so "12.345.678" is whole, but a single dot is a
    // decimal point and makes "12.345" a fraction. For L the limits are exact: 9223372036854775807
    // passes and the next number is refused. The lowest value is written as a subtraction because
    // 9223372036854775808 is too large for a signed literal.
    const struct
    {
        const char* field;
        const char* text;
        QVariant expected; // invalid: refused
    } cases[] = {
        {"I", " 12 ", 12},
        {"I", "+5", 5},
        {"I", "-0", 0},
        {"I", "5,", 5},
        {"I", "1e5", 100000},
        {"I", "12.345.678", 12345678},
        {"I", "1,5", {}},
        {"I", "1.5", {}},
        {"I", "12.345", {}},
        {"I", "1.234,5", {}},
        {"I", ",5", {}},
        {"I", "4.9e-324", {}},
        {"S", "0,5", {}},
        {"I", "2147483648", {}},
        {"L", "9223372036854775807", qlonglong(9223372036854775807LL)},
        {"L", "-9223372036854775808", qlonglong(-9223372036854775807LL - 1)},
        {"L", "9.21e18", qlonglong(9210000000000000000LL)},
        {"L", "9223372036854775808", {}},
        {"L", "1e19", {}},
        {"L", "0,25", {}},
    };
    for (const auto& c : cases) {
        db::Field& field = dataset.fieldByName(c.field);
        // Cleared first, so that isNull() after a refusal shows nothing was stored, not even in
        // part.
        field.clear();
        if (!c.expected.isValid()) {
            EXPECT_THROW(field.setAsString(QString::fromUtf8(c.text)), db::DbError)
                << c.field << " " << c.text;
            EXPECT_TRUE(field.isNull()) << c.field << " " << c.text;
            // A refused text has no value to compare.
            continue;
        }
        EXPECT_NO_THROW(field.setAsString(QString::fromUtf8(c.text))) << c.field << " " << c.text;
        EXPECT_EQ(field.asLargeInt(), c.expected.toLongLong()) << c.field << " " << c.text;
    }

    // 2.5 becomes 3, which tells rounding half away from zero from cutting off and from rounding
    // half to even; both of those would give 2.
    dataset.fieldByName("I").setValue(2.5);
    EXPECT_EQ(dataset.fieldByName("I").asInteger(), 3);
    dataset.cancel();
}

} // namespace
