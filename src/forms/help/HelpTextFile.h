#pragma once

#include <QString>

// A plain help text file, written back as it was read: UTF-8 when its bytes
// are valid UTF-8, else CP1254 (UTF-8 once the text holds a letter CP1254
// cannot), with the line breaks it had (CRLF for a new file).
class THelpTextFile
{
public:
    // No path: the file is never read, and saving it fails.
    explicit THelpTextFile(QString Path = {}) : FPath(std::move(Path)) {}

    const QString& Path() const { return FPath; }
    // The text; a missing or unreadable file gives an empty text.
    QString Load();
    // Replaces the file with Text in the file's encoding; false with ErrorText on failure.
    bool Save(const QString& Text, QString& ErrorText) const;

private:
    QString FPath;
    bool FCp1254 = false;
    bool FLfOnly = false;
};
