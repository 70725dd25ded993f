#include "controls/bars/bar_menu_animation.h"
#include "platform/rtl/libraries.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/timers.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_menu_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
std::vector<TSize> Frames(const TdxBarAnimationParams& p)
{
    std::vector<TSize> frames;
    for (int i = 1; i <= MenuAnimationFrameCount(p); ++i)
        frames.push_back(MenuAnimationFrameSize(p, i, p.ClientWidth));
    return frames;
}

TRect WindowRectOf(HWND wnd)
{
    RECT r;
    GetWindowRect(wnd, &r);
    return r;
}

TSize ClientSizeOf(HWND wnd)
{
    RECT r;
    GetClientRect(wnd, &r);
    return {r.Right - r.Left, r.Bottom - r.Top};
}
} // namespace

TEST(MenuAnimationFrames, UnfoldGrowsBothSidesBySteps)
{
    // 300 x 200: the difference is -100, so the width leads by 100 and the height sets the count.
    const TdxBarAnimationParams wide = MakeMenuAnimationParams(maUnfold, false, false, {50, 60, 354, 264}, {300, 200});
    EXPECT_EQ(wide.AspectDifference, -100);
    EXPECT_EQ(wide.Step, 8);
    EXPECT_EQ(wide.Shown, (TRect{0, 0, 100, 0}));
    EXPECT_EQ(wide.NonClientWidth, 4);
    EXPECT_EQ(wide.NonClientHeight, 4);
    const std::vector<TSize> frames = Frames(wide);
    ASSERT_EQ(frames.size(), 25u);
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(frames[std::size_t(i - 1)], (TSize{100 + 8 * i, 8 * i})) << i;
    EXPECT_EQ(frames.back(), (TSize{300, 200}));

    // A tall menu: the height leads and the width sets the count; the last frame may fall short.
    const TdxBarAnimationParams tall = MakeMenuAnimationParams(maUnfold, false, false, {0, 0, 100, 260}, {100, 260});
    EXPECT_EQ(tall.Shown, (TRect{0, 0, 0, 160}));
    const std::vector<TSize> tallFrames = Frames(tall);
    ASSERT_EQ(tallFrames.size(), 12u);
    EXPECT_EQ(tallFrames[0], (TSize{8, 168}));
    EXPECT_EQ(tallFrames.back(), (TSize{96, 256}));
}

TEST(MenuAnimationFrames, SlideGrowsOnlyTheHeight)
{
    const TdxBarAnimationParams p = MakeMenuAnimationParams(maSlide, false, false, {0, 0, 124, 104}, {120, 100});
    EXPECT_EQ(p.Step, 17);
    EXPECT_EQ(p.AspectDifference, 0);
    EXPECT_EQ(p.Shown, (TRect{0, 0, 120, 0}));
    const std::vector<TSize> frames = Frames(p);
    const std::vector<TSize> want = {{120, 17}, {120, 34}, {120, 51}, {120, 68}, {120, 85}};
    EXPECT_EQ(frames, want);
}

TEST(MenuAnimationFrames, ExtentBelowOneStepHasNoFrame)
{
    struct Case
    {
        TdxBarMenuAnimations Kind;
        TSize Client;
        int Frames;
    } cases[] = {
        {maSlide, {80, 16}, 0}, {maSlide, {80, 17}, 1}, {maUnfold, {7, 30}, 0},
        {maUnfold, {30, 7}, 0}, {maUnfold, {8, 8}, 1}, {maUnfold, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        const TdxBarAnimationParams p =
            MakeMenuAnimationParams(c.Kind, false, false, {0, 0, c.Client.cx, c.Client.cy}, c.Client);
        EXPECT_EQ(MenuAnimationFrameCount(p), c.Frames) << int(c.Kind) << " " << c.Client.cx << "x" << c.Client.cy;
    }
}

// Where the previous frame's pixels go and which bands come from the image, for a 100 x 60 menu
// now 40 x 30 after showing 32 x 22.
TEST(MenuAnimationFrames, CopiedBandsByDirection)
{
    struct Case
    {
        const char* Name;
        bool Left, Up;
        TPoint MoveTo;
        TRect Band0, Band1;
        TPoint Source0, Source1;
    } cases[] = {
        // Downward: the image hangs from the client's bottom; the top band and the right band.
        {"down right", false, false, {0, 8}, {0, 0, 40, 8}, {32, 8, 40, 30}, {0, 30}, {32, 38}},
        // Downward and to the left: the image hangs from the bottom-right corner.
        {"down left", true, false, {8, 8}, {0, 0, 40, 8}, {0, 8, 8, 30}, {60, 30}, {60, 38}},
        // Upward: the image starts at the top-left corner; the bottom band and the right band.
        {"up", false, true, {0, 0}, {0, 22, 40, 30}, {32, 0, 40, 22}, {0, 22}, {32, 0}},
    };
    for (const Case& c : cases) {
        const TdxBarAnimationParams p = MakeMenuAnimationParams(maUnfold, c.Left, c.Up, {0, 0, 100, 60}, {100, 60});
        const TdxBarAnimationFrameCopies copies = MenuAnimationFrameCopies(p, {0, 0, 32, 22}, 40, 30);
        EXPECT_EQ(copies.MoveTo, c.MoveTo) << c.Name;
        EXPECT_EQ(copies.Bands[0], c.Band0) << c.Name;
        EXPECT_EQ(copies.Bands[1], c.Band1) << c.Name;
        EXPECT_EQ(copies.Sources[0], c.Source0) << c.Name;
        EXPECT_EQ(copies.Sources[1], c.Source1) << c.Name;
    }
}

namespace
{
class MenuAnimationTest : public MenuTest
{
protected:
    // Opens the popup menu (made once) with the given animation.
    TdxBarSubMenuControl* OpenAnimated(TdxBarMenuAnimations kind, int items = 6)
    {
        Manager->SetMenuAnimations(kind);
        if (Popup == nullptr)
            NewPopup(items);
        Popup->Animate = true;
        TdxBarSubMenuControl* menu = Open(100, 100);
        TimersWhileOpen = ActiveTimerCount();
        return menu;
    }
    // The timers alive right after opening, the animation's own among them while it runs.
    int TimersWhileOpen = 0;
};
} // namespace

// Frames follow the window timer on the virtual clock; each shows the image anchored at the
// corner the menu grows from; the last tick puts the window at its exact size.
TEST_F(MenuAnimationTest, FramesRunFromTheTimerToTheFinalPlacement)
{
    TdxBarSubMenuControl* menu = OpenAnimated(maSlide, 8);
    ASSERT_NE(menu, nullptr);
    TdxBarMenuAnimation* animation = menu->GetAnimation();
    ASSERT_NE(animation, nullptr);
    const TdxBarAnimationParams params = animation->Params();
    EXPECT_FALSE(IsWindowVisible(menu->Handle())) << "the first frame shows the window";
    // The image holds the drawn menu: the first item's caption crosses its middle row.
    const TRect first = Popup->GetItemLinks()->GetLink(0)->GetItemRect();
    std::set<COLORREF> colours;
    for (int x = first.Left; x < first.Right; ++x)
        colours.insert(GetPixel(animation->ImageDC(), x, (first.Top + first.Bottom) / 2));
    EXPECT_GE(colours.size(), 2u);
    EXPECT_GE(animation->FrameCount(), 2);
    for (int i = 1; i <= animation->FrameCount(); ++i) {
        test_driver::AdvanceClock(kMenuAnimationFrameInterval);
        ASSERT_EQ(menu->GetAnimation(), animation);
        EXPECT_EQ(animation->FramesDrawn(), i);
        EXPECT_TRUE(IsWindowVisible(menu->Handle()));
        EXPECT_EQ(ClientSizeOf(menu->Handle()), (TSize{params.ClientWidth, i * 17})) << i;
        // A slide opening downward shows the menu's bottom rows first.
        const int h = i * 17;
        for (int y : {0, h / 2, h - 1})
            EXPECT_EQ(test_driver::ReadPixel(menu->ClientToScreen({params.ClientWidth / 2, y})),
                      GetPixel(animation->ImageDC(), params.ClientWidth / 2, params.ClientHeight - h + y))
                << "frame " << i << " row " << y;
    }
    test_driver::AdvanceClock(kMenuAnimationFrameInterval);
    EXPECT_EQ(menu->GetAnimation(), nullptr);
    EXPECT_EQ(WindowRectOf(menu->Handle()),
              (TRect{params.Left, params.Top, params.Left + params.ClientWidth + params.NonClientWidth,
                     params.Top + params.ClientHeight + params.NonClientHeight}));
    EXPECT_EQ(ActiveTimerCount(), TimersWhileOpen - 1) << "the frame timer is gone";
}

TEST_F(MenuAnimationTest, KeyOrClickStopsAtTheFinalPlacement)
{
    for (int way = 0; way < 2; ++way) {
        TdxBarSubMenuControl* menu = OpenAnimated(maUnfold);
        ASSERT_NE(menu->GetAnimation(), nullptr);
        const TdxBarAnimationParams params = menu->GetAnimation()->Params();
        test_driver::AdvanceClock(2 * kMenuAnimationFrameInterval);
        ASSERT_NE(menu->GetAnimation(), nullptr);
        EXPECT_LT(ClientSizeOf(menu->Handle()).cy, params.ClientHeight);
        if (way == 0) {
            SendMessage(menu->Handle(), WM_KEYDOWN, VK_SHIFT, 0);
        } else {
            SendMessage(menu->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
            SendMessage(menu->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        }
        test_driver::PumpUntilIdle();
        ASSERT_EQ(Popup->GetBarControl(), menu) << way;
        EXPECT_EQ(menu->GetAnimation(), nullptr) << way;
        EXPECT_EQ(ClientSizeOf(menu->Handle()), (TSize{params.ClientWidth, params.ClientHeight})) << way;
        EXPECT_TRUE(IsWindowVisible(menu->Handle())) << way;
        // The frame timer went with the animation (a click may start timers of its own).
        if (way == 0) {
            EXPECT_EQ(ActiveTimerCount(), TimersWhileOpen - 1);
        }
        test_driver::AdvanceClock(5 * kMenuAnimationFrameInterval);
        EXPECT_EQ(ClientSizeOf(menu->Handle()), (TSize{params.ClientWidth, params.ClientHeight})) << way;
        menu->Close();
        test_driver::PumpUntilIdle();
    }
}

TEST_F(MenuAnimationTest, MenuDestroyedWhileAnimatingLeavesNoTimer)
{
    TdxBarSubMenuControl* menu = OpenAnimated(maUnfold);
    ASSERT_NE(menu->GetAnimation(), nullptr);
    const int before = ActiveTimerCount() - TimersWhileOpen;
    test_driver::AdvanceClock(kMenuAnimationFrameInterval);
    EXPECT_EQ(menu->GetAnimation()->FramesDrawn(), 1);
    menu->Close();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(ActiveTimerCount(), before) << "no timer of the gone menu is left";
    // Time goes on without a frame or a placement for the gone window.
    test_driver::AdvanceClock(10 * kMenuAnimationFrameInterval);
}

TEST_F(MenuAnimationTest, FadeAndNoneShowAtOnce)
{
    for (TdxBarMenuAnimations kind : {maNone, maFade}) {
        TdxBarSubMenuControl* menu = OpenAnimated(kind);
        EXPECT_EQ(menu->GetAnimation(), nullptr) << int(kind);
        EXPECT_TRUE(IsWindowVisible(menu->Handle())) << int(kind);
        menu->Close();
        test_driver::PumpUntilIdle();
    }
}

namespace
{
struct MenuFadeCall
{
    HWND Window;
    DWORD Time, Flags;
};
std::vector<MenuFadeCall> gMenuFadeCalls;

// Stands in for the system's animated display: records the call and shows the window as it ends.
BOOL RecordingAnimateWindow(HWND wnd, DWORD time, DWORD flags)
{
    gMenuFadeCalls.push_back({wnd, time, flags});
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return TRUE;
}
} // namespace

// Where USER32 offers the animated display, a fading menu blends in over 150 ms through it; other
// kinds, and a system without it, show the window at once.
TEST_F(MenuAnimationTest, AFadeBlendsInThroughTheSystemsAnimationWhenOffered)
{
    struct Case
    {
        const char* Name;
        bool Offered;
        TdxBarMenuAnimations Kind;
        bool Fades;
    };
    const Case cases[] = {
        {"offered, fade", true, maFade, true},
        {"offered, none", true, maNone, false},
        {"not offered, fade", false, maFade, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RegisterLibraryEntry("user32", "AnimateWindow", c.Offered ? reinterpret_cast<void*>(&RecordingAnimateWindow) : nullptr);
        gMenuFadeCalls.clear();
        TdxBarSubMenuControl* menu = OpenAnimated(c.Kind);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(IsWindowVisible(menu->Handle()));
        ASSERT_EQ(gMenuFadeCalls.size(), c.Fades ? 1u : 0u);
        if (c.Fades) {
            EXPECT_EQ(gMenuFadeCalls[0].Window, menu->Handle());
            EXPECT_EQ(gMenuFadeCalls[0].Time, 150u);
            EXPECT_EQ(gMenuFadeCalls[0].Flags, AW_BLEND);
        }
        menu->Close();
        test_driver::PumpUntilIdle();
    }
    RegisterLibraryEntry("user32", "AnimateWindow", static_cast<void*>(nullptr));
}
