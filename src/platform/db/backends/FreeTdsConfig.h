#pragma once

#include <QStringList>

namespace db {

// Server entries (every section but [global]) of the FreeTDS configuration:
// $FREETDSCONF, else ~/.freetds.conf and /etc/freetds/freetds.conf, in that order.
QStringList freeTdsServerEntries();
// The same of the given files.
QStringList freeTdsServerEntries(const QStringList& files);

} // namespace db
