/*
 * Checks how windows come to be painted: how invalid areas gather into WM_PAINT, what clips a
 * drawing, and which pixels survive a resize, a scroll or a move. The Painting fixture installs an
 * answer in gRecorderAnswer that looks the window up in FColors; a window with an entry fills its
 * client area with that colour, one without is left to its class brush. A typical test creates
 * windows, enters their colours, pumps until the first paints are done, makes one change and reads
 * pixels, update areas or the message log. Reading before the next pump shows what happened at
 * once, reading after it what a paint added. The surface resize test needs no window and compares
 * WindowSurface with a plain model.
 */
#include "window_test_support.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/user/window_surface.h"

#include <functional>
#include <map>
#include <vector>

using namespace test_driver;

namespace
{

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void Fill(HDC dc, const TRect& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Draws straight into the window, outside any WM_PAINT: the clip is the window's visible region,
// not its update region, and nothing is validated. With DCX_WINDOW the origin moves to the
// window's corner, while the filled rectangle keeps the size of the client area.
void FillWindow(HWND wnd, COLORREF color, DWORD flags = 0)
{
    HDC dc = GetDCEx(wnd, nullptr, flags);
    RECT client{};
    GetClientRect(wnd, &client);
    Fill(dc, client, color);
    ReleaseDC(wnd, dc);
}

class Painting : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // Windows with a colour paint their client area with it and erase nothing.
        gRecorderAnswer = [this](HWND wnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
            // Looked up anew for each message, so a test can change a window's colour between two
            // paints.
            auto it = FColors.find(wnd);
            if (it == FColors.end())
                return false;
            // Claims the erase as done, so the class brush leaves no trace and a pixel shows
            // either the window's colour or what was there before.
            if (msg == WM_ERASEBKGND) {
                result = 1;
                return true;
            }
            // The target DC comes in wParam and there is no BeginPaint, so printing leaves the
            // update region as it is.
            if (msg == WM_PRINTCLIENT) {
                RECT client{};
                GetClientRect(wnd, &client);
                Fill(reinterpret_cast<HDC>(wParam), client, it->second);
                return true;
            }
            if (msg != WM_PAINT)
                return false;
            PAINTSTRUCT paint;
            // The DC is clipped to the update region. Filling the whole client area therefore
            // colours the invalid part alone, which the clipping tests rely on.
            HDC dc = BeginPaint(wnd, &paint);
            RECT client{};
            GetClientRect(wnd, &client);
            Fill(dc, client, it->second);
            EndPaint(wnd, &paint);
            return true;
        };
    }

    // A 100 x 100 popup clipping its one child, both painted in their colours.
    HWND ShowParentAndChild(const TRect& childBounds, COLORREF parentColor, COLORREF childColor, HWND& child)
    {
        const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
        child = CreateChild(top, childBounds);
        // Both colours are entered before the pump that runs the first paints; otherwise those
        // would use the class brush.
        FColors[top] = parentColor;
        FColors[child] = childColor;
        PumpUntilIdle();
        return top;
    }

    // A window without an entry gets the default painting and erasing.
    std::map<HWND, COLORREF> FColors;
};

}  // namespace

TEST_F(Painting, InvalidationMakesOnePaintWithErase)
{
    // Has no entry in FColors on purpose: the erase must come from the class brush.
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    PumpUntilIdle();
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(wnd, &update, FALSE));
    gMessageLog.clear();
    const TRect area{10, 10, 20, 20};
    InvalidateRect(wnd, &area, TRUE);
    EXPECT_TRUE(GetUpdateRect(wnd, &update, FALSE));
    EXPECT_EQ(update, area);
    PumpUntilIdle();
    // The erase is sent from within BeginPaint, while WM_PAINT is being handled, so it is logged
    // second.
    EXPECT_EQ(MessageNames(LoggedMessages(wnd)), MessageNames({WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(GetUpdateRect(wnd, &update, FALSE));
    // The class brush erased the area.
    EXPECT_EQ(ReadPixel({15, 15}), RGB(212, 208, 200));

    gMessageLog.clear();
    InvalidateRect(wnd, &area, FALSE);
    // Validating the whole window takes back the invalidation above, so the pump finds nothing to
    // paint.
    ValidateRect(wnd, nullptr);
    PumpUntilIdle();
    EXPECT_TRUE(LoggedOf(WM_PAINT).empty());
    DestroyWindow(wnd);
}

// An area inside a waiting update of one rectangle leaves the update as it is, yet still asks for
// the erase; any other area joins it as a union of the two.
TEST_F(Painting, InvalidatingAgainJoinsTheWaitingUpdate)
{
    // Waiting is invalidated first and without erase, Added afterwards with it.
    struct Case
    {
        std::vector<TRect> Waiting;
        TRect Added;
    };
    const Case cases[] = {
        {{{10, 10, 60, 60}}, {20, 20, 30, 30}},                    // inside
        {{{10, 10, 60, 60}}, {10, 10, 60, 60}},                    // the same
        {{{10, 10, 60, 60}}, {50, 50, 80, 80}},                    // overlapping
        {{{10, 10, 20, 20}}, {40, 40, 50, 50}},                    // apart
        {{{10, 10, 20, 20}, {40, 40, 50, 50}}, {12, 12, 18, 18}},  // inside one of two
        {{{0, 0, 100, 100}}, {-10, -10, 120, 30}},                 // crossing the client's edge
    };
    // One window serves all cases; the pump at the end of a case empties the update before the
    // next begins.
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    PumpUntilIdle();
    for (const Case& c : cases) {
        // Starts empty and grows by the same areas as the window's update, as an independent
        // reckoning of the union.
        HRGN expected = CreateRectRgn(0, 0, 0, 0);
        for (const TRect& r : c.Waiting) {
            InvalidateRect(wnd, &r, FALSE);
            HRGN part = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
            CombineRgn(expected, expected, part, RGN_OR);
            DeleteObject(part);
        }
        // The request to erase comes from this call alone, so the WM_ERASEBKGND checked below
        // proves that it is kept even where the area adds nothing.
        InvalidateRect(wnd, &c.Added, TRUE);
        HRGN added = CreateRectRgn(c.Added.Left, c.Added.Top, c.Added.Right, c.Added.Bottom);
        HRGN client = CreateRectRgn(0, 0, 100, 100);
        // An update does not reach past the client area: {-10, -10, 120, 30} counts as {0, 0, 100,
        // 30}.
        CombineRgn(added, added, client, RGN_AND);
        CombineRgn(expected, expected, added, RGN_OR);
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(wnd, update, FALSE);
        // Compares the exact shapes. For the two squares that lie apart, a bounding box {10, 10,
        // 50, 50} would take in ground nobody invalidated.
        EXPECT_TRUE(EqualRgn(update, expected)) << c.Added.Left << "," << c.Added.Top;
        gMessageLog.clear();
        PumpUntilIdle();
        EXPECT_EQ(MessageNames(LoggedMessages(wnd)), MessageNames({WM_PAINT, WM_ERASEBKGND}));
        // GetUpdateRgn copies into a region the caller made, so all four are the test's to delete.
        for (HRGN region : {expected, added, client, update})
            DeleteObject(region);
    }
    DestroyWindow(wnd);
}

TEST_F(Painting, UpdateWindowPaintsAtOnceParentBeforeChild)
{
    // Without WS_CLIPCHILDREN the parent's paint also covers the child's area; (20, 20) ends blue
    // because the child is painted after it.
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND child = CreateChild(top, {10, 10, 50, 50});
    FColors[top] = kRed;
    FColors[child] = kBlue;
    gMessageLog.clear();
    // No pump comes before this: it is the update left by creation that is painted here, for the
    // child as well as for the window named.
    UpdateWindow(top);
    EXPECT_EQ(LoggedMessages(nullptr, {WM_PAINT}).size(), 2u);
    ASSERT_EQ(LoggedOf(WM_PAINT).size(), 2u);
    EXPECT_EQ(LoggedOf(WM_PAINT)[0].Wnd, top);
    EXPECT_EQ(LoggedOf(WM_PAINT)[1].Wnd, child);
    EXPECT_EQ(ReadPixel({5, 5}), kRed);
    EXPECT_EQ(ReadPixel({20, 20}), kBlue);
    EXPECT_GT(HeadlessPresentCount(top), 0);
    DestroyWindow(top);
}

TEST_F(Painting, ChildrenAndSiblingsAreClippedByStyle)
{
    struct Case { DWORD ParentStyle; COLORREF ChildPixelAfterParentFill; };
    // Filling the parent stops at the child if the parent has WS_CLIPCHILDREN, and runs over the
    // child's pixels if not.
    const Case cases[] = {
        {WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kBlue},
        {WS_POPUP | WS_VISIBLE, kRed},
    };
    for (const Case& c : cases) {
        const HWND top = CreateTopLevel(c.ParentStyle, {0, 0, 100, 100});
        const HWND child = CreateChild(top, {20, 20, 60, 60});
        FColors[top] = kWhite;
        FColors[child] = kBlue;
        PumpUntilIdle();
        EXPECT_EQ(ReadPixel({30, 30}), kBlue);
        FillWindow(top, kRed);
        EXPECT_EQ(ReadPixel({30, 30}), c.ChildPixelAfterParentFill);
        EXPECT_EQ(ReadPixel({10, 10}), kRed);
        DestroyWindow(top);
        // Forgets the destroyed windows, so that a later window given the same handle cannot
        // inherit a colour.
        FColors.clear();
    }

    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // The child made first stands above the one made next. They overlap from 25 to 50, and the
    // lower one clips its siblings, so its fill must leave (30, 30) alone.
    const HWND upper = CreateChild(top, {0, 0, 50, 50});
    const HWND lower = CreateChild(top, {25, 25, 75, 75}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    FColors[upper] = kBlue;
    FColors[lower] = kWhite;
    PumpUntilIdle();
    FillWindow(lower, kGreen);
    EXPECT_EQ(ReadPixel({30, 30}), kBlue);   // under the sibling above
    EXPECT_EQ(ReadPixel({60, 60}), kGreen);
    DestroyWindow(top);
}

// A released DC's drawing target serves the next DC: nothing of the last one's window, clip or
// switches may stay with it. A paint's clip is the update region, which it takes and leaves empty.
TEST_F(Painting, EachDCClipsToItsOwnWindowWhateverTheDCBeforeItWas)
{
    HWND child = nullptr;
    const HWND top = ShowParentAndChild({10, 10, 40, 40}, kWhite, kBlue, child);

    // The new colour is not shown yet; red appears only where a later paint is allowed to draw,
    // which makes that paint's clip visible.
    FColors[top] = kRed;
    const RECT part{50, 50, 60, 60};
    InvalidateRect(top, &part, TRUE);
    PumpUntilIdle();
    // (55, 55) lies in the invalid part, (70, 70) outside it, and (20, 20) belongs to the child,
    // which the parent clips.
    EXPECT_EQ(ReadPixel({55, 55}), kRed);
    EXPECT_EQ(ReadPixel({70, 70}), kWhite);
    EXPECT_EQ(ReadPixel({20, 20}), kBlue);
    RECT left{};
    EXPECT_FALSE(GetUpdateRect(top, &left, FALSE));

    // The child's DC: neither the paint's clip nor its window.
    FillWindow(child, kGreen);
    EXPECT_EQ(ReadPixel({20, 20}), kGreen);
    EXPECT_EQ(ReadPixel({45, 45}), kWhite);
    EXPECT_EQ(ReadPixel({55, 55}), kRed);
    // The whole frame of the child, then the parent clipping its child by style.
    FillWindow(child, kBlack, DCX_WINDOW);
    EXPECT_EQ(ReadPixel({11, 11}), kBlack);
    FillWindow(top, kBlue);
    EXPECT_EQ(ReadPixel({20, 20}), kBlack);
    EXPECT_EQ(ReadPixel({70, 70}), kBlue);
    EXPECT_EQ(ReadPixel({5, 5}), kBlue);
    DestroyWindow(top);
}

// A window's visible region is kept from one drawing to the next until the geometry changes;
// each change of a sibling above or of the window's own style must let the next drawing see it.
TEST_F(Painting, ClippingFollowsEachChangeOfTheSiblingsAboveBetweenDrawings)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND upper = CreateChild(top, {0, 0, 50, 50});
    const HWND lower = CreateChild(top, {25, 25, 75, 75}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    FColors[top] = kWhite;
    FColors[upper] = kBlue;
    FColors[lower] = kWhite;
    PumpUntilIdle();
    const TPoint overlap{30, 30};
    struct Step { const char* Change; std::function<void()> Apply; COLORREF OverlapAfterFill; };
    // The steps run in order on the same windows and each starts from the state the last one left,
    // so moving or removing one changes what the later ones mean. "Moved away" shrinks the upper
    // window to 20 x 20, which no longer reaches (30, 30). The region given to SetWindowRgn passes
    // to the window and is not deleted here.
    const Step steps[] = {
        {"as made", [] {}, kBlue},
        {"upper hidden", [&] { ShowWindow(upper, SW_HIDE); }, kGreen},
        {"upper shown", [&] { ShowWindow(upper, SW_SHOWNA); }, kBlue},
        {"upper moved away", [&] { SetWindowPos(upper, nullptr, 0, 0, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE); }, kGreen},
        {"upper back", [&] { SetWindowPos(upper, nullptr, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE); }, kBlue},
        {"lower raised", [&] { SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }, kGreen},
        {"upper raised", [&] { SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }, kBlue},
        {"upper shaped off the overlap",
         [&] { SetWindowRgn(upper, CreateRectRgn(0, 0, 20, 20), TRUE); }, kGreen},
        {"upper's shape dropped", [&] { SetWindowRgn(upper, nullptr, TRUE); }, kBlue},
        {"lower stops clipping siblings",
         [&] { SetWindowLong(lower, GWL_STYLE, WS_CHILD | WS_VISIBLE); }, kGreen},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Change);
        step.Apply();
        // Repaints everything first, which wipes the green of the previous step and brings the
        // upper window's blue back wherever it shows.
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // With the upper window in the way the overlap stays blue, otherwise it turns green. The
        // check at (60, 60), outside the overlap, shows that the fill took place at all.
        FillWindow(lower, kGreen);
        EXPECT_EQ(ReadPixel(overlap), step.OverlapAfterFill);
        EXPECT_EQ(ReadPixel({60, 60}), kGreen);
    }
    DestroyWindow(top);
}

TEST_F(Painting, AChildReachingPastTheClientAreaLeavesTheParentsFrameAlone)
{
    // Two framed, scrolled windows side by side; only the second has a child that reaches past
    // its client area, over the scroll bar and the border. Outside the client area the two must
    // look the same.
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
    // Both windows share one style and size, so their frames can be compared pixel by pixel.
    const HWND plain = CreateTopLevel(style, {0, 0, 100, 100});
    const HWND covered = CreateTopLevel(style, {200, 0, 300, 100});
    const HWND child = CreateChild(covered, {30, 30, 150, 150});
    FColors[plain] = kWhite;
    FColors[covered] = kWhite;
    FColors[child] = kBlue;
    PumpUntilIdle();
    // Draws the child once directly and then has the frame redrawn, so both ways of spoiling the
    // border or the scroll bars are tried.
    FillWindow(child, kBlue);
    RedrawWindow(covered, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    EXPECT_EQ(ReadPixel({240, 40}), kBlue);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            RECT client{};
            GetClientRect(covered, &client);
            // A RECT is laid out as two points, so a count of 2 moves its corners together from
            // client to screen coordinates.
            MapWindowPoints(covered, nullptr, reinterpret_cast<POINT*>(&client), 2);
            // The second window starts at x = 200, so this is the pixel matching (x, y) of the
            // first.
            const TPoint screen{200 + x, y};
            // Inside the client area the child makes the two differ rightly, so those pixels are
            // left out.
            if (PtInRect(client, screen))
                continue;
            // The counter goes up for each differing pixel, but the first five alone are reported
            // by place, so that a broken frame does not flood the output.
            if (ReadPixel(screen) != ReadPixel({x, y}) && differing++ < 5)
                ADD_FAILURE() << "frame pixel " << x << "," << y << " differs";
        }
    EXPECT_EQ(differing, 0);
    DestroyWindow(plain);
    DestroyWindow(covered);
}

TEST_F(Painting, AChildOfAbsurdSizeIsNotDrawnButCostsNoMemory)
{
    // A size from a damaged settings file: drawn through a copy of its whole area, the child
    // would ask for hundreds of gigabytes. It stays undrawn; its parent and siblings draw on.
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
    // A copy of 300000 x 300000 pixels at 4 bytes each would take 360 GB.
    const HWND huge = CreateChild(top, {10, 10, 10 + 300000, 10 + 300000});
    const HWND sibling = CreateChild(top, {60, 0, 100, 40});
    FColors[top] = kWhite;
    FColors[huge] = kBlue;
    FColors[sibling] = kGreen;
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    // Drawing straight into the child must be just as harmless as its paint above.
    FillWindow(huge, kBlue);
    EXPECT_EQ(ReadPixel({5, 5}), kWhite);
    // This point lies within both children, so green here shows that the sibling is drawn in spite
    // of the huge one.
    EXPECT_EQ(ReadPixel({80, 20}), kGreen);
    DestroyWindow(top);
}

// A surface resized keeps the pixels that still fit and starts what it gains blank, whether it
// keeps its storage (a window dragged narrower and back) or lays it out afresh (a window grown
// past its rows, or shrunk to a fraction). Every step is compared with a plain model: a fresh
// picture of the new size, blank, with the old picture's overlap copied into it.
TEST(WindowSurfaceResize, KeepsTheOverlapAndBlanksTheRestWhateverTheStorageDoes)
{
    constexpr std::uint32_t kBlank = 0xFFFFFFFFu;
    // The picture the surface should hold, in rows of exactly Width pixels with no spare storage.
    struct Model
    {
        int Width = 0, Height = 0;
        std::vector<std::uint32_t> Pixels;
    };
    WindowSurface surface(40, 30);
    Model model{40, 30, std::vector<std::uint32_t>(40 * 30, kBlank)};
    std::uint32_t stamp = 1;
    // Writes the same pixels into the surface and the model. The stamp in the upper half changes
    // with each round, so a pixel left over in storage from an earlier round is recognised when a
    // resize uncovers it. The lower half gives the place: no width here reaches 64, so y * 64 + x
    // is unique, for example 131 for x = 3, y = 2.
    const auto paint = [&] {
        const PixelView view = surface.View();
        for (int y = 0; y < model.Height; ++y)
            for (int x = 0; x < model.Width; ++x) {
                const std::uint32_t pixel = (stamp << 16) | std::uint32_t(y * 64 + x);
                view.Row(y)[x] = pixel;
                model.Pixels[std::size_t(y * model.Width + x)] = pixel;
            }
        ++stamp;
    };
    // Narrower, back, taller, shorter, wider than the storage, to a sliver, to nothing and back.
    const std::vector<std::pair<int, int>> sizes{{36, 30}, {40, 30}, {30, 34}, {38, 20}, {40, 30}, {55, 30},
                                                 {50, 31}, {54, 12}, {8, 3},   {0, 10},  {12, 0},  {20, 20}};
    paint();
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // Starts all blank; the copy below then brings over the part common to both sizes. Source
        // and target rows have different lengths, hence the two widths in the index.
        Model next{width, height, std::vector<std::uint32_t>(std::size_t(width * height), kBlank)};
        for (int y = 0; y < std::min(height, model.Height); ++y)
            for (int x = 0; x < std::min(width, model.Width); ++x)
                next.Pixels[std::size_t(y * width + x)] = model.Pixels[std::size_t(y * model.Width + x)];
        model = std::move(next);
        surface.Resize(width, height);
        ASSERT_EQ(surface.Width(), width);
        ASSERT_EQ(surface.Height(), height);
        // Fetched again after the resize, since the storage may have moved.
        const PixelView view = surface.View();
        // An empty surface has no pixels at all, so the view must be null exactly when one side is
        // zero. After such a size nothing is left to keep, and 20 x 20 has to come back wholly
        // blank.
        ASSERT_EQ(view.Pixels == nullptr, width == 0 || height == 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(view.Row(y)[x], model.Pixels[std::size_t(y * width + x)]) << x << ", " << y;
                ASSERT_EQ(surface.PixelAt(x, y), model.Pixels[std::size_t(y * width + x)]) << x << ", " << y;
            }
        // The column at width is the first one outside the surface and reads as 0, which differs
        // from the blank value.
        EXPECT_EQ(surface.PixelAt(width, 0), 0u);
        // Fills the surface anew, blank parts included, so that the next size has a full picture
        // to keep or lose.
        if (view.Pixels != nullptr)
            paint();
    }
}

TEST_F(Painting, AWindowRegionClipsPainting)
{
    HWND round = nullptr;
    const HWND top = ShowParentAndChild({0, 0, 100, 100}, kWhite, kWhite, round);
    // The window takes the region over, so it is not deleted here.
    SetWindowRgn(round, CreateRoundRectRgn(0, 0, 100, 100, 40, 40), TRUE);
    PumpUntilIdle();
    FillWindow(round, kBlue);
    EXPECT_EQ(ReadPixel({50, 50}), kBlue);
    // Parent and child are both white, so the cut-off corner reads white whichever drew it last;
    // blue would mean that the fill went past the region.
    EXPECT_EQ(ReadPixel({1, 1}), kWhite);
    DestroyWindow(top);
}

TEST_F(Painting, AShapedSiblingInsideAFramedParentClipsOnlyWhatItsRegionCovers)
{
    // The sibling sits in a bordered panel that is itself offset in the form, so its place must
    // be taken from the panel's client area; only its round shape hides the window below it.
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 300, 300});
    // The panel clips its children, so its own white cannot cover them.
    const HWND panel = CreateChild(top, {120, 130, 280, 290}, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN);
    const HWND upper = CreateChild(panel, {10, 10, 90, 90});
    const HWND lower = CreateChild(panel, {10, 10, 130, 130}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    const HWND apart = CreateChild(panel, {100, 0, 150, 8}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    FColors[top] = kWhite;
    FColors[panel] = kWhite;
    FColors[upper] = kBlue;
    FColors[lower] = kWhite;
    FColors[apart] = kWhite;
    PumpUntilIdle();
    // The region counts from the upper window's own corner: a circle of radius 40 around (40, 40).
    SetWindowRgn(upper, CreateEllipticRgn(0, 0, 80, 80), TRUE);
    PumpUntilIdle();
    FillWindow(lower, kGreen);
    FillWindow(apart, kRed);
    POINT origin{0, 0};
    MapWindowPoints(panel, top, &origin, 1);  // the panel's client origin in the form
    // Takes points in the coordinates the panel's children are placed in. (50, 50) is the middle
    // of the circle; (12, 12) is close to the upper window's corner and outside it.
    auto at = [&](int x, int y) { return ReadPixel({origin.X + x, origin.Y + y}); };
    EXPECT_EQ(at(50, 50), kBlue);    // inside the round sibling
    EXPECT_EQ(at(12, 12), kGreen);   // its cut-off corner shows the window below
    EXPECT_EQ(at(100, 100), kGreen); // past its frame
    EXPECT_EQ(at(120, 4), kRed);     // a sibling beside it is not clipped at all
    DestroyWindow(top);
}

TEST_F(Painting, ResizingRepaintsAllOnlyForClassesThatAskForIt)
{
    struct Case { const char* ClassName; TRect Update; };
    // The child grows from 50 x 40 to 80 x 40. The plain class repaints the gained strip from x =
    // 50, the redraw class the whole client area.
    const Case cases[] = {
        {kRecorderClass, {50, 0, 80, 40}},
        {kRecorderRedrawClass, {0, 0, 80, 40}},
    };
    for (const Case& c : cases) {
        const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
        const HWND child = CreateChild(top, {10, 10, 60, 50}, WS_CHILD | WS_VISIBLE, 0, 0, c.ClassName);
        PumpUntilIdle();
        SetWindowPos(child, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER);
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
        EXPECT_EQ(update, c.Update) << c.ClassName;
        DestroyWindow(top);
    }
}

TEST_F(Painting, ScrollingMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    FColors[wnd] = kWhite;
    PumpUntilIdle();
    HDC dc = GetDC(wnd);
    // A black band in rows 0 to 9 marks the pixels to follow: scrolled down by 20 it lies in rows
    // 20 to 29, so row 25 is black and row 35 white.
    Fill(dc, {0, 0, 100, 10}, kBlack);
    ReleaseDC(wnd, dc);
    RECT uncovered{};
    EXPECT_EQ(ScrollWindowEx(wnd, 0, 20, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(uncovered, (TRect{0, 0, 100, 20}));
    // Read before any pump, so the band got here by moving pixels and not by a repaint.
    EXPECT_EQ(ReadPixel({50, 25}), kBlack);
    EXPECT_EQ(ReadPixel({50, 35}), kWhite);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(wnd, &update, FALSE));
    EXPECT_EQ(update, (TRect{0, 0, 100, 20}));
    PumpUntilIdle();
    // The uncovered strip still had to be painted; the window's white has now replaced what was
    // left there.
    EXPECT_EQ(ReadPixel({50, 5}), kWhite);
    DestroyWindow(wnd);
}

TEST_F(Painting, RedrawOffSuppressesPaintingUntilTurnedOn)
{
    const HWND wnd = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    FColors[wnd] = kWhite;
    PumpUntilIdle();
    SendMessage(wnd, WM_SETREDRAW, FALSE, 0);
    gMessageLog.clear();
    InvalidateRect(wnd, nullptr, TRUE);
    // Drawing straight into the window is held back as well, not just WM_PAINT: the pixel below
    // stays white.
    FillWindow(wnd, kRed);
    PumpUntilIdle();
    EXPECT_TRUE(LoggedOf(WM_PAINT).empty());
    EXPECT_EQ(ReadPixel({50, 50}), kWhite);
    SendMessage(wnd, WM_SETREDRAW, TRUE, 0);
    // A colour not used before, so blue can come from no other paint than the one after redraw is
    // turned on.
    FColors[wnd] = kBlue;
    // The test asks for the repaint itself, for the frame and the children too, after turning
    // redraw on.
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    PumpUntilIdle();
    EXPECT_EQ(LoggedOf(WM_PAINT).size(), 1u);
    EXPECT_EQ(ReadPixel({50, 50}), kBlue);
    DestroyWindow(wnd);
}

TEST_F(Painting, TheScreenDCDrawsAndXorsTwiceToNothing)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const COLORREF before = GetPixel(screen, 5, 5);
    const TRect box{0, 0, 10, 10};
    // Inverting flips every bit of the colour, so a second pass over the same box gives back the
    // first picture.
    InvertRect(screen, &box);
    EXPECT_NE(GetPixel(screen, 5, 5), before);
    InvertRect(screen, &box);
    EXPECT_EQ(GetPixel(screen, 5, 5), before);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(Painting, PrintDrawsTheWindowAndItsChildrenIntoAGivenDC)
{
    // Created hidden: WM_PRINT draws it all the same, unless PRF_CHECKVISIBLE is given as it is
    // further down.
    const HWND top = CreateTopLevel(WS_POPUP, {0, 0, 40, 40});
    const HWND child = CreateChild(top, {10, 10, 20, 20});
    FColors[top] = kRed;
    FColors[child] = kBlue;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Needs the screen DC, as a new memory DC would yield a monochrome bitmap; the screen DC can
    // be released once this is done.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Reaches the fixture as WM_PRINTCLIENT with the memory DC. The child's drawing is shifted to
    // its place, so (15, 15) falls inside it.
    SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_CHILDREN);
    EXPECT_EQ(GetPixel(memory, 5, 5), kRed);
    EXPECT_EQ(GetPixel(memory, 15, 15), kBlue);
    // A hidden window prints nothing when asked to check.
    Fill(memory, {0, 0, 40, 40}, kBlack);
    SendMessage(top, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_CHECKVISIBLE);
    EXPECT_EQ(GetPixel(memory, 5, 5), kBlack);
    // The bitmap must be out of the DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DestroyWindow(top);
}

TEST_F(Painting, MovingAChildKeepsItsPixelsAndUncoversTheParent)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 100});
    const HWND child = CreateChild(top, {0, 0, 50, 50});
    // The child gets no colour of its own, so a repaint would put the class brush in place of the
    // green and give itself away.
    FColors[top] = kWhite;
    PumpUntilIdle();
    FillWindow(child, kGreen);  // drawn once, never repainted by its procedure
    gMessageLog.clear();
    MoveWindow(child, 100, 0, 50, 50, TRUE);
    // Nothing has been pumped since the move, so the green was copied along; the child has no
    // update and the parent just the place the child left.
    EXPECT_EQ(ReadPixel({110, 10}), kGreen);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update, (TRect{0, 0, 50, 50}));
    PumpUntilIdle();
    EXPECT_EQ(ReadPixel({10, 10}), kWhite);
    DestroyWindow(top);
}

namespace
{

// A top-level window with three children, the middle one holding a child of its own, all waiting
// for a paint when something happens to one of them.
struct PaintTree
{
    std::map<std::string, HWND> Windows;
    // Uses at(), so a misspelt name throws instead of adding an empty window to the tree.
    HWND operator[](const std::string& name) const { return Windows.at(name); }
    // Looks up the name for a logged handle. A window that is not in the tree yields "?", which
    // matches no expected list.
    std::string NameOf(HWND wnd) const
    {
        for (const auto& [name, handle] : Windows)
            if (handle == wnd)
                return name;
        return "?";
    }
};

struct WaitingPaintCase
{
    const char* Name;
    // Runs when the whole tree is invalid but not yet painted.
    std::function<void(PaintTree&)> WhileWaiting;
    // Names in the order their WM_PAINT must arrive.
    std::vector<std::string> Painted;
    // Then, once those are painted, without invalidating anything.
    std::function<void(PaintTree&)> Afterwards;
    std::vector<std::string> PaintedAfterwards;
};

}  // namespace

TEST_F(Painting, WindowsWaitingForPaintArePaintedInTreeOrderWhateverHappensMeanwhile)
{
    // A window comes before its children, and siblings go from the topmost down, which here is the
    // order of creation. So "b1" follows "a" once it is moved there, and "c" raised to the top
    // comes right after "top". Hiding or destroying "b" takes "b1" out with it. With redraw off,
    // "b" and "b1" keep their waiting updates and are painted when it is turned on, without a new
    // invalidation.
    const WaitingPaintCase cases[] = {
        {"nothing", [](PaintTree&) {}, {"top", "a", "b", "b1", "c"}, nullptr, {}},
        {"destroyed", [](PaintTree& t) { DestroyWindow(t["b"]); }, {"top", "a", "c"}, nullptr, {}},
        {"hidden", [](PaintTree& t) { ShowWindow(t["b"], SW_HIDE); }, {"top", "a", "c"}, nullptr, {}},
        {"redraw off, then on",
         [](PaintTree& t) { SendMessage(t["b"], WM_SETREDRAW, FALSE, 0); },
         {"top", "a", "c"},
         [](PaintTree& t) { SendMessage(t["b"], WM_SETREDRAW, TRUE, 0); },
         {"b", "b1"}},
        {"re-parented", [](PaintTree& t) { SetParent(t["b1"], t["a"]); }, {"top", "a", "b1", "b", "c"}, nullptr, {}},
        {"raised", [](PaintTree& t) { SetWindowPos(t["c"], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {"top", "c", "a", "b", "b1"}, nullptr, {}},
        {"validated", [](PaintTree& t) { ValidateRect(t["a"], nullptr); }, {"top", "b", "b1", "c"}, nullptr, {}},
        {"a child made meanwhile",
         [this](PaintTree& t) { t.Windows["d"] = CreateChild(t["b"], {25, 5, 35, 15}); },
         {"top", "a", "b", "b1", "d", "c"}, nullptr, {}},
        {"internal paint",
         [](PaintTree&) {},
         {"top", "a", "b", "b1", "c"},
         [](PaintTree& t) { RedrawWindow(t["b1"], nullptr, nullptr, RDW_INTERNALPAINT); },
         {"b1"}},
        {"frame only",
         [](PaintTree&) {},
         {"top", "a", "b", "b1", "c"},
         [](PaintTree& t) { SetWindowPos(t["a"], nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED); },
         {"a"}},
    };
    for (const WaitingPaintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PaintTree tree;
        tree.Windows["top"] = CreateTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
        tree.Windows["a"] = CreateChild(tree["top"], {0, 0, 50, 50});
        tree.Windows["b"] = CreateChild(tree["top"], {60, 0, 110, 50});
        tree.Windows["b1"] = CreateChild(tree["b"], {5, 5, 25, 25});
        tree.Windows["c"] = CreateChild(tree["top"], {120, 0, 170, 50});
        // Gets the paints from creation out of the way, so that the redraw below sets the starting
        // point.
        PumpUntilIdle();
        RedrawWindow(tree["top"], nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        // Clears the log before pumping, so it returns the windows painted by this pump alone. It
        // holds the tree by reference and so also knows a window that a case adds later.
        auto paintedNow = [&tree] {
            gMessageLog.clear();
            PumpUntilIdle();
            std::vector<std::string> names;
            for (const LoggedMessage& m : LoggedOf(WM_PAINT))
                names.push_back(tree.NameOf(m.Wnd));
            return names;
        };
        c.WhileWaiting(tree);
        EXPECT_EQ(paintedNow(), c.Painted);
        // Cases with nothing further to do leave this function empty.
        if (c.Afterwards) {
            c.Afterwards(tree);
            EXPECT_EQ(paintedNow(), c.PaintedAfterwards);
        }
        // Destroys the descendants too, including a child that was added or given another parent.
        DestroyWindow(tree["top"]);
    }
}
