#include "reporting/hosts/ReportAccessCode.h"
#include "core/data/ConnectionSettings.h"

#include <QCryptographicHash>

bool ReportUploadCodeMatches(const QString& Answer)
{
    const QString Code = InstallationSetting(QStringLiteral("Upload"), QStringLiteral("Access Code"));
    // Digests compared, so the time taken says nothing about the code.
    const auto digest = [](const QString& Text) {
        return QCryptographicHash::hash(Text.toUtf8(), QCryptographicHash::Sha256);
    };
    return !Code.isEmpty() && digest(Answer) == digest(Code);
}
