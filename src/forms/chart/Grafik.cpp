/*
 * Shows a query result as a chart and prints it. The field lists, the tabs and the draw button all
 * lead to GrafikCiz, which clears the canvas, looks up the chosen fields in the dataset behind
 * FSDM->dsGrafik, sorts the rows and hands the canvas plain labels and numbers. The tabs first
 * point that shared data source at the data module's q or at this window's own summary query.
 * FormShow fills the field lists before the first drawing, which reads its field names from them.
 */
#include "forms/chart/Grafik.h"

#include "core/data/SDM.h"
#include "core/messages/MessageDialogs.h"
#include "forms/chart/ChartCanvas.h"
#include "forms/chart/ChartModule.h"
#include "forms/chart/ChartSummary.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/printsupport/FullPage.h"
#include "platform/printsupport/PrintModule.h"
#include "platform/stop/UserError.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/WallClock.h"
#include "platform/ui/GuardedHandler.h"

#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

// The bar colour, $FF8000 in blue-green-red notation.
const QColor BarColour(0x00, 0x80, 0xFF);

bool isDateKind(db::FieldKind kind)
{
    return kind == db::FieldKind::Date || kind == db::FieldKind::DateTime;
}

// Null without the data module, without a dataset or while the dataset is closed; callers then
// list no fields and draw nothing.
db::Dataset* chartData()
{
    db::Dataset* data = FSDM ? FSDM->dsGrafik->dataset() : nullptr;
    return data && data->isActive() ? data : nullptr;
}

QString valueText(double value)
{
    // Grouped thousands and at most two decimals with Turkish separators: 1234.5 becomes 1.234,5.
    return text::formatFloat(QStringLiteral("#,##0.##"), value, text::FormatSettings::turkish());
}

// Category labels must differ: a repeated one gets invisible zero-width spaces.
QStringList distinctLabels(const QStringList& labels)
{
    QStringList distinct;
    QHash<QString, int> seen;
    for (const QString& label : labels) {
        // A new label starts at 0 in the hash, so "A", "B", "A" become "A", "B" and "A" plus one
        // zero-width space. The category axis drops duplicates, which would shift the bars against
        // their labels.
        const int repeats = seen[label]++;
        distinct << label + QString(repeats, QChar(0x200B));
    }
    return distinct;
}

} // namespace

TFGrafik::TFGrafik(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FGrafik"));
    setWindowTitle(QStringLiteral("Grafik"));
    resize(900, 640);
    BtnPost->setText(QStringLiteral("&Grafiği Hazırla"));
    BtnVazgec->setText(QStringLiteral("&Kapat"));
    BtnYazdir = new QPushButton(QStringLiteral("&Yazdır"), Panel1);
    BtnYazdir->setObjectName(QStringLiteral("BtnYazdir"));
    // In a dialog, an auto-default button that has the focus is pressed by Enter.
    BtnYazdir->setAutoDefault(false);
    // The cast is unchecked: Panel1 must have a horizontal box layout. Index 0 puts the button
    // before the inherited ones.
    static_cast<QHBoxLayout*>(Panel1->layout())->insertWidget(0, BtnYazdir);

    auto* layout = new QVBoxLayout(Panel3);
    auto* fields = new QFormLayout;
    cbXFields = new QComboBox(Panel3);
    cbXFields->setObjectName(QStringLiteral("cbXFields"));
    cbYFields = new QComboBox(Panel3);
    cbYFields->setObjectName(QStringLiteral("cbYFields"));
    fields->addRow(QStringLiteral("X Ekseni"), cbXFields);
    fields->addRow(QStringLiteral("Y Ekseni"), cbYFields);
    layout->addLayout(fields);
    tcDetayOzet = new QTabBar(Panel3);
    tcDetayOzet->setObjectName(QStringLiteral("tcDetayOzet"));
    tcDetayOzet->addTab(QStringLiteral("DETAY"));
    tcDetayOzet->addTab(QStringLiteral("ÖZET"));
    layout->addWidget(tcDetayOzet);

    // Throws when the chart module cannot be used, and the window is then not constructed. The
    // chart view belongs to Panel3, the canvas object to this window.
    m_canvas = ChartModule::besideProgram().createCanvas(Panel3);
    m_canvas->widget()->setObjectName(QStringLiteral("GChart"));
    m_canvas->setSeriesNames(QStringLiteral("Series1"), QStringLiteral("Series2"));
    m_canvas->setBarStyle(BarColour, true);
    // Borrowed pointers to the canvas's own objects; this window does not delete them.
    GChart = m_canvas->chartView();
    BarSeries = m_canvas->barSeries();
    BarSet = m_canvas->barSet();
    PieSeries = m_canvas->pieSeries();
    BottomAxis = m_canvas->categoryAxis();
    LeftAxis = m_canvas->valueAxis();
    layout->addWidget(m_canvas->widget(), 1);

    qOzet = std::make_unique<db::Dataset>(QStringLiteral("qOzet"));
    // Connected last, because adding the first tab already emits currentChanged and the handlers
    // need the canvas and qOzet.
    connect(cbXFields, &QComboBox::currentIndexChanged, this, ui::guarded([this] { cbXFieldsChange(); }));
    connect(cbYFields, &QComboBox::currentIndexChanged, this, ui::guarded([this] { cbYFieldsChange(); }));
    connect(tcDetayOzet, &QTabBar::currentChanged, this, ui::guarded([this] { tcDetayOzetChange(); }));
    connect(BtnYazdir, &QPushButton::clicked, this, ui::guarded([this] { ReportClick(); }));
}

// Defined here, where ChartCanvas and db::Dataset are complete types; the header just declares
// them, and unique_ptr needs the full type to delete.
TFGrafik::~TFGrafik() = default;

bool TFGrafik::IsValueField(const db::Field& Field)
{
    // A field of any kind outside this set, Date and DateTime included, is offered as a category.
    constexpr db::FieldKindSet ValueKinds{db::FieldKind::SmallInt, db::FieldKind::Integer,
                                          db::FieldKind::Word,     db::FieldKind::Float,
                                          db::FieldKind::Currency, db::FieldKind::AutoInc};
    return ValueKinds.contains(Field.kind());
}

void TFGrafik::FormShow()
{
    TFSimple::FormShow();
    // Has to come before GrafikCiz, which takes the field names from the lists' current texts.
    FillFieldLists();
    setWindowState(windowState() | Qt::WindowMaximized);
    GrafikCiz();
}

void TFGrafik::FillFieldLists()
{
    // Clearing and filling the lists would emit currentIndexChanged and draw from half-filled
    // lists. The blockers hold until the function returns.
    const QSignalBlocker blockX(cbXFields);
    const QSignalBlocker blockY(cbYFields);
    cbXFields->clear();
    cbYFields->clear();
    if (db::Dataset* data = chartData()) {
        for (int i = 0; i < data->fieldCount(); ++i) {
            const db::Field& field = data->field(i);
            (IsValueField(field) ? cbYFields : cbXFields)->addItem(field.name());
        }
    }
    // An empty list gets index -1, for which currentText is empty.
    cbXFields->setCurrentIndex(cbXFields->count() > 0 ? 0 : -1);
    cbYFields->setCurrentIndex(cbYFields->count() > 0 ? 0 : -1);
}

void TFGrafik::GrafikCiz()
{
    // Cleared before the checks, so that a closed dataset or a field that is not found leaves an
    // empty chart and not the previous one.
    m_canvas->clear();
    db::Dataset* data = chartData();
    // Looked up by name on each drawing, as the dataset behind dsGrafik changes with the tabs. The
    // summary query returns both columns under their own names, so switching tabs finds the chosen
    // fields again.
    const db::Field* category = data ? data->findField(cbXFields->currentText()) : nullptr;
    const db::Field* value = data ? data->findField(cbYFields->currentText()) : nullptr;
    if (category && value) {
        if (isDateKind(category->kind()))
            DrawBars(*data, *category, *value);
        else
            DrawPie(*data, *category, *value);
    }
    m_canvas->update();
}

void TFGrafik::DrawBars(const db::Dataset& Data, const db::Field& Category, const db::Field& Value)
{
    struct Bar
    {
        QDateTime x;
        double y;
    };
    std::vector<Bar> bars;
    for (int row = 0; row < Data.recordCount(); ++row) {
        const QVariant x = Category.valueAt(row);
        // A plain date counts as midnight, which lets dates and date-times be compared on one
        // scale.
        const QDateTime at = x.typeId() == QMetaType::QDate ? text::wallClock(x.toDate(), QTime(0, 0))
                                                            : text::wallClock(x.toDateTime());
        // A value that does not convert to a number counts as 0.
        bars.push_back({at, Value.valueAt(row).toDouble()});
    }
    // The axis places bars in list order, so they are sorted by time here; rows with equal times
    // keep their order in the dataset.
    std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.x < b.x; });
    QStringList labels;
    QList<qreal> values;
    for (const Bar& bar : bars) {
        // The label has no year, so the same day in two years gives the same text, which
        // distinctLabels then tells apart.
        labels << text::formatDateTime(QStringLiteral("dd mmm"), bar.x, text::FormatSettings::turkish());
        values << bar.y;
    }
    // On an empty list both iterators are the end and must not be dereferenced, hence the isEmpty
    // checks below.
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    // The range takes in zero, and the top gets a tenth more room for the value labels above the
    // bars. Values 40 and 200 give 0 to 220, -50 and 100 give -50 to 110, and no rows give 0 to 1.
    m_canvas->drawBars(distinctLabels(labels), values, values.isEmpty() ? 0 : std::min(0.0, *low),
                       values.isEmpty() ? 1 : std::max(0.0, *high) * 1.1);
    // The bars' labels and axes say enough without a legend; DrawPie turns it on again.
    m_canvas->setLegendVisible(false);
}

void TFGrafik::DrawPie(const db::Dataset& Data, const db::Field& Category, const db::Field& Value)
{
    struct Slice
    {
        QString label;
        double value;
    };
    std::vector<Slice> slices;
    for (int row = 0; row < Data.recordCount(); ++row)
        slices.push_back({Category.displayTextAt(row), Value.valueAt(row).toDouble()});
    // Slices run from the smallest value to the largest, with equal values in row order.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const Slice& a, const Slice& b) { return a.value < b.value; });
    QStringList labels;
    QList<qreal> values;
    for (const Slice& slice : slices) {
        labels << slice.label;
        values << slice.value;
    }
    // The shares come back in the order of values, so one index fits labels, values and shares in
    // the loop below.
    const QList<qreal> shares = m_canvas->drawPie(labels, values);
    QStringList sliceLabels;
    QStringList legendTexts;
    for (qsizetype i = 0; i < shares.size(); ++i) {
        // Values 1 and 2 give shares of a third and two thirds, shown as "33,33 %" and "66,67 %"
        // after their labels.
        sliceLabels << labels[i] + QStringLiteral(" ") +
                           text::formatFloat(QStringLiteral("0.##"), shares[i] * 100,
                                             text::FormatSettings::turkish()) +
                           QStringLiteral(" %");
        legendTexts << valueText(values[i]) + QStringLiteral(" ") + labels[i];
    }
    m_canvas->setSliceLabels(sliceLabels);
    m_canvas->setLegendVisible(true);
    m_canvas->setLegendAlignment(Qt::AlignRight);
    // A legend entry repeats its slice's label by default; these texts put the value in place of
    // the percentage.
    m_canvas->setLegendTexts(legendTexts);
}

void TFGrafik::BtnPostClick()
{
    GrafikCiz();
}

void TFGrafik::cbXFieldsChange()
{
    GrafikCiz();
}

void TFGrafik::cbYFieldsChange()
{
    GrafikCiz();
}

void TFGrafik::tcDetayOzetChange()
{
    if (tcDetayOzet->currentIndex() == 1) {
        // The summary is closed before its connection and SQL are replaced, and opened again with
        // the fields chosen now.
        qOzet->close();
        qOzet->setConnection(FSDM->DB);
        // Built from q's own SQL and not from whatever dsGrafik shows, so summaries do not nest
        // when the tab is chosen again.
        qOzet->setSql(ChartSummarySQL(FSDM->q->sql(), cbXFields->currentText(), cbYFields->currentText(),
                                      FSDM->DB->dialect()));
        qOzet->open();
        // Switched after the open, so an exception from it leaves dsGrafik on its former dataset.
        // The data source gets a plain pointer; qOzet stays owned by this window.
        FSDM->dsGrafik->setDataset(qOzet.get());
    } else {
        FSDM->dsGrafik->setDataset(FSDM->q.get());
    }
    GrafikCiz();
}

void TFGrafik::PrintChart(QPagedPaintDevice& Printer)
{
    // The page setup has to precede painter.begin, since the painter takes its size from the
    // device's layout at that point.
    Printer.setPageOrientation(QPageLayout::Landscape);
    printsupport::setFullPage(Printer);
    QPainter painter;
    if (!painter.begin(&Printer)) throw stop::UserError(QStringLiteral("the printer cannot be opened"));
    const QRect page = painter.viewport();
    // A page of 1000 by 700 units gets margins of 50 and 35, which leaves 900 by 630 for the
    // chart.
    const int marginX = page.width() * 5 / 100;
    const int marginY = page.height() * 5 / 100;
    m_canvas->render(painter, page.adjusted(marginX, marginY, -marginX, -marginY));
    // Finishes the output while the device is certain to exist, as the caller owns it.
    painter.end();
}

void TFGrafik::ReportClick()
{
    // Asked before a printer is created, so a refusal has no effect at all.
    if (!Confirm(QStringLiteral("Grafik Yazdırılacaktır. Emin misiniz ?"))) return;
    const std::unique_ptr<printsupport::Printer> printer =
        printsupport::PrintModule::besideProgram().newPrinter(printsupport::Resolution::High);
    // The device belongs to printer, which therefore has to live until the drawing has ended.
    PrintChart(printer->device());
}
