/*
 * Drives a real scroll bar on a form with simulated mouse input and a clock that the tests
 * advance, then reads its position, layout, scroll codes and painted pixels. The fixture's bar is
 * the target of the mouse helpers; further bars are made where a test needs another shape or a
 * fresh state. Timing, dragging, range checks, repainting and theme changes are covered. Input is
 * posted or moved first and the message queue pumped before results are read.
 */
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/scroll_bar.h"
#include "controls/foundation/visual_styles.h"

#include "platform/forms/colors.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <functional>
#include <limits>
#include <vector>

namespace
{

class ScrollBarTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because MakeBar uses the form as both owner and parent.
        FoundationFormTest::SetUp();
        Bar = MakeBar(sbVertical, Rect(20, 20, 37, 220));
        ShowForm();
    }
    TcxScrollBar* MakeBar(TScrollBarKind kind, const TRect& bounds)
    {
        auto* bar = new TcxScrollBar(Form);
        // The kind is set before the bounds because changing it swaps width and height; the other
        // way round, a horizontal bar would end up turned.
        bar->SetKind(kind);
        bar->SetParent(Form);
        bar->SetBoundsRect(bounds);
        // The handler records each scroll code and, when ForcePosition is set, overwrites the
        // proposed position as an application's handler may.
        bar->OnScroll = TScrollEvent([this](TObject*, TScrollCode code, Integer& pos) {
            Scrolls.push_back(code);
            if (ForcePosition)
                pos = *ForcePosition;
        });
        return bar;
    }
    // The bar as its paint shows it.
    std::vector<TColor> Picture(TcxScrollBar* bar)
    {
        CanvasBitmap target(bar->GetWidth(), bar->GetHeight());
        bar->PaintTo(target.DC(), 0, 0);
        std::vector<TColor> pixels;
        for (int y = 0; y < bar->GetHeight(); ++y)
            for (int x = 0; x < bar->GetWidth(); ++x)
                pixels.push_back(target.At(x, y));
        return pixels;
    }
    // The conversion uses the fixture's Bar, so Press, MoveTo and Release cannot be aimed at
    // another bar made in a test.
    TPoint Screen(const TPoint& client) { return test_driver::ScreenPointOf(Bar->GetHandle(), client); }
    void Press(const TPoint& client)
    {
        test_driver::MoveMouse(Screen(client));
        PostNativeMouse(NativeMouseAction::Press, Screen(client));
        test_driver::PumpUntilIdle();
    }
    // Unlike Press and Release, this does not pump the queue itself; the tests do so before they
    // check the result.
    void MoveTo(const TPoint& client) { test_driver::MoveMouse(Screen(client)); }
    void Release(const TPoint& client)
    {
        PostNativeMouse(NativeMouseAction::Release, Screen(client));
        test_driver::PumpUntilIdle();
    }

    TcxScrollBar* Bar = nullptr;
    std::vector<TScrollCode> Scrolls;
    std::optional<Integer> ForcePosition;
};

}  // namespace

TEST_F(ScrollBarTest, APageAreaIsOneCheckerboardCountedFromTheCanvasOriginWhateverItsSize)
{
    // Larger than the kept pattern in both directions and at odd offsets, so every seam shows.
    const TRect page{3, 5, 293, 261};
    for (const bool pressed : {false, true}) {
        CanvasBitmap target(300, 270);
        FillScrollBarPage(target.Canvas.get(), page, pressed);
        const COLORREF odd = ColorToRGB(pressed ? cl3DDkShadow : clBtnHighlight);
        const COLORREF even = ColorToRGB(pressed ? clBlack : clBtnFace);
        int wrong = 0;
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool inside = x >= page.Left && x < page.Right && y >= page.Top && y < page.Bottom;
                // The parity comes from canvas coordinates and not from the page's corner, so
                // neighbouring page areas join without a visible break. Outside the page the
                // bitmap must keep its white ground.
                const COLORREF expected = !inside ? ColorToRGB(clWhite) : (x + y) % 2 != 0 ? odd : even;
                // The counter rises for each wrong pixel, but only the first three are reported,
                // which keeps a broken pattern from flooding the log.
                if (COLORREF(target.At(x, y)) != expected && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << (pressed ? " pressed" : "");
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScrollBarTest, ArrowPressRepeatsAfter400ThenEvery60MillisecondsWhileOverTheArrow)
{
    Bar->SetScrollParams(0, 1000, 0, 10);
    const TPoint arrow{8, 190};  // the second arrow of a 200-pixel bar
    Press(arrow);
    EXPECT_EQ(Bar->GetPosition(), 1) << "once at once";
    // Stopping at 399 and then adding 1 pins the first delay to exactly 400 ms. After that, 60 ms
    // give one step and 120 ms give two.
    test_driver::AdvanceClock(399);
    EXPECT_EQ(Bar->GetPosition(), 1);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(Bar->GetPosition(), 2) << "once after 400 ms";
    test_driver::AdvanceClock(60);
    EXPECT_EQ(Bar->GetPosition(), 3);
    test_driver::AdvanceClock(120);
    EXPECT_EQ(Bar->GetPosition(), 5) << "every 60 ms";

    MoveTo({8, 100});  // off the arrow: repetition pauses
    test_driver::PumpUntilIdle();
    // The button stays down during these 300 ms, enough for five steps at 60 ms, yet the position
    // must hold.
    test_driver::AdvanceClock(300);
    EXPECT_EQ(Bar->GetPosition(), 5);
    MoveTo(arrow);
    test_driver::PumpUntilIdle();
    // On return the short interval applies straight away; the 400 ms delay is not waited for
    // again.
    test_driver::AdvanceClock(60);
    EXPECT_EQ(Bar->GetPosition(), 6) << "resumes at 60 ms";
    Release(arrow);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(Bar->GetPosition(), 6);
    EXPECT_EQ(Scrolls.back(), scEndScroll);
    EXPECT_EQ(Bar->GetPressedPart(), sbpNone);
}

TEST_F(ScrollBarTest, ADraggedThumbSnapsBackFarFromTheBarAndResumesNearIt)
{
    Bar->SetScrollParams(0, 100, 0, 10);
    const TRect thumb = Bar->GetLayout().Rect(sbpThumbnail);
    // With the range 0..100 and a page of 10 the thumb spans 17 to 33, so the grab point is y =
    // 21, 4 pixels inside it.
    const TPoint grab{8, thumb.Top + 4};
    Press(grab);
    EXPECT_EQ(Bar->GetPressedPart(), sbpThumbnail);
    MoveTo({8, grab.Y + 75});
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Bar->GetPosition(), 46);  // MulDiv(91, 75, 150)
    EXPECT_EQ(Bar->GetLayout().Rect(sbpThumbnail).Top, thumb.Top + 75);

    MoveTo({8 + 200, grab.Y + 75});  // 200 pixels sideways: outside the tracking area
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Bar->GetPosition(), 0);
    EXPECT_EQ(Bar->GetLayout().Rect(sbpThumbnail), thumb) << "back where it was grabbed";

    MoveTo({8 + 100, grab.Y + 30});  // within 136 pixels across: the drag goes on
    test_driver::PumpUntilIdle();
    // The distance still counts from the original grab point: 30 pixels from there, whatever the
    // moves in between did.
    EXPECT_EQ(Bar->GetLayout().Rect(sbpThumbnail).Top, thumb.Top + 30);
    Release({8 + 100, grab.Y + 30});
    EXPECT_EQ(Bar->GetPosition(), 18);  // MulDiv(91, 30, 150)
    EXPECT_EQ(Scrolls.back(), scEndScroll);
}

TEST_F(ScrollBarTest, RangeChecksAcceptNegativeMinimumsAndRefuseOversizedPages)
{
    // The first call has its minimum above its maximum; the second asks for a page of 11 in the
    // ten values 0..9. Both must be refused before any field is written, so the bar keeps its
    // maximum of 100.
    EXPECT_THROW(Bar->SetScrollParams(10, 5, 0, 0), EInvalidOperation);
    EXPECT_THROW(Bar->SetScrollParams(0, 9, 0, 11), EInvalidOperation);
    EXPECT_EQ(Bar->GetMax(), 100) << "nothing changed";
    // The range -100..-50 holds 51 values, so 51 is the largest page it accepts.
    EXPECT_NO_THROW(Bar->SetScrollParams(-100, -50, -80, 51));
    EXPECT_EQ(Bar->GetPosition(), -80);
    try {
        Bar->SetScrollParams(0, -1, 0, 0);
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Scrollbar property out of range");
    }
    Bar->SetPosition(500);
    // SetPosition limits to the maximum itself and not to the last page start, which would be -50
    // - 51 + 1 = -100.
    EXPECT_EQ(Bar->GetPosition(), -50) << "clamped into the range";
}

TEST_F(ScrollBarTest, KindTurnsTheBarAndScrollPositionsAreClamped)
{
    auto* bar = MakeBar(sbHorizontal, Rect(100, 20, 221, 37));
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->GetWidth(), 17);
    EXPECT_EQ(bar->GetHeight(), 121);

    Bar->SetScrollParams(0, 100, 50, 10);
    // The line-down click would propose 51; the handler replaces it with 1000, which the bar cuts
    // to its maximum of 100.
    ForcePosition = 1000;
    Press({8, 190});
    EXPECT_EQ(Bar->GetPosition(), 100) << "OnScroll's position is clamped";
    Release({8, 190});
}

TEST_F(ScrollBarTest, ABarTooShortForAThumbIgnoresClicksBetweenItsArrows)
{
    auto* bar = MakeBar(sbVertical, Rect(100, 20, 117, 60));  // track of 6 pixels
    bar->SetScrollParams(0, 100, 0, 10);
    EXPECT_FALSE(bar->GetLayout().HasThumb());
    // The point lies in the 6-pixel track between the arrows at 17 and 23. With no thumb to page
    // towards, it belongs to no part.
    EXPECT_EQ(bar->GetPartAt({8, 20}), sbpNone);
}

// A bar keeps the picture it painted: after each change that shows, it paints what a bar that never
// painted shows in the same state.
TEST_F(ScrollBarTest, ABarPaintedAgainAfterAChangeShowsWhatANewBarInThatStateShows)
{
    const COLORREF face = RGB(40, 120, 200);
    const int faceIndex = COLOR_BTNFACE;
    // The entries change the state behind the kept picture in different ways. "size and back" ends
    // where it began, so the bar must show its original picture after passing through another
    // size. The system colour entry leaves the bar itself untouched and changes a global setting.
    const std::pair<const char*, std::function<void(TcxScrollBar*)>> changes[] = {
        {"position", [](TcxScrollBar* bar) { bar->SetScrollParams(0, 100, 60, 10); }},
        {"page", [](TcxScrollBar* bar) { bar->SetScrollParams(0, 100, 0, 60); }},
        {"no thumb", [](TcxScrollBar* bar) { bar->SetScrollParams(0, 9, 0, 10); }},
        {"disabled", [](TcxScrollBar* bar) { bar->SetEnabled(false); }},
        {"look and feel", [](TcxScrollBar* bar) { bar->GetLookAndFeel()->SetKind(lfStandard); }},
        {"size", [](TcxScrollBar* bar) { bar->SetBounds(20, 20, 17, 120); }},
        {"size and back", [](TcxScrollBar* bar) {
             bar->SetBounds(20, 20, 17, 120);
             bar->SetBounds(20, 20, 17, 200);
         }},
        {"kind", [](TcxScrollBar* bar) { bar->SetKind(sbHorizontal); }},
        {"system colour", [&](TcxScrollBar*) { SetSysColors(1, &faceIndex, &face); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TcxScrollBar* painted = MakeBar(sbVertical, Rect(20, 20, 37, 220));
        painted->SetScrollParams(0, 100, 20, 10);
        // The result is dropped on purpose: this first paint fills the picture the bar keeps, so a
        // stale one would show up in the comparison.
        Picture(painted);
        change(painted);
        TcxScrollBar* fresh = MakeBar(sbVertical, Rect(20, 20, 37, 220));
        fresh->SetScrollParams(0, 100, 20, 10);
        change(fresh);
        EXPECT_TRUE(Picture(painted) == Picture(fresh));
        delete painted;
        delete fresh;
        // The colour change is system-wide and would carry over into later cases and tests.
        ResetSysColors();
    }
}

TEST_F(ScrollBarTest, AThemeChangeRepaintsTheBar)
{
    FakeTheme::Reset(u"NormalColor", {u"ScrollBar"});
    FakeTheme::Install();
    TcxScrollBar* bar = MakeBar(sbHorizontal, Rect(60, 20, 181, 37));  // listens while the library is bound
    test_driver::PumpUntilIdle();
    // No update region may be pending here, or the check after the theme message would pass
    // without a repaint request from the bar.
    ASSERT_FALSE(GetUpdateRect(bar->GetHandle(), nullptr, FALSE));
    FakeTheme::Active = false;  // the user switches to the classic style
    // SendMessage returns only after the message has been handled, so the update region can be
    // read without pumping; pumping could paint the bar and clear it.
    SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0);
    EXPECT_TRUE(GetUpdateRect(bar->GetHandle(), nullptr, FALSE));
    EXPECT_EQ(bar->GetMinThumbLength(), 8);
    // The bar goes before the fake theme is removed, so it does not outlive the library it was
    // created with.
    delete bar;
    FakeTheme::Remove();
}

TEST_F(ScrollBarTest, ASkinFindsTheBarThroughTheSkinHandlerInterface)
{
    // The interface is looked up both from an interface pointer and from a plain object pointer;
    // the form serves as the counterexample without it.
    EXPECT_TRUE(Supports<IcxSkinHandler>(static_cast<IcxSkinHandler*>(Bar)));
    EXPECT_TRUE(Supports(static_cast<TObject*>(Bar), IcxSkinHandler::IID));
    EXPECT_FALSE(Supports(static_cast<TObject*>(Form), IcxSkinHandler::IID));
}

TEST_F(ScrollBarTest, AThumbPressedAndReleasedInPlaceKeepsThePosition)
{
    struct Case
    {
        Integer Max, Position, PageSize;
    };
    // A track has fewer pixels than most of these ranges have positions, so going through the
    // thumb loses precision. Without a page, position 500 of 1000 sits at MulDiv(149, 500, 1000) =
    // 75 pixels, which reads back as MulDiv(1000, 75, 149) = 503. A click that does not move the
    // thumb must therefore keep the stored position.
    const Case cases[] = {{1000, 500, 0}, {1000, 333, 0}, {1000, 500, 10}, {100, 1, 10}};
    for (const Case& c : cases) {
        Bar->SetScrollParams(0, c.Max, c.Position, c.PageSize);
        const TRect thumb = Bar->GetLayout().Rect(sbpThumbnail);
        const TPoint grab{8, thumb.Top + thumb.Height() / 2};
        Press(grab);
        Release(grab);
        EXPECT_EQ(Bar->GetPosition(), c.Position) << "pressed and released at " << c.Position;

        // Dragged away and brought back to the grab point: the thumb is where it began.
        Press(grab);
        MoveTo({8, grab.Y + 20});
        test_driver::PumpUntilIdle();
        // The position has to change first, so that the return to the grab point really restores
        // it.
        EXPECT_NE(Bar->GetPosition(), c.Position);
        MoveTo(grab);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Bar->GetLayout().Rect(sbpThumbnail), thumb);
        Release(grab);
        EXPECT_EQ(Bar->GetPosition(), c.Position) << "dragged back to " << c.Position;
    }
}

TEST_F(ScrollBarTest, ArrowsAtTheEndsOfTheWholeIntegerRangeStayThere)
{
    constexpr Integer kMax = std::numeric_limits<Integer>::max();
    constexpr Integer kMin = std::numeric_limits<Integer>::min();
    // A step of 10 beyond either end would overflow an Integer and could wrap to the opposite end;
    // the position must stop at the limit. The page is 0, so the maximum itself can be reached.
    Bar->SetSmallChange(10);
    Bar->SetScrollParams(0, kMax, kMax, 0);
    Press({8, 190});
    Release({8, 190});
    EXPECT_EQ(Bar->GetPosition(), kMax) << "a line down from the end";
    Bar->SetScrollParams(kMin, kMax, kMin, 0);
    Press({8, 5});
    Release({8, 5});
    EXPECT_EQ(Bar->GetPosition(), kMin) << "a line up from the start";
    const TRect thumb = Bar->GetLayout().Rect(sbpThumbnail);
    EXPECT_EQ(thumb.Top, 17) << "the thumb at the start of its track";
}
