#include "platform/dynload/ProgramModule.h"

#include <QDir>
#include <QFile>

namespace dynload {

ProgramModule::ProgramModule(const QString& folder, const char* file, const char* what)
    : m_fileName(QDir(folder).absoluteFilePath(QLatin1String(file))), m_what(what),
      m_library(QFile::encodeName(m_fileName).toStdString())
{
}

void* ProgramModule::address(const char* name, QString& failure)
{
    try {
        return m_library.symbol(name);
    } catch (const LibraryError& e) {
        failure = QStringLiteral("%1 modülü yüklenemedi: %2\nNedeni: %3")
                      .arg(QString::fromUtf8(m_what), m_fileName, QString::fromLocal8Bit(e.reason()));
        return nullptr;
    }
}

} // namespace dynload
