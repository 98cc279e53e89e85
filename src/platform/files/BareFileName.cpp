/*
 * Decides whether a text is a plain file name and joins it to a folder only when it is; otherwise
 * a FileError is thrown before any path is built.
 */
#include "platform/files/BareFileName.h"

#include "platform/files/FileError.h"

#include <QDir>

namespace files {

bool isBareFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (const QChar c : name) {
        // Backslash and colon are refused on every platform, even where file names may hold them.
        // Dots count only as the whole name, so "a..b" passes.
        if (c == u'/' || c == u'\\' || c == u':' || c == QChar(0)) return false;
    }
    return true;
}

void checkBareFileName(const QString& name)
{
    if (!isBareFileName(name))
        throw FileError(FileError::Kind::Refused, name,
                        QStringLiteral("\"%1\" dosyası açılmadı: dosya adı, klasörün içindeki bir "
                                       "dosyanın adı olmalı (\"..\", klasör ayracı ya da tam yol olmaz).")
                            .arg(name));
}

QString bareFileIn(const QString& folder, const QString& name)
{
    checkBareFileName(name);
    return QDir(folder).filePath(name);
}

} // namespace files
