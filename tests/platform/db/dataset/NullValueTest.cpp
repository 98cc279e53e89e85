/*
 * Checks db::isNullValue against QVariant::isNull over empty, typed null, plain and pointer
 * variants.
 */
#include "platform/db/dataset/NullValue.h"

#include <QDateTime>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// The inline check answers as QVariant::isNull() does for every kind of value.
TEST(NullValue, AnswersAsTheVariantDoes)
{
    // Gives the "pointer" case a real address to hold, as opposed to the null pointers beside it.
    int number = 5;
    const struct
    {
        const char* name;
        QVariant value;
    } cases[] = {
        {"no value", QVariant()},
        {"typed null", QVariant(QMetaType::fromType<int>())},
        {"typed null text", QVariant(QMetaType::fromType<QString>())},
        {"zero", QVariant(0)},
        {"number", QVariant(qlonglong(7))},
        {"empty text", QVariant(QString())},
        {"text", QVariant(QStringLiteral("Ali"))},
        {"date-time", QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC))},
        {"null pointer", QVariant::fromValue(static_cast<QObject*>(nullptr))},
        {"pointer", QVariant::fromValue(static_cast<void*>(&number))},
        {"nullptr", QVariant::fromValue(nullptr)},
    };
    // The expected answer is asked of the variant itself, so the table holds no opinion of its own
    // on cases such as empty text.
    for (const auto& c : cases)
        EXPECT_EQ(db::isNullValue(c.value), c.value.isNull()) << c.name;
}

} // namespace
