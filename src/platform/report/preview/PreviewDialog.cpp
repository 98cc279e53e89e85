/*
 * Builds the preview window and passes its toolbar actions on to the preview widget. The widget
 * holds the current page and zoom, and its signals come back to showPage and showZoom, which
 * refill the two boxes. Typed text is therefore only a request: the box is rewritten from the
 * widget's state afterwards. Printing and PDF export use the prepared report held by the widget
 * and show a ReportError as a message box.
 */
#include "platform/report/preview/PreviewDialog.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/preview/PreviewWidget.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/report/render/ReportPrinter.h"
#include "platform/text/NumberText.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {
// Positions in zoomEntries() of the two fitting entries, after the six percentages at 0 to 5.
// Adding or moving an entry there means changing these too.
constexpr int kPageWidthIndex = 6;
constexpr int kWholePageIndex = 7;
} // namespace

PreviewDialog::PreviewDialog(std::shared_ptr<const PreparedReport> prepared, QWidget* parent)
    : QDialog(parent), m_preview(new PreviewWidget(this))
{
    setObjectName(QStringLiteral("reportPreviewDialog"));
    setWindowTitle(QStringLiteral("Önizleme"));
    // Needs m_preview, which the initializer list has already created, as the buttons connect to
    // it.
    buildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    // Connected before setPreparedReport, whose pageChanged signal fills the page box and the page
    // count.
    connect(m_preview, &PreviewWidget::pageChanged, this, &PreviewDialog::showPage);
    connect(m_preview, &PreviewWidget::zoomChanged, this, &PreviewDialog::showZoom);
    m_preview->setPreparedReport(std::move(prepared));
    // Setting the report emits no zoomChanged, so the box is filled here; otherwise it would show
    // its first entry, 25%.
    showZoom(m_preview->zoom());
    resize(900, 700);
}

void PreviewDialog::setDocumentTitle(const QString& title)
{
    m_title = title;
    // An empty title leaves the window caption alone but is still the one passed to printing and
    // export.
    if (!title.isEmpty()) setWindowTitle(title);
}

QStringList PreviewDialog::zoomEntries()
{
    return {QStringLiteral("25%"),
            QStringLiteral("50%"),
            QStringLiteral("75%"),
            QStringLiteral("100%"),
            QStringLiteral("150%"),
            QStringLiteral("200%"),
            QStringLiteral("Sayfa Genişliği"),
            QStringLiteral("Tam Sayfa")};
}

std::optional<double> PreviewDialog::parseZoomText(const QString& text)
{
    QString digits = text;
    // Blanks and percent signs go wherever they stand, so "150 %" becomes "150" and gives 1.5.
    // Zero and negative numbers are refused below; the upper limit is left to
    // PreviewWidget::setZoom.
    digits.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    const std::optional<double> percent = text::numberFromText(digits);
    if (!percent || *percent <= 0) return std::nullopt;
    return *percent / 100.0;
}

QString PreviewDialog::zoomText(double zoom)
{
    // Rounds to whole percent: 0.334 shows as 33%, which parses back as 0.33.
    return QString::number(std::lround(zoom * 100)) + QLatin1Char('%');
}

QToolButton* PreviewDialog::addButton(const QString& objectName, const QString& caption)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(objectName);
    button->setText(caption);
    // Uses the layout that buildToolBar installs on m_toolBar, so that must exist first. Buttons
    // appear in the order of the calls.
    m_toolBar->layout()->addWidget(button);
    return button;
}

void PreviewDialog::buildToolBar()
{
    m_toolBar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_toolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    connect(addButton(QStringLiteral("btnFirstPage"), QStringLiteral("İlk Sayfa")), &QToolButton::clicked,
            m_preview, &PreviewWidget::firstPage);
    connect(addButton(QStringLiteral("btnPriorPage"), QStringLiteral("Önceki Sayfa")), &QToolButton::clicked,
            m_preview, &PreviewWidget::priorPage);
    m_pageBox = new QLineEdit(m_toolBar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // Enter is reported only for text the validator accepts. The real page count may be lower than
    // this limit; setCurrentPage clamps to it.
    m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
    m_pageBox->setFixedWidth(60);
    bar->addWidget(m_pageBox);
    auto* count = new QLabel(m_toolBar);
    count->setObjectName(QStringLiteral("pageCountLabel"));
    bar->addWidget(count);
    connect(m_pageBox, &QLineEdit::returnPressed, this, &PreviewDialog::pageBoxEntered);
    connect(addButton(QStringLiteral("btnNextPage"), QStringLiteral("Sonraki Sayfa")), &QToolButton::clicked,
            m_preview, &PreviewWidget::nextPage);
    connect(addButton(QStringLiteral("btnLastPage"), QStringLiteral("Son Sayfa")), &QToolButton::clicked,
            m_preview, &PreviewWidget::lastPage);
    connect(addButton(QStringLiteral("btnZoomOut"), QStringLiteral("Küçült")), &QToolButton::clicked,
            m_preview, &PreviewWidget::zoomOut);
    m_zoomBox = new QComboBox(m_toolBar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    // Typed zooms must not become entries, since zoomBoxActivated goes by position.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(zoomEntries());
    bar->addWidget(m_zoomBox);
    // This signal comes from a user's choice, not from setEditText, so showZoom does not lead back
    // here.
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewDialog::zoomBoxActivated);
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, &PreviewDialog::zoomBoxEntered);
    connect(addButton(QStringLiteral("btnZoomIn"), QStringLiteral("Büyüt")), &QToolButton::clicked, m_preview,
            &PreviewWidget::zoomIn);
    connect(addButton(QStringLiteral("btnPrint"), QStringLiteral("Yazdır")), &QToolButton::clicked, this,
            &PreviewDialog::print);
    connect(addButton(QStringLiteral("btnPdf"), QStringLiteral("PDF")), &QToolButton::clicked, this,
            &PreviewDialog::exportPdf);
    bar->addStretch(1);
    connect(addButton(QStringLiteral("btnClose"), QStringLiteral("Kapat")), &QToolButton::clicked, this,
            &QDialog::reject);
}

void PreviewDialog::showPage(int page, int pageCount)
{
    // Page 0 means there are no pages, and the box is left empty.
    m_pageBox->setText(page > 0 ? QString::number(page) : QString());
    // The label has no member; it is found by the object name given in buildToolBar, so both names
    // must match.
    if (auto* label = m_toolBar->findChild<QLabel*>(QStringLiteral("pageCountLabel")))
        label->setText(QStringLiteral("/ %1").arg(pageCount));
}

// The box follows the zoom after every change, whichever way it was made.
void PreviewDialog::showZoom(double zoom)
{
    m_zoomBox->setEditText(zoomText(zoom));
}

void PreviewDialog::pageBoxEntered()
{
    bool ok = false;
    int page = m_pageBox->text().toInt(&ok);
    if (ok) m_preview->setCurrentPage(page);
    // Called directly because no signal comes when the page stays the same. On page 5 of 5, typing
    // 9 is clamped to 5, and this puts the 5 back.
    showPage(m_preview->currentPage(), m_preview->pageCount());
}

void PreviewDialog::zoomBoxActivated(int index)
{
    if (index == kPageWidthIndex)
        m_preview->zoomToPageWidth();
    else if (index == kWholePageIndex)
        m_preview->zoomToWholePage();
    else if (auto zoom = parseZoomText(m_zoomBox->itemText(index)))
        m_preview->setZoom(*zoom);
    // The box now holds the chosen entry's text. Picking "Tam Sayfa" twice changes no zoom the
    // second time and emits nothing, so the percentage is restored here.
    showZoom(m_preview->zoom());
}

void PreviewDialog::zoomBoxEntered()
{
    // Text that is no usable zoom changes nothing, and the next line restores the old value.
    // Typing 5000 asks for 50.0, is clamped to 10.0 and shows as 1000%.
    if (auto zoom = parseZoomText(m_zoomBox->currentText())) m_preview->setZoom(*zoom);
    showZoom(m_preview->zoom());
}

void PreviewDialog::print()
{
    // Also ensures that the report pointer dereferenced below is not null.
    if (!m_preview->hasPages()) return;
    try {
        printPrepared(*m_preview->preparedReport(), m_printerName, this, nullptr, m_title);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void PreviewDialog::exportPdf()
{
    if (!m_preview->hasPages()) return;
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    // The path is empty when the user cancels the file dialog.
    if (path.isEmpty()) return;
    try {
        exportToPdf(*m_preview->preparedReport(), path, nullptr, m_title);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

} // namespace report
