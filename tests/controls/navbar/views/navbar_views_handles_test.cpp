#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "platform/gdi/gdi_handles.h"

#include <gtest/gtest.h>

namespace
{
using NavBarViewHandles = NavBarViewsTest;

// A paint must give back every handle it takes: one left in the handle tables is still
// reachable, so only a count that stays flat over many repaints shows the leak. The Office 2003
// views mix their expand signs pixel by pixel.
TEST_F(NavBarViewHandles, RepaintingEveryViewLeavesNoHandleBehind)
{
    MakeRegionBar();
    ShowForm();
    for (Integer view = 0; view <= 13; ++view) {
        Bar->SetView(view);
        Bar->Repaint();  // the first paint fills the view's caches
        const std::size_t before = LiveGdiHandleCount();
        for (int i = 0; i < 1000; ++i)
            Bar->Repaint();
        EXPECT_EQ(LiveGdiHandleCount(), before) << "view " << view;
    }
}

} // namespace
