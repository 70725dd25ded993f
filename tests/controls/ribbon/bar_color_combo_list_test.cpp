/*
 * Opens a colour combo's list from a toolbar, moves the highlight with the arrow keys and reads a
 * pixel of the combo's box after each key, then closes the list with Esc.
 */
#include "controls/ribbon/bar_color_combo.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <gtest/gtest.h>

namespace
{
using ColorComboList = ExtraItems2;

// While its list is open the combo's box shows the entry the list highlights, repainted as the
// highlight moves, before anything else paints.
TEST_F(ColorComboList, TheBoxShowsTheHighlightedEntryAtOnce)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccList");
    combo->SetWidth(140);
    combo->SetColor(clBlack);
    Toolbar({combo});
    auto* control = ControlOf<TdxBarColorComboControl>(combo);
    ASSERT_NE(control, nullptr);
    const TRect box = control->GetParts()[kEditPartBox];
    // A point 12 pixels inside the box's left edge, at half its height, falls on the colour
    // swatch.
    const TPoint swatch{box.Left + 12, (box.Top + box.Bottom) / 2};
    HWND bar = control->GetBarControl()->Handle();
    test_driver::Click(PartCentre(control, kEditPartButton));
    ASSERT_TRUE(combo->GetDroppedDown());
    struct Step
    {
        WORD Key;
        COLORREF Shown;
    } steps[] = {{VK_DOWN, 0x000080}, {VK_DOWN, 0x008000}, {VK_UP, 0x000080}};
    for (const Step& step : steps) {
        test_driver::PressKey(step.Key);
        // The test pumps no messages before reading, so the box must be repainted by the time
        // PressKey returns. The steps go down, down and up, so the third shows the first colour
        // again.
        EXPECT_EQ(test_driver::ReadWindowPixel(bar, swatch), step.Shown) << step.Key;
    }
    EXPECT_EQ(combo->GetColor(), clBlack) << "the highlight is not taken before Enter";
    test_driver::PressKey(VK_ESCAPE);
}
}  // namespace
