/*
 * Reads a text file for editing and remembers its encoding and line breaks, so that Save, called
 * on the same object after Load, can write it back in the same form.
 */
#include "forms/help/HelpTextFile.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/text/CodePages.h"

#include <QFile>

QString THelpTextFile::Load()
{
    // Reset first, so a file that does not exist yet is later written as UTF-8 with CRLF.
    FCp1254 = false;
    FLfOnly = false;
    QFile file(FPath);
    if (FPath.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    FCp1254 = !text::isValidUtf8(bytes);
    // A file that mixes both kinds of line break counts as CRLF and is saved that way throughout.
    FLfOnly = bytes.contains('\n') && !bytes.contains("\r\n");
    QString content = FCp1254 ? text::decode(bytes, text::CodePage::Cp1254) : QString::fromUtf8(bytes);
    content.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return content;
}

bool THelpTextFile::Save(const QString& Text, QString& ErrorText) const
{
    if (FPath.isEmpty()) {
        ErrorText = QStringLiteral("no help file name");
        return false;
    }
    QString content = Text;
    // Text must hold bare "\n" breaks, as Load returns them; a "\r\n" would become "\r\r\n".
    if (!FLfOnly) content.replace(u'\n', QLatin1String("\r\n"));
    const QByteArray bytes =
        text::encodeForWriteBack(content, FCp1254 ? std::optional(text::CodePage::Cp1254) : std::nullopt);
    try {
        files::SafeFileWriter::write(FPath, bytes);
    } catch (const files::FileError& e) {
        ErrorText = e.message();
        return false;
    }
    return true;
}
