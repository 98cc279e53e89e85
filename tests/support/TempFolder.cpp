/*
 * Gives a test its own folder and raw file access in it; failing to create the folder or open a
 * file for writing throws, which ends the test.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder()
{
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::filePath(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString TempFolder::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = filePath(relative);
    // Opening a file for writing does not create its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(bytes);
    return path;
}

QByteArray TempFolder::readFile(const QString& relative) const
{
    QFile file(filePath(relative));
    // A missing file reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace testsupport
