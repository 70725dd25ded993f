/*
 * Draws the parts of the look-and-feel painters onto one 560 by 270 bitmap, then saves it as PNG
 * for viewing or compares it pixel by pixel with a stored picture. RenderContactSheet prepares
 * background and font, then passes one canvas and one SheetLayout through the row functions in a
 * fixed order, so each row starts below the previous one. Adding or resizing a cell therefore
 * moves what follows it and upsets the Office 2003 comparison. The blue-scheme test changes global
 * colours and has to put them back.
 */
#include "controls/foundation/painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_flat.h"
#include "controls/foundation/painter_office11.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/painter_themed.h"
#include "controls/foundation/painter_ultraflat.h"
#include "platform/gdi/png_dump.h"
#include "controls/foundation/office2003_colors.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/support/test_data.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {
// Nothing wraps or checks for overflow. With 13-pixel radio images and expand buttons of at most
// 20 pixels, the last row ends at y 263, so another row needs a taller sheet and a new reference
// picture.
constexpr int kSheetWidth = 560;
constexpr int kSheetHeight = 270;
constexpr int kZoom = 3;
constexpr int kGap = 6;
// This is also the left-to-right order of the cells, so reordering it changes the reference
// picture.
constexpr TcxButtonState kStates[] = {cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled};

// Places cells left to right and rows top to bottom.
class SheetLayout
{
public:
    explicit SheetLayout(int left) : FLeft(left), FX(left), FY(kGap) {}
    // The row never wraps; the caller ends it with NewRow. With a left edge of 6, two 80 by 23
    // cells land at x 6 and x 92, and the next row starts at y 6 + 23 + 6 = 35.
    TRect Next(int width, int height)
    {
        const TRect r = MakeBounds(FX, FY, width, height);
        FX += width + kGap;
        // The tallest cell decides how far NewRow moves down, so cells of different heights can
        // share a row.
        FRowHeight = std::max(FRowHeight, height);
        return r;
    }
    void NewRow()
    {
        FX = FLeft;
        FY += FRowHeight + kGap;
        // Without this reset a low row would keep the height of a taller row above it.
        FRowHeight = 0;
    }

private:
    int FLeft, FX, FY, FRowHeight = 0;
};

void Buttons(TcxCustomLookAndFeelPainter* p, TcxCanvas* c, SheetLayout& at)
{
    for (TcxButtonState state : kStates)
        p->DrawButton(c, at.Next(80, 23), "Кнопка"_cp, state);
    at.NewRow();
}

void BordersAndFrames(TcxCustomLookAndFeelPainter* p, TcxCanvas* c, SheetLayout& at)
{
    const TRect border = at.Next(60, 40);
    c->FillRectColor(border, clWindow);
    p->DrawBorder(c, border);
    const TRect simple = at.Next(60, 40);
    c->FillRectColor(simple, clWindow);
    p->DrawSimpleBorder(c, simple);
    // A group box frame: the painter's simple border with a caption gap.
    const TRect group = at.Next(110, 40);
    // The frame starts 6 pixels below the cell's top, so its top line runs through the middle of
    // the 13-pixel-high caption. The caption fill then wipes that line away behind the text, which
    // is why frame, fill and text must stay in this order.
    p->DrawSimpleBorder(c, {group.Left, group.Top + 6, group.Right, group.Bottom});
    const TRect captionR{group.Left + 8, group.Top, group.Left + 70, group.Top + 13};
    c->FillRectColor(captionR, clBtnFace);
    // With a clear brush the text is drawn without a background of its own. The solid style is set
    // again afterwards because later parts use the same canvas.
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(clBtnText);
    c->DrawText("Группа"_cp, captionR, tfCenterH | tfTop | tfSingleLine);
    c->GetBrush()->SetStyle(bsSolid);
    const TRect focus = at.Next(80, 23);
    c->FillRectColor(focus, clWindow);
    c->DrawFocusRect(InflateRectBy(focus, -2, -2));
    const TRect grip = at.Next(20, 20);
    p->PaintSizeGrip(c, grip, clBtnFace);
    const TRect band = at.Next(60, 20);
    p->DrawEdgedBand(c, band, {nullptr, clBtnFace}, true);
    at.NewRow();
}

void ScrollBarParts(TcxCustomLookAndFeelPainter* p, TcxCanvas* c, SheetLayout& at)
{
    // Upright bars do not end the row, so four upright and four lying bars share it: 4 * (17 + 6)
    // + 4 * (85 + 6) = 456 pixels.
    for (bool horizontal : {false, true}) {
        for (TcxButtonState state : kStates) {
            if (state == cxbsDefault)
                continue;
            const int w = horizontal ? 85 : 17;
            const int h = horizontal ? 17 : 85;
            const TRect bar = at.Next(w, h);
            // Turns a stretch along the bar into a rectangle for either orientation. The five
            // stretches below meet without gaps and fill the 85 pixels: 17 + 13 + 22 + 16 + 17. In
            // a lying bar whose left edge is 98, piece(17, 30) covers x 98 + 17 = 115 up to 128.
            auto piece = [&](int from, int to) {
                return horizontal ? TRect{bar.Left + from, bar.Top, bar.Left + to, bar.Bottom}
                                  : TRect{bar.Left, bar.Top + from, bar.Right, bar.Top + to};
            };
            p->DrawScrollBarPart(c, horizontal, piece(0, 17), sbpLineUp, state);
            // The page-up area follows only the pressed state; hot and disabled bars pass normal
            // here. The page-down area is always normal, so the pressed bar shows both looks.
            p->DrawScrollBarPart(c, horizontal, piece(17, 30), sbpPageUp, state == cxbsPressed ? cxbsPressed : cxbsNormal);
            p->DrawScrollBarPart(c, horizontal, piece(30, 52), sbpThumbnail, state);
            p->DrawScrollBarPart(c, horizontal, piece(52, 68), sbpPageDown, cxbsNormal);
            p->DrawScrollBarPart(c, horizontal, piece(68, 85), sbpLineDown, state);
        }
        if (horizontal)
            at.NewRow();
    }
}

void Headers(TcxCustomLookAndFeelPainter* p, TcxCanvas* c, SheetLayout& at)
{
    const TcxTextOptions options{taLeftJustify, taVerticalCenter, false, true};
    const TcxButtonState states[] = {cxbsNormal, cxbsHot, cxbsPressed};
    for (int i = 0; i < 3; ++i) {
        const TRect cell = at.Next(90, 20);
        TcxNeighbors neighbors;
        // The first cell names a neighbour on its right, the middle one on both sides and the last
        // on its left, even though the cells lie 6 pixels apart on the sheet.
        if (i > 0)
            neighbors.Include(nLeft);
        if (i < 2)
            neighbors.Include(nRight);
        p->DrawHeader(c, cell, InflateRectBy(cell, -3, 0), neighbors, cxBordersAll, states[i], options,
                      "Название"_cp, nullptr, clBtnText, clBtnFace);
        const TSize arrow = p->SortArrowSize();
        // Drawn after the header, which would otherwise paint over it. The middle cell passes
        // false and the outer two true, so both values of the flag appear.
        p->DrawSortArrow(c, {cell.Right - 16, cell.Top, cell.Right - 16 + arrow.cx + 4, cell.Bottom}, i != 1);
    }
    const TRect section = at.Next(90, 20);
    p->DrawHeaderSection(c, section, InflateRectBy(section, -3, 0), {}, cxBordersAll, cxbsNormal, options,
                         "Раздел"_cp, nullptr, clBtnText, clBtnFace);
    const TRect footer = at.Next(90, 20);
    p->DrawFooterCell(c, footer, taRightJustify, taVerticalCenter, false, "Итого 42"_cp, nullptr, clBtnText, clBtnFace);
    at.NewRow();
    const TRect indicator = at.Next(18, 20);
    p->DrawIndicatorItem(c, indicator, ikArrow, clBtnFace);
    const TRect indicator2 = at.Next(18, 20);
    p->DrawIndicatorItem(c, indicator2, ikEdit, clBtnFace);
    const TcxViewParams view{nullptr, clBtnFace, nullptr, clBtnText};
    p->DrawHeaderWithArrows(c, at.Next(150, 20), "Май 2026"_cp, {}, view, 3, 8);
    at.NewRow();
}

void ChecksAndRadios(TcxCustomLookAndFeelPainter* p, TcxCanvas* c, SheetLayout& at)
{
    for (bool checked : {false, true})
        for (TcxButtonState state : kStates) {
            const TRect cell = at.Next(13, 13);
            p->DrawCheckButton(c, cell, state, checked);
        }
    // The returned cell is not used; the call only moves the layout on by 10 + 6 pixels, setting
    // the radio buttons apart from the check boxes.
    at.Next(10, 13);
    // DrawRadioButton takes a corner and no size, so the cell has to be reserved from the size the
    // painter reports.
    const TSize radio = p->RadioImageSize();
    for (bool checked : {false, true})
        for (TcxButtonState state : kStates) {
            const TRect cell = at.Next(radio.cx, radio.cy);
            p->DrawRadioButton(c, cell.Left, cell.Top, state, checked, false, clBtnFace);
        }
    at.NewRow();
}

void ExpandersAndArrows(TcxCustomLookAndFeelPainter* p, TcxCanvas* c, SheetLayout& at)
{
    // The cell is at least 9 pixels wide and high, even for a painter that reports a smaller
    // button.
    const int size = std::max(9, p->GetExpandButtonSize());
    for (bool expanded : {false, true}) {
        const TRect cell = at.Next(size, size);
        c->FillRectColor(cell, clWindow);
        // Saving and restoring the clip region keeps any clipping set while the button is drawn
        // from cutting off later cells.
        c->PushClipRegion();
        p->DrawExpandButton(c, cell, expanded);
        c->PopClipRegion();
    }
    const int small = p->MeasureSmallExpandButton();
    for (bool expanded : {false, true})
        p->DrawSmallExpandButton(c, at.Next(small, small), expanded, clBtnShadow, clWindow);
    for (bool expanded : {false, true})
        p->DrawGroupExpandButton(c, at.Next(15, 15), expanded, cxbsNormal);
    for (TcxArrowDirection direction : {adUp, adDown, adLeft, adRight}) {
        const TRect cell = at.Next(15, 15);
        p->DrawFilledArrow(c, cell, clBtnText, direction);
    }
    for (TcxButtonState state : {cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled})
        p->DrawDropDownButton(c, at.Next(17, 20), state, false);
    for (TcxButtonState state : {cxbsNormal, cxbsHot, cxbsPressed})
        p->DrawSmallCloseButton(c, at.Next(16, 14), state);
    for (TcxButtonState state : {cxbsNormal, cxbsHot, cxbsPressed})
        p->DrawNavigatorButton(c, at.Next(18, 18), state);
    at.NewRow();
}

// Every part a painter draws, laid out on one sheet: buttons in each state, borders, scroll-bar
// parts, headers, check boxes, radio buttons, expand buttons, size grip, arrows, group box frame and
// focus rectangle. Captions use fontName at fontHeight (the test font gives a sheet that does not
// depend on the machine's fonts).
void RenderContactSheet(TcxCustomLookAndFeelPainter* painter, TBitmap& sheet, const std::string& fontName,
                        int fontHeight)
{
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(kSheetWidth, kSheetHeight);
    TCanvas* platformCanvas = sheet.GetCanvas();
    // The whole bitmap gets a known colour first, so the gaps between cells are also fit for the
    // pixel comparison.
    platformCanvas->GetBrush()->SetColor(clBtnFace);
    platformCanvas->FillRect({0, 0, kSheetWidth, kSheetHeight});
    platformCanvas->GetFont()->SetName(fontName);
    // In GDI a negative height means character height without internal leading, so the callers'
    // -11 asks for 11-pixel characters.
    platformCanvas->GetFont()->SetHeight(fontHeight);
    TcxCanvas canvas(platformCanvas);
    SheetLayout at(kGap);
    Buttons(painter, &canvas, at);
    BordersAndFrames(painter, &canvas, at);
    ScrollBarParts(painter, &canvas, at);
    Headers(painter, &canvas, at);
    ChecksAndRadios(painter, &canvas, at);
    ExpandersAndArrows(painter, &canvas, at);
}

// The folder of the running test program (the build folder), for pictures to look at.
std::string BuildFolderPath(const std::string& fileName)
{
    // On Linux this link leads to the running executable, so the result does not depend on the
    // current directory. canonical throws if the link cannot be resolved.
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / fileName).string();
}
} // namespace

using PainterSheetTest = FoundationDrawingTest;

namespace {
// Writes the painter's sheet into the build folder, and a copy three times larger for checking
// single pixels by eye.
void SaveSheet(const std::string& name, TClass painter)
{
    // A failed ASSERT leaves only this function. The test is marked as failed but its caller goes
    // on, so remaining sheets are still written and the blue-scheme test still restores its
    // colours.
    TBitmap sheet;
    RenderContactSheet(PainterOf(painter), sheet, "Tahoma", -11);
    const std::string path = BuildFolderPath("painter_sheet_" + name + ".png");
    ASSERT_TRUE(SaveSurfaceAsPng(sheet.GetHandle(), path)) << path;
    std::printf("painter sheet: %s\n", path.c_str());
    TBitmap zoomed;
    zoomed.SetPixelFormat(pf32bit);
    zoomed.SetSize(sheet.GetWidth() * kZoom, sheet.GetHeight() * kZoom);
    zoomed.GetCanvas()->StretchDraw({0, 0, zoomed.GetWidth(), zoomed.GetHeight()}, &sheet);
    ASSERT_TRUE(SaveSurfaceAsPng(zoomed.GetHandle(), BuildFolderPath("painter_sheet_" + name + "_x3.png")));
}
} // namespace

// No pixels are compared here; the sheets are for viewing, and a picture that cannot be written
// fails the test. Each name becomes part of two file names, so a repeated name would overwrite
// earlier pictures.
TEST_F(PainterSheetTest, EveryPainterDrawsItsSheet)
{
    struct Sheet
    {
        const char* Name;
        TClass Painter;
    };
    const Sheet sheets[] = {
        {"office2003", ClassOf<TcxOffice11LookAndFeelPainter>()}, {"standard", ClassOf<TcxStandardLookAndFeelPainter>()},
        {"flat", ClassOf<TcxFlatLookAndFeelPainter>()},          {"ultraflat", ClassOf<TcxUltraFlatLookAndFeelPainter>()},
        {"themed", ClassOf<TcxWinXPLookAndFeelPainter>()},
    };
    for (const Sheet& s : sheets)
        SaveSheet(s.Name, s.Painter);
}

TEST_F(PainterSheetTest, Office2003DrawsInTheBlueSchemeUnderLuna)
{
    FakeTheme::Reset(u"NormalColor", {u"Button"});  // no scroll-bar theme: classic scroll bars
    FakeTheme::Install();
    // The colours are worked out anew once the theme is installed, and again after it is removed.
    // Without the second call the blue scheme could leak into the reference test, which uses the
    // same painter.
    UpdateOffice11Colors();
    SaveSheet("office2003_blue", ClassOf<TcxOffice11LookAndFeelPainter>());
    // EXPECT lets the test continue after a wrong colour, so the restoring lines below still run.
    EXPECT_EQ(COLORREF(PainterOf(ClassOf<TcxOffice11LookAndFeelPainter>())->GetButtonColor(cxbsHot)),
              RGB(255, 211, 142));
    FakeTheme::Remove();
    UpdateOffice11Colors();
}

// The Office 2003 sheet in the test font is the reference picture: any change to how the program's
// painter draws shows here, and the sheet written beside the test program shows what changed.
TEST_F(PainterSheetTest, Office2003SheetMatchesTheReference)
{
    TBitmap sheet;
    RenderContactSheet(PainterOf(ClassOf<TcxOffice11LookAndFeelPainter>()), sheet, kTestFontFace, -11);
    const std::string referencePath = OwnTestDataPath("controls/foundation/office2003_sheet.bmp");
    // The 24-bit conversion is done on a copy, so the sheet itself stays as drawn.
    auto saveActual = [&sheet] {
        TBitmap copy;
        copy.Assign(&sheet);
        copy.SetPixelFormat(pf24bit);
        copy.SaveToFile(BuildFolderPath("office2003_sheet_actual.bmp"));
    };
    // A missing reference counts as a failure. FAIL returns from the test, so the load below is
    // not reached.
    if (!std::filesystem::exists(referencePath)) {
        saveActual();
        FAIL() << "no reference picture; the sheet drawn now is office2003_sheet_actual.bmp beside the test";
    }
    TBitmap reference;
    reference.LoadFromFile(referencePath);
    reference.SetPixelFormat(pf32bit);
    // The loop reads both bitmaps within the sheet's bounds, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(reference.GetWidth(), sheet.GetWidth());
    ASSERT_EQ(reference.GetHeight(), sheet.GetHeight());
    // Counts all differing pixels but reports only the first five. The increment runs only after a
    // mismatch, so 12 wrong pixels give five messages and a final count of 12.
    int differing = 0;
    for (int y = 0; y < sheet.GetHeight(); ++y)
        for (int x = 0; x < sheet.GetWidth(); ++x)
            if (sheet.GetCanvas()->GetPixels(x, y) != reference.GetCanvas()->GetPixels(x, y) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " differs";
    // A passing run writes nothing and leaves an older actual picture in place.
    if (differing > 0)
        saveActual();
    EXPECT_EQ(differing, 0);
}
