#pragma once

#include <QString>

namespace db {
class Connection;
}

// The next id of a table from the counter table SAYACLAR (TABLENAME, SIRANO:
// the next number to hand out). Reading and advancing happen under the
// database's write lock, so two workstations never get the same number.
//
// A table without a counter row starts from the largest KeyField of the
// table plus one (1 when KeyField is empty or the table does not exist); the
// row then holds the number after the one handed out.
//
// SQL Server: the counter procedure SPREADID2. SQLite: an immediate write
// transaction (or the caller's open one): the UPDATE, then the number read. A failure,
// or an answer without a number, is a db::DbError.
int SayacBul(db::Connection& Connection, const QString& Table, const QString& KeyField);

// The document counter of a table: hands out SAYACLAR's SIRANO of the table
// and advances it by one, both under the write lock. A table without a row,
// or with a null number, gets the row (Table, 2) and the result 1. A failure
// is a db::DbError.
qint64 TakeDocumentCounter(db::Connection& Connection, const QString& Table);
