#pragma once

// What the chart window draws on: one chart view holding a bar series over a
// category axis and a value axis, and a pie series. Its Qt Charts
// implementation lives in a module loaded with the first chart window; this
// header needs no Qt Charts header, and everything here is inline so that
// the module needs nothing of the program.

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChartView;
class QColor;
class QPainter;
class QPieSeries;
class QRect;
class QValueAxis;
class QWidget;

class ChartCanvas
{
public:
    virtual ~ChartCanvas() = default;

    // The chart view as a widget, to lay out and name.
    virtual QWidget* widget() const = 0;
    // Object names of the bar and the pie series.
    virtual void setSeriesNames(const QString& bars, const QString& pie) = 0;
    // The bars' colour and whether their values show above them.
    virtual void setBarStyle(const QColor& colour, bool labelsVisible) = 0;

    // Both series hidden and emptied, both axes hidden.
    virtual void clear() = 0;
    // Shows one bar per value over its label (labels differ), with the value
    // axis from low to high.
    virtual void drawBars(const QStringList& labels, const QList<qreal>& values, qreal low, qreal high) = 0;
    // Shows one slice per value; each slice's share of the whole (0..1), in order.
    virtual QList<qreal> drawPie(const QStringList& labels, const QList<qreal>& values) = 0;
    // The slices' labels, in order, shown beside them.
    virtual void setSliceLabels(const QStringList& labels) = 0;
    // The legend's texts of the slices, in order.
    virtual void setLegendTexts(const QStringList& texts) = 0;
    virtual void setLegendVisible(bool visible) = 0;
    virtual void setLegendAlignment(Qt::Alignment alignment) = 0;
    // Repaints the chart.
    virtual void update() = 0;
    // The chart view drawn into target on painter, keeping its aspect ratio.
    virtual void render(QPainter& painter, const QRect& target) = 0;

    // The Qt Charts objects, for code that links Qt Charts itself.
    virtual QChartView* chartView() const = 0;
    virtual QBarSeries* barSeries() const = 0;
    virtual QBarSet* barSet() const = 0;
    virtual QPieSeries* pieSeries() const = 0;
    virtual QBarCategoryAxis* categoryAxis() const = 0;
    virtual QValueAxis* valueAxis() const = 0;
};

// The module's one entry: a canvas whose chart view is a child of parent;
// the caller owns the canvas, the widget tree its chart view.
using CreateChartCanvasFunction = ChartCanvas*(QWidget* parent);
inline constexpr char CreateChartCanvasName[] = "korvana_create_chart_canvas";
