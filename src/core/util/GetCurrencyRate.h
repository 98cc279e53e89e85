#pragma once

#include <QDate>
#include <QString>

// Currencies of the start-up (CONFIG TL/"TL Kodu" upper-cased, TL/"Ana Para
// Birimi") and the main currency's rate of the day the program started.
extern QString BaseCurrencyCode;
extern QString MainCurrencyCode;
extern double MainCurrencyRate;

// The rate of a currency on a day from DOVIZISL. RateKind "KUR1".."KUR7"
// (empty: "KUR3"; not starting with "KUR": CONFIG Sistem/"Standart Kur Tipi").
// An empty code gives 1; a missing, zero or unreadable rate gives 1.
double GetCurrencyRate(const QString& CurrencyCode, const QString& RateKind, const QDate& Date);
