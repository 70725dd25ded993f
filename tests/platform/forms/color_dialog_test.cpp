/*
 * Tests the colour dialog at three levels: its colour tables and stored custom colour lines
 * without a window, the open dialog driven by mouse and keyboard, and queued answers that stand in
 * for the user. In the driven tests ExecuteWith runs the given step against the open dialog; the
 * step looks controls up by name, acts on them and ends by confirming or cancelling, and the
 * colour is checked afterwards. Cells are addressed by index throughout, and CellCentre turns an
 * index into a point in the grid.
 */
#include "dialogs_test_support.h"

#include "platform/forms/color_dialog.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/rtl/int_text.h"

namespace
{
// Cells are numbered row by row, and the result is relative to the grid, not to the screen. With
// eight columns, index 17 is column 17 % 8 = 1 in row 17 / 8 = 2.
TPoint CellCentre(int index)
{
    return {(index % kColorGridColumns) * kColorCellWidth + kColorCellWidth / 2,
            (index / kColorGridColumns) * kColorCellHeight + kColorCellHeight / 2};
}
}  // namespace

TEST(ColorDialog, BasicColoursAndCustomColourLines)
{
    EXPECT_EQ(BasicColor(0), TColor(RGB(0xFF, 0x80, 0x80)));
    EXPECT_EQ(BasicColor(8), clRed);
    EXPECT_EQ(BasicColor(28), clBlue);
    EXPECT_EQ(BasicColor(47), clWhite);

    TColorDialog dialog(nullptr);
    // The letter gives the index, A for 0 up to P for 15, and the value is six hex digits.
    // Anything that cannot be read that way falls back to white instead of raising.
    dialog.GetCustomColors()->SetText("ColorA=FF0000\nColorB=zz\nColorC=1234567\nColorP=00FF00");
    EXPECT_EQ(dialog.CustomColor(0), clBlue);    // the number is the colour: blue is 0xFF0000
    EXPECT_EQ(dialog.CustomColor(1), clWhite);   // not a number
    EXPECT_EQ(dialog.CustomColor(2), clWhite);   // too long
    EXPECT_EQ(dialog.CustomColor(3), clWhite);   // missing
    EXPECT_EQ(dialog.CustomColor(15), clLime);
    dialog.SetCustomColor(3, clBtnFace);         // system colours are stored as what they show
    EXPECT_EQ(dialog.GetCustomColors()->Values("ColorD"), IntToHex(ColorToRGB(clBtnFace), 6));
}

TEST_F(DialogsTest, ColorDialogPicksABasicColourByClick)
{
    TColorDialog dialog(nullptr);
    // Starts from another colour than the one clicked, so the yellow at the end can only come from
    // the click.
    dialog.SetColor(clRed);
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::FindForm("ColorDialogForm")->GetText(), "Цвет"_cp);
            EXPECT_FALSE(Find("ColorDialogForm.RedEdit")->GetVisible()) << "the editor starts closed";
            EXPECT_TRUE(Find("ColorDialogForm.DefineButton")->GetEnabled());
            TControl* grid = Find("ColorDialogForm.BasicColors");
            // Index 9 is the second cell of the second row, the basic yellow expected at the end.
            // The click needs screen coordinates, while ReadPixel takes the point relative to the
            // grid.
            test_driver::Click(form_test_driver::ScreenPointOf(grid, CellCentre(9)));
            EXPECT_EQ(form_test_driver::ReadPixel(grid, CellCentre(9)), ColorToRGB(BasicColor(9)));
            form_test_driver::Click(Find("ColorDialogForm.OKButton"));
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetColor(), clYellow);
}

// From the keyboard alone: the keys start in the basic colours, which show their focus round the
// picked cell; the arrows pick and Return confirms.
TEST_F(DialogsTest, ColorDialogPicksABasicColourByTheArrowKeys)
{
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    // Whether the line just inside a cell's border shows dots on the dialog's face colour.
    const auto framed = [](TControl* grid, int index) {
        // Paints what is still pending; otherwise the pixels read could be those from before the
        // last key.
        static_cast<TWinControl*>(grid)->Update();
        const int left = (index % kColorGridColumns) * kColorCellWidth;
        const int top = (index / kColorGridColumns) * kColorCellHeight + 1;
        // The corners are skipped, and one pixel off the face colour is enough, because a dotted
        // line leaves gaps between its dots.
        for (int x = left + 1; x < left + kColorCellWidth - 1; ++x)
            if (form_test_driver::ReadPixel(grid, {x, top}) != ColorToRGB(clBtnFace))
                return true;
        return false;
    };
    // Set while the dialog is open and checked once it has closed.
    bool framedAtFirst = false;
    bool framedAfterMoving = false;
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            TControl* grid = Find("ColorDialogForm.BasicColors");
            EXPECT_EQ(GetFocus(), static_cast<TWinControl*>(grid)->GetHandle());
            framedAtFirst = framed(grid, 8);
            // From red at index 8, right goes to 9 and down adds a row of eight, giving 17. The
            // old cell must also have lost its frame, or two cells would seem focused.
            form_test_driver::PressKey(VK_RIGHT);
            form_test_driver::PressKey(VK_DOWN);
            framedAfterMoving = framed(grid, 17) && !framed(grid, 8);
            form_test_driver::PressKey(VK_RETURN);
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(framedAtFirst) << "the red cell shows the focus";
    EXPECT_TRUE(framedAfterMoving) << "the focus follows the arrows";
    EXPECT_EQ(dialog.GetColor(), BasicColor(17));
}

TEST_F(DialogsTest, ColorDialogEditorDefinesAndStoresACustomColour)
{
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    // cdFullOpen shows the editor from the start, so the button that opens it has nothing left to
    // do and is disabled.
    dialog.SetOptions({cdFullOpen, cdSolidColor});
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            ASSERT_TRUE(Find("ColorDialogForm.RedEdit")->GetVisible());
            EXPECT_FALSE(Find("ColorDialogForm.DefineButton")->GetEnabled());
            EXPECT_EQ(form_test_driver::ReadText(Find("ColorDialogForm.RedEdit")), "255");
            EXPECT_EQ(form_test_driver::ReadText(Find("ColorDialogForm.GreenEdit")), "0");
            // Red keeps the 255 of the starting colour, so typing 128 for green and 999 for blue
            // gives (255, 128, 255), which the sample box shows before anything is confirmed.
            Retype(Find("ColorDialogForm.GreenEdit"), "128");
            Retype(Find("ColorDialogForm.BlueEdit"), "999");  // out of range: taken as 255
            EXPECT_EQ(form_test_driver::ReadPixel(Find("ColorDialogForm.SampleBox"), {20, 20}), RGB(255, 128, 255));
            // The first colour added lands in custom cell 0, which is stored as ColorA. That is
            // why the checks after closing look at CustomColor(0) and at the ColorA line.
            form_test_driver::Click(Find("ColorDialogForm.AddCustomButton"));
            EXPECT_EQ(form_test_driver::ReadPixel(Find("ColorDialogForm.CustomColors"), CellCentre(0)),
                      RGB(255, 128, 255));
            // Enter would press the clicked button again: from a field it answers OK.
            form_test_driver::Click(Find("ColorDialogForm.RedEdit"));
            form_test_driver::PressKey(VK_RETURN);
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetColor(), TColor(RGB(255, 128, 255)));
    EXPECT_EQ(dialog.CustomColor(0), TColor(RGB(255, 128, 255)));
    EXPECT_EQ(dialog.GetCustomColors()->Values("ColorA"), "FF80FF");
}

TEST_F(DialogsTest, ColorDialogWithoutFullOpenOpensItsEditorOnRequestOnly)
{
    struct Case
    {
        TColorDialogOptions Options;
        bool CanDefine;
    };
    // With no options the editor starts closed but can be opened. With both options set,
    // cdPreventFullOpen wins over cdFullOpen: the editor stays closed and the button is disabled.
    for (const Case& c : {Case{{}, true}, Case{{cdPreventFullOpen, cdFullOpen}, false}}) {
        TColorDialog dialog(nullptr);
        dialog.SetOptions(c.Options);
        dialog.SetColor(clGreen);
        const bool chosen = ExecuteWith(dialog, {
            [&] {
                TControl* define = Find("ColorDialogForm.DefineButton");
                EXPECT_EQ(define->GetEnabled(), c.CanDefine);
                EXPECT_FALSE(Find("ColorDialogForm.RedEdit")->GetVisible());
                if (c.CanDefine) {
                    // Opening the editor widens the dialog, so the width is taken before the click
                    // for comparison.
                    const int narrow = form_test_driver::FindForm("ColorDialogForm")->GetClientWidth();
                    form_test_driver::Click(define);
                    EXPECT_TRUE(Find("ColorDialogForm.RedEdit")->GetVisible());
                    EXPECT_GT(form_test_driver::FindForm("ColorDialogForm")->GetClientWidth(), narrow);
                }
                // Cancelling makes Execute return false and leaves the dialog's colour as it was
                // set, whether or not the editor was opened.
                form_test_driver::Click(Find("ColorDialogForm.CancelButton"));
            },
        });
        EXPECT_FALSE(chosen);
        EXPECT_EQ(dialog.GetColor(), clGreen);
    }
}

TEST_F(DialogsTest, ColorDialogTakesAQueuedAnswer)
{
    TColorDialog dialog(nullptr);
    // Answers are used up in order, one for each Execute. The first confirms teal; the second
    // cancels, so the colour stays teal.
    SetNextDialogAnswer(AnswerColorDialog(clTeal));
    SetNextDialogAnswer(AnswerCancel());
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetColor(), clTeal);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.GetColor(), clTeal);
    // An answer made for a colour dialog does not fit an open dialog, which raises instead of
    // taking it.
    SetNextDialogAnswer(AnswerColorDialog(clRed));
    TOpenDialog other(nullptr);
    EXPECT_THROW(other.Execute(), EInvalidOperation);
}
