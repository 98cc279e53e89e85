#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A legacy list layout (.rpr file): its first line the SQL, then title lines
// and column blocks (captions, a line of dashes, the fields below them).

// The file's lines: UTF-8 (a byte-order mark skipped), else CP1254; no empty last line.
QStringList RprLines(const QByteArray& Bytes);

// What a layout gives a report definition: the SQL without its ORDER BY, the
// title (empty when none) and the GRIDDESIGN text of its columns (empty when
// it has none).
struct TRprLayout
{
    QString Sql;
    QString Title;
    QByteArray GridDesign;
};

// The layout of Lines (at least one); throws std::runtime_error naming the
// line of a column block without its field line.
TRprLayout ParseRprLayout(const QStringList& Lines);
