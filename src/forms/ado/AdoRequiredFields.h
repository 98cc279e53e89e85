#pragma once

#include <QSet>
#include <QString>

namespace db {
class Connection;
}

// The columns of a table that a new record has to fill, read from the
// connection's catalog: declared NOT NULL and not filled by the server (no
// identity or rowid, no default, not computed). Upper-cased names; empty
// when the catalog cannot be read.
QSet<QString> RequiredTableColumns(db::Connection& Connection, const QString& Table);
