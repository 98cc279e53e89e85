// Stored layouts of grid views (the Tnm files), restored into a view over a
// small table. A layout that is refused or names no view leaves the view as
// it was; a layout that is taken saves as a text that, restored into a fresh
// view and saved again, gives the same text.
#include "FuzzInput.h"
#include "SmallGridView.h"
#include "WidgetFuzzerStart.h"
#include "platform/grid/layout/GridLayout.h"

namespace {

constexpr grid::GridLayoutOptions kEverything{true, true};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto view = fuzz::freshGridView();
    const QByteArray before = grid::GridLayout::saveToBytes(*view, kEverything);
    bool restored = false;
    try {
        restored = grid::GridLayout::restoreFromBytes(*view, fuzz::bytes(data, size), kEverything);
    } catch (const grid::GridLayoutError&) {
    }
    const QByteArray after = grid::GridLayout::saveToBytes(*view, kEverything);
    if (!restored) {
        if (after != before) fuzz::fail("a refused layout changed the view", before, after);
        return 0;
    }
    const auto again = fuzz::freshGridView();
    try {
        grid::GridLayout::restoreFromBytes(*again, after, kEverything);
    } catch (const grid::GridLayoutError& e) {
        fuzz::fail("a saved layout is refused", after, e.what());
    }
    const QByteArray second = grid::GridLayout::saveToBytes(*again, kEverything);
    if (second != after) fuzz::fail("save, restore, save gives another text", after, second);
    return 0;
}
