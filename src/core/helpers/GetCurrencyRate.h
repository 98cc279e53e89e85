#pragma once

#include "core/state/ProgramGlobals.h"

#include <QDate>
#include <QString>

// BaseCurrencyCode, MainCurrencyCode, MainCurrencyRate: rows of core/state/ProgramGlobals.def.

// The rate of a currency on a day from DOVIZISL. RateKind "KUR1".."KUR7"
// (empty: "KUR3"; not starting with "KUR": CONFIG Sistem/"Standart Kur Tipi").
// An empty code gives 1; a missing, zero or unreadable rate gives 1.
double GetCurrencyRate(const QString& CurrencyCode, const QString& RateKind, const QDate& Date);
