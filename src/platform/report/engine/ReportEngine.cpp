/*
 * Turns a report design and its data sets into finished pages. ReportEngine::run compiles the
 * design, collects the bands of each design page and hands both to a Pass, which walks the data
 * chains row by row. A visible band is laid out and then placed at a vertical cursor, which
 * newPage moves back to the top when the band does not fit. Aggregates, line numbers and page
 * numbers are shared with the layouter through the context, so they must be up to date before a
 * band is laid out.
 */
#include "platform/report/engine/ReportEngine.h"

#include "platform/report/ReportError.h"
#include "platform/report/data/DataSet.h"
#include "platform/report/engine/Aggregates.h"
#include "platform/report/engine/BandChain.h"
#include "platform/report/engine/BandLayouter.h"
#include "platform/report/engine/CompiledDesign.h"
#include "platform/report/engine/EngineContext.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/report/expressions/Ast.h"
#include "platform/report/expressions/Value.h"
#include "platform/report/model/Report.h"
#include "platform/text/WallClock.h"

namespace report {

namespace {

// Thrown by checkCancel to unwind from any depth of nested chains; run turns it into a null
// result.
struct Cancelled
{
};

// Where an aggregate printed on owner resets and which data band it runs
// over when the expression names none.
struct BandRole
{
    Band* dataBand = nullptr;
    Band* groupHeader = nullptr;
};

void addChainRoles(const DataChain& chain, QHash<const Band*, BandRole>& roles)
{
    for (Band* band : {chain.header, chain.data, chain.footer})
        if (band) roles.insert(band, BandRole{chain.data, nullptr});
    for (const GroupLevel& group : chain.groups) {
        // Header and footer share the header as their key, because startGroups resets a group's
        // aggregates by its header.
        roles.insert(group.header, BandRole{chain.data, group.header});
        if (group.footer) roles.insert(group.footer, BandRole{chain.data, group.header});
    }
    for (const DataChain& detail : chain.details)
        addChainRoles(detail, roles);
}

AggregateReset resetFor(BandType owner)
{
    switch (owner) {
    case BandType::GroupHeader:
    case BandType::GroupFooter:
        return AggregateReset::Group;
    case BandType::PageHeader:
    case BandType::PageFooter:
        return AggregateReset::Page;
    case BandType::ReportTitle:
    case BandType::ReportSummary:
        return AggregateReset::Never;
    default:
        return AggregateReset::DataRun;
    }
}

QList<AggregateSite> aggregateSites(const Report& report, const CompiledDesign& design,
                                    const QList<PageBands>& pages)
{
    QList<AggregateSite> sites;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QHash<const Band*, BandRole> roles;
        for (const DataChain& chain : pages[p].chains)
            addChainRoles(chain, roles);
        // Bands outside every chain, such as titles and page footers, aggregate over the first
        // chain's data band unless the expression names another.
        Band* firstData = pages[p].chains.isEmpty() ? nullptr : pages[p].chains.first().data;
        for (Band* band : report.pages().at(p)->bands()) {
            const BandRole role = roles.value(band, BandRole{firstData, nullptr});
            for (const AggregateNode* node : design.aggregatesOf(band)) {
                Band* data = role.dataBand;
                if (!node->bandName().isEmpty()) {
                    // A named band changes only the rows that are summed. When the total resets
                    // still depends on the band that prints it.
                    data = report.findObject<Band>(node->bandName());
                    if (!data || !data->isDataBand())
                        throw ReportError(QStringLiteral("%1: aggregate over unknown data band '%2'")
                                              .arg(band->name(), node->bandName()));
                }
                if (!data)
                    throw ReportError(QStringLiteral("%1: aggregate without a data band").arg(band->name()));
                sites.append(AggregateSite{node, data, resetFor(band->type()), role.groupHeader});
            }
        }
    }
    return sites;
}

} // namespace

// One pass over the design; the second pass of a two-pass run knows the
// page count.
class ReportEngine::Pass
{
public:
    // The context is built from m_aggregates and the layouter from m_context, so these members
    // must stay declared in that order.
    Pass(Report& report, ProgressListener* listener, const CompiledDesign& design,
         const QList<PageBands>& pages, int totalPages)
        : m_report(report), m_listener(listener), m_compiled(design), m_pages(pages),
          m_aggregates(aggregateSites(report, design, pages)), m_context(report, m_aggregates),
          m_layouter(design, m_context)
    {
        m_context.setTotalPages(totalPages);
        m_context.setNow(text::currentWallClock());
    }

    std::unique_ptr<PreparedReport> run()
    {
        m_result = std::make_unique<PreparedReport>();
        const QList<ReportPage*> designPages = m_report.pages();
        // m_pages was collected from the same page list in the same order, so one index serves
        // both.
        for (qsizetype i = 0; i < designPages.size(); ++i)
            runPage(*designPages[i], m_pages[i]);
        return std::move(m_result);
    }

private:
    void checkCancel() const
    {
        // Either the report or the listener can ask to stop.
        if (m_report.cancelRequested() || (m_listener && m_listener->cancelRequested())) throw Cancelled{};
    }

    void runPage(const ReportPage& page, const PageBands& bands)
    {
        m_page = &page;
        m_bands = &bands;
        m_printable = page.printableRect();
        m_firstOfDesignPage = true;
        newPage();
        for (const DataChain& chain : bands.chains)
            runChain(chain);
        showBand(bands.summary);
        finishPage();
        // Makes the next design page's newPage skip finishPage; otherwise a footer would be
        // printed a second time on the page just finished.
        m_current = nullptr;
    }

    // ---- Pages

    void newPage()
    {
        checkCancel();
        // The old page's footer has to print before the page number changes and the page
        // aggregates are reset below.
        if (m_current) finishPage();
        PreparedPage page;
        page.sizeMm = m_page->pageSizeMm();
        page.sizePixels = m_page->pageSizePixels();
        page.orientation = m_page->orientation();
        page.dotMatrix = m_page->isDotMatrix();
        m_result->pages().append(std::move(page));
        // Appending can move the pages in memory, so the pointer is taken again after every
        // append.
        m_current = &m_result->pages().last();
        m_pageNumber = m_result->pageCount();
        m_context.setPageNumber(m_pageNumber);
        m_aggregates.resetPage();
        m_y = m_printable.top();
        m_bottom = m_printable.bottom();
        // Keeps room for the footer: with a printable bottom of 1000 and a footer of 50, body
        // bands end at 950.
        if (m_bands->pageFooter && m_bands->pageFooter->isVisible())
            m_bottom -= m_bands->pageFooter->height();
        // The total is reported as 0 in both passes, even when the second one knows the page
        // count.
        if (m_listener) m_listener->progressChanged(ProgressKind::Preparing, m_pageNumber, 0);
        // The title prints once per design page, above the page header. The flag is cleared before
        // any band is placed.
        if (m_firstOfDesignPage) {
            m_firstOfDesignPage = false;
            if (m_bands->title && m_bands->title->isVisible()) place(layoutOf(*m_bands->title));
        }
        if (m_bands->pageHeader && m_bands->pageHeader->isVisible()) place(layoutOf(*m_bands->pageHeader));
        // Taken after the title and header, so m_y > m_pageTop means that a body band has used
        // space on this page.
        m_pageTop = m_y;
    }

    void finishPage()
    {
        Band* footer = m_bands->pageFooter;
        if (footer && footer->isVisible()) {
            BandLayout layout = layoutOf(*footer);
            // Moves the cursor so that the footer ends exactly at the printable bottom, however
            // far the body got.
            m_y = m_printable.bottom() - layout.height;
            place(std::move(layout));
        }
    }

    BandLayout layoutOf(const Band& band) { return m_layouter.layout(band, m_printable.width()); }

    // Moves the layout's items from band to page coordinates and advances the cursor. It does not
    // check whether the band fits; showBand does that.
    void place(BandLayout layout)
    {
        const QPointF origin(m_printable.left(), m_y);
        for (PreparedItem& item : layout.items) {
            item.rect.translate(origin);
            item.line.translate(origin);
            m_current->items.push_back(std::move(item));
        }
        m_y += layout.height;
    }

    void showBand(Band* band)
    {
        if (!band || !band->isVisible()) return;
        // Ignored at the top of a page, where it would leave a page without body bands.
        if (band->startNewPage() && m_y > m_pageTop) newPage();
        BandLayout layout = layoutOf(*band);
        // With m_bottom at 950, a band of 60 at 900 would end at 960 and moves to a new page. The
        // 0.01 absorbs rounding in the summed heights. A band taller than the page is still placed
        // when nothing is above it, which avoids endless page breaks.
        if (m_y + layout.height > m_bottom + 0.01 && m_y > m_pageTop) {
            newPage();
            // Laid out again because newPage changed the page number and reset the page aggregates
            // that the band may print.
            layout = layoutOf(*band);
        }
        place(std::move(layout));
    }

    // ---- Data

    DataSet* dataSetOf(const Band& band) const
    {
        // A band without a data set name counts as having no rows, so runChain prints nothing for
        // its chain.
        if (band.dataSetName().isEmpty()) return nullptr;
        DataSet* ds = m_report.dataSet(band.dataSetName());
        if (!ds)
            throw ReportError(
                QStringLiteral("%1: data set '%2' is not available").arg(band.name(), band.dataSetName()));
        return ds;
    }

    QVariant groupValue(const GroupLevel& group)
    {
        const Expression* condition = m_compiled.groupCondition(group.header);
        if (!condition) return {};
        try {
            return condition->evaluate(m_context);
        } catch (const ExpressionError& e) {
            // Adds the group header's name, so the message tells which band holds the failing
            // condition.
            throw ReportError(QStringLiteral("%1: %2").arg(group.header->name(), e.message()));
        }
    }

    // Opens the groups from level from inwards, outer headers first. Each level's value is
    // remembered for changedGroup and its aggregates are reset before its header prints.
    void startGroups(const DataChain& chain, qsizetype from, QVariantList& values, int& lineInGroup)
    {
        for (qsizetype g = from; g < chain.groups.size(); ++g) {
            values[g] = groupValue(chain.groups[g]);
            m_aggregates.resetGroup(chain.groups[g].header);
            showBand(chain.groups[g].header);
        }
        lineInGroup = 0;
    }

    void closeGroups(const DataChain& chain, qsizetype downTo)
    {
        // Innermost first, so footers close in the reverse order of their headers; showBand skips
        // a missing footer.
        for (qsizetype g = chain.groups.size() - 1; g >= downTo; --g)
            showBand(chain.groups[g].footer);
    }

    // The first group level whose value differs from the previous row's, or -1.
    qsizetype changedGroup(const DataChain& chain, const QVariantList& values)
    {
        const auto& fs = m_context.formatSettings();
        // Checked from the outermost level, since a change there also restarts every level inside
        // it, even those whose own value stayed the same.
        for (qsizetype g = 0; g < chain.groups.size(); ++g)
            if (!value::equals(groupValue(chain.groups[g]), values[g], fs)) return g;
        return -1;
    }

    void runChain(const DataChain& chain)
    {
        DataSet* ds = dataSetOf(*chain.data);
        const int rows = ds ? ds->rowCount() : 0;
        // Comes before the return for empty data, so a detail without rows does not keep the
        // totals of the previous master row.
        m_aggregates.resetDataRun(chain.data);
        if (rows == 0) return;
        // A detail chain runs in the middle of its master's row, so the master's line numbers are
        // put back at the end.
        const int savedLine = m_context.line(), savedOverall = m_context.lineOverall();
        QVariantList groupValues(chain.groups.size());
        int lineInGroup = 0;
        showBand(chain.header);
        for (int row = 0; row < rows; ++row) {
            // Also checked per row, because many rows may pass without a new page.
            checkCancel();
            ds->setCurrentRow(row);
            // The first row opens every group. Later, with groups country and city, going from (A,
            // X) to (A, Y) gives 1 and reopens only the city; going on to (B, Y) gives 0 and
            // reopens both.
            qsizetype changed = row == 0 ? 0 : changedGroup(chain, groupValues);
            if (changed >= 0 && !chain.groups.isEmpty()) {
                if (row > 0) {
                    // Footers belong to the group that just ended, so they print with its last row
                    // current. The new row is not yet accumulated and cannot leak into their
                    // totals.
                    ds->setCurrentRow(row - 1);
                    closeGroups(chain, changed);
                    ds->setCurrentRow(row);
                }
                startGroups(chain, changed, groupValues, lineInGroup);
            }
            // The first number restarts with each group, the second counts through the whole run:
            // a group opening at row index 3 gets 1 and 4.
            m_context.setLine(++lineInGroup, row + 1);
            // Before showBand, so that an aggregate printed on the data band already includes this
            // row.
            m_aggregates.accumulate(chain.data, m_context);
            showBand(chain.data);
            // Details run once for each master row, while that row is still current in the
            // master's data set.
            for (const DataChain& detail : chain.details)
                runChain(detail);
            m_context.setLine(lineInGroup, row + 1);
        }
        // The last row is still current here, so the remaining footers and the chain's footer
        // print with its values.
        closeGroups(chain, 0);
        showBand(chain.footer);
        m_context.setLine(savedLine, savedOverall);
    }

    Report& m_report;
    ProgressListener* m_listener;
    const CompiledDesign& m_compiled;
    const QList<PageBands>& m_pages;
    AggregateTable m_aggregates;
    EngineContext m_context;
    BandLayouter m_layouter;
    std::unique_ptr<PreparedReport> m_result;
    const ReportPage* m_page = nullptr;
    const PageBands* m_bands = nullptr;
    // Points into m_result's page list; null between design pages.
    PreparedPage* m_current = nullptr;
    QRectF m_printable;
    double m_y = 0;
    // Lowest edge for body bands, above the space kept for the page footer.
    double m_bottom = 0;
    double m_pageTop = 0;
    int m_pageNumber = 0;
    bool m_firstOfDesignPage = true;
};

ReportEngine::ReportEngine(Report& report, ProgressListener* listener)
    : m_report(report), m_listener(listener)
{
}

ReportEngine::~ReportEngine() = default;

std::unique_ptr<PreparedReport> ReportEngine::run()
{
    // Reports the end on every way out, including cancelling and errors.
    const ProgressScope progress(m_listener, ProgressKind::Preparing);

    // The passes keep references to the design and to the collected bands, so both must outlive
    // them.
    const CompiledDesign design(m_report);
    QList<PageBands> pages;
    for (const ReportPage* page : m_report.pages())
        pages.append(collectPageBands(*page));
    try {
        std::unique_ptr<PreparedReport> result = Pass(m_report, m_listener, design, pages, 0).run();
        // The page count is known only after a complete run. If the first pass made 7 pages, a
        // fresh Pass with new aggregates and counters repeats everything with 7 as the total, and
        // its result replaces the first.
        if (design.usesTotalPages())
            result = Pass(m_report, m_listener, design, pages, result->pageCount()).run();
        return result;
    } catch (const Cancelled&) {
        return nullptr;
    }
}

} // namespace report
