#pragma once

#include <QDate>
#include <QString>

// The business date (table PTARIH).
QDate ProgramDate();
// ProgramDate() as an SQL date literal.
QString SQLProgramDate();
