#pragma once

#include <QString>

class QObject;

namespace report {

// The topmost ancestor of a component (the report, when it has one).
QObject* designRoot(QObject* component);
// prefix followed by the smallest number N >= 1 that no component under root
// is named by.
QString freeComponentName(QObject* root, const QString& prefix);

} // namespace report
