#pragma once

#include "forms/chart/ChartCanvas.h"
#include "platform/dynload/ProgramModule.h"

#include <QString>
#include <memory>

// The chart module file ("korvana_charts.so") in a folder, opened on the
// first canvas asked of it and kept open.
class ChartModule
{
public:
    explicit ChartModule(const QString& folder);

    // The module beside the running program.
    static ChartModule& besideProgram();

    // A canvas with its chart view under parent. Throws a message naming the
    // file and the loader's reason when the module cannot be used.
    std::unique_ptr<ChartCanvas> createCanvas(QWidget* parent);

    const QString& fileName() const { return m_module.fileName(); }

private:
    dynload::ProgramModule m_module;
};
