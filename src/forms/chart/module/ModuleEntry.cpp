// The chart module's one exported function.
#include "forms/chart/module/QtChartCanvas.h"

#include <type_traits>

// C linkage keeps the name unmangled, as the lookup by CreateChartCanvasName needs it.
extern "C" __attribute__((visibility("default"))) ChartCanvas* korvana_create_chart_canvas(QWidget* parent)
{
    return new QtChartCanvas(parent);
}

// A lookup by name cannot notice a changed signature, so the build does.
static_assert(std::is_same_v<decltype(korvana_create_chart_canvas), CreateChartCanvasFunction>);
