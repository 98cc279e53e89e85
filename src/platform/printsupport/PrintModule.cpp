#include "platform/printsupport/PrintModule.h"

#include "platform/stop/UserError.h"

#include <QCoreApplication>
#include <QDir>

namespace printsupport {

namespace {

const char* const ModuleFile = "korvana_print.so";

} // namespace

PrintModule::PrintModule(const QString& folder)
    : m_fileName(QDir(folder).absoluteFilePath(QLatin1String(ModuleFile))),
      m_library(QFile::encodeName(m_fileName).toStdString())
{
}

PrintModule& PrintModule::besideProgram()
{
    static PrintModule module(QCoreApplication::applicationDirPath());
    return module;
}

const PrintSupport& PrintModule::support()
{
    PrintSupportFunction* entry = nullptr;
    try {
        entry = m_library.function<PrintSupportFunction>(PrintSupportName);
    } catch (const dynload::LibraryError& e) {
        const QString message = QStringLiteral("Yazdırma modülü yüklenemedi: %1\nNedeni: %2")
                                    .arg(m_fileName, QString::fromLocal8Bit(e.reason()));
        throw stop::UserError(message);
    }
    return *entry();
}

std::unique_ptr<Printer> PrintModule::newPrinter(Resolution resolution)
{
    return std::unique_ptr<Printer>(support().newPrinter(resolution));
}

} // namespace printsupport
