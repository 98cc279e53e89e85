// GRIDDESIGN texts of report definitions, read into a view over a small
// table. Whether read whole or stopped at a section that cannot be read (the
// sections before it stay applied), the view saves as a text that reads
// whole into a fresh view and saves again as the same text, but for the
// columns' IDs.
#include "FuzzInput.h"
#include "GridDesignRoundTrip.h"
#include "WidgetFuzzerStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto view = fuzz::freshGridView();
    fuzz::GridDefinition definition;
    TKrvGridDesignParts parts = definition.parts();
    QString failed;
    ReadGridDesign(fuzz::bytes(data, size), *view, parts, failed);
    const QByteArray saved = WriteGridDesign(*view, parts);
    const QByteArray resaved = fuzz::readIntoFreshViewAndSave(saved);
    if (fuzz::withoutColumnIds(resaved) != fuzz::withoutColumnIds(saved))
        fuzz::fail("save, read, save gives another text", saved, resaved);
    return 0;
}
