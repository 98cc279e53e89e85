#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

// The companies of the setup database: table SIRKETLER (a name and a
// complete connection string per company) and SIRKETLER_YETKI (the users a
// company is open to; a company without a row is open to everyone).

// Switches the main connection to the company's database: PresetConnectionString
// becomes its SIRKETCS with the program, version and user id (UserId; -1: the
// id of UserCode, or without a code the logged-in user's) as application name
// and workstation id. A company without a connection string changes nothing;
// an empty CompanyId with ModuleId 16 reconnects the current database with the
// new attributes. True when the main connection is connected.
bool SelectCompanyConnection(const QString& CompanyId, const QString& UserCode, int UserId = -1);

// Creates SIRKETLER on the setup connection and records the current
// connection as its first company; an error is shown.
void CreateCompanyTable();

// The data module's tSIRKETLER lists the companies of the running module.
void tSIRKETLERBeforeOpen(db::Dataset& DataSet);

// The company list's condition for a user: companies of the running module
// open to UserCode.
QString CompanyListFilter(const QString& UserCode);
// True when the company is of the running module and open to UserCode.
bool IsCompanyOpenTo(const QString& CompanyId, const QString& UserCode);

// The databases a company's user list (SIRKETLER_YETKI."DATABASE") may name:
// the server's user databases, on SQLite the company files of DB/.
QStringList CompanyDatabaseNames();
// The users of one of those databases as "KODU ADI" texts, by code; a name
// that is not in the list raises std::invalid_argument.
QStringList CompanyDatabaseUsers(const QString& Database);
// The connection string as shown: the password masked.
QString MaskedConnectionString(const QString& ConnectionString);
