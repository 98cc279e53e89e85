/*
 * Looks up the chart module's entry function by name and turns its result into canvases the caller
 * owns; a failed lookup surfaces as a UserError.
 */
#include "forms/chart/ChartModule.h"

#include "platform/stop/UserError.h"

#include <QCoreApplication>

ChartModule::ChartModule(const QString& folder) : m_module(folder, "korvana_charts.so", "Grafik") {}

ChartModule& ChartModule::besideProgram()
{
    static ChartModule module(QCoreApplication::applicationDirPath());
    return module;
}

std::unique_ptr<ChartCanvas> ChartModule::createCanvas(QWidget* parent)
{
    QString failure;
    auto* create = m_module.entry<CreateChartCanvasFunction>(CreateChartCanvasName, failure);
    if (!create) throw stop::UserError(failure);
    // The entry function returns a bare owning pointer, so it is wrapped at once.
    return std::unique_ptr<ChartCanvas>(create(parent));
}
