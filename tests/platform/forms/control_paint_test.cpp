/*
 * Builds small control trees, lets them paint and reads pixels back to check who painted where:
 * windowless children over their parent, a double-buffered control through a bitmap, a tree copied
 * into a caller's DC, and a panel's bevels. Painting waits for messages, so each test pumps until
 * idle before it samples a window. Each test deletes its root at the end, because the fixture's
 * teardown fails when a window is still alive.
 */
#include "tests/platform/forms/controls_test_support.h"

#include "platform/forms/bitmap.h"

namespace
{
using ControlPaint = ControlsTest;

// A windowed control that paints itself green and notes where its paint DC draws.
class TPaintProbe : public TCustomControl
{
public:
    explicit TPaintProbe(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 60, 40); }
    std::vector<HWND> PaintWindows;  // WindowFromDC of each Paint's DC

protected:
    void Paint() override
    {
        // WindowFromDC gives null for a memory DC, which is how the tests tell off-screen painting
        // from painting on the window.
        PaintWindows.push_back(WindowFromDC(GetCanvas()->GetHandle()));
        GetCanvas()->GetBrush()->SetColor(clLime);
        GetCanvas()->FillRect(GetClientRect());
    }
};

TLoggingGraphic* AddGraphic(TWinControl* parent, const TRect& bounds, TColor fill)
{
    auto* graphic = new TLoggingGraphic(nullptr);
    graphic->SetBoundsRect(bounds);
    graphic->Fill = fill;
    graphic->SetParent(parent);
    return graphic;
}

TEST_F(ControlPaint, WindowlessChildrenPaintInZOrderOverTheirParent)
{
    TPanel* root = CreateRoot();
    TLoggingGraphic* below = AddGraphic(root, {10, 10, 50, 50}, clRed);
    TLoggingGraphic* above = AddGraphic(root, {30, 30, 70, 70}, clBlue);
    test_driver::PumpUntilIdle();
    HWND wnd = root->GetHandle();
    // The squares span 10 to 50 and 30 to 70, so 15,15 is in the red one alone, 40,40 is in both
    // and shows who painted last, and 100,100 is in neither.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {15, 15}), ColorToRGB(clRed));
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {40, 40}), ColorToRGB(clBlue)) << "the later child is on top";
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {100, 100}), ColorToRGB(clBtnFace));

    below->BringToFront();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {40, 40}), ColorToRGB(clRed));
    above->SetVisible(false);
    test_driver::PumpUntilIdle();
    // 65,65 lay only in the blue square, so hiding that must bring the panel's face back.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {65, 65}), ColorToRGB(clBtnFace));
    delete root;
}

TEST_F(ControlPaint, DoubleBufferedControlPaintsOffScreenThenShowsTheSamePixels)
{
    TPanel* root = CreateRoot();
    auto* probe = new TPaintProbe(nullptr);
    probe->SetBounds(20, 20, 60, 40);
    probe->SetParent(root);
    test_driver::PumpUntilIdle();
    HWND wnd = probe->GetHandle();
    // Ends the test when nothing was painted, since back() on an empty vector is undefined.
    ASSERT_FALSE(probe->PaintWindows.empty());
    EXPECT_EQ(probe->PaintWindows.back(), wnd) << "plain painting draws on the window";
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {30, 20}), ColorToRGB(clLime));

    probe->SetDoubleBuffered(true);
    probe->PaintWindows.clear();
    probe->Invalidate();
    test_driver::PumpUntilIdle();
    ASSERT_EQ(probe->PaintWindows.size(), 1u);
    EXPECT_EQ(probe->PaintWindows[0], nullptr) << "double-buffered painting draws on a memory bitmap";
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {30, 20}), ColorToRGB(clLime));
    // The last pixel of the 60 by 40 control: the bitmap must reach its far corner.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {59, 39}), ColorToRGB(clLime));
    delete root;
}

TEST_F(ControlPaint, PaintingACopyGoesIntoTheGivenDCAndMarksPaintCopy)
{
    TPanel* root = CreateRoot();
    TLoggingGraphic* graphic = AddGraphic(root, {10, 10, 30, 30}, clRed);
    auto* probe = new TPaintProbe(nullptr);
    probe->SetBounds(50, 10, 20, 20);
    probe->SetParent(root);
    test_driver::PumpUntilIdle();
    graphic->Fill = clBlue;  // the window keeps the red it painted before

    TBitmap copy;
    copy.SetSize(100, 50);
    root->PaintTo(copy.GetCanvas()->GetHandle(), 0, 0);
    EXPECT_TRUE(graphic->SawPaintCopy);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(15, 15), clBlue);
    EXPECT_EQ(copy.GetCanvas()->GetPixels(55, 15), clLime) << "windowed children are copied too";
    EXPECT_EQ(test_driver::ReadWindowPixel(root->GetHandle(), {15, 15}), ColorToRGB(clRed));
    // The flag holds only during the copy; SawPaintCopy kept what Paint saw then.
    EXPECT_FALSE(graphic->GetControlState().Contains(csPaintCopy));

    // WM_PRINTCLIENT does the same for the client area.
    TBitmap printed;
    printed.SetSize(100, 50);
    SendMessage(root->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.GetCanvas()->GetHandle()),
                PRF_CLIENT | PRF_ERASEBKGND);
    EXPECT_EQ(printed.GetCanvas()->GetPixels(15, 15), clBlue);
    // 90,45 is outside both children, so it shows the background that PRF_ERASEBKGND asks for.
    EXPECT_EQ(printed.GetCanvas()->GetPixels(90, 45), TColor(ColorToRGB(clBtnFace)));
    delete root;
}

TEST_F(ControlPaint, PanelDrawsBevelsAroundItsFace)
{
    TPanel* root = CreateRoot({0, 0, 40, 30});
    root->SetBevelOuter(bvRaised);
    root->SetBevelInner(bvLowered);
    root->SetBevelWidth(1);
    test_driver::PumpUntilIdle();
    HWND wnd = root->GetHandle();
    struct Case
    {
        TPoint Point;
        TColor Expected;
    };
    // With a bevel width of 1 the outer ring runs along column 0, row 0, column 39 and row 29, and
    // the inner ring lies one pixel further in with its light and dark sides swapped.
    const Case cases[] = {
        {{0, 0}, clBtnHighlight},  {{39, 29}, clBtnShadow},    // raised outer bevel
        {{1, 1}, clBtnShadow},     {{38, 28}, clBtnHighlight}, // lowered inner bevel
        {{20, 15}, clBtnFace},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test_driver::ReadWindowPixel(wnd, c.Point), ColorToRGB(c.Expected))
            << c.Point.X << "," << c.Point.Y;
    delete root;
}
}  // namespace
