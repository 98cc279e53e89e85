#pragma once

#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <optional>

class QObject;

namespace report {

// Text form of property values in design files and the designer's property
// table: numbers in C locale, true/false, colours "#rrggbb" or "#aarrggbb",
// enumerations and flags by key names ("Bold|Italic"), bytes as base64.
QString propertyText(const QObject* object, const QMetaProperty& property);
// Sets a property from its text form; false when the text is no valid value.
bool setPropertyFromText(QObject* object, const QMetaProperty& property, const QString& text);

// The properties a design stores for an object: all declared ones after
// QObject's own (the name is written separately).
QList<QMetaProperty> designProperties(const QObject* object);

} // namespace report
