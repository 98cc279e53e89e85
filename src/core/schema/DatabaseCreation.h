#pragma once

#include <QString>

// Whole databases: the setup database DIVEROVIVI, a new company database,
// the company list of the setup database, and on SQLite the embedded schema
// built at start from the table definitions.

// Creates DIVEROVIVI (SQL Server) with its counter table, the setup module's
// tables and the language tables.
void CreateSetupDatabase();
// The setup module's creation step: CreateSetupDatabase when DIVEROVIVI does
// not exist (SQL Server; the SQLite file is made when it is first opened).
void EnsureSetupDatabaseExists();

// A name that may become a database: letters, digits and "_" only (it is
// written into CREATE DATABASE [..] and, on SQLite, into a file name), at
// most 50 of them (SIRKETADI, where the company is recorded).
bool IsValidDatabaseName(const QString& Name);

// The later columns of SIRKETLER and the table SIRKETLER_YETKI on the setup
// connection. Errors of the column steps reach the caller; an error creating
// SIRKETLER_YETKI is shown.
void UpgradeCompanyTables();

// SQLite only: builds every framework table of the company and setup
// databases that is missing or lacks a column; a complete schema is left
// untouched. Runs before the first CONFIG read of the data module.
void EnsureEmbeddedSchema();
