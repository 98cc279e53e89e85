#pragma once

#include <QString>

namespace testsupport {

// Makes every text a test measures use one known face, whatever fonts the
// machine has: DejaVu Sans of fonts-dejavu-core, loaded from its files, becomes
// the application's font and stands for the design families the windows ask
// for ("Arial", "Tahoma", "MS Sans Serif"; DejaVu Sans Mono for "Courier New"
// and "Lucida Console"). Call once, after the application object exists; stops
// the run when a file is missing or a family still resolves to another face.
void useKnownFont();

// "DejaVu Sans".
QString knownFontFamily();

} // namespace testsupport
