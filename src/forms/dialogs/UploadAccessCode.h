#pragma once

#include <QString>

// The upload access code that guards uploads of report designs: an
// installation setting (Installation.Ini [Upload] "Access Code").

// Asks for the code with a password echo (an input box titled "Meroz");
// true only when a code is configured and the answer equals it. Without a
// configured code every answer is refused.
bool AskUploadAccessCode();
