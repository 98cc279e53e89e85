#pragma once

#include <QString>

// A new company database with every framework table, recorded in SIRKETLER;
// an empty CompanyName is asked for. False when the user gave no name.
bool DMDatabaseYarat(QString CompanyName, const QString& Version, const QString& Module);
