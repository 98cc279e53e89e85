// Legacy list layouts (.rpr) as a report definition imports them. A layout
// that is refused gives the definition nothing (it takes a layout only once
// read whole); one that is taken gives its first line, cut before any ORDER
// BY, as the SQL, and a GRIDDESIGN that reads whole into a view, which then
// saves as a text that reads into a fresh view and saves again as the same
// text, but for the columns' IDs.
#include "FuzzInput.h"
#include "GridDesignRoundTrip.h"
#include "WidgetFuzzerStart.h"
#include "reporting/tool/definition/RprImport.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = RprLines(fuzz::bytes(data, size));
    if (lines.isEmpty()) return 0;
    TRprLayout layout;
    try {
        layout = ParseRprLayout(lines);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!lines.first().startsWith(layout.Sql) ||
        layout.Sql.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
        fuzz::fail("the SQL is not the first line cut before ORDER BY", lines.first().toUtf8(),
                   layout.Sql.toUtf8());
    if (layout.GridDesign.isEmpty()) return 0;
    const QByteArray saved = fuzz::readIntoFreshViewAndSave(layout.GridDesign);
    const QByteArray resaved = fuzz::readIntoFreshViewAndSave(saved);
    if (fuzz::withoutColumnIds(resaved) != fuzz::withoutColumnIds(saved))
        fuzz::fail("save, read, save gives another text", saved, resaved);
    return 0;
}
