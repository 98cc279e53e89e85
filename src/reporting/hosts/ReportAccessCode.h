#pragma once

#include <QString>

// The upload access code of report designs is the installation setting
// [Upload] "Access Code" of Installation.Ini. True only when a code is set and
// Answer equals it; without a code every answer is refused.
bool ReportUploadCodeMatches(const QString& Answer);
