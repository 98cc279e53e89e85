/*
 * Implements the canvas interface with Qt Charts objects that are created once in the constructor
 * and then reused by each drawing. Program code reaches it through the interface's virtual
 * functions, which is why the program can use it without linking Qt Charts.
 */
#pragma once

#include "forms/chart/ChartCanvas.h"

// The chart canvas on Qt Charts: a chart view with a bar series (one bar set)
// on a category and a value axis, and a pie series.
class QtChartCanvas final : public ChartCanvas
{
public:
    explicit QtChartCanvas(QWidget* parent);

    QWidget* widget() const override;
    void setSeriesNames(const QString& bars, const QString& pie) override;
    void setBarStyle(const QColor& colour, bool labelsVisible) override;

    void clear() override;
    void drawBars(const QStringList& labels, const QList<qreal>& values, qreal low, qreal high) override;
    QList<qreal> drawPie(const QStringList& labels, const QList<qreal>& values) override;
    void setSliceLabels(const QStringList& labels) override;
    void setLegendTexts(const QStringList& texts) override;
    void setLegendVisible(bool visible) override;
    void setLegendAlignment(Qt::Alignment alignment) override;
    void update() override;
    void render(QPainter& painter, const QRect& target) override;

    // The pointers stay the same from one drawing to the next, so callers may keep them as long as
    // the view lives.
    QChartView* chartView() const override { return m_view; }
    QBarSeries* barSeries() const override { return m_barSeries; }
    QBarSet* barSet() const override { return m_barSet; }
    QPieSeries* pieSeries() const override { return m_pieSeries; }
    QBarCategoryAxis* categoryAxis() const override { return m_categoryAxis; }
    QValueAxis* valueAxis() const override { return m_valueAxis; }

private:
    // None of these is deleted by the canvas. The bar set belongs to its series, the series and
    // axes to the chart, the chart to the view and the view to its parent widget, so they end with
    // that parent even if the canvas lives on.
    QBarSet* m_barSet;
    QBarSeries* m_barSeries;
    QPieSeries* m_pieSeries;
    QBarCategoryAxis* m_categoryAxis;
    QValueAxis* m_valueAxis;
    QChartView* m_view;
};
