#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A map of one red box over (0, 0)-(100, 100) outlined in blue.
void AddRedBox(ThsMap& map)
{
    auto* layer = new ThsMapLayer;
    layer->SetBrush({0x0000FF, 0x1FFFFFFF, 0});
    layer->SetPen({1, 0, 0xFF0000});
    auto* box = new TFloatRectMapObject(1);
    box->SetRect({0, 0, 100, 100});
    layer->GetObjects()->Add(box, true);
    map.AddLayer(layer);
}

std::vector<TColor> PicturePixels(ThsMapSurface& surface)
{
    TBitmap* bitmap = surface.GetBitmap();
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap->GetHeight(); ++y)
        for (int x = 0; x < bitmap->GetWidth(); ++x)
            pixels.push_back(bitmap->GetCanvas()->GetPixels(x, y));
    return pixels;
}

// The picture of the map's window drawn by a view of its own, 200 x 100, that nothing else touched.
std::vector<TColor> ReferencePixels(ThsMap& map, const TFloatRect& window)
{
    ThsMapSurface reference(nullptr, 200, 100);
    reference.SetMap(&map);
    reference.SetWindow(window);
    std::vector<TColor> pixels = PicturePixels(reference);
    reference.SetMap(nullptr);
    return pixels;
}

// Counts the finished drawings of a view's map (each ends with the done stage).
void CountDrawings(ThsMapSurface& surface, int& drawings)
{
    surface.OnProgress = [&drawings](TObject*, Integer stage, Integer, Integer, Integer) {
        if (stage == kProgressDone)
            ++drawings;
    };
}

} // namespace

// The view as a panel in a headless window: resizing takes the bitmap to the client size inside
// the bevel, and painting copies the bitmap there.
class MapSurfacePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGdi();
        HeadlessConfig config;
        config.ScreenWidth = 800;
        config.ScreenHeight = 600;
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
        InitializeGraphics();
        InitializeControls();
        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.lpszClassName = "MapSurfaceTestHost";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(6));
        ASSERT_NE(::RegisterClass(&wc), 0);
        FHost = CreateWindowEx(0, "MapSurfaceTestHost", "Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(FHost, nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(FHost);
        test_driver::PumpUntilIdle();
        FinalizeControls();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FinalizeGdi();
    }

    // A view of 200 by 100 pixels inside its bevel, without scroll bars, showing map, on a panel
    // in the host window; deleting root deletes the view. A hidden one is hidden from the start,
    // as a form description makes it, and so never has a window before it shows.
    ThsMapSurface* ViewInPanel(ThsMap& map, TPanel*& root, bool hidden = false)
    {
        root = new TPanel(nullptr);
        root->SetBevelOuter(bvNone);
        root->SetBoundsRect({0, 0, 400, 300});
        root->SetParentWindow(FHost);
        auto* surface = new ThsMapSurface(root);
        surface->SetVisible(!hidden);
        surface->SetBoundsRect({0, 0, 202, 102});
        surface->SetParent(root);
        surface->SetScrollBars(ssNone);
        surface->SetMap(&map);
        return surface;
    }

    HWND FHost = nullptr;
};

TEST_F(MapSurfacePanelTest, ResizeAndPaintCopyTheBitmapInsideTheBevel)
{
    ThsMap map;
    AddRedBox(map);

    auto* root = new TPanel(nullptr);
    root->SetBevelOuter(bvNone);
    root->SetBoundsRect({0, 0, 400, 300});
    root->SetParentWindow(FHost);
    auto* surface = new ThsMapSurface(root);
    surface->SetBoundsRect({0, 0, 120, 80});
    surface->SetParent(root);
    surface->SetScrollBars(ssNone); // the bars would take their width from the client area
    surface->SetMap(&map);
    surface->SetBounds(0, 0, 202, 102);
    EXPECT_EQ(surface->GetBitmap()->GetWidth(), 200) << "client size inside the lowered bevel";
    EXPECT_EQ(surface->GetBitmap()->GetHeight(), 100);
    surface->SetWindow({0, 0, 100, 100});
    const Integer invalidated = surface->GetInvalidateCount();
    surface->UpdateView(true);
    EXPECT_GT(surface->GetInvalidateCount(), invalidated) << "a redraw offers the picture to the screen";
    test_driver::PumpUntilIdle();

    // The bitmap's red box, seen through the window at (1, 1) inside the bevel.
    HDC screen = GetDC(surface->GetHandle());
    const COLORREF inside = GetPixel(screen, 1 + 50, 1 + 50);
    ReleaseDC(surface->GetHandle(), screen);
    EXPECT_EQ(inside, COLORREF(0x0000FF));
    surface->SetMap(nullptr);
    delete root; // and the surface it owns
}

TEST_F(MapSurfacePanelTest, InvertingOutlinesUndoThemselvesAndSpareTheBitmap)
{
    ThsMap map;
    auto* layer = new ThsMapLayer;
    auto* box = new TFloatRectMapObject(1);
    box->SetRect({0, 0, 100, 100});
    layer->GetObjects()->Add(box, true);
    map.AddLayer(layer);
    auto* root = new TPanel(nullptr);
    root->SetBevelOuter(bvNone);
    root->SetBoundsRect({0, 0, 400, 300});
    root->SetParentWindow(FHost);
    auto* surface = new ThsMapSurface(root);
    surface->SetBoundsRect({0, 0, 102, 102});
    surface->SetParent(root);
    surface->SetMap(&map);
    surface->SetWindow({0, 0, 100, 100});
    test_driver::PumpUntilIdle();

    HDC screen = GetDC(surface->GetHandle());
    const TPoint corner = surface->MapPointToWindowPoint({20, 80});
    const COLORREF before = GetPixel(screen, corner.X, corner.Y);
    const COLORREF bitmapBefore = surface->GetCanvas()->GetPixels(corner.X, corner.Y);
    surface->DrawXorRect({20, 20, 80, 80});
    EXPECT_NE(GetPixel(screen, corner.X, corner.Y), before) << "the outline's corner is inverted";
    EXPECT_EQ(surface->GetCanvas()->GetPixels(corner.X, corner.Y), TColor(bitmapBefore))
        << "not on the bitmap";
    surface->DrawXorRect({20, 20, 80, 80});
    EXPECT_EQ(GetPixel(screen, corner.X, corner.Y), before) << "drawn twice, it is gone";

    const TPoint tip = surface->MapPointToWindowPoint({45, 50}); // on the shaft
    const COLORREF tipBefore = GetPixel(screen, tip.X, tip.Y);
    surface->DrawXorArrow({10, 50, 80, 50});
    EXPECT_NE(GetPixel(screen, tip.X, tip.Y), tipBefore);
    surface->DrawXorArrow({10, 50, 80, 50});
    EXPECT_EQ(GetPixel(screen, tip.X, tip.Y), tipBefore);
    ReleaseDC(surface->GetHandle(), screen);
    surface->SetMap(nullptr);
    delete root;
}


// A view off screen (hidden itself or under a hidden parent) leaves its drawing for when it shows,
// however often it is resized meanwhile, and then shows what an eager drawing would have shown.
TEST_F(MapSurfacePanelTest, AHiddenViewDrawsOnceWhenShownWhateverItsResizes)
{
    for (const bool hideParent : {false, true}) {
        SCOPED_TRACE(hideParent ? "parent hidden" : "view hidden");
        ThsMap map;
        AddRedBox(map);
        TPanel* root = nullptr;
        ThsMapSurface* surface = ViewInPanel(map, root);
        surface->SetWindow({-20, 0, 180, 100});
        test_driver::PumpUntilIdle();
        const std::vector<TColor> eager = PicturePixels(*surface);

        int drawings = 0;
        CountDrawings(*surface, drawings);
        TControl* hidden = hideParent ? static_cast<TControl*>(root) : surface;
        hidden->Hide();
        test_driver::PumpUntilIdle();
        for (const int width : {150, 260, 90, 202})
            surface->SetBounds(0, 0, width, 102);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(drawings, 0) << "nothing drawn while off screen";

        hidden->Show();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(drawings, 1) << "drawn once on showing";
        EXPECT_EQ(PicturePixels(*surface), eager);
        HDC screen = GetDC(surface->GetHandle());
        const TPoint inBox = surface->MapPointToWindowPoint({50, 50});
        EXPECT_EQ(GetPixel(screen, 1 + inBox.X, 1 + inBox.Y), COLORREF(0x0000FF)) << "the picture reached the screen";
        ReleaseDC(surface->GetHandle(), screen);
        EXPECT_EQ(drawings, 1);
        surface->SetMap(nullptr);
        delete root;
    }
}

// The picture read from a hidden view (the pan drag, the clipboard, a print) is that of its
// current view, drawn once, and equal to a view's drawn at once.
TEST_F(MapSurfacePanelTest, APictureReadFromAHiddenViewIsUpToDate)
{
    ThsMap map;
    AddRedBox(map);
    TPanel* root = nullptr;
    ThsMapSurface* surface = ViewInPanel(map, root);
    test_driver::PumpUntilIdle();
    root->Hide();
    int drawings = 0;
    CountDrawings(*surface, drawings);
    const TFloatRect window{50, 0, 250, 100};
    surface->SetWindow(window);
    EXPECT_EQ(drawings, 0);

    const std::vector<TColor> read = PicturePixels(*surface);
    const TPoint inBox = surface->MapPointToWindowPoint({75, 50});
    EXPECT_EQ(surface->GetCanvas()->GetPixels(inBox.X, inBox.Y), TColor(0x0000FF));
    EXPECT_EQ(drawings, 1) << "drawn once, for the first read";

    // The map tells every view's progress: the reference comes after the count.
    EXPECT_EQ(read, ReferencePixels(map, window));
    surface->SetMap(nullptr);
    delete root;
}

// A view given its size by its form description and attached to a map while still hidden (it never
// had a window to hear of its size) takes the whole-map scale of its own size, not of the picture it
// was made with: an absolute zoom then shows as much of the map as it says.
TEST_F(MapSurfacePanelTest, AViewHiddenSinceItWasMadeTakesTheWholeMapScaleOfItsSize)
{
    ThsMap map;
    AddRedBox(map);
    TPanel* root = nullptr;
    ThsMapSurface* surface = ViewInPanel(map, root, /*hidden=*/true);
    EXPECT_EQ(surface->GetBitmap()->GetWidth(), 200);
    EXPECT_EQ(surface->GetBitmap()->GetHeight(), 100);
    EXPECT_FLOAT_EQ(surface->GetFullYScale(), 1.0f) << "the map's 100 units fill the view's 100 pixels";
    surface->ScaleMap({50, 50}, 0, 4);
    surface->Show();
    test_driver::PumpUntilIdle();
    EXPECT_FLOAT_EQ(surface->GetYScale(), 4.0f);
    const TFloatRect window = surface->GetWindow();
    EXPECT_NEAR(std::abs(window.Bottom - window.Top), 25, 0.01) << "four times the whole map: a quarter of its height";
    surface->SetMap(nullptr);
    delete root;
}

// A view switched off (its page not in use) draws nothing while its map changes, but shows the map
// as it then is once it is switched on again, not the picture of a layer the map no longer holds.
TEST_F(MapSurfacePanelTest, AViewSwitchedOffWhileItsMapChangesShowsTheMapAsItIsWhenSwitchedOn)
{
    ThsMap map;
    AddRedBox(map);
    TPanel* root = nullptr;
    ThsMapSurface* surface = ViewInPanel(map, root);
    const TFloatRect window{-20, 0, 180, 100};
    surface->SetWindow(window);
    test_driver::PumpUntilIdle();
    const std::vector<TColor> withBox = PicturePixels(*surface);

    int drawings = 0;
    CountDrawings(*surface, drawings);
    surface->SetEnabled(false);
    map.RemoveLayerOrdered(0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(drawings, 0) << "nothing drawn while switched off";

    surface->SetEnabled(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(drawings, 1) << "drawn once when switched on";
    const std::vector<TColor> shown = PicturePixels(*surface);
    EXPECT_NE(shown, withBox);
    EXPECT_EQ(shown, ReferencePixels(map, window));
    surface->SetMap(nullptr);
    delete root;
}
