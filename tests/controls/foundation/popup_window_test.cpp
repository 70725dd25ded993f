/*
 * Checks how a popup window places itself around its owner rectangle and how its frame adds to its
 * size. The fixture holds one popup at a time. The placement test only calculates positions, the
 * frame test runs through show and close cycles, and the last test reads border widths without
 * showing the window.
 */
#include "controls/foundation/popup_window.h"

#include "tests/controls/foundation/foundation_app_test_support.h"

#include <memory>

namespace
{

class PopupWindowTest : public FoundationAppTest
{
protected:
    void TearDown() override
    {
        // The popup is destroyed while the base fixture is still set up; left to the member's
        // destructor, it would outlive the base TearDown.
        Popup.reset();
        FoundationAppTest::TearDown();
    }
    TcxPopupWindow& MakePopup()
    {
        // The assignment destroys the popup of an earlier call, so a reference obtained before
        // dangles after the next call.
        Popup = std::make_unique<TcxPopupWindow>();
        return *Popup;
    }
    std::unique_ptr<TcxPopupWindow> Popup;
};

}  // namespace

TEST_F(PopupWindowTest, PlacementFlipsToTheRoomierSideAndStaysInTheWorkArea)
{
    struct Case
    {
        const char* Name;
        TcxPopupDirection Direction;
        TcxPopupAlign AlignHorz, AlignVert;
        TRect Owner;  // screen coordinates; the work area is 800 x 600
        TSize Size;
        TPoint Expected;
    };
    // A popup that does not fit flips only if the other side has more room. For the combo, 570 +
    // 100 passes 600, with 30 pixels below and 550 above, so its top is 550 - 100 = 450. Along the
    // other axis it is shifted instead: 700 + 150 passes 800, so its left is 800 - 150 = 650.
    const Case cases[] = {
        {"below the owner", pdVertical, pwaBefore, pwaAfter, Rect(100, 100, 200, 120), {150, 100}, {100, 120}},
        {"right edges aligned", pdVertical, pwaAfter, pwaAfter, Rect(100, 100, 200, 120), {150, 100}, {50, 120}},
        {"combo at the bottom opens above", pdVertical, pwaBefore, pwaAfter, Rect(100, 550, 200, 570), {150, 100},
         {100, 450}},
        {"less room above too: stays below, hanging off", pdVertical, pwaBefore, pwaAfter, Rect(100, 60, 200, 80),
         {150, 560}, {100, 80}},
        {"above flips below when the top has less room", pdVertical, pwaBefore, pwaBefore, Rect(100, 30, 200, 50),
         {150, 100}, {100, 50}},
        {"pushed left to end at the work area", pdVertical, pwaBefore, pwaAfter, Rect(700, 100, 780, 120),
         {150, 100}, {650, 120}},
        {"centred and wider than the work area", pdVertical, pwaCenter, pwaAfter, Rect(100, 100, 200, 120),
         {900, 100}, {0, 120}},
        {"right of the owner flips left", pdHorizontal, pwaAfter, pwaBefore, Rect(700, 100, 780, 120), {150, 100},
         {550, 100}},
        {"beside, bottom edges aligned, kept inside", pdHorizontal, pwaAfter, pwaAfter, Rect(100, 10, 200, 40),
         {150, 100}, {200, 0}},
    };
    for (const Case& c : cases) {
        TcxPopupWindow& popup = MakePopup();
        popup.SetDirection(c.Direction);
        popup.SetAlignHorz(c.AlignHorz);
        popup.SetAlignVert(c.AlignVert);
        popup.SetOwnerBounds(c.Owner);
        popup.SetBounds(0, 0, c.Size.cx, c.Size.cy);
        TPoint pos;
        popup.CalculatePosition(pos);
        EXPECT_EQ(pos, c.Expected) << c.Name;
    }
}

TEST_F(PopupWindowTest, ShowingAgainDoesNotGrowTheFrame)
{
    TcxPopupWindow& popup = MakePopup();
    auto* child = new TFocusBox(&popup);
    child->SetParent(&popup);
    child->SetBounds(0, 0, 100, 40);
    popup.SetPopupBorderStyle(pbsDoubleEdge);
    popup.SetBorderSpace(3);
    popup.SetOwnerBounds(Rect(50, 50, 150, 70));
    // The double edge takes 2 pixels and the border space 3, so a shown popup measures 100 + 2 * 5
    // by 40 + 2 * 5.
    EXPECT_EQ(popup.GetFrameWidth(psLeft), 5);
    // Three rounds reveal a frame added again on each show, which would give widths of 110, 120
    // and 130.
    for (int shown = 0; shown < 3; ++shown) {
        popup.ShowPopup();
        EXPECT_EQ(popup.GetWidth(), 110) << "show " << shown;
        EXPECT_EQ(popup.GetHeight(), 50) << "show " << shown;
        EXPECT_EQ(child->GetLeft(), 5);
        EXPECT_EQ(popup.GetBoundsRect(), Rect(50, 70, 160, 120));
        popup.ClosePopup();
    }
    popup.SetPopupBorderStyle(pbsFlat);
    EXPECT_EQ(child->GetLeft(), 0) << "the children move back out of the old frame";
    popup.ShowPopup();
    // The flat edge is 1 pixel, so the frame is 1 + 3 = 4 and the width 100 + 2 * 4.
    EXPECT_EQ(popup.GetWidth(), 108);
    EXPECT_EQ(popup.GetClientBounds(), Rect(4, 4, 104, 44));
}

TEST_F(PopupWindowTest, BorderWidthsByStyle)
{
    TcxPopupWindow& popup = MakePopup();
    const std::pair<TcxPopupBorderStyle, Integer> cases[] = {{pbsNone, 0}, {pbsFlat, 1}, {pbs3D, 1}, {pbsDoubleEdge, 2}};
    for (const auto& [style, width] : cases) {
        popup.SetPopupBorderStyle(style);
        EXPECT_EQ(popup.GetBorderWidth(psBottom), width);
    }
}
