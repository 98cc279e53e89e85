#include "forms/chart/ChartModule.h"

#include "platform/stop/UserError.h"

#include <QCoreApplication>
#include <QDir>
#include <stdexcept>

namespace {

const char* const ModuleFile = "korvana_charts.so";

} // namespace

ChartModule::ChartModule(const QString& folder)
    : m_fileName(QDir(folder).absoluteFilePath(QLatin1String(ModuleFile))),
      m_library(QFile::encodeName(m_fileName).toStdString())
{
}

ChartModule& ChartModule::besideProgram()
{
    static ChartModule module(QCoreApplication::applicationDirPath());
    return module;
}

std::unique_ptr<ChartCanvas> ChartModule::createCanvas(QWidget* parent)
{
    CreateChartCanvasFunction* create = nullptr;
    try {
        create = m_library.function<CreateChartCanvasFunction>(CreateChartCanvasName);
    } catch (const dynload::LibraryError& e) {
        const QString message = QStringLiteral("Grafik modülü yüklenemedi: %1\nNedeni: %2")
                                    .arg(m_fileName, QString::fromLocal8Bit(e.reason()));
        throw stop::UserError(message);
    }
    return std::unique_ptr<ChartCanvas>(create(parent));
}
