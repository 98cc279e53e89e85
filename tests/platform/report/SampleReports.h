#pragma once

#include "platform/report/data/MemoryDataSet.h"
#include "platform/report/model/Report.h"

#include <memory>

namespace reporttest {

// Three sales rows in two regions: East (Ali 10.5, Veli 20), West (Ayşe 30.25).
std::unique_ptr<report::MemoryDataSet> salesData();

// Title, page header, a group per region (each region on its own page), a
// master band with an odd-line highlight, group footer and summary totals,
// and a page footer "[Page#]/[TotalPages#]". Data set name "frDB".
void buildSalesReport(report::Report& report);

// Texts of the memos named name on every page, in print order.
QStringList textsOf(const report::Report& report, const QString& name);

} // namespace reporttest
