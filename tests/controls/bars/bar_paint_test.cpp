/*
 * Draws bar parts into an off-screen bitmap and checks the result pixel by pixel or saves it as a
 * sheet to look at. The fixture's Picture is filled with fuchsia first, so a pixel that is still
 * fuchsia was not painted. Painters get the bitmap's device context or canvas, while a bar window
 * or control supplies the state they ask for, such as hidden items, fonts and brushes. NewPicture
 * therefore has to run before each drawing whose pixels are read, or marks of the previous one
 * would be counted too.
 */
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_painter_enhanced.h"
#include "controls/bars/bar_painter_flat.h"
#include "controls/bars/bar_painter_standard.h"
#include "platform/user/cursors.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/bars/bar_control_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

namespace
{
// A painter that lets bars offer quick customizing, to show where the mark's triangle goes.
class TQuickCustomizingPainter : public TdxBarPainter
{
public:
    // Answers yes for whatever bar is passed, so the triangle does not depend on how the test's
    // bar is set up.
    bool BarAllowQuickCustomizing(TCustomdxBarControl*) override { return true; }
};

// Reports its mark as visible whatever the bar's width or links, so the tests can call DrawMark
// without arranging a layout that needs one.
class TMarkedBarControl : public TTestBarControl
{
public:
    using TTestBarControl::TTestBarControl;
    bool IsMarkVisible() override { return true; }
};

class BarPaintTest : public BarControlTest
{
protected:
    // A picture of the given size filled with a colour no painter uses.
    void NewPicture(int w, int h)
    {
        // With 32 bits a pixel each colour is stored exactly, which lets the tests compare At with
        // a colour by equality.
        Picture.SetPixelFormat(pf32bit);
        Picture.SetSize(w, h);
        Picture.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        Picture.GetCanvas()->FillRect({0, 0, w, h});
    }
    HDC DC() { return Picture.GetCanvas()->GetHandle(); }
    // GetPixel returns CLR_INVALID outside the bitmap, so a wrong coordinate matches no real
    // colour instead of passing by chance.
    COLORREF At(int x, int y) { return GetPixel(DC(), x, y); }
    // Pixels near a colour (smoothed text rarely hits a colour exactly).
    int CountNear(const TRect& r, TColor color)
    {
        // Turns a system colour such as clBtnShadow into real RGB values; the constant itself has
        // no usable red, green and blue parts.
        const COLORREF want = ColorToRGB(color);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const COLORREF got = At(x, y);
                // The distance is the sum of the three channel differences and has to stay below
                // 30. Against (128, 128, 128), a pixel of (120, 120, 120) is 24 away and counts,
                // while (118, 118, 118) is 30 away and does not.
                const int d = std::abs(int(GetRValue(got)) - int(GetRValue(want))) +
                              std::abs(int(GetGValue(got)) - int(GetGValue(want))) +
                              std::abs(int(GetBValue(got)) - int(GetBValue(want)));
                n += d < 30 ? 1 : 0;
            }
        return n;
    }
    TBitmap Picture;
};

// A 16 x 16 glyph drawn in code: a sheet of paper with a folded corner and three text lines.
void DrawPaperGlyph(TBitmap& glyph)
{
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.GetCanvas();
    // The area round the sheet stays fuchsia, the colour AddMasked is later told to treat as
    // transparent. Another fill here would show as a box behind the glyph.
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    c->GetBrush()->SetColor(clWhite);
    c->GetPen()->SetColor(TColor(0x404040));
    // Polygon joins the last point to the first, so the left edge needs no point of its own. The
    // step from (10, 1) to (13, 4) is the cut corner, and the lines drawn next add its fold.
    const TPoint outline[] = {{2, 1}, {10, 1}, {13, 4}, {13, 14}, {2, 14}};
    c->Polygon(outline);
    c->MoveTo(10, 1);
    c->LineTo(10, 4);
    c->LineTo(13, 4);
    c->GetPen()->SetColor(TColor(0xC06020));
    // LineTo leaves out its end point: the upper three lines cover x from 4 to 11, and the last,
    // shorter one from 4 to 8.
    for (int y : {6, 8, 10, 12}) {
        c->MoveTo(4, y);
        c->LineTo(y == 12 ? 9 : 12, y);
    }
}
} // namespace

TEST_F(BarPaintTest, MarkTriangleAndChevronsMoveUpOnAThinBar)
{
    // Three buttons, so that a recent link count of 1 leaves some of them hidden.
    for (const char* name : {"One", "Two", "Three"})
        AddButton(name, name);
    TQuickCustomizingPainter painter;
    for (const bool hidden : {false, true})
        for (int height : {22, 16}) {
            // Each pass gets a new window, so the link count and the height of one pass do not
            // carry over to the next.
            auto* window = new TMarkedBarControl(Manager);
            window->SetParent(Form);
            window->SetBounds(10, 10, 200, height);
            window->HandleNeeded();
            if (hidden) {
                window->ShowWith(Bar->GetItemLinks());
                window->GetItemLinks()->SetRecentLinkCount(1);
                // Makes sure that items really are hidden; without that the chevron checks below
                // would test nothing.
                ASSERT_LT(window->GetItemLinks()->GetShownLinkCount(), window->GetItemLinks()->GetShowableLinkCount());
            }
            NewPicture(20, height);
            // The mark takes the left 11 of the picture's 20 columns. The window is only asked for
            // its state; the drawing goes to the picture.
            const TRect mark{0, 0, 11, height};
            painter.DrawMark(window, DC(), mark);
            // Of the two heights, 22 gives y0 = 4 and 16 gives y0 = 3.
            const bool thin = height < 17;
            const int y0 = thin ? 3 : 4;
            // Chevrons, only for hidden items: (X, Y0) to (X + 2, Y0 + 2) to (X - 1, Y0 + 5), twice,
            // at X = 2 and 6.
            const COLORREF chevron = hidden ? ColorToRGB(clBtnText) : RGB(255, 0, 255);
            EXPECT_EQ(At(2, y0), chevron) << height << (hidden ? " hidden items" : " all shown");
            EXPECT_EQ(At(4, y0 + 2), chevron) << height << (hidden ? " hidden items" : " all shown");
            EXPECT_EQ(At(2, y0 - 1), RGB(255, 0, 255)) << height;
            EXPECT_EQ(At(6, y0), chevron) << height << (hidden ? " hidden items" : " all shown");
            // The triangle: (L + 3, B - 7), (L + 7, B - 7), (L + 5, B - 5), one lower on a thin bar.
            const int top = height - 7 + (thin ? 1 : 0);
            // At height 22 the triangle's top row is 15, its tip is at (5, 17) and row 18 is
            // untouched. At height 16 the top row is 10, the tip is at (5, 12) and row 13 is
            // untouched. Its top edge ends at x = 7, so x = 8 has to stay fuchsia as well.
            EXPECT_EQ(At(5, top + 1), ColorToRGB(clBtnText)) << height;
            EXPECT_EQ(At(5, top + 2), ColorToRGB(clBtnText)) << height;
            EXPECT_EQ(At(5, top + 3), RGB(255, 0, 255)) << height;
            EXPECT_EQ(At(8, top), RGB(255, 0, 255)) << height;
            delete window;
        }
}

TEST_F(BarPaintTest, BarSeparatorIsAnEtchedLineBetweenTwoBackgroundBands)
{
    ShowWindow();
    TdxBarPainter painter;
    NewPicture(6, 20);
    // Of the 6 columns, the two in the middle are the shadow and highlight lines, with two columns
    // of bar background on either side. The background is checked too, since a separator that
    // skipped it would leave fuchsia there.
    painter.DrawBarSeparator(Window, DC(), false, Window->GetBarBrush(), {0, 0, 6, 20});
    for (int y : {0, 10, 18}) {
        EXPECT_EQ(At(0, y), ColorToRGB(clBtnFace));
        EXPECT_EQ(At(1, y), ColorToRGB(clBtnFace));
        EXPECT_EQ(At(2, y), ColorToRGB(clBtnShadow)) << y;
        EXPECT_EQ(At(3, y), ColorToRGB(clBtnHighlight)) << y;
        EXPECT_EQ(At(4, y), ColorToRGB(clBtnFace));
        EXPECT_EQ(At(5, y), ColorToRGB(clBtnFace));
    }
    NewPicture(20, 6);
    // With the flag set the line runs across: rows 2 and 3 now hold the shadow and the highlight,
    // as columns 2 and 3 did before.
    painter.DrawBarSeparator(Window, DC(), true, Window->GetBarBrush(), {0, 0, 20, 6});
    EXPECT_EQ(At(10, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(10, 3), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(10, 0), ColorToRGB(clBtnFace));
}

TEST_F(BarPaintTest, CaptionDropArrowIsASevenByFourTriangle)
{
    ShowWindow();
    TdxBarPainter painter;
    NewPicture(15, 12);
    painter.DrawCaptionDropArrow(Window, DC(), {0, 0, 15, 12});
    // X = (0 + 15 - 7) div 2 = 4, Y = (0 + 12 - 4) / 2 = 4: corners (4, 4), (10, 4), (7, 7).
    const COLORREF glyph = ColorToRGB(clCaptionText);
    // Turns the pixels into text so that a failure prints the whole shape. The 9 x 6 block starts
    // at (3, 3), one pixel outside the arrow on each side, so an arrow that is shifted or too
    // large shows up as well.
    std::string rows;
    for (int y = 3; y <= 8; ++y) {
        for (int x = 3; x <= 11; ++x)
            rows += At(x, y) == glyph ? '#' : '.';
        rows += '\n';
    }
    EXPECT_EQ(rows, ".........\n"
                    ".#######.\n"
                    "..#####..\n"
                    "...###...\n"
                    "....#....\n"
                    ".........\n");
}

TEST_F(BarPaintTest, DisabledTextIsEmbossedUnlessSelectedOrFlat)
{
    ShowWindow();
    TdxBarButton* button = AddButton("Off", "Disabled");
    Window->RebuildBar(true);
    TdxBarItemControl* control = ControlOf(button);
    TdxBarPainter painter;
    // The embossed copy is the highlight colour one pixel down and right; selected disabled text
    // is one grey copy.
    ASSERT_NE(ColorToRGB(clBtnHighlight), ColorToRGB(clGrayText));
    for (bool selected : {false, true}) {
        NewPicture(80, 20);
        // Has to follow NewPicture, so that the font goes into the context of the picture just set
        // up. The text is then drawn in the bar's font.
        SelectObject(DC(), Window->GetFont()->GetHandle());
        painter.DrawItemText(control, DC(), DT_SINGLELINE, false, false, false, selected, false, 0, {2, 0, 78, 20},
                             "Disabled");
        const TRect all{0, 0, 80, 20};
        // The highlight copy is what tells the two cases apart, as the next check expects a dark
        // copy in both. Up to three near matches are allowed for selected text, because smoothed
        // edges can come close to the highlight colour by chance.
        EXPECT_EQ(CountNear(all, clBtnHighlight) > 3, !selected) << selected;
        EXPECT_GT(CountNear(all, selected ? clGrayText : clBtnShadow), 5) << selected;
    }
}

TEST_F(BarPaintTest, CheckMarkOfADownMenuItemWithoutImageIsCentred)
{
    // Keeps the position it is given instead of drawing, so the centring can be checked as numbers
    // and does not depend on the shape of the mark.
    class TCheckRecorder : public TdxBarPainter
    {
    public:
        void DrawCheckMark(TdxBarItemControl*, HDC, int scale, int y, int x) override
        {
            Scale = scale;
            X = x;
            Y = y;
        }
        int Scale = 0, X = 0, Y = 0;
    } painter;
    TdxBarButton* button = AddButton("Check", "Check");
    ShowWindow();
    NewPicture(40, 40);
    TdxBarButtonStates states;
    states.Orientation = kBarOrientationMenu;
    states.Down = true;
    painter.DrawEmptyGlyphArea(ControlOf(button), DC(), states, false, Window->GetBarBrush(), {0, 0, 30, 21});
    // A 9 x 7 mark centred in the 30 x 21 area lies at (30 - 9) / 2 = 10 and (21 - 7) / 2 = 7; the
    // halves are cut off.
    EXPECT_EQ(painter.Scale, 1);
    EXPECT_EQ(painter.X, (0 + 30 - 9) / 2);
    EXPECT_EQ(painter.Y, (0 + 21 - 7) / 2);
}

// Every button state in every paint style on a horizontal and a vertical bar, drawn by the base
// painter, written as bars_base_sheet.png (and a copy three times larger) to look at.
TEST_F(BarPaintTest, ContactSheetOfButtonStatesStylesAndOrientations)
{
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap glyph;
    DrawPaperGlyph(glyph);
    images->AddMasked(&glyph, clFuchsia);
    Manager->GetImageOptions()->SetImages(images);

    struct Style
    {
        TdxBarPaintStyle Paint;
        const char* Name;
    } styles[] = {{psStandard, "Standard"}, {psCaption, "Caption"}, {psCaptionGlyph, "Caption+glyph"}};
    struct State
    {
        const char* Name;
        bool Selected, Pressed, Down, Enabled, DropDown;
    } states[] = {{"normal", false, false, false, true, false},  {"hot", true, false, false, true, false},
                  {"pressed", true, true, false, true, false},   {"down", false, false, true, true, false},
                  {"disabled", false, false, false, false, false}, {"drop-down", true, false, false, true, true}};

    constexpr int kLabel = 90, kPitchX = 118, kPitchY = 34, kVerticalPitch = 100;
    // Six states give a width of 90 + 118 * 6 = 798. The height is 24 for the headings, 3 * 34 for
    // the horizontal rows, 100 for the vertical band and 8 to spare, 234 in all.
    NewPicture(kLabel + kPitchX * int(std::size(states)), 24 + kPitchY * 3 + kVerticalPitch + 8);
    TCanvas* c = Picture.GetCanvas();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect({0, 0, Picture.GetWidth(), Picture.GetHeight()});
    c->GetFont()->Assign(Manager->GetFont());
    // A clear brush keeps TextOut from filling a box behind the labels; it is made solid again
    // afterwards for the drawing that follows.
    c->GetBrush()->SetStyle(bsClear);
    for (std::size_t s = 0; s < std::size(states); ++s)
        c->TextOut(kLabel + int(s) * kPitchX + 4, 4, states[s].Name);
    c->TextOut(4, 24 + 3 * kPitchY + 4, "Vertical");
    c->GetBrush()->SetStyle(bsSolid);
    // Wraps the picture's own canvas, so what the painters draw through it lands on the sheet.
    TcxCanvas canvas(c);

    for (bool vertical : {false, true}) {
        // The window of the previous pass goes before its links are cleared, and the pointer is
        // reset so that nothing reaches the deleted window until ShowWindow runs again.
        delete Window;
        Window = nullptr;
        Bar->GetItemLinks()->Clear();
        std::vector<TdxBarButton*> buttons;
        for (std::size_t st = 0; st < std::size(styles); ++st)
            for (std::size_t s = 0; s < std::size(states); ++s) {
                // The last letter keeps the names of the two passes apart: the fourth state of the
                // first style is B0_3h on the horizontal bar and B0_3v on the vertical one.
                const std::string name = "B" + std::to_string(st) + "_" + std::to_string(s) + (vertical ? "v" : "h");
                TdxBarButton* b = AddButton(name.c_str(), "&Open");
                b->SetImageIndex(0);
                b->SetPaintStyle(styles[st].Paint);
                if (states[s].Down) {
                    // The style comes before SetDown, as staying down belongs to a checked button.
                    b->SetButtonStyle(bsChecked);
                    b->SetDown(true);
                }
                if (states[s].DropDown)
                    b->SetButtonStyle(bsDropDown);
                b->SetEnabled(states[s].Enabled);
                buttons.push_back(b);
            }
        ShowWindow(vertical, vertical ? TRect{10, 10, 60, 580} : TRect{10, 10, 390, 40});
        if (vertical) {
            LOGFONT lf{};
            GetObject(Window->GetFont()->GetHandle(), sizeof(lf), &lf);
            // The angles are in tenths of a degree, counted anticlockwise, so -900 turns the text
            // to read from top to bottom. The rest of the font is copied from the bar's window.
            lf.lfEscapement = lf.lfOrientation = -900;
            c->GetFont()->SetHandle(CreateFontIndirect(&lf));
        }
        for (std::size_t st = 0; st < std::size(styles); ++st) {
            // Only the horizontal pass has a row for each style to label; the vertical band got
            // its one label before the loop.
            if (!vertical) {
                c->GetBrush()->SetStyle(bsClear);
                c->TextOut(4, 24 + int(st) * kPitchY + 6, styles[st].Name);
                c->GetBrush()->SetStyle(bsSolid);
            }
            for (std::size_t s = 0; s < std::size(states); ++s) {
                // The buttons were added style by style, so the second state of the second style
                // is at 1 * 6 + 1 = 7.
                TdxBarItemControl* control = ControlOf(buttons[st * std::size(states) + s]);
                const int along = vertical ? control->CalcWidth() : control->CalcHeight();
                const int across = vertical ? control->CalcHeight() : control->CalcWidth();
                TRect cell;
                if (!vertical) {
                    const int left = kLabel + int(s) * kPitchX, top = 24 + int(st) * kPitchY;
                    cell = {left, top, left + along, top + across};
                } else {
                    // The vertical buttons of all three styles share one band, 36 pixels apart
                    // within a state's column. The third style of the second state starts at 90 +
                    // 118 + 72 = 280, with its top at 24 + 102 = 126.
                    const int left = kLabel + int(s) * kPitchX + int(st) * 36, top = 24 + 3 * kPitchY;
                    cell = {left, top, left + across, top + along};
                }
                // The parameters are computed first and the state from the table is written over
                // them, so a hot or pressed button can be drawn without moving the mouse.
                control->CalcDrawParams(true);
                TdxBarItemControlDrawParams* p = control->GetDrawParams();
                p->Canvas = &canvas;
                p->Selected = states[s].Selected;
                p->Pressed = states[s].Pressed;
                if (auto* bp = dynamic_cast<TdxBarButtonLikeControlDrawParams*>(p))
                    bp->Pressed = states[s].Pressed;
                control->GetPainter()->DrawButtonLikeControl(p, cell);
                // This loop checks no more than that the cell has a width; how the buttons look is
                // left to whoever opens the sheet.
                EXPECT_GT(cell.Width(), 0);
            }
        }
    }
    SaveScreenshot(Picture, "bars_base_sheet");
    // The image list belongs to the form, so the manager is made to let go of it before the
    // fixture is taken down.
    Manager->GetImageOptions()->SetImages(nullptr);
}

// The four drag and sizing cursors, drawn in code, on a sheet to look at.
TEST_F(BarPaintTest, CursorSheet)
{
    NewPicture(4 * 40, 40);
    Picture.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    Picture.GetCanvas()->FillRect({0, 0, 160, 40});
    int drawn = 0;
    for (int i = 0; i < 4; ++i) {
        // Relies on the four cursors having consecutive numbers from crdxBarDrag on.
        HCURSOR cursor = Screen()->GetCursors(TCursor(crdxBarDrag + i));
        // DrawIconEx accepts cursors as well as icons and returns zero on failure, so the sum
        // reaches 4 only if each cursor was drawn. Each is 32 pixels wide in a 40-pixel cell,
        // which leaves a margin of 4.
        drawn += DrawIconEx(DC(), 4 + i * 40, 4, cursor, 32, 32, 0, nullptr, DI_NORMAL) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 4);
    SaveScreenshot(Picture, "bars_cursors");
}

namespace
{
// The hidden-items chevrons of the looks that draw them, only while items are hidden: the band
// above the triangle stays untouched on a bar that shows every item.
TEST_F(BarPaintTest, StyledMarksDrawChevronsOnlyForHiddenItems)
{
    for (const char* name : {"One", "Two", "Three"})
        AddButton(name, name);
    TdxBarStandardPainter standard;
    TdxBarEnhancedPainter enhanced;
    TdxBarFlatPainter flat;
    for (TdxBarPainter* painter : {static_cast<TdxBarPainter*>(&standard), static_cast<TdxBarPainter*>(&enhanced),
                                   static_cast<TdxBarPainter*>(&flat)})
        for (const bool hidden : {false, true}) {
            auto* window = new TMarkedBarControl(Manager);
            window->SetParent(Form);
            window->SetBounds(10, 10, 200, 22);
            window->HandleNeeded();
            window->ShowWith(Bar->GetItemLinks());
            // The links are shared: every pass sets how many of them show.
            window->GetItemLinks()->SetRecentLinkCount(hidden ? 1 : -1);
            NewPicture(20, 22);
            painter->DrawMark(window, DC(), {0, 0, 11, 22});
            // Counts the pixels that are neither untouched fuchsia nor white, so a white highlight
            // at the edge of a look is not mistaken for a chevron. Rows 0 to 11 are scanned; in
            // the base painter's layout the triangle starts only at row 22 - 7 = 15.
            int marked = 0;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 11; ++x)
                    marked += At(x, y) != RGB(255, 255, 255) && At(x, y) != RGB(255, 0, 255) ? 1 : 0;
            // Compares in both directions: chevrons missing with items hidden fail just as
            // chevrons drawn with all items shown do.
            EXPECT_EQ(marked > 0, hidden) << painter->ClassName() << (hidden ? ", items hidden" : ", all shown");
            delete window;
        }
}
} // namespace
