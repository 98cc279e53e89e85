#pragma once

#include "forms/base/SIMPLE.h"

#include <memory>

class QComboBox;
class QPagedPaintDevice;
class QTabBar;
class QChartView;
class QBarSeries;
class QBarSet;
class QPieSeries;
class QBarCategoryAxis;
class QValueAxis;
class ChartCanvas;
namespace db {
class Dataset;
class Field;
} // namespace db

// The chart of a query result (the data module's dsGrafik): bars over a
// date category, otherwise a pie; in detail or summed per category.
class TFGrafik : public TFSimple
{
    Q_OBJECT

public:
    explicit TFGrafik(QWidget* Owner = nullptr);
    ~TFGrafik() override;

    // Fills the field lists from dsGrafik's fields, maximizes and draws.
    void FormShow() override;
    // "&Grafiği Hazırla": draws again.
    void BtnPostClick() override;
    void cbXFieldsChange();
    void cbYFieldsChange();
    // "ÖZET" shows the sums per category of the data module's q, "DETAY" q itself.
    void tcDetayOzetChange();
    // Prints after a question.
    void ReportClick();
    // Draws the chart of the chosen fields.
    void GrafikCiz();
    // The chart on Printer (any paged device): landscape, 5 % of the page as margins.
    void PrintChart(QPagedPaintDevice& Printer);

    // Whether a field of this kind is a value (else a category).
    static bool IsValueField(const db::Field& Field);

    QComboBox* cbXFields;
    QComboBox* cbYFields;
    QTabBar* tcDetayOzet;
    QChartView* GChart;
    QBarSeries* BarSeries;
    QBarSet* BarSet;
    QPieSeries* PieSeries;
    QBarCategoryAxis* BottomAxis;
    QValueAxis* LeftAxis;
    QPushButton* BtnYazdir;
    std::unique_ptr<db::Dataset> qOzet;

private:
    std::unique_ptr<ChartCanvas> m_canvas;

    void FillFieldLists();
    void DrawBars(const db::Dataset& Data, const db::Field& Category, const db::Field& Value);
    void DrawPie(const db::Dataset& Data, const db::Field& Category, const db::Field& Value);
};
