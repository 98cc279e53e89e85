/*
 * Turns the flat band list of a page into chains of data bands in one pass from top to bottom.
 * Headers and group headers wait as pending until a data band takes them, while footers look back
 * to the data band added last. The vertical order of the bands therefore decides what belongs
 * together.
 */
#include "platform/report/engine/BandChain.h"

#include "platform/report/ReportError.h"
#include "platform/report/model/ReportPage.h"

#include <algorithm>

namespace report {

namespace {

// Searches from the innermost group outwards: with groups A and B open, the first footer goes to B
// and the next to A. Returns false when no group is left without a footer.
bool closeGroup(DataChain& chain, Band* footer)
{
    for (qsizetype i = chain.groups.size() - 1; i >= 0; --i) {
        if (!chain.groups[i].footer) {
            chain.groups[i].footer = footer;
            return true;
        }
    }
    return false;
}

class Collector
{
public:
    PageBands run(const ReportPage& page)
    {
        QList<Band*> bands = page.bands();
        // The stable sort keeps the page's own order for bands with the same top.
        std::stable_sort(bands.begin(), bands.end(), [](Band* a, Band* b) { return a->top() < b->top(); });
        for (Band* band : bands)
            add(band);
        return std::move(m_result);
    }

private:
    void add(Band* band)
    {
        switch (band->type()) {
        case BandType::ReportTitle:
            if (!m_result.title) m_result.title = band;
            break;
        case BandType::PageHeader:
            if (!m_result.pageHeader) m_result.pageHeader = band;
            break;
        case BandType::PageFooter:
            if (!m_result.pageFooter) m_result.pageFooter = band;
            break;
        case BandType::ReportSummary:
            if (!m_result.summary) m_result.summary = band;
            break;
        case BandType::Header:
            // A second header before the data band replaces the first.
            m_pendingHeader = band;
            break;
        case BandType::GroupHeader:
            m_pendingGroups.append(GroupLevel{band, nullptr});
            break;
        case BandType::MasterData:
            m_result.chains.append(takePending(band));
            m_inDetail = false;
            break;
        case BandType::DetailData:
            if (m_result.chains.isEmpty())
                throw ReportError(
                    QStringLiteral("%1: a detail band needs a master band above it").arg(band->name()));
            m_result.chains.last().details.append(takePending(band));
            m_inDetail = true;
            break;
        case BandType::GroupFooter:
            addGroupFooter(band);
            break;
        case BandType::Footer:
            addFooter(band);
            break;
        }
    }

    DataChain takePending(Band* data)
    {
        DataChain chain;
        chain.header = m_pendingHeader;
        chain.groups = m_pendingGroups;
        chain.data = data;
        // Cleared so that the next data band does not take over the same header and groups.
        m_pendingHeader = nullptr;
        m_pendingGroups.clear();
        return chain;
    }

    DataChain* lastDetail() { return m_inDetail ? &m_result.chains.last().details.last() : nullptr; }

    // The groups of the current detail come first. A footer they do not need goes to the master's
    // groups, and is dropped when those are closed too.
    void addGroupFooter(Band* band)
    {
        if (m_result.chains.isEmpty()) return;
        if (DataChain* detail = lastDetail(); detail && closeGroup(*detail, band)) return;
        closeGroup(m_result.chains.last(), band);
    }

    // With the bands master, detail, footer, footer, footer, the first footer goes to the detail,
    // the second to the master and the third is dropped.
    void addFooter(Band* band)
    {
        if (m_result.chains.isEmpty()) return;
        if (DataChain* detail = lastDetail(); detail && !detail->footer) {
            detail->footer = band;
            return;
        }
        if (!m_result.chains.last().footer) m_result.chains.last().footer = band;
    }

    PageBands m_result;
    Band* m_pendingHeader = nullptr;
    QList<GroupLevel> m_pendingGroups;
    bool m_inDetail = false;
};

} // namespace

PageBands collectPageBands(const ReportPage& page)
{
    return Collector().run(page);
}

} // namespace report
