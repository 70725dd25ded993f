/*
 * Checks static controls on the recording parent: how styles become text formats, whether the
 * pointer passes through, which colours are used and how a popup static keeps its shape. Drawing
 * is judged by reading single pixels after a forced or pumped repaint. Tests that own brushes
 * destroy the control first, since it may still paint with them.
 */
#include "platform/user/static_control.h"

#include "platform/gdi/draw_text.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "standard_controls_test_support.h"

namespace {

class StaticTest : public StandardControlTest
{
};

TEST_F(StaticTest, TextStylesPickTheirDrawTextFormat)
{
    struct Case
    {
        DWORD Style;
        UINT Format;
    };
    // Word breaking applies to the plain left, centre and right styles. Centring vertically or
    // adding an ellipsis turns the text into a single line, which replaces DT_WORDBREAK.
    const Case cases[] = {
        {SS_LEFT, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS},
        {SS_RIGHT | SS_NOPREFIX, DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX},
        {SS_LEFTNOWORDWRAP, DT_LEFT | DT_EXPANDTABS},
        {SS_SIMPLE, DT_SINGLELINE | DT_NOCLIP},
        {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER},
        {SS_LEFT | SS_ENDELLIPSIS, DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE | DT_END_ELLIPSIS},
        {SS_LEFT | SS_PATHELLIPSIS, DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE | DT_PATH_ELLIPSIS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticTextFormat(c.Style), c.Format) << std::hex << c.Style;
}

TEST_F(StaticTest, PlainStaticsLetThePointerThroughAndNotifyingOnesReportClicks)
{
    HWND plain = Make(kStaticClassName, SS_LEFT, Bounds(10, 10, 100, 20), 1, "Label");
    HWND notify = Make(kStaticClassName, SS_LEFT | SS_NOTIFY, Bounds(10, 40, 100, 20), 2, "Link");
    // A static without SS_NOTIFY is transparent to hit tests, so the point belongs to the window
    // beneath it, the parent.
    EXPECT_EQ(WindowFromPoint(test_driver::ScreenPointOf(plain)), FParent);
    EXPECT_EQ(WindowFromPoint(test_driver::ScreenPointOf(notify)), notify);
    test_driver::Click(notify);
    // The pause keeps the single click from pairing with the first press that follows. The double
    // click then reports one STN_CLICKED and one STN_DBLCLK.
    test_driver::AdvanceClock(1000);
    test_driver::DoubleClick(notify);
    EXPECT_EQ(Codes(), (std::vector<WORD>{STN_CLICKED, STN_CLICKED, STN_DBLCLK}));
    EXPECT_EQ(GetWindowTextString(plain), "Label");
}

TEST_F(StaticTest, TextIsDrawnInTheColoursTheParentGives)
{
    HWND label = Make(kStaticClassName, SS_LEFT, Bounds(10, 10, 100, 20), 1, "WWWW");
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Replaces the fixture's own hook for this test, and captures local variables, so it is
    // removed before they go out of scope.
    gRecorderAnswer = [&](HWND wnd, UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
        if (wnd == FParent && msg == WM_CTLCOLORSTATIC) {
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
            result = reinterpret_cast<LRESULT>(red);
            return true;
        }
        return false;
    };
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Four 8-pixel characters end at x = 32, so x = 90 shows pure background in the brush the
    // parent returned.
    EXPECT_EQ(test_driver::ReadWindowPixel(label, TPoint{90, 15}), RGB(255, 0, 0)) << "background";
    // The first glyph of the test font is a solid block from the baseline up.
    EXPECT_EQ(test_driver::ReadWindowPixel(label, TPoint{2, 10}), RGB(0, 0, 255)) << "text";
    SetWindowText(label, "");
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(test_driver::ReadWindowPixel(label, TPoint{2, 10}), RGB(255, 0, 0)) << "new text repaints";
    gRecorderAnswer = nullptr;
    DestroyWindow(label);
    // The brush stays the test's property: the control merely borrows it through
    // WM_CTLCOLORSTATIC, so it is deleted after the control is gone.
    DeleteObject(red);
}

TEST_F(StaticTest, APopupIndicatorIsTopmostAndKeepsItsRegion)
{
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kStaticClassName, "", WS_POPUP | SS_BLACKRECT,
                                50, 50, 40, 40, FParent, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    // The window is still hidden, so its shape is set before it is first seen. A successful call
    // hands the region to the system, which is why it is not deleted here.
    SetWindowRgn(popup, CreateEllipticRgn(0, 0, 40, 40), FALSE);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetForegroundWindow(), FParent);
    // The popup covers 50 to 90, so (70, 70) is its centre. The point (51, 51) lies about 27
    // pixels from the centre, outside the circle of radius 20.
    EXPECT_EQ(test_driver::ReadPixel(TPoint{70, 70}), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_NE(test_driver::ReadPixel(TPoint{51, 51}), GetSysColor(COLOR_3DDKSHADOW)) << "outside the region";
    DestroyWindow(popup);
}

}  // namespace
