#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// The buttons, labels, radio and check items of a window that do not show
// their whole text: smaller than their size hint, or cut off by a panel they
// lie in (scrolling areas excepted). Each as "objectName: text". Controls
// placed wholly outside their panel on purpose are not looked at.
QStringList clippedCaptions(const QWidget* window);

} // namespace testsupport
