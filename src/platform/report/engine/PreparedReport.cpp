/*
 * Scales report fonts so that their pixel height does not depend on the device's resolution, and
 * collects the texts of a prepared page in reading order.
 */
#include "platform/report/engine/PreparedReport.h"

#include "platform/report/model/Units.h"

#include <QPaintDevice>
#include <algorithm>

namespace report {

namespace {
QFont makeFont(const FontSpec& spec, double deviceDpi)
{
    QFont f(spec.family);
    // Qt multiplies a point size by the device's dpi, so it is scaled the other way first: 10
    // points at 192 dpi become 5. The floor is there because QFont rejects sizes of zero or less.
    f.setPointSizeF(std::max(0.5, spec.size * kDesignDpi / deviceDpi));
    f.setBold(spec.style.testFlag(FontStyle::Bold));
    f.setItalic(spec.style.testFlag(FontStyle::Italic));
    f.setUnderline(spec.style.testFlag(FontStyle::Underline));
    f.setStrikeOut(spec.style.testFlag(FontStyle::StrikeOut));
    return f;
}
} // namespace

QFont FontSpec::font(const QPaintDevice* device) const
{
    return makeFont(*this, device->logicalDpiY());
}

QFont FontSpec::designFont() const
{
    return makeFont(*this, kDesignDpi);
}

QStringList PreparedReport::pageTexts(int page) const
{
    std::vector<const PreparedItem*> texts;
    for (const PreparedItem& item : m_pages.at(page).items)
        if (item.kind == ItemKind::Text) texts.push_back(&item);
    // Stable, so texts with the same top and left keep their order on the page.
    std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem* a, const PreparedItem* b) {
        if (a->rect.top() != b->rect.top()) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PreparedItem* item : texts)
        out.append(item->text);
    return out;
}

} // namespace report
