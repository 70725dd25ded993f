/*
 * Loads the region bar from its form description and drives it with posted mouse input, checking
 * the links, captions, scrolling, colours and hints a user would meet. ShowRegion comes first in
 * each test, because the other helpers work on the bar it loads. The point helpers read the
 * current layout, and Mouse() posts an action at such a point and pumps messages until idle, so
 * its effects can be checked on the next line. Pixels are read from the window or from the bar's
 * off-screen bitmap.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/navbar/navbar_hint_window.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/screen.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/font_substitution.h"
#include "platform/user/cursors.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"

namespace
{

// The region dialog's bar loaded from its form description, in the real task pane view.
class NavBarRegionBarTest : public NavBarViewsTest
{
protected:
    void ShowRegion()
    {
        RegionBar = Load(kRegionForm);
        Host->Show();
        test_driver::PumpUntilIdle();
        // A wParam of 1 says that the application is being activated, so the mouse input that
        // follows arrives as it would in the foreground application.
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
    }
    // This member hides the global Screen() inside the fixture, which is why a test has to write
    // ::Screen() to reach the cursors.
    TPoint Screen(const TPoint& client) { return form_test_driver::ScreenPointOf(RegionBar, client); }
    void Mouse(NativeMouseAction action, const TPoint& client)
    {
        PostNativeMouse(action, Screen(client));
        test_driver::PumpUntilIdle();
    }
    TdxNavBarGroup* Group(Integer index) { return RegionBar->GetGroups()->Items(index); }
    // The point is valid only for the layout it was read from. Ask again after a collapse, a
    // scroll or a resize.
    TPoint LinkPoint(Integer group, Integer link)
    {
        const TRect r = RegionBar->ViewInfo()->LinkViewInfoOf(Group(group)->Links(link))->CaptionRect();
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    TPoint CaptionPoint(Integer group)
    {
        const TRect r = RegionBar->ViewInfo()->GroupViewInfoOf(Group(group))->CaptionRect();
        return TPoint{r.Left + 20, (r.Top + r.Bottom) / 2};
    }
    // The host's client area, as the user sees it.
    void Screenshot(const std::string& name)
    {
        // The picture is copied from the window's own surface, so the paint must be finished
        // before BitBlt runs.
        Host->Repaint();
        test_driver::PumpUntilIdle();
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        picture.SetSize(Host->GetClientWidth(), Host->GetClientHeight());
        HDC dc = GetDC(Host->GetHandle());
        BitBlt(picture.GetCanvas()->GetHandle(), 0, 0, picture.GetWidth(), picture.GetHeight(), dc, 0, 0, SRCCOPY);
        ReleaseDC(Host->GetHandle(), dc);
        SaveScreenshot(picture, name);
    }
    // Set by ShowRegion and null before it. The fixture does not delete it.
    TdxNavBar* RegionBar = nullptr;
};

}  // namespace

TEST_F(NavBarRegionBarTest, HoverClickCollapseExpandAndTheWheel)
{
    ShowRegion();
    ASSERT_EQ(RegionBar->GetView(), 12);
    ASSERT_NE(dynamic_cast<TdxNavBarOffice11Painter*>(RegionBar->Painter()), nullptr);
    EXPECT_FALSE(RegionBar->ScrollBar()->Visible()) << "ten regions fit";

    // Hover: the link is hot and the cursor is the links cursor.
    const TPoint leningrad = LinkPoint(1, 5);
    Mouse(NativeMouseAction::Move, leningrad);
    // The second move reaches a link that is already hot, and the cursor is checked after that.
    Mouse(NativeMouseAction::Move, TPoint{leningrad.X + 1, leningrad.Y});
    EXPECT_EQ(RegionBar->HotTrackedLink(), Group(1)->Links(5));
    EXPECT_EQ(GetCursor(), ::Screen()->GetCursors(dxcrLinks));

    // Clicks reach the one handler with the item's Tag and Caption.
    Mouse(NativeMouseAction::Press, leningrad);
    Mouse(NativeMouseAction::Release, leningrad);
    Mouse(NativeMouseAction::Press, LinkPoint(0, 0));
    Mouse(NativeMouseAction::Release, LinkPoint(0, 0));
    const std::vector<TNavBarHostForm::Click> clicks = {{47, "Ленинградская область"_cp},
                                                        {78, "Норвель и Норвельская область"_cp}};
    // Comparing the whole list also shows that each press and release gave exactly one click, in
    // order.
    EXPECT_EQ(Host->Clicked, clicks);

    // A caption click collapses the group and the next one expands it again.
    Mouse(NativeMouseAction::Press, CaptionPoint(0));
    Mouse(NativeMouseAction::Release, CaptionPoint(0));
    EXPECT_FALSE(Group(0)->GetExpanded());
    // With group 0 collapsed, group 1 has moved up. Expanding must push it below this position
    // again.
    const Integer collapsedTop = RegionBar->ViewInfo()->GroupViewInfoOf(Group(1))->Rect().Top;
    Mouse(NativeMouseAction::Press, CaptionPoint(0));
    Mouse(NativeMouseAction::Release, CaptionPoint(0));
    EXPECT_TRUE(Group(0)->GetExpanded());
    EXPECT_GT(RegionBar->ViewInfo()->GroupViewInfoOf(Group(1))->Rect().Top, collapsedTop);

    // Too low for the content: the window's scroll bar appears and the wheel scrolls.
    Host->SetClientHeight(24 + 200);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(RegionBar->ScrollBar()->Visible());
    const Integer top = RegionBar->ViewInfo()->Groups(0)->Rect().Top;
    // -120 is one wheel notch towards the user, which scrolls down. The content then moves up by
    // the scroll position: a group at 12 would go to -6.
    PostNativeMouse(NativeMouseAction::Wheel, Screen(TPoint{100, 100}), MouseButton::Left, -120);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(RegionBar->ScrollBar()->Position(), 18) << "one line: the sign's size";
    EXPECT_EQ(RegionBar->ViewInfo()->Groups(0)->Rect().Top, top - 18);
}

TEST_F(NavBarRegionBarTest, ScreenshotsClassicAndBlue)
{
    SetTestFontForAllFaces(false);
    ShowRegion();
    Mouse(NativeMouseAction::Move, LinkPoint(1, 2));
    Mouse(NativeMouseAction::Move, LinkPoint(1, 2));
    Screenshot("navbar_region_classic");

    FakeTheme::Install();
    FakeTheme::Reset(u"NormalColor");
    // The bar was built with the classic colours, so after the theme change its colours are read
    // again and its view is recreated before anything is checked.
    RegionBar->ViewInfo()->RefreshColors();
    RegionBar->InvalidateAll(doRecreate);
    test_driver::PumpUntilIdle();  // the layout is rebuilt before the mouse is tracked again
    Mouse(NativeMouseAction::Move, CaptionPoint(1));
    EXPECT_EQ(RegionBar->HotTrackedGroup(), Group(1));
    Screenshot("navbar_region_blue");
    const COLORREF top = ColorToRGB(RegionBar->OffscreenBitmap()->GetCanvas()->GetPixels(2, 2));
    // A COLORREF keeps red in its lowest byte, so the shifts compare red C4, green DA and blue FA
    // in turn. The margin of 3 leaves room for the gradient, which has already begun at row 2.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((top >> shift) & 0xFF), int((0xFADAC4u >> shift) & 0xFF), 3)
            << "the blue task pane's first background colour at the top";
    // The form goes while the fake theme is still installed, so the bar does not outlive the theme
    // it was drawn with. The pointer is cleared because it would otherwise dangle.
    delete Host;
    Host = nullptr;
    FakeTheme::Remove();
}

TEST_F(NavBarRegionBarTest, ALinkHintGoesToItsEventFirstThenToTheHintPainter)
{
    ShowRegion();
    RegionBar->SetShowLinksHint(true);
    Group(1)->Links(0)->GetItem()->SetHint("Архангельск|подробности"_cp);
    std::vector<AnsiString> offered;
    // Captured by reference, so the same handler can refuse the hint later without being assigned
    // again.
    bool handle = true;
    RegionBar->OnCustomDrawLinkHint = TdxNavBarCustomDrawLinkHintEvent(
        [&](TObject*, TCanvas* canvas, TdxNavBarItemLink*, const AnsiString& hint, const TRect& r, bool& handled) {
            offered.push_back(hint);
            canvas->GetBrush()->SetColor(clRed);
            canvas->FillRect(r);
            handled = handle;
        });
    Mouse(NativeMouseAction::Move, LinkPoint(1, 0));
    // Moves the test clock on so that the hint's delay runs out without real waiting.
    test_driver::AdvanceClock(1000);
    test_driver::PumpUntilIdle();
    TdxNavBarHintWindow* window = RegionBar->HintWindow();
    ASSERT_TRUE(window->IsShowing());
    ASSERT_FALSE(offered.empty());
    // Only the part before the "|" is offered; the rest is the long form of the hint.
    EXPECT_EQ(offered.back(), "Архангельск"_cp);
    // Near the bottom right corner, inside the border and away from the start of the text.
    const TPoint inside{window->GetClientWidth() - 3, window->GetClientHeight() - 3};
    EXPECT_EQ(test_driver::ReadWindowPixel(window->GetHandle(), inside), ColorToRGB(clRed)) << "handled: left as drawn";

    // The handler still paints the box red but now reports it as not handled, so the hint painter
    // must cover the red.
    handle = false;
    window->Invalidate();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadWindowPixel(window->GetHandle(), inside), ColorToRGB(clInfoBk))
        << "the hint painter fills the box in the hint style's colour";
}
