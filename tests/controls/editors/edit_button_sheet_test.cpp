/*
 * Draws ten rows of editors in four button states into one bitmap and counts the pixels that
 * differ from a stored reference. Render lays out the labels and cells, and DrawCell sets up the
 * shared style, buttons and view data for one cell, calculates it and paints it. The sheet is
 * rendered twice: once in Tahoma, only to be looked at, and once in the test font for the
 * comparison. On a mismatch the sheet just drawn is saved, so that it can be set beside the
 * reference.
 */
#include "controls/editors/edit_view_info.h"

#include "controls/foundation/geometry.h"
#include "tests/controls/editors/edit_view_test_support.h"
#include "tests/support/test_data.h"

#include <filesystem>

// A contact sheet of editors with buttons in every button style and state on the Office 2003 look:
// written into the build folder to be looked at, and compared with the reference picture so that
// any change in how buttons are drawn shows.

namespace {

constexpr int kLabelWidth = 96;
constexpr int kCellWidth = 104;
constexpr int kCellHeight = 21;
// The pitches must stay larger than the cells, or neighbours overlap: 27 leaves 6 pixels between
// rows of 21, and 112 leaves 8 between columns of 104.
constexpr int kRowPitch = 27;
constexpr int kColumnPitch = 112;

struct SheetRow
{
    const char* Label;
    TcxEditButtonStyle ButtonStyle;
    TcxEditBorderStyle Border;
    bool Gradient;
    bool GlyphAndText; // a left glyph button and a text button instead of ellipsis and drop-down
    bool Inplace = false; // in a grid cell whose owner draws the one-pixel outer border
};

// The order here is the order on the sheet. Adding or removing a row changes the sheet's height,
// after which every pixel counts as differing until the reference has the new size too.
constexpr SheetRow kRows[] = {
    {"3D", bts3D, ebs3D, false, false},
    {"Flat", btsFlat, ebsFlat, false, false},
    {"Simple", btsSimple, ebsNone, false, false},
    {"HotFlat", btsHotFlat, ebsSingle, false, false},
    {"UltraFlat", btsUltraFlat, ebsUltraFlat, false, false},
    {"Office11", btsOffice11, ebsOffice11, false, false},
    {"Office11 grad.", btsOffice11, ebsOffice11, true, false},
    {"3D glyph, text", bts3D, ebs3D, false, true},
    {"Office11 glyph", btsOffice11, ebsOffice11, true, true},
    {"In a cell", btsDefault, ebsNone, false, false, true},
};

// Pixels in which two pictures differ; every pixel when their sizes differ.
int CountDifferingPixels(TBitmap& picture, TBitmap& reference)
{
    // This must come before the scan, which uses the first picture's width and height to read
    // both. An empty reference also ends here: a sheet of 544 x 294 then gives 159936.
    if (picture.GetWidth() != reference.GetWidth() || picture.GetHeight() != reference.GetHeight())
        return picture.GetWidth() * picture.GetHeight();
    int differing = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        // Rows are read as 32-bit pixels, so both bitmaps must already be pf32bit.
        const auto* row = static_cast<const std::uint32_t*>(picture.ScanLine(y));
        const auto* expected = static_cast<const std::uint32_t*>(reference.ScanLine(y));
        // The mask leaves out the top byte, which is not part of the colour, and each unequal
        // pixel adds 1.
        for (int x = 0; x < picture.GetWidth(); ++x)
            differing += (row[x] & 0xFFFFFF) != (expected[x] & 0xFFFFFF);
    }
    return differing;
}

// Runs parallel to kStateNames: column s is drawn in kStates[s] under the heading kStateNames[s].
// Render's loops and the sheet's width count on exactly four entries.
constexpr TcxEditButtonState kStates[] = {ebsNormal, ebsSelected, ebsPressed, ebsDisabled};
constexpr const char* kStateNames[] = {"normal", "hot", "pressed", "disabled"};

// A 12 x 12 magnifying glass on a lime key colour, drawn in code.
void DrawMagnifier(TBitmap& glyph)
{
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(12, 12);
    TCanvas* c = glyph.GetCanvas();
    // Lime fills the whole glyph first and is named as the transparent colour at the end, so only
    // the lens and the handle remain visible.
    c->GetBrush()->SetColor(clLime);
    c->FillRect({0, 0, 12, 12});
    c->GetPen()->SetColor(TColor(0x8B3A1F));
    c->GetBrush()->SetColor(TColor(0xF5E6C8));
    c->Ellipse(0, 0, 8, 8);
    c->GetBrush()->SetColor(TColor(0x8B3A1F));
    // The handle is five strips of 2 x 1 pixels, each one pixel further right and down: the first
    // covers (6, 7) to (8, 8), the last (10, 11) to (12, 12), the glyph's corner.
    for (int i = 0; i < 5; ++i)
        c->FillRect({6 + i, 7 + i, 8 + i, 8 + i});
    glyph.SetTransparentColor(clLime);
}

class EditButtonSheetTest : public EditViewTest
{
protected:
    void SetUp() override
    {
        EditViewTest::SetUp();
        Style->SetTransparentBorder(false);
        Style->SetColor(clWindow);
        DrawMagnifier(Glyph);
    }

    void SetButtons(bool glyphAndText)
    {
        // All cells share one Properties object, so without this the buttons of earlier cells
        // would pile up.
        Properties->GetButtons()->Clear();
        if (glyphAndText) {
            AddButton(bkGlyph, 0, true)->SetGlyph(&Glyph);
            AddButton(bkText)->SetCaption("&Выбор"_cp);
        } else {
            AddButton(bkEllipsis);
            AddButton(bkDown);
        }
    }

    void DrawCell(TcxCanvas* canvas, const SheetRow& row, TcxEditButtonState state, const TRect& bounds)
    {
        // Style, Properties and Host are shared by all cells, so each setting that varies is
        // written again for each cell. Otherwise a cell would show what the one before it left
        // behind.
        Style->SetButtonStyle(row.ButtonStyle);
        Style->SetBorderStyle(row.Border);
        Style->SetGradientButtons(row.Gradient);
        SetButtons(row.GlyphAndText);
        MakeViewData(row.Inplace);
        if (row.Inplace) {
            // One pixel on each side is kept for the border that the cell's owner draws, here the
            // FrameRect at the end.
            ViewData->InplaceOffsets = {1, 1, 1, 1};
            ViewData->ContentParams.ExternalBorderBounds = bounds;
        }
        ViewData->Enabled = state != ebsDisabled;
        // Hot and pressed buttons belong to an editor under the mouse.
        Host.Focused = state == ebsPressed;
        // For hot and pressed the mouse lies 4 pixels inside the cell. Otherwise it is at (-1,
        // -1), outside every cell, as they start at x 96 and y 24.
        const TPoint p = state == ebsSelected || state == ebsPressed ? OffsetPoint(bounds.TopLeft(), 4, 4)
                                                                      : TPoint{-1, -1};
        TcxCustomEditViewInfo viewInfo;
        // The handler forces the same state on each button of the cell, so both show it although
        // the mouse is at one point only.
        viewInfo.OnGetButtonState = [state](TcxEditButtonViewInfo*, TcxEditButtonState& s) { s = state; };
        ViewData->Calculate(canvas, bounds, p, 0, {}, &viewInfo, false);
        viewInfo.PaintOn(canvas);
        // Drawn after the editor, so that its painting can't cover the border.
        if (row.Inplace)
            canvas->FrameRect(bounds, clBtnShadow);
    }

    void Render(TBitmap& sheet, const char* fontFace)
    {
        TFont font;
        font.SetName(fontFace);
        font.SetHeight(-11);
        Style->SetFont(&font);
        const int rows = int(std::size(kRows));
        sheet.SetPixelFormat(pf32bit);
        // The sheet is 96 + 4 * 112 = 544 wide and 24 + 10 * 27 = 294 high; the top 24 pixels hold
        // the state names.
        sheet.SetSize(kLabelWidth + 4 * kColumnPitch, 24 + rows * kRowPitch);
        TCanvas* c = sheet.GetCanvas();
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
        c->GetFont()->SetName(fontFace);
        c->GetFont()->SetHeight(-11);
        // A clear brush keeps TextOut from filling a box behind the text; the solid style is put
        // back before the cells are drawn.
        c->GetBrush()->SetStyle(bsClear);
        for (int s = 0; s < 4; ++s)
            c->TextOut(kLabelWidth + s * kColumnPitch + 4, 5, kStateNames[s]);
        c->GetBrush()->SetStyle(bsSolid);
        TcxCanvas canvas(c);
        for (int r = 0; r < rows; ++r) {
            const int top = 24 + r * kRowPitch;
            c->GetBrush()->SetStyle(bsClear);
            c->TextOut(4, top + 4, kRows[r].Label);
            c->GetBrush()->SetStyle(bsSolid);
            for (int s = 0; s < 4; ++s) {
                const int left = kLabelWidth + s * kColumnPitch;
                // Row 1, column 2, for example, gives left 96 + 224 = 320 and top 24 + 27 = 51, so
                // the cell is (320, 51) to (424, 72).
                DrawCell(&canvas, kRows[r], kStates[s], {left, top, left + kCellWidth, top + kCellHeight});
            }
        }
    }

    TBitmap Glyph;
};

TEST_F(EditButtonSheetTest, EveryButtonStyleAndStateMatchesTheReference)
{
    TBitmap picture;
    Render(picture, "Tahoma");
    SaveScreenshot(picture, "edit_button_sheet_office2003");
    TBitmap sheet;
    Render(sheet, kTestFontFace);
    const std::string referencePath = OwnTestDataPath("controls/editors/edit_button_sheet.bmp");
    TBitmap reference;
    // With no reference file the bitmap stays empty, so the test fails and writes the actual sheet
    // instead of passing unnoticed.
    if (std::filesystem::exists(referencePath)) {
        reference.LoadFromFile(referencePath);
        reference.SetPixelFormat(pf32bit);
    }
    const int differing = CountDifferingPixels(sheet, reference);
    if (differing != 0) {
        // The change to 24 bits has to wait until after the comparison, which reads 32-bit rows.
        sheet.SetPixelFormat(pf24bit);
        sheet.SaveToFile(BuildFolderPath("edit_button_sheet_actual.bmp"));
    }
    EXPECT_EQ(differing, 0) << "the sheet drawn now is edit_button_sheet_actual.bmp beside the test program";
}

} // namespace
