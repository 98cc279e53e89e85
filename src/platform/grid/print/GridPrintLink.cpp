/*
 * Turns a grid view into prepared report pages and passes them to the preview, the printer or the
 * PDF writer. prepare() takes the export table, collects widths and footer texts for the visible
 * columns, and lets PageBuilder stack the rows onto pages. Header and footer texts come in a
 * second pass, since they may quote the total page count. Positions are in pixels at 96 per inch,
 * while the settings are in millimetres. The pages are built anew for each output, so they follow
 * the view and settings of that moment.
 */
#include "platform/grid/print/GridPrintLink.h"

#include "platform/grid/export/ExportTable.h"
#include "platform/grid/export/GridExport.h"
#include "platform/grid/print/PageSetupDialog.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/preview/PreviewDialog.h"
#include "platform/report/render/PdfExporter.h"
#include "platform/report/render/ReportPrinter.h"

#include <QHeaderView>
#include <QTableView>

namespace grid {

namespace {

// 96 pixels per inch over 25.4 mm per inch, about 3.78; an A4 width of 210 mm becomes roughly 794
// pixels.
constexpr double PixelsPerMm = 96.0 / 25.4;

struct PageFrame
{
    QSizeF size;    // pixels
    QRectF body;    // pixels
    double headerY; // top of the page header texts
    double footerY; // bottom of the page footer texts
};

PageFrame frameOf(const PageSettings& s)
{
    // The size is already turned for landscape, so the margins apply to the sheet as it is read.
    const QSizeF mm = s.pageSizeMm();
    PageFrame f;
    f.size = mm * PixelsPerMm;
    f.body = QRectF(s.marginLeft * PixelsPerMm, s.marginTop * PixelsPerMm,
                    (mm.width() - s.marginLeft - s.marginRight) * PixelsPerMm,
                    (mm.height() - s.marginTop - s.marginBottom) * PixelsPerMm);
    f.headerY = s.headerDistance * PixelsPerMm;
    // The footer distance is measured from the lower edge. On a 297 mm high page with a distance
    // of 10 mm, the texts end at about 1122.5 - 37.8 = 1084.7 pixels.
    f.footerY = f.size.height() - s.footerDistance * PixelsPerMm;
    return f;
}

report::PreparedItem textItem(const QRectF& rect, const QString& text, double size, bool bold,
                              report::HAlign align, bool framed)
{
    report::PreparedItem item;
    item.kind = report::ItemKind::Text;
    item.rect = rect;
    item.text = text;
    item.font.family = QStringLiteral("DejaVu Sans");
    item.font.size = size;
    if (bold) item.font.style = report::FontStyle::Bold;
    item.hAlign = align;
    item.vAlign = report::VAlign::Center;
    if (framed)
        item.frame = report::FrameSide::Left | report::FrameSide::Top | report::FrameSide::Right |
                     report::FrameSide::Bottom;
    return item;
}

// Places the table's rows on pages; header and footer texts are added once the page count is known.
class PageBuilder
{
public:
    PageBuilder(const PageSettings& settings, const ExportTable& table, const QList<double>& widths,
                const QStringList& footer)
        : m_settings(settings), m_frame(frameOf(settings)), m_table(table), m_widths(widths), m_footer(footer)
    {
        double total = 0;
        for (double w : m_widths)
            total += w;
        // Columns are only ever shrunk, never stretched. Widths totalling 1000 on a body of 700
        // give 0.7, hence rows 14 high and a font of 5.6.
        m_scale = settings.shrinkToWidth && total > m_frame.body.width() ? m_frame.body.width() / total : 1.0;
        // Row height and font have lower limits while the widths do not: at a scale of 0.4 rows
        // stay at 10 instead of 8, and the font at 4 instead of 3.2.
        m_rowHeight = qMax(10.0, 20.0 * m_scale);
        m_fontSize = qMax(4.0, 8.0 * m_scale);
    }

    // Walks the rows once with m_y as the writing position. Even a table without rows yields one
    // page, holding the title if there is one and the captions.
    QList<report::PreparedPage> build()
    {
        newPage();
        if (!m_settings.title.isEmpty()) {
            m_page.items.push_back(textItem(QRectF(m_frame.body.left(), m_y, m_frame.body.width(), 26),
                                            m_settings.title, 14, true, report::HAlign::Center, false));
            // The title box is 26 high and the step 30, leaving a gap of 4 above the captions. It
            // is drawn before the loop, so later pages do not repeat it.
            m_y += 30;
        }
        captionRow();
        for (const ExportRow& row : m_table.rows) {
            // Tested before drawing, so a row is never split between pages. The test runs once per
            // row: a row too tall even for a fresh page is still placed and the loop moves on.
            if (m_y + m_rowHeight > m_frame.body.bottom()) {
                newPage();
                captionRow();
            }
            if (row.kind == ExportRow::Group) {
                groupLine(row);
                continue;
            }
            QStringList texts;
            for (const ExportCell& cell : row.cells)
                texts << cell.text;
            line(texts, row.kind == ExportRow::GroupFooter);
        }
        if (!m_footer.isEmpty()) {
            // The view's footer comes once, after the last row. If it needs a new page, it stands
            // there without captions.
            if (m_y + m_rowHeight > m_frame.body.bottom()) newPage();
            line(m_footer, true);
        }
        // newPage() stores a page only when the next one begins, so the last one has to be added
        // here.
        m_pages << m_page;
        return m_pages;
    }

private:
    void newPage()
    {
        // On the first call there is no page to store yet; m_started keeps a blank sheet from
        // being put in front.
        if (!m_page.items.empty() || m_started) m_pages << m_page;
        m_started = true;
        m_page = report::PreparedPage{};
        m_page.sizeMm = m_settings.pageSizeMm();
        m_page.sizePixels = m_frame.size;
        m_page.orientation =
            m_settings.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
        m_y = m_frame.body.top();
    }

    void captionRow()
    {
        QStringList captions;
        for (const ExportColumn& c : m_table.columns)
            captions << c.caption;
        line(captions, true);
    }

    // A group row across the table's width, indented by its level.
    void groupLine(const ExportRow& row)
    {
        // Added up from the scaled columns, so the group box ends flush with the cells above and
        // below it.
        double width = 0;
        for (double w : m_widths)
            width += w * m_scale;
        // At level 2 and full scale the indent is 24, so the text starts 26 pixels in. Its box is
        // narrowed by the same amount, which keeps the right edge in place.
        const double indent = row.level * 12.0 * m_scale;
        // The frame is an item of its own without text, so that indenting the text does not move
        // the border.
        m_page.items.push_back(textItem(QRectF(m_frame.body.left(), m_y, width, m_rowHeight), {}, m_fontSize,
                                        true, report::HAlign::Left, true));
        m_page.items.push_back(
            textItem(QRectF(m_frame.body.left() + indent + 2, m_y, width - indent - 2, m_rowHeight),
                     row.groupText, m_fontSize, true, report::HAlign::Left, false));
        m_y += m_rowHeight;
    }

    void line(const QStringList& texts, bool bold)
    {
        double x = m_frame.body.left();
        // Texts, widths and table columns are matched by position. The shorter of texts and widths
        // ends the line, and surplus entries are not drawn.
        for (int c = 0; c < texts.size() && c < m_widths.size(); ++c) {
            const double w = m_widths[c] * m_scale;
            // Right alignment applies to plain rows only; captions, group footers and the view's
            // footer are bold and start at the left.
            const auto align =
                m_table.columns[c].rightAligned && !bold ? report::HAlign::Right : report::HAlign::Left;
            m_page.items.push_back(
                textItem(QRectF(x, m_y, w, m_rowHeight), texts[c], m_fontSize, bold, align, true));
            x += w;
        }
        m_y += m_rowHeight;
    }

    // The settings and the table are held by reference and must outlive the builder. In prepare()
    // both do, as the builder is a temporary there.
    const PageSettings& m_settings;
    PageFrame m_frame;
    const ExportTable& m_table;
    QList<double> m_widths;
    QStringList m_footer;
    double m_scale = 1;
    double m_rowHeight = 20;
    double m_fontSize = 8;
    double m_y = 0;
    bool m_started = false;
    report::PreparedPage m_page;
    QList<report::PreparedPage> m_pages;
};

// Runs after build(), because pages.size() is the final total only then. Pages are numbered from
// 1.
void addPageTexts(QList<report::PreparedPage>& pages, const PageSettings& s, const QDateTime& printed)
{
    const PageFrame f = frameOf(s);
    const report::HAlign aligns[3] = {report::HAlign::Left, report::HAlign::Center, report::HAlign::Right};
    for (int p = 0; p < pages.size(); ++p) {
        for (int i = 0; i < 3; ++i) {
            // The three texts share one box as wide as the body; only their alignment sets them
            // apart.
            const QString header =
                expandPageText(s.headerTexts[size_t(i)], p + 1, int(pages.size()), printed);
            const QString footer =
                expandPageText(s.footerTexts[size_t(i)], p + 1, int(pages.size()), printed);
            // Lines are counted after expansion, at 14 pixels each. A header grows downwards from
            // headerY and a footer upwards from footerY, so a two-line footer starts 28 pixels
            // above it.
            const int headerLines = int(header.count(QLatin1Char('\n'))) + 1;
            const int footerLines = int(footer.count(QLatin1Char('\n'))) + 1;
            if (!header.isEmpty())
                pages[p].items.push_back(
                    textItem(QRectF(f.body.left(), f.headerY, f.body.width(), 14.0 * headerLines), header, 8,
                             false, aligns[i], false));
            if (!footer.isEmpty())
                pages[p].items.push_back(textItem(
                    QRectF(f.body.left(), f.footerY - 14.0 * footerLines, f.body.width(), 14.0 * footerLines),
                    footer, 8, false, aligns[i], false));
        }
    }
}

} // namespace

GridPrintLink::GridPrintLink(GridTableView* view, QObject* parent) : QObject(parent), m_view(view) {}

GridPrintLink::~GridPrintLink() = default;

std::shared_ptr<report::PreparedReport> GridPrintLink::prepare(const QDateTime& printed) const
{
    auto prepared = std::make_shared<report::PreparedReport>();
    // The view is held by a QPointer, which turns null when the view is destroyed. The result is
    // then a report without pages, not a null pointer.
    if (!m_view) return prepared;
    const ExportTable table = exportTableOf(*m_view, m_settings.title);
    QList<double> widths;
    QStringList footer;
    const QHeaderView* header = m_view->tableView()->horizontalHeader();
    bool anySummary = false;
    // Walks the header in visual order, so columns the user moved print where they are seen.
    // PageBuilder matches by position, so this walk must pick the same columns in the same order
    // as the export table.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // A header section without a grid column behind it is skipped before at() is called.
        if (logical >= m_view->columns().count()) continue;
        const GridColumn* c = m_view->columns().at(logical);
        if (!c->isVisible()) continue;
        widths << qMax(20, c->width());
        footer << m_view->footerText(c);
        anySummary = anySummary || !footer.last().isEmpty();
    }
    // An empty list tells build() to leave the line out, which also spares a blank bold row when
    // no column has a footer text.
    if (!m_view->footerVisible() || !anySummary) footer.clear();
    QList<report::PreparedPage> pages = PageBuilder(m_settings, table, widths, footer).build();
    addPageTexts(pages, m_settings, printed);
    prepared->pages() = pages;
    return prepared;
}

void GridPrintLink::preview(QWidget* parent)
{
    // Called before prepare(), since the hook may change the settings the pages are built from.
    // Printing and PDF export do not call it.
    if (beforePreview) beforePreview(*this);
    report::PreviewDialog dialog(prepare(), parent);
    dialog.exec();
}

bool GridPrintLink::print(const QString& printerName, QWidget* parent)
{
    return report::printPrepared(*prepare(), printerName, parent);
}

void GridPrintLink::exportPdf(const QString& path)
{
    // Report errors are rethrown as the grid's own type, so callers handle one exception for grid
    // exports. Other exceptions pass through unchanged.
    try {
        report::exportToPdf(*prepare(), path, nullptr, m_settings.title);
    } catch (const report::ReportError& e) {
        throw GridExportError(e.what());
    }
}

bool GridPrintLink::pageSetup(QWidget* parent)
{
    PageSetupDialog dialog(m_settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Copied back only after acceptance; pages prepared earlier keep the old settings.
    m_settings = dialog.settings();
    return true;
}

} // namespace grid
