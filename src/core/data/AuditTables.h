#pragma once

#include <QString>

// The credit-card table, whose rows are audited without field lines or
// change entries (the values never reach LOG).
bool IsCreditCardTable(const QString& Table);
