/*
 * Asks for the upload code and compares it with the one in the installation settings, giving a
 * plain yes or no.
 */
#include "forms/dialogs/UploadAccessCode.h"

#include "core/data/ConnectionSettings.h"
#include "core/messages/Translate.h"
#include "platform/ui/UiServices.h"

#include <QCryptographicHash>

namespace {

// Compares the digests, so the time taken says nothing about the code.
bool sameCode(const QString& answer, const QString& code)
{
    const auto digest = [](const QString& text) {
        return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    };
    return digest(answer) == digest(code);
}

} // namespace

bool AskUploadAccessCode()
{
    const std::optional<QString> answer = ui::uiServices().inputText(
        QStringLiteral("Meroz"), Translate(QStringLiteral("ftp upload şifresi")), QString(), true);
    const QString code = InstallationSetting(QStringLiteral("Upload"), QStringLiteral("Access Code"));
    // The order matters: a cancelled input has no value and must be ruled out before *answer is
    // read. An empty setting fails before any comparison.
    return answer && !code.isEmpty() && sameCode(*answer, code);
}
