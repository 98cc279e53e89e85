#pragma once

#include "platform/db/dataset/Dataset.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <memory>

class QObject;
class TDDSet;
namespace db {
class Connection;
}

// The data module's SQL routines: statement runners on its scratch datasets,
// row tests, separate queries, scalar lookups and the error reporting.
// Connection nullptr means the main connection (FSDM->DB).

void RunSQL(const QString& SQL, db::Connection* Connection = nullptr);
void RunSQLQuiet(const QString& SQL, db::Connection* Connection = nullptr);
void RunSQLOnLookup(const QString& SQL, db::Connection* Connection = nullptr);
void OpenSQLTimeout(const QString& SQL);
void OpenSQLOnQ3(const QString& SQL);
void OpenSQLOnQ5(const QString& SQL);
void OpenSQLOnQ6(const QString& SQL);

bool SQLHasRows(const QString& SQL, db::Connection* Connection = nullptr);
bool SQLHasRowsOnDateQuery(const QString& SQL);
bool SQLExists(const QString& SQL);
// A new TDDSet is made when DataSet is empty; the caller owns it.
bool OpenSQLDataSet(std::unique_ptr<TDDSet>& DataSet, const QString& SQL,
                    db::Connection* Connection = nullptr);

// Separate queries owned by the caller.
std::unique_ptr<db::Dataset> OpenQuery(const QString& SQL, db::Connection* Connection = nullptr);
qint64 ExecQuery(const QString& SQL, db::Connection* Connection = nullptr);

QString SQLLookupString(const QString& SQL, db::Connection* Connection = nullptr);
QDateTime SQLLookupDate(const QString& SQL, db::Connection* Connection = nullptr);
int SQLLookupInteger(const QString& SQL);

void ReportSQLError(const QString& Text);
// The error dialog, then the silent abort: never returns.
[[noreturn]] void ShowStopError(const QString& Text);
[[noreturn]] void ShowStopErrorFmt(const QString& Format, const QVariantList& Args);

bool HasProperty(const QObject* Component, const QString& PropertyName);
