#pragma once

#include <QString>
#include <QStringList>

// The desktop's mail composer in place of Simple MAPI: the program
// (xdg-email unless a test replaces it) opens a new message for the user to
// send. Empty (or blank) recipients are dropped; a recipient that could be
// read as an option or holds a line break is refused.
QString& DesktopMailProgram();

// 0 when the composer opened; -1 when it cannot start, else its exit code.
// A non-zero result is shown as "Error sending mail (<code>).".
int SendMapiMail(const QString& Subject, const QString& Body, const QString& AttachmentPath,
                 const QStringList& Recipients, const QString& SenderAddress, const QString& SenderName);
