/*
 * Photographs a ribbon form in three colour schemes and lays the pictures out on PNG sheets for
 * judging by eye, then checks three pixels itself. The pictures come from the screen, so a state
 * has to be set and painted before Paste reads it. The one test puts the form into a state through
 * the mouse, the caption helper or SetActive, pastes it under a label and moves on. What a picture
 * leaves behind, such as a hot or pressed button, must be undone before the next.
 */
#include "tests/controls/ribbon/ribbon_form_test_support.h"

#include "platform/gdi/pixel_view.h"

namespace
{

class RibbonFormScreenshots : public RibbonFormTest
{
protected:
    // Copies what the screen shows of the window rectangle part src (window coordinates) to the
    // sheet at (x, y); outside the window's region the desktop shows through.
    void Paste(TBitmap& sheet, const TRect& src, int x, int y)
    {
        // The window's place is read afresh on each call because maximising moves it. The sheet
        // must be pf32bit, as its rows are written as 32-bit words, and the target must fit inside
        // it, as nothing is clipped.
        TRect window;
        GetWindowRect(FormHandle(), &window);
        for (int row = src.Top; row < src.Bottom; ++row) {
            auto* line = static_cast<std::uint32_t*>(sheet.ScanLine(y + row - src.Top));
            for (int col = src.Left; col < src.Right; ++col)
                line[x + col - src.Left] =
                    PixelFromColorRef(test_driver::ReadPixel({window.Left + col, window.Top + row}));
        }
    }
    static void Label(TBitmap& sheet, int x, int y, const AnsiString& text)
    {
        TCanvas* canvas = sheet.GetCanvas();
        canvas->GetFont()->SetName("Tahoma");
        canvas->GetFont()->SetHeight(-11);
        canvas->GetFont()->SetColor(clBlack);
        // The clear brush keeps TextOut from filling a background behind the text; it goes back to
        // solid for later fills on the same canvas.
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->TextOut(x, y, text);
        canvas->GetBrush()->SetStyle(bsSolid);
    }
    // The parts of the window side by side, each enlarged zoom times, as <name>.png.
    void SaveEnlarged(std::initializer_list<TRect> parts, int zoom, const std::string& name)
    {
        int width = 0;
        int height = 0;
        for (const TRect& part : parts) {
            // A gap of two source pixels follows each part, so four corners of 12 by 12 at zoom 12
            // need 4 * (12 + 2) * 12 = 672 by 144 pixels.
            width += (part.Width() + 2) * zoom;
            height = std::max<int>(height, part.Height() * zoom);
        }
        TBitmap zoomed;
        zoomed.SetPixelFormat(pf32bit);
        zoomed.SetSize(width, height);
        zoomed.GetCanvas()->GetBrush()->SetColor(clWhite);
        zoomed.GetCanvas()->FillRect({0, 0, width, height});
        int x = 0;
        for (const TRect& part : parts) {
            TBitmap piece;
            piece.SetPixelFormat(pf32bit);
            piece.SetSize(part.Width(), part.Height());
            Paste(piece, part, 0, 0);
            zoomed.GetCanvas()->StretchDraw({x, 0, x + part.Width() * zoom, part.Height() * zoom}, &piece);
            x += (part.Width() + 2) * zoom;
        }
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(SaveSurfaceAsPng(zoomed.GetHandle(), BuildFolderPath(name + ".png")));
        std::printf("screenshot: %s\n", BuildFolderPath(name + ".png").c_str());
    }
    void SetActive(bool active)
    {
        SendMessage(FormHandle(), WM_NCACTIVATE, active ? TRUE : FALSE, 0);
        test_driver::PumpUntilIdle();
    }
};

// Per scheme: the normal form active with minimise hot, active with maximise pressed, inactive
// with close hot; below, the top of the maximised form (its two ends), active and inactive.
TEST_F(RibbonFormScreenshots, BareRibbonFormInEveryScheme)
{
    constexpr int kFormWidth = 360;
    constexpr int kFormHeight = 120;
    constexpr int kGap = 10;
    constexpr int kLabel = 16;
    constexpr int kStripWidth = 180;
    ShowRibbonForm("Справочник организаций — Санкт-Петербург"_cp);
    Form->SetBounds(60, 60, kFormWidth, kFormHeight);
    test_driver::PumpUntilIdle();
    const int stripHeight = Ribbon->CaptionHeight + 12;
    // One scheme takes two labels, the form, two strips and the gaps: 16 + 120 + 10 + 16 + 2 *
    // (stripHeight + 4) + 10 pixels.
    const int blockHeight = kLabel + kFormHeight + kGap + kLabel + 2 * (stripHeight + 4) + kGap;
    const char* const schemes[] = {"Blue", "Black", "Silver"};
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(3 * (kFormWidth + kGap) + kGap, 3 * blockHeight + kGap);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    TdxRibbonFormCaptionHelper* helper = Ribbon->Helper();
    for (int s = 0; s < 3; ++s) {
        const int top = kGap + s * blockHeight;
        Ribbon->SetScheme(schemes[s]);
        // The previous pass ended maximised and inactive, so both are set back first.
        Form->SetWindowState(wsNormal);
        SetActive(true);
        Form->Invalidate();
        test_driver::PumpUntilIdle();

        test_driver::MoveMouse(ButtonCentre(kCaptionButtonMinimize));
        Label(sheet, kGap, top, AnsiString(schemes[s]) + ": active, minimise hot");
        Paste(sheet, {0, 0, kFormWidth, kFormHeight}, kGap, top + kLabel);

        test_driver::MoveMouse(ButtonCentre(kCaptionButtonMaximize));
        // The press goes straight to the helper so that the button stays down while the picture is
        // taken; a whole click would release it.
        ASSERT_TRUE(helper->MouseDown(ButtonCentre(kCaptionButtonMaximize), mbLeft));
        test_driver::PumpUntilIdle();
        Label(sheet, 2 * kGap + kFormWidth, top, "maximise pressed");
        Paste(sheet, {0, 0, kFormWidth, kFormHeight}, 2 * kGap + kFormWidth, top + kLabel);
        // The press is dropped, not released over the button, which would count as a click and
        // post the maximise command.
        helper->CancelMode();
        ReleaseCapture();

        test_driver::MoveMouse(ButtonCentre(kCaptionButtonClose));
        SetActive(false);
        Label(sheet, 3 * kGap + 2 * kFormWidth, top, "inactive, close hot");
        Paste(sheet, {0, 0, kFormWidth, kFormHeight}, 3 * kGap + 2 * kFormWidth, top + kLabel);
        // Close must not stay hot in the strips below: over the client area the hot button is
        // cleared only once the clock moves on.
        test_driver::MoveMouse(WindowPoint(kFormWidth / 2, kFormHeight - 20));
        test_driver::AdvanceClock(40);

        Form->SetWindowState(wsMaximized);
        test_driver::PumpUntilIdle();
        TRect window;
        GetWindowRect(FormHandle(), &window);
        TRect frame;
        GetMaximizedFrameBorders(FormHandle(), frame);
        const int stripsTop = top + kLabel + kFormHeight + kGap;
        Label(sheet, kGap, stripsTop, "maximised: active, then inactive (left and right ends)");
        for (int a = 0; a < 2; ++a) {
            SetActive(a == 0);
            const int y = stripsTop + kLabel + a * (stripHeight + 4);
            Paste(sheet, {frame.Left, frame.Top, frame.Left + kStripWidth, frame.Top + stripHeight}, kGap, y);
            // The right end is measured back from the inner edge of the frame: in a window 808
            // wide with a frame of 4 it covers columns 624 to 803.
            Paste(sheet,
                  {window.Width() - frame.Right - kStripWidth, frame.Top, window.Width() - frame.Right,
                   frame.Top + stripHeight},
                  2 * kGap + kStripWidth, y);
        }
    }
    SaveScreenshot(sheet, "ribbon_form_schemes");

    // The drawing is kept stable by a few pixels a user would notice: the rounded corner lets the
    // desktop through, the caption is the skin's colour, the right strip is drawn.
    Form->SetWindowState(wsNormal);
    // The loop left the form inactive and in Silver; the enlarged pieces and pixel checks below
    // are of the active Blue form.
    SetActive(true);
    Ribbon->SetScheme("Blue");
    Form->Invalidate();
    test_driver::PumpUntilIdle();
    // Pieces enlarged to judge single pixels: the four corners twelve times, the caption buttons
    // (minimise hot) six times.
    test_driver::MoveMouse(ButtonCentre(kCaptionButtonMinimize));
    const int w = kFormWidth;
    const int h = kFormHeight;
    SaveEnlarged({{0, 0, 12, 12}, {w - 12, 0, w, 12}, {0, h - 12, 12, h}, {w - 12, h - 12, w, h}}, 12,
                 "ribbon_form_corners");
    SaveEnlarged({{w - 64, 0, w, Ribbon->CaptionHeight + 2}}, 6, "ribbon_form_buttons");

    TRect window;
    GetWindowRect(FormHandle(), &window);
    EXPECT_EQ(test_driver::ReadPixel({window.Left, window.Top}), GetSysColor(COLOR_BACKGROUND));
    EXPECT_NE(test_driver::ReadPixel({window.Left + 150, window.Top + 5}), GetSysColor(COLOR_BACKGROUND));
    EXPECT_NE(test_driver::ReadPixel({window.Right - 2, window.Top + 60}), ColorToRGB(clBtnFace))
        << "the side strip is the skin's border";
}

}  // namespace
