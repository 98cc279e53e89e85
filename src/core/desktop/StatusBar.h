#pragma once

#include <QString>

// The login line (panel 1): the program date, the user and level, the database
// (or server), the branch part, currency and language; then the database's
// picture "<name>.jpg" beside the executable in the component "MainImage".
void UpdateStatusBar();
