#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder removed with the fixture; stands in for the program folder.
class TempFolder
{
public:
    TempFolder();

    QString path() const { return m_dir.path(); }
    // Absolute path of a file inside the folder.
    QString filePath(const QString& relative) const;
    // Writes raw bytes to a file inside the folder, creating sub-folders.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
