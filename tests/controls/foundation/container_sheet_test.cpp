/*
 * Paints one container into a bitmap over and over, changing its border settings from row to row
 * and its state from column to column, and saves the result as a screenshot. The fixture keeps two
 * containers on a shown form: Subject is the one painted, and Other holds the focus while Subject
 * must not have it. For each cell the test sets the style, lets Enter bring Subject into the state
 * by focus and mouse movement, and then calls PaintTo. A few pixels are compared at the end.
 */
#include "controls/foundation/container.h"

#include "controls/foundation/office2003_colors.h"
#include "tests/controls/foundation/container_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

namespace {

constexpr int kCellWidth = 112;
constexpr int kCellHeight = 30;
constexpr int kGap = 8;
constexpr int kLabelWidth = 128;
constexpr int kHeaderHeight = 22;

enum class SheetState
{
    Normal,
    Hot,
    Focused,
    Disabled
};

struct SheetRow
{
    const char* Label;
    TcxContainerBorderStyle BorderStyle;
    bool TransparentBorder;
    bool Shadow;
};

const SheetRow kRows[] = {
    {"cbsNone", cbsNone, false, false},
    {"cbsSingle", cbsSingle, false, false},
    {"cbsThick", cbsThick, false, false},
    {"cbsFlat", cbsFlat, false, false},
    {"cbs3D", cbs3D, false, false},
    {"cbsUltraFlat", cbsUltraFlat, false, false},
    {"cbsOffice11", cbsOffice11, false, false},
    {"cbsOffice11, 2 px gap", cbsOffice11, true, false},
    {"cbsOffice11, shadow", cbsOffice11, false, true},
};

// Cells repeat every 120 pixels across and 38 down, gap included: row 6, column 2 starts at (128 +
// 2 * 120, 22 + 6 * 38) = (368, 250).
TPoint CellOrigin(int row, int column)
{
    return {kLabelWidth + column * (kCellWidth + kGap), kHeaderHeight + row * (kCellHeight + kGap)};
}

// Every border style in every state, each container painted into the sheet through its own
// window procedure, with the Office 2003 look-and-feel on the root.
class ContainerSheetTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        LookAndFeelController = new TcxLookAndFeelController(Form);
        LookAndFeelController->SetKind(lfOffice11);
        Other = new TTestContainer(Form);
        Other->SetParent(Form);
        Other->SetBounds(250, 200, 60, 24);
        Subject = new TTestContainer(Form);
        Subject->SetParent(Form);
        Subject->SetBounds(20, 20, kCellWidth, kCellHeight);
        Subject->Inner->SetText("Москва"_cp);
        ShowForm();
    }

    void Enter(SheetState state)
    {
        // Enabling comes before the focus change: each row ends with Subject disabled, and a
        // disabled window cannot take the focus.
        Subject->SetEnabled(state != SheetState::Disabled);
        if (state == SheetState::Focused)
            Subject->SetFocus();
        else
            Other->SetFocus();
        // The hot point is near the top edge, halfway across. The other states park the pointer
        // left of and above Subject, so that a hot look cannot leak into them.
        const TPoint p = state == SheetState::Hot ? TPoint{kCellWidth / 2, 2} : TPoint{-200, -100};
        test_driver::MoveMouse(form_test_driver::ScreenPointOf(Subject, p));
        test_driver::PumpUntilIdle();
    }

    TcxLookAndFeelController* LookAndFeelController = nullptr;
    TTestContainer* Subject = nullptr;
    TTestContainer* Other = nullptr;
};

} // namespace

TEST_F(ContainerSheetTest, EveryBorderStyleInEveryStateWithTheOffice2003Look)
{
    const SheetState states[] = {SheetState::Normal, SheetState::Hot, SheetState::Focused,
                                 SheetState::Disabled};
    const AnsiString columnTitles[] = {"Обычный"_cp, "Под мышью"_cp, "В фокусе"_cp, "Недоступен"_cp};
    // One past the last column and row gives the sheet's size, with a gap left at the right and
    // bottom: 608 x 364 for 4 columns and 9 rows.
    const int width = CellOrigin(0, 4).X;
    const int height = CellOrigin(int(std::size(kRows)), 0).Y;
    CanvasBitmap sheet(width, height, clBtnFace);
    TCanvas* canvas = sheet.Bitmap.GetCanvas();
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetHeight(-11);
    canvas->GetBrush()->SetStyle(bsClear);
    for (int column = 0; column < 4; ++column)
        canvas->TextOut(CellOrigin(0, column).X + 4, 5, columnTitles[column]);

    for (int row = 0; row < int(std::size(kRows)); ++row) {
        const SheetRow& r = kRows[row];
        TcxContainerStyle* style = Subject->GetStyle();
        style->SetBorderStyle(r.BorderStyle);
        style->SetTransparentBorder(r.TransparentBorder);
        style->SetShadow(r.Shadow);
        canvas->TextOut(6, CellOrigin(row, 0).Y + 8, r.Label);
        for (int column = 0; column < 4; ++column) {
            Enter(states[column]);
            const TPoint at = CellOrigin(row, column);
            Subject->PaintTo(sheet.DC(), at.X, at.Y);
        }
    }
    SaveScreenshot(sheet.Bitmap, "container_sheet_office2003");

    // Spot checks of the last Office 2003 row without gap: the idle frame is one pixel of button
    // shadow with the window colour inside, the focused frame the scheme's highlighted border.
    const TPoint idle = CellOrigin(6, 0);
    // Ten pixels down is clear of the corners in a cell 30 high, so x alone decides between the
    // frame and the inside.
    EXPECT_EQ(sheet.At(idle.X, idle.Y + 10), TColor(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(sheet.At(idle.X + 1, idle.Y + 10), TColor(ColorToRGB(clWindow)));
    const TPoint focused = CellOrigin(6, 2);
    EXPECT_EQ(sheet.At(focused.X, focused.Y + 10), TColor(ColorToRGB(Office11Color(41))));
    const TPoint disabled = CellOrigin(6, 3);
    EXPECT_EQ(sheet.At(disabled.X + 1, disabled.Y + 10), TColor(ColorToRGB(clBtnFace)));
    // The loops end on the Disabled column, so Subject is still disabled here and its inner
    // control can be asked for the disabled text colour.
    EXPECT_EQ(Subject->Inner->GetFont()->GetColor(), clBtnShadow)
        << "the disabled text colour reached the inner control";
}
