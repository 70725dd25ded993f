/*
 * Drives a map view inside a real form on a headless display and checks what the user's input does
 * to it. Keys, clicks and wheel turns go through the test drivers, while scroll, undo and copy
 * requests are also sent as window messages. The fixture gives each test the same focused view of
 * a square map; tests then compare the view's window, scale and history before and after the
 * input. Drawing tests compare pixels of the window and of the view's bitmap, which are separate
 * pictures.
 */
#include "map/map.h"
#include "map/map_surface.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/platform_startup.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_progress_bar.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_backend.h"
#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Side of the square map in map units. The expected edges and the centre at 500 are derived from
// it.
constexpr Single kMapSize = 1000;

// A view on a form, focused, showing a one-layer map of a 1000 x 1000 square.
class MapViewInputTest : public ::testing::Test
{
protected:
    // The platform has to run before any control is made, and the form has to be shown before the
    // view can take the focus. The map is attached after that, so the view is drawn at its final
    // size.
    void SetUp() override
    {
        HeadlessConfig config;
        config.ScreenWidth = 800;
        config.ScreenHeight = 600;
        InitializePlatform(CreateHeadlessBackend(config));
        FSavedRatio = MapYXRatio;
        // MapYXRatio is a global that affects the vertical scale. It is set to 1 for these tests
        // and put back in TearDown.
        MapYXRatio = 1;
        auto* layer = new ThsMapLayer;
        auto* box = new TFloatRectMapObject(1);
        box->SetRect({0, 0, kMapSize, kMapSize});
        layer->GetObjects()->Add(box, true);
        FMap.AddLayer(layer);

        FForm = new TForm(nullptr);
        FForm->SetBounds(0, 0, 500, 400);
        FView = new ThsMapSurface(FForm);
        FView->SetBounds(10, 10, 322, 222);
        FView->SetTabStop(true);
        FView->SetParent(FForm);
        FForm->Show();
        FView->SetMap(&FMap);
        FView->SetFocus();
        // Handles the messages left from showing and focusing, so that they do not mix with a
        // test's own input.
        test_driver::PumpUntilIdle();
    }

    // Undoes SetUp in reverse: the view lets go of the map, the form frees the view it owns, and
    // the platform is closed last because the controls and the clipboard still need it.
    void TearDown() override
    {
        FView->SetMap(nullptr);
        delete FForm;
        test_driver::PumpUntilIdle();
        ResetClipboard();
        MapYXRatio = FSavedRatio;
        FinalizePlatform();
    }

    SCROLLINFO Bar(int bar)
    {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        EXPECT_TRUE(GetScrollInfo(FView->GetHandle(), bar, &info));
        return info;
    }

    // Zooms into the middle of the map, four times the full scale.
    void ZoomIn()
    {
        // Returns to the full scale first, so that calling this repeatedly, as the key test does,
        // does not multiply the zoom.
        FView->ShowAllMap();
        // Mode 1 multiplies the current scale by the given factor.
        FView->ScaleMap({kMapSize / 2, kMapSize / 2}, 1, 4);
    }

    // Another control of the form that takes the focus, beside the view.
    TPanel* AddFocusablePanel()
    {
        // The form owns the panel and frees it in TearDown.
        auto* panel = new TPanel(FForm);
        panel->SetBounds(350, 10, 50, 50);
        panel->SetTabStop(true);
        panel->SetParent(FForm);
        return panel;
    }

    // The map is a member and not owned by the form, so it still exists when TearDown detaches the
    // view from it.
    ThsMap FMap;
    TForm* FForm = nullptr;
    ThsMapSurface* FView = nullptr;
    Extended FSavedRatio = 1;
};

bool Near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

TEST_F(MapViewInputTest, BarsStayVisibleButDisabledWithTheWholeMapInViewAndMeasureItWhenZoomed)
{
    FView->ShowAllMap();
    for (const LONG object : {OBJID_HSCROLL, OBJID_VSCROLL}) {
        SCROLLBARINFO info;
        ASSERT_TRUE(GetScrollBarInfo(FView->GetHandle(), object, &info));
        // Entry 0 of rgstate describes the bar as a whole; the later ones belong to its arrows and
        // shaft.
        EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u) << "the bar is shown";
        EXPECT_NE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u) << "but there is nothing to scroll";
    }

    ZoomIn();
    // The bars are measured in window pixels: their range is the map's rectangle as seen from the
    // view, so it starts at a negative number when the map reaches beyond the left edge.
    const TRect map = FView->MapRectToWindowRect(FMap.GetBounds());
    const SCROLLINFO h = Bar(SB_HORZ);
    EXPECT_EQ(h.nMin, map.Left);
    EXPECT_EQ(h.nMax, map.Right - 1) << "the last pixel of the map";
    EXPECT_EQ(Integer(h.nPage), FView->GetBitmap()->GetWidth());
    EXPECT_EQ(h.nPos, 0) << "the view itself is always at position 0";
    const SCROLLINFO v = Bar(SB_VERT);
    // Map Y grows upwards and window Y downwards, so the rectangle's Bottom becomes the smaller
    // pixel row and its Top the larger.
    EXPECT_EQ(v.nMin, map.Bottom) << "the map's upper edge";
    EXPECT_EQ(v.nMax, map.Top - 1);
    EXPECT_EQ(Integer(v.nPage), FView->GetBitmap()->GetHeight());
    EXPECT_EQ(v.nPos, 0);
    SCROLLBARINFO info;
    ASSERT_TRUE(GetScrollBarInfo(FView->GetHandle(), OBJID_HSCROLL, &info));
    EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u) << "now there is something to scroll";

    FView->SetScrollBars(ssNone);
    ASSERT_TRUE(GetScrollBarInfo(FView->GetHandle(), OBJID_HSCROLL, &info));
    EXPECT_NE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u) << "no bars without ScrollBars";
}

// Every scroll request through the window's own bars, from the same zoomed view.
TEST_F(MapViewInputTest, ScrollRequestsMoveTheViewOverTheMap)
{
    ZoomIn();
    const TFloatRect start = FView->GetWindow();
    // Steps depend on the bitmap's size and not on that of the control, whose bars take part of
    // the area.
    const double width = FView->GetBitmap()->GetWidth();
    const double height = FView->GetBitmap()->GetHeight();
    const double xScale = FView->GetXScale();
    const double yScale = FView->GetYScale();
    const double tolerance = 1.0 / xScale; // a pixel
    // What a request should do: leave the view, shift it by an amount, or bring one of its edges
    // to the edge of the map.
    enum Edge
    {
        None,
        MovesBy,
        LeftMeetsMap,
        RightMeetsMap,
        TopMeetsMap,
        BottomMeetsMap
    };
    struct Case
    {
        UINT msg;
        WORD code;
        SmallInt pos;
        Edge edge;
        double dx, dy; // map units, for MovesBy
    };
    // A line step is a twentieth of the picture and a page step half of it, cut to whole pixels
    // and then divided by the scale to give map units. A thumb position is an offset from the
    // current view, since that is always position 0: 30 moves by 30 pixels. Tracking the thumb
    // does nothing until the final position arrives.
    const Case cases[] = {
        {WM_HSCROLL, SB_LINEDOWN, 0, MovesBy, std::floor(width / 20) / xScale, 0},
        {WM_HSCROLL, SB_LINEUP, 0, MovesBy, -std::floor(width / 20) / xScale, 0},
        {WM_HSCROLL, SB_PAGEDOWN, 0, MovesBy, std::floor(width / 2) / xScale, 0},
        {WM_HSCROLL, SB_PAGEUP, 0, MovesBy, -std::floor(width / 2) / xScale, 0},
        {WM_HSCROLL, SB_THUMBPOSITION, 30, MovesBy, 30 / xScale, 0},
        {WM_HSCROLL, SB_THUMBTRACK, 30, None, 0, 0},
        {WM_HSCROLL, SB_ENDSCROLL, 0, None, 0, 0},
        {WM_HSCROLL, SB_TOP, 0, LeftMeetsMap, 0, 0},
        {WM_HSCROLL, SB_BOTTOM, 0, RightMeetsMap, 0, 0},
        // Down the vertical bar is south on the map.
        {WM_VSCROLL, SB_LINEDOWN, 0, MovesBy, 0, -std::floor(height / 20) / yScale},
        {WM_VSCROLL, SB_PAGEUP, 0, MovesBy, 0, std::floor(height / 2) / yScale},
        {WM_VSCROLL, SB_THUMBPOSITION, -12, MovesBy, 0, 12 / yScale},
        {WM_VSCROLL, SB_TOP, 0, TopMeetsMap, 0, 0},
        {WM_VSCROLL, SB_BOTTOM, 0, BottomMeetsMap, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.msg << " code " << c.code);
        // Every case starts from the same window; otherwise the jumps to an edge would spoil the
        // steps after them.
        FView->SetWindow(start);
        // The position travels as 16 unsigned bits: -12 is sent as 65524 and has to be read back
        // as a signed number.
        SendMessage(FView->GetHandle(), c.msg, MAKEWPARAM(c.code, WORD(c.pos)), 0);
        const TFloatRect w = FView->GetWindow();
        switch (c.edge) {
        case None:
            EXPECT_TRUE(FloatRectsEqual(w, start));
            break;
        case MovesBy:
            EXPECT_TRUE(Near(w.Left - start.Left, c.dx, 1e-3)) << w.Left - start.Left;
            EXPECT_TRUE(Near(w.Top - start.Top, c.dy, 1e-3)) << w.Top - start.Top;
            break;
        case LeftMeetsMap:
            EXPECT_TRUE(Near(w.Left, 0, tolerance)) << w.Left;
            break;
        case RightMeetsMap:
            EXPECT_TRUE(Near(w.Right, kMapSize, tolerance)) << w.Right;
            break;
        case TopMeetsMap:
            // Bottom holds the larger Y of a map rectangle, so the northern edge of the view is
            // compared here and the southern one, Top, in the next case.
            EXPECT_TRUE(Near(w.Bottom, kMapSize, tolerance)) << w.Bottom;
            break;
        case BottomMeetsMap:
            EXPECT_TRUE(Near(w.Top, 0, tolerance)) << w.Top;
            break;
        }
    }
}

// Keys through the real input path, with the change they make and what OnKeyDown then sees.
TEST_F(MapViewInputTest, KeysScrollZoomUndoAndAreConsumed)
{
    // A value that no case sends as a key. Zero cannot serve as the start value, because zero is
    // what a consumed key looks like.
    Word seen = 0xFFFF;
    FView->OnKeyDown = [&](TObject*, Word& key, TShiftState) { seen = key; };
    // The effect chooses which properties are compared after the key.
    enum Effect
    {
        Nothing,
        Undone,
        WholeMap,
        Scrolled,
        Scaled
    };
    struct Case
    {
        WORD key;
        unsigned modifiers;
        Effect effect;
        double factor; // Scaled: new scale / old scale
    };
    // Ctrl squares the zoom step: 2 becomes 4 and 0.5 becomes 0.25. The main plus key works with
    // and without Shift.
    const Case cases[] = {
        {VK_BACK, test_driver::kNoModifier, Undone, 0},
        {VK_SPACE, test_driver::kNoModifier, WholeMap, 0},
        {VK_PRIOR, test_driver::kNoModifier, Scrolled, 0},
        {VK_NEXT, test_driver::kNoModifier, Scrolled, 0},
        {VK_LEFT, test_driver::kNoModifier, Scrolled, 0},
        {VK_RIGHT, test_driver::kNoModifier, Scrolled, 0},
        {VK_UP, test_driver::kNoModifier, Scrolled, 0},
        {VK_DOWN, test_driver::kNoModifier, Scrolled, 0},
        {'Z', test_driver::kCtrl, Undone, 0},
        {'Z', test_driver::kNoModifier, Nothing, 0},
        {'C', test_driver::kNoModifier, Nothing, 0},
        {VK_DELETE, test_driver::kNoModifier, Nothing, 0},
        {VK_ADD, test_driver::kNoModifier, Scaled, 2},
        {VK_ADD, test_driver::kCtrl, Scaled, 4},
        {VK_SUBTRACT, test_driver::kNoModifier, Scaled, 0.5},
        {VK_SUBTRACT, test_driver::kCtrl, Scaled, 0.25},
        {VK_OEM_PLUS, test_driver::kShift, Scaled, 2},
        {VK_OEM_PLUS, test_driver::kNoModifier, Scaled, 2},
        {VK_OEM_PLUS, test_driver::kCtrl, Scaled, 4},
        {VK_OEM_MINUS, test_driver::kNoModifier, Scaled, 0.5},
        {VK_OEM_MINUS, test_driver::kCtrl, Scaled, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " modifiers " << c.modifiers);
        ZoomIn();
        // This call also adds a history entry. The widest zoom out, 0.25, then ends at twice the
        // full scale, still above the whole-map view.
        FView->ScaleMap(FView->GetCenter(), 1, 2); // eight times: room to zoom out, a view to undo
        const ThsSurfaceParams before = FView->GetView();
        const Integer history = FView->GetHistory().GetCount();
        seen = 0xFFFF;
        form_test_driver::PressKey(c.key, c.modifiers);
        // Holds for the keys with no effect as well: Z, C and Delete without Ctrl are swallowed
        // although nothing happens.
        EXPECT_EQ(seen, 0) << "the view took the key";
        const ThsSurfaceParams after = FView->GetView();
        switch (c.effect) {
        case Nothing:
            EXPECT_TRUE(FloatRectsEqual(after.Window, before.Window));
            EXPECT_EQ(FView->GetHistory().GetCount(), history);
            break;
        case Undone:
            // Undo takes one entry off the history and returns to the view before the last
            // doubling, which is half the scale.
            EXPECT_EQ(FView->GetHistory().GetCount(), history - 1);
            EXPECT_FLOAT_EQ(after.XScale, before.XScale / 2);
            break;
        case WholeMap:
            EXPECT_FLOAT_EQ(after.XScale, FView->GetFullXScale());
            EXPECT_FLOAT_EQ(after.Window.Left, 0);
            break;
        case Scrolled:
            EXPECT_FALSE(FloatRectsEqual(after.Window, before.Window));
            EXPECT_FLOAT_EQ(after.XScale, before.XScale);
            break;
        case Scaled:
            EXPECT_FLOAT_EQ(after.XScale, Single(before.XScale * c.factor));
            // Zooming by key keeps the middle of the view in place, here at 500.
            EXPECT_FLOAT_EQ(FView->GetCenter().X, kMapSize / 2);
            break;
        }
    }

    seen = 0xFFFF;
    form_test_driver::PressKey(VK_F5);
    EXPECT_EQ(seen, VK_F5) << "a key the view does not use passes on unchanged";
}

TEST_F(MapViewInputTest, BackspaceWithNoEarlierViewChangesNothing)
{
    const ThsSurfaceParams before = FView->GetView();
    // Attaching the map in SetUp records no view to return to.
    ASSERT_EQ(FView->GetHistory().GetCount(), 0);
    form_test_driver::PressKey(VK_BACK);
    EXPECT_TRUE(FloatRectsEqual(FView->GetWindow(), before.Window));
    EXPECT_EQ(SendMessage(FView->GetHandle(), EM_CANUNDO, 0, 0), 0);
}

TEST_F(MapViewInputTest, UndoMessagesWalkBackThroughTheHistory)
{
    const TFloatRect first = FView->GetWindow();
    EXPECT_EQ(SendMessage(FView->GetHandle(), EM_CANUNDO, 0, 0), 0);
    // Two moves along different axes, so that the order in which they are undone can be seen.
    FView->ScrollBy({100, 0});
    FView->ScrollBy({0, 50});
    EXPECT_EQ(SendMessage(FView->GetHandle(), EM_CANUNDO, 0, 0), 1);
    SendMessage(FView->GetHandle(), EM_UNDO, 0, 0);
    // Only the second move is taken back: the shift of 100 in x remains while y is at its start
    // again.
    EXPECT_FLOAT_EQ(FView->GetWindow().Left, first.Left + 100);
    EXPECT_FLOAT_EQ(FView->GetWindow().Top, first.Top);
    SendMessage(FView->GetHandle(), EM_UNDO, 0, 0);
    EXPECT_TRUE(FloatRectsEqual(FView->GetWindow(), first));
    EXPECT_EQ(SendMessage(FView->GetHandle(), EM_CANUNDO, 0, 0), 0);
}

// The clipboard's bitmap is a copy of the view's picture, whether asked by message or by key.
TEST_F(MapViewInputTest, CopyPutsThePictureOfTheViewOnTheClipboard)
{
    ZoomIn();
    // A mark in one corner of the picture, so that the copy can be told apart from a blank one.
    FView->GetCanvas()->SetPixels(3, 4, clRed);
    // Returns the pixel and fills in the size; with no bitmap on the clipboard the result stays
    // CLR_INVALID.
    const auto clipboardPixel = [](int x, int y, TSize& size) {
        EXPECT_TRUE(OpenClipboard(nullptr));
        // The clipboard keeps ownership of this handle, so it is only selected for reading and
        // never deleted.
        auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        COLORREF pixel = CLR_INVALID;
        if (bitmap != nullptr) {
            BITMAP info{};
            GetObject(bitmap, sizeof(info), &info);
            size = {info.bmWidth, info.bmHeight};
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, bitmap);
            pixel = GetPixel(dc, x, y);
            // The bitmap is taken out of the context before the context is deleted.
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        CloseClipboard();
        return pixel;
    };
    struct Case
    {
        const char* how;
        std::function<void()> copy;
    };
    // The usual cut keys, Ctrl+X and Ctrl+Delete, do the same as copy here.
    const Case cases[] = {
        {"WM_COPY", [&] { SendMessage(FView->GetHandle(), WM_COPY, 0, 0); }},
        {"Ctrl+C", [] { form_test_driver::PressKey('C', test_driver::kCtrl); }},
        {"Ctrl+X", [] { form_test_driver::PressKey('X', test_driver::kCtrl); }},
        {"Ctrl+Insert", [] { form_test_driver::PressKey(VK_INSERT, test_driver::kCtrl); }},
        {"Ctrl+Delete", [] { form_test_driver::PressKey(VK_DELETE, test_driver::kCtrl); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Without this the picture from the previous case would satisfy the check.
        ResetClipboard();
        c.copy();
        ASSERT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
        TSize size{};
        // A COLORREF keeps red in its lowest byte, so 0x0000FF is the red mark set above.
        EXPECT_EQ(clipboardPixel(3, 4, size), COLORREF(0x0000FF));
        EXPECT_EQ(size.cx, FView->GetBitmap()->GetWidth());
        EXPECT_EQ(size.cy, FView->GetBitmap()->GetHeight());
    }
    ResetClipboard();
    form_test_driver::PressKey('C');
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP)) << "C without Ctrl copies nothing";
}

// The view makes no gesture of the wheel; it reaches the wheel events, where the application
// zooms.
TEST_F(MapViewInputTest, TheWheelReachesTheViewsWheelEvents)
{
    const TFloatRect before = FView->GetWindow();
    int ups = 0;
    int downs = 0;
    FView->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++ups;
        handled = true;
    };
    FView->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++downs;
        handled = true;
    };
    test_driver::Wheel(form_test_driver::ScreenPointOf(FView), 1);
    // Two notches down arrive as two separate events.
    test_driver::Wheel(form_test_driver::ScreenPointOf(FView), -2);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(FloatRectsEqual(FView->GetWindow(), before)) << "the view itself does not move";

    // Shows the intended use: the handler zooms, and one notch multiplies the scale by 1.1.
    FView->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
        FView->ScaleMap(FView->GetCenter(), 2, 1.1f);
        handled = true;
    };
    const Single scale = FView->GetXScale();
    test_driver::Wheel(form_test_driver::ScreenPointOf(FView), 1);
    EXPECT_FLOAT_EQ(FView->GetXScale(), scale * 1.1f);
}

TEST_F(MapViewInputTest, AClickAndTheScrollBarsTakeTheFocus)
{
    auto* other = AddFocusablePanel();
    other->SetFocus();
    ASSERT_FALSE(FView->Focused());
    form_test_driver::Click(FView);
    EXPECT_TRUE(FView->Focused());
    other->SetFocus();
    ASSERT_FALSE(FView->Focused());
    // Ending a scroll moves nothing, so this message tests the change of focus alone.
    SendMessage(FView->GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_TRUE(FView->Focused());
}

// The view keeps the arrows, which scroll it, and lets Tab and Escape go to the form (a view that
// kept every key would hold the keyboard for good once clicked, and a dialog showing it would not
// close by Escape).
TEST_F(MapViewInputTest, ViewKeepsTheArrowsLetsTabAndEscapeGoToTheFormAndKeepsItsBackgroundUnerased)
{
    EXPECT_EQ(SendMessage(FView->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    // A nonzero answer tells Windows that the background is dealt with, so it is not painted over
    // before the picture is drawn.
    EXPECT_EQ(SendMessage(FView->GetHandle(), WM_ERASEBKGND, 0, 0), 1);
    auto* other = AddFocusablePanel();
    FView->SetFocus();
    ASSERT_TRUE(FView->Focused());
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(other->Focused()) << "Tab leaves the map";
    auto* cancel = new TButton(FForm);
    cancel->SetBounds(350, 100, 60, 24);
    cancel->SetParent(FForm);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // Tab has moved the focus to the panel, so it goes back to the view before Escape is tried.
    FView->SetFocus();
    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(FForm->GetModalResult(), mrCancel) << "Escape on the map reaches the form's cancel button";
}

TEST_F(MapViewInputTest, ProgressShowsLoadingAndDrawingStagesUntilTheBarIsFreed)
{
    auto* bar = new TProgressBar(FForm);
    FView->SetProgressBar(bar);
    struct Case
    {
        Integer stage;
        bool shown;
    };
    // Stages 0, 1 and 3 reach the bar; 2 and 4 leave it as it was.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Puts back values that differ from the ones shown, so a stage that is ignored can be told
        // from one that writes.
        bar->SetMin(0);
        bar->SetMax(100);
        bar->SetPosition(0);
        // The arguments after the stage are minimum, position and maximum: 10, 25, 40.
        FView->ShowSurfaceProgress(c.stage, 10, 25, 40);
        EXPECT_EQ(bar->GetMin(), c.shown ? 10 : 0);
        EXPECT_EQ(bar->GetMax(), c.shown ? 40 : 100);
        EXPECT_EQ(bar->GetPosition(), c.shown ? 25 : 0);
    }
    // The view must drop its pointer when the bar is freed, since the caller does not reset it.
    delete bar;
    EXPECT_EQ(FView->GetProgressBar(), nullptr);
    FView->ShowSurfaceProgress(0, 0, 1, 2); // must not reach the freed bar
}

TEST_F(MapViewInputTest, OnChangeFollowsEveryVisibleViewChange)
{
    int changes = 0;
    FView->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, FView);
        ++changes;
    };
    FView->ScrollBy({10, 0});
    // More than zero is enough: how often one move reports is left open.
    EXPECT_GT(changes, 0);
    changes = 0;
    form_test_driver::PressKey(VK_BACK);
    EXPECT_GT(changes, 0);
    changes = 0;
    // An update inside the lock stays silent, and so does EndPaint itself.
    FView->BeginPaint();
    FView->UpdateView(false);
    FView->EndPaint();
    EXPECT_EQ(changes, 0) << "none while painting is locked";
}

// Drawing an outline twice leaves every pixel of the window as it was, and the bitmap untouched.
TEST_F(MapViewInputTest, OutlinesDrawnTwiceLeaveThePictureUnchanged)
{
    ZoomIn();
    // A paint still waiting in the queue could change pixels between two snapshots.
    test_driver::PumpUntilIdle();
    HWND wnd = FView->GetHandle();
    TRect client{};
    GetClientRect(wnd, &client);
    const auto snapshot = [&](HDC dc) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.Bottom; ++y)
            for (int x = 0; x < client.Right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    };
    const auto bitmapSnapshot = [&] {
        std::vector<TColor> pixels;
        TCanvas* canvas = FView->GetCanvas();
        for (int y = 0; y < FView->GetBitmap()->GetHeight(); ++y)
            for (int x = 0; x < FView->GetBitmap()->GetWidth(); ++x)
                pixels.push_back(canvas->GetPixels(x, y));
        return pixels;
    };
    const TFloatRect shape{300, 320, 640, 600};
    struct Case
    {
        const char* name;
        // A pointer to the drawing method, so that all three outlines run through the same steps.
        void (ThsMapSurface::*draw)(const TFloatRect&);
    };
    const Case cases[] = {
        {"rectangle", &ThsMapSurface::DrawXorRect},
        {"ellipse", &ThsMapSurface::DrawXorEllipse},
        {"arrow", &ThsMapSurface::DrawXorArrow},
    };
    HDC dc = GetDC(wnd);
    // Both pictures are taken once before the loop. Each case must restore the window completely,
    // or the next one fails too.
    const std::vector<COLORREF> screen = snapshot(dc);
    const std::vector<TColor> bitmap = bitmapSnapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (FView->*c.draw)(shape);
        EXPECT_NE(snapshot(dc), screen) << "the outline shows";
        EXPECT_EQ(bitmapSnapshot(), bitmap) << "never on the bitmap";
        (FView->*c.draw)(shape);
        EXPECT_EQ(snapshot(dc), screen) << "drawn again, it is gone";
    }
    ReleaseDC(wnd, dc);
}

// An arrow from a point to itself inverts that one pixel.
TEST_F(MapViewInputTest, AnArrowOfNoLengthTouchesOnlyItsPoint)
{
    ZoomIn();
    test_driver::PumpUntilIdle();
    HWND wnd = FView->GetHandle();
    const TFloatPoint point = FView->GetCenter();
    const TPoint pixel = FView->MapPointToWindowPoint(point);
    HDC dc = GetDC(wnd);
    // Reads a square of 7 x 7 pixels with the point in the middle.
    const auto around = [&] {
        std::vector<COLORREF> pixels;
        for (int y = pixel.Y - 3; y <= pixel.Y + 3; ++y)
            for (int x = pixel.X - 3; x <= pixel.X + 3; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = around();
    FView->DrawXorArrow({point.X, point.Y, point.X, point.Y});
    const std::vector<COLORREF> drawn = around();
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += drawn[i] != before[i];
    EXPECT_EQ(changed, 1);
    // Of the 49 pixels the middle one has index 49 / 2 = 24, which is row 3 and column 3, the
    // point itself.
    EXPECT_NE(GetPixel(dc, pixel.X, pixel.Y), before[before.size() / 2]) << "the point itself";
    // The second drawing inverts the same pixel back.
    FView->DrawXorArrow({point.X, point.Y, point.X, point.Y});
    EXPECT_EQ(around(), before);
    ReleaseDC(wnd, dc);
}

} // namespace
