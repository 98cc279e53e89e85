/*
 * Opens the desktop's mail composer with a prepared message by running an external program.
 * SendMapiMail builds the argument list and checks the recipients, RunComposer starts the program
 * and waits, and a non-zero result ends in one error message. DesktopMailProgram hands out the
 * program name by reference, so assigning to it changes later calls.
 */
#include "reporting/export/DesktopMail.h"

#include "core/messages/MessageDialogs.h"

#include <QProcess>

namespace {

bool IsPlainAddress(const QString& Address)
{
    return !Address.startsWith(u'-') && !Address.contains(u'\r') && !Address.contains(u'\n');
}

// Blocks without a time limit until the program ends. A failed start and a crash both give -1;
// otherwise the program's own exit code comes back.
int RunComposer(const QStringList& Arguments)
{
    QProcess process;
    process.start(DesktopMailProgram(), Arguments);
    if (!process.waitForStarted()) return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

} // namespace

QString& DesktopMailProgram()
{
    static QString program = QStringLiteral("xdg-email");
    return program;
}

int SendMapiMail(const QString& Subject, const QString& Body, const QString& AttachmentPath,
                 const QStringList& Recipients, const QString& SenderAddress, const QString& SenderName)
{
    // The composer sends from the user's own account: sender address and name
    // have no place on its command line.
    Q_UNUSED(SenderAddress);
    Q_UNUSED(SenderName);
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), Subject,
                          QStringLiteral("--body"), Body};
    if (!AttachmentPath.isEmpty()) arguments << QStringLiteral("--attach") << AttachmentPath;
    QStringList addresses;
    int result = 0;
    for (const QString& recipient : Recipients) {
        const QString address = recipient.trimmed();
        if (address.isEmpty()) continue;
        if (!IsPlainAddress(address)) {
            // One refused address cancels the whole mail: the composer is not started and the user
            // sees code 1.
            result = 1;
            break;
        }
        addresses << address;
    }
    if (result == 0) {
        // Addresses follow the options; "--" is not understood by xdg-email,
        // so no address may begin with "-" (checked above).
        arguments << addresses;
        result = RunComposer(arguments);
    }
    if (result != 0)
        PresentMessage(TMessageRequest(TMessageDialogKind::Error, QStringLiteral("Error sending mail (") +
                                                                      QString::number(result) +
                                                                      QStringLiteral(").")));
    return result;
}
