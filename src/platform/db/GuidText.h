#pragma once

#include <QString>
#include <QUuid>

namespace db {

// The stored text form of a GUID: braced, upper case.
QString guidText(const QUuid& guid);
// A new GUID in its stored text form.
QString newGuidText();
// A GUID text with or without braces, any case, blanks around it allowed; the
// null GUID when it is not one.
QUuid parseGuidText(const QString& text);

} // namespace db
