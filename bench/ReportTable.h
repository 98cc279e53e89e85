#pragma once

// The report-like table the grid and fetch benchmarks read: ID, KOD (1,000
// values), ADI (a Turkish text), TUTAR (money) and TARIH (28 days) for rows
// 1..rowCount, made by the engine in one statement.
#include <QString>

namespace db {
class Connection;
}

namespace bench {

void createReportTable(db::Connection& connection, const QString& table, int rowCount);

} // namespace bench
