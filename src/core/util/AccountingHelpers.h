#pragma once

#include <QString>

// Accounting helpers of the data module.

// TODO: FormatBalanceBA (complete here; the other balance helpers of the
// data module join it with the standard list form)
// |Amount| with thousands separators and Decimals places, followed by " (B)"
// for a debit (positive), " (A)" for a credit (negative) and " (-)" for zero.
void FormatBalanceBA(int Decimals, QString& Result, double Amount);
