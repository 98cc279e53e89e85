/*
 * Draws bars or a pie on one Qt chart that holds both series for its whole life; switching between
 * them means hiding, emptying and refilling, not rebuilding. A drawing starts with clear,
 * continues with drawBars or drawPie, which append to what is there, and for a pie ends with the
 * slice labels and legend texts, which need the slices to exist.
 */
#include "forms/chart/module/QtChartCanvas.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

QtChartCanvas::QtChartCanvas(QWidget* parent)
{
    auto* chart = new QChart;
    m_barSet = new QBarSet(QStringLiteral("Bar"));
    m_barSeries = new QBarSeries(chart);
    m_barSeries->append(m_barSet);
    m_barSeries->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_pieSeries = new QPieSeries(chart);
    // A series has to be in the chart, and so do the axes, before attachAxis can join them.
    chart->addSeries(m_barSeries);
    chart->addSeries(m_pieSeries);
    m_categoryAxis = new QBarCategoryAxis(chart);
    m_valueAxis = new QValueAxis(chart);
    chart->addAxis(m_categoryAxis, Qt::AlignBottom);
    chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_barSeries->attachAxis(m_categoryAxis);
    m_barSeries->attachAxis(m_valueAxis);
    // The view takes ownership of the chart, and parent, when given, of the view.
    m_view = new QChartView(chart, parent);
    m_view->setRenderHint(QPainter::Antialiasing);
}

QWidget* QtChartCanvas::widget() const
{
    return m_view;
}

void QtChartCanvas::setSeriesNames(const QString& bars, const QString& pie)
{
    m_barSeries->setObjectName(bars);
    m_pieSeries->setObjectName(pie);
}

void QtChartCanvas::setBarStyle(const QColor& colour, bool labelsVisible)
{
    m_barSet->setColor(colour);
    m_barSeries->setLabelsVisible(labelsVisible);
}

void QtChartCanvas::clear()
{
    m_barSeries->setVisible(false);
    m_pieSeries->setVisible(false);
    // Removes the values but keeps the bar set, so its colour and the pointers handed out stay
    // valid.
    m_barSet->remove(0, m_barSet->count());
    m_categoryAxis->clear();
    m_pieSeries->clear();
    m_categoryAxis->setVisible(false);
    m_valueAxis->setVisible(false);
}

void QtChartCanvas::drawBars(const QStringList& labels, const QList<qreal>& values, qreal low, qreal high)
{
    // Appends to the set and the axis, so without a clear before it the old bars would remain.
    m_barSet->append(values);
    m_categoryAxis->append(labels);
    m_valueAxis->setRange(low, high);
    m_categoryAxis->setVisible(true);
    m_valueAxis->setVisible(true);
    m_barSeries->setVisible(true);
}

QList<qreal> QtChartCanvas::drawPie(const QStringList& labels, const QList<qreal>& values)
{
    // A missing label becomes an empty one, as value(i) tolerates an index past the end.
    for (qsizetype i = 0; i < values.size(); ++i)
        m_pieSeries->append(labels.value(i), values[i]);
    // Read after all slices are in, because each added slice changes the share of the others: 1
    // alone is 1.0, but 0.25 once 3 joins it.
    QList<qreal> shares;
    for (const QPieSlice* slice : m_pieSeries->slices())
        shares << slice->percentage();
    m_pieSeries->setVisible(true);
    return shares;
}

void QtChartCanvas::setSliceLabels(const QStringList& labels)
{
    const QList<QPieSlice*> slices = m_pieSeries->slices();
    // The shorter list sets the end; slices without a text keep their label and its visibility.
    for (qsizetype i = 0; i < slices.size() && i < labels.size(); ++i) {
        slices[i]->setLabel(labels[i]);
        slices[i]->setLabelVisible(true);
    }
}

void QtChartCanvas::setLegendTexts(const QStringList& texts)
{
    // The legend has one marker per slice, in slice order, so texts match by index.
    const QList<QLegendMarker*> markers = m_view->chart()->legend()->markers(m_pieSeries);
    for (qsizetype i = 0; i < markers.size() && i < texts.size(); ++i)
        markers[i]->setLabel(texts[i]);
}

void QtChartCanvas::setLegendVisible(bool visible)
{
    m_view->chart()->legend()->setVisible(visible);
}

void QtChartCanvas::setLegendAlignment(Qt::Alignment alignment)
{
    m_view->chart()->legend()->setAlignment(alignment);
}

void QtChartCanvas::update()
{
    m_view->chart()->update();
}

void QtChartCanvas::render(QPainter& painter, const QRect& target)
{
    // With no source given, the whole view is drawn, scaled to fit target.
    m_view->render(&painter, QRectF(target));
}
