#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

// One field line of a LOG row's dump (ICERIK1): the dataset's lines
// "NAME        : value" and the older list form's "NAME        \t: \"value\"".
struct TLogDumpLine
{
    QString Name;
    QString Value; // trimmed; the older form's quotes removed, the dataset's text as it stands
};

// The field lines of a dump; lines without ":" are left out.
QList<TLogDumpLine> ParseLogDump(const QString& Dump);

// The INSERT that puts a deleted record back, with its values bound.
struct TLogRestoreStatement
{
    QString SQL;
    QVariantList Values;
};

// Builds the restore of Table from its dump. Table must be a table of the
// connection's catalog; each value is read as its field's kind. Dump lines
// of unknown, auto-increment or computed columns and empty values are left
// out. A table that is not in the catalog, or a value its field cannot take,
// is a std::runtime_error naming it; nothing is run then.
TLogRestoreStatement BuildLogRestoreStatement(const QString& Table, const QString& Dump,
                                              db::Connection& Connection);
