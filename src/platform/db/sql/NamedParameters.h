#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A command text whose ":name" parameters became "?" placeholders.
//
// A parameter is a ':' followed by a name that starts with a letter or '_'.
// Colons inside string literals, quoted names ([a:b], "a:b") and comments are
// left alone, and so is "::" with what follows it.
struct NamedParameters
{
    QString text;      // the command text with "?" in place of every parameter
    QStringList names; // the name of each "?" in order, as written; a repeated name repeats

    static NamedParameters parse(const QString& commandText);
};

} // namespace db
