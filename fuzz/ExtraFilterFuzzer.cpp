// The older list form's extra filter, checked against a list of four fields:
// an accepted condition must read as one condition to an independent scan.
#include "ConditionOracle.h"
#include "FuzzInput.h"
#include "forms/ado/AdoExtraFilter.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/dataset/Dataset.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

// Made once and never freed: the driver's statics are gone when exit handlers run.
const db::Dataset& list()
{
    static QTemporaryDir& folder = *new QTemporaryDir;
    static db::Connection& connection = *new db::Connection(QStringLiteral("DB"));
    static db::Dataset& dataset = *new db::Dataset(QStringLiteral("T"));
    if (!dataset.isActive()) {
        connection.setConnectionString(
            db::ConnectionString::jetFile(folder.filePath(QStringLiteral("K.db"))));
        connection.execute(
            QStringLiteral("CREATE TABLE T (ADI NVARCHAR(20), ADET INT, TUTAR FLOAT, TARIH DATETIME)"));
        connection.execute(QStringLiteral("INSERT INTO T VALUES ('Ayşe', 5, 10.5, '2024-12-31 10:00:00')"));
        dataset.setConnection(&connection);
        dataset.setSql(QStringLiteral("SELECT * FROM T"));
        dataset.open();
    }
    return dataset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::text(data, size);
    try {
        CheckExtraFilter(text, list());
    } catch (const db::DbError&) {
        return 0;
    }
    if (text.trimmed().isEmpty()) return 0;
    if (const char* why = fuzz::conditionFault(text)) {
        std::fprintf(stderr, "accepted, but %s: %s\n", why, text.toUtf8().constData());
        __builtin_trap();
    }
    return 0;
}
