#pragma once

#include <QString>

namespace db {
class Connection;
class Dataset;
} // namespace db

// Debit/credit balances, their display, detail checks and cascades, the
// number-entry call and the per-table document counter of the data module.

// Balances over a dataset: it is opened when closed (and closed again), the
// current record is kept, its controls are off while every record is walked.
// While the data module deletes details (DeletingItems) nothing is walked:
// the numbers are 0 and the texts stay empty.

// Σ BField − Σ AField (AField empty: Σ BField).
double BakiyeHesapla(db::Dataset& DataSet, const QString& BField, const QString& AField = {});
// As BakiyeHesapla; rows whose "DeptTur" is "A" add nothing from Borc.
double BorcHesapla(db::Dataset& DataSet, const QString& Borc, const QString& Alacak = {});
// "Borç :" Σ B "  Alacak :" Σ A "  Bakiye :" (Σ B − Σ A), amounts in the currency format.
void BABHesapla(db::Dataset& DataSet, const QString& BField, QString& Result, const QString& AField = {});
// "Bakiye : " (Σ B − Σ A).
void BorcHesapla2(db::Dataset& DataSet, const QString& BField, QString& Result, const QString& AField = {});

// SUM(BorcField) − SUM(AlacakField) of TableName with WhereStr, read on q5.
double SQLBakiyeHesapla(const QString& TableName, const QString& BorcField, const QString& WhereStr,
                        const QString& AlacakField = {});
// |balance| with 2 decimals + " (B)", " (A)", or " " for zero.
void SQLBakiyeHesaplaBA(const QString& TableName, const QString& BorcField, QString& Result,
                        const QString& WhereStr, const QString& AlacakField = {});
// |Amount| with Decimals places + " (B)" or " (A)"; zero gives "0" with those places + " (-)".
void FormatBalanceBA(int Decimals, QString& Result, double Amount);

// Whether the detail has records (it is opened when closed, closed again);
// without a master source the message and true.
bool DetailVar(db::Dataset& DTable);
// Deletes every record of the detail, one by one; without a master source
// only the message. DeletingItems is set meanwhile.
void DeleteDetails(db::Dataset& DTable);
// DeleteDetails; AStr is not used.
void DeleteDetailsSQL(db::Dataset& DTable, const QString& AStr);

// The number-entry dialog "TFRakamGir" modally: its amount on OK (0 when it
// is no number), else 0. Msg is not shown. An unregistered dialog class is an
// error naming it.
double GirilenRakamiGetir(const QString& Msg);

// The next number of TableName's counter row in SAYACLAR (a new row starts
// at 1 and keeps 2). Read and advanced in one locked transaction, so two
// workstations never get the same number. A failure is reported
// (ReportSQLError) and gives the whole day number of now.
qint64 NextCounterValue(const QString& TableName, db::Connection* Connection = nullptr);
