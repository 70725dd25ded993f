#include "platform/gdi/gdi_handles.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"

#include <gtest/gtest.h>

namespace
{
using BarPainterHandles = StyledPainterTest;

// A paint must give back every pen, brush, bitmap and DC it takes: one left in the handle tables
// is still reachable, so only a count that stays flat over many repaints shows the leak.
TEST_F(BarPainterHandles, RepaintingAToolbarOfEveryStyleLeavesNoHandleBehind)
{
    AddGlyphButton("Open", "Open");
    AddButton("Save", "Save");
    for (const TdxBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11}) {
        UseStyle(style);
        TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
        bar->Repaint();  // the first paint fills the painter's caches
        const std::size_t before = LiveGdiHandleCount();
        for (int i = 0; i < 1000; ++i)
            bar->Repaint();
        EXPECT_EQ(LiveGdiHandleCount(), before) << "style " << int(style);
    }
}

} // namespace
