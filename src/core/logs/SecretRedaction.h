#pragma once

#include <QString>

// The text with every secret replaced by '***' before it reaches a log, the
// SQL monitor or a file: values given to password columns (SIFRESI, ESIFRESI,
// *PAROLA, *PASSWORD) in SET, WHERE, INSERT ... VALUES and INSERT ... SELECT,
// and PWD= / Password= values of connection strings anywhere in the text.
QString RedactSecrets(const QString& Text);

// True for the name of a column that holds a password.
bool IsSecretColumnName(const QString& Name);
