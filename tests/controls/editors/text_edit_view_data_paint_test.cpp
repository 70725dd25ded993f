/*
 * Tests how the text view data turns a value and a rectangle into view info, and how that view
 * info paints itself. A test makes the view data, sets inputs such as the selection or the preview
 * flag, and then calls Lay. The results are read from TextViewInfo or painted from it. The fixture
 * has one TextViewInfo, so a second Lay in a test works on the object the first has filled.
 */
#include "controls/editors/text_edit_view_data.h"

#include "tests/controls/editors/edit_view_test_support.h"

namespace
{

class TextEditViewDataTest : public EditViewTest
{
protected:
    // Makes view data for a standalone editor and links it to Host, whose state, such as the
    // focus, then reaches the layout. The cast holds because the class asked for is the one cast
    // to.
    TcxCustomTextEditViewData& MakeTextViewData()
    {
        ViewData = TcxCustomEditViewData::CreateOf(ClassOf<TcxCustomTextEditViewData>(), Properties.get(),
                                                   Style.get(), /*isInplace=*/false);
        ViewData->Edit = &Host;
        return static_cast<TcxCustomTextEditViewData&>(*ViewData);
    }
    // The layout is calculated first and the value is turned into drawn text after it. Set the
    // selection and the preview flag before this call, as both steps have run when it returns.
    void Lay(TcxCustomTextEditViewData& data, TcxCanvas* canvas, const TRect& bounds, const Variant& value)
    {
        data.Calculate(canvas, bounds, {-1, -1}, 0, {}, &TextViewInfo, false);
        data.EditValueToDrawValue(canvas, value, &TextViewInfo);
    }
    TcxCustomTextEditViewInfo TextViewInfo;
};

TEST_F(TextEditViewDataTest, APreviewDrawsNoText)
{
    TcxCustomTextEditViewData& data = MakeTextViewData();
    Lay(data, Canvas.Canvas.get(), {0, 0, 120, 21}, Variant(AnsiString("Псков"_cp)));
    EXPECT_EQ(TextViewInfo.TextPart.Text, "Псков"_cp);
    // The view info still holds the text of the first pass, so the empty result shows that a
    // preview clears it and does not merely skip it.
    data.IsPreview = true;
    Lay(data, Canvas.Canvas.get(), {0, 0, 120, 21}, Variant(AnsiString("Псков"_cp)));
    EXPECT_EQ(TextViewInfo.TextPart.Text, "");
}

TEST_F(TextEditViewDataTest, TheTextRectangleLiesInsideTheClientWithSingleLineFlags)
{
    TcxCustomTextEditViewData& data = MakeTextViewData();
    Lay(data, Canvas.Canvas.get(), {0, 0, 120, 21}, Variant(AnsiString("abc")));
    const TRect client = TextViewInfo.ClientRect;
    const TRect text = TextViewInfo.TextPart.TextRect;
    EXPECT_GE(text.Left, client.Left);
    EXPECT_LE(text.Right, client.Right);
    EXPECT_GT(text.Width(), 100);
    EXPECT_EQ(TextViewInfo.TextPart.DrawTextFlags, GetTextEditDrawTextFlags(taLeftJustify, taTopJustify));
    EXPECT_FALSE(TextViewInfo.TextPart.LayoutPrepared);
}

TEST_F(TextEditViewDataTest, ASelectionOnAHighlightColouredEditorIsWhiteOnBlack)
{
    TcxCustomTextEditViewData& data = MakeTextViewData();
    // A selection in the usual highlight colour could not be seen on an editor of that same
    // colour, hence the switch to white on black.
    Style->SetColor(clHighlight);
    data.SelStart = 1;
    data.SelLength = 2;
    Lay(data, Canvas.Canvas.get(), {0, 0, 120, 21}, Variant(AnsiString("abcd")));
    EXPECT_EQ(TextViewInfo.TextPart.SelTextColor, clWhite);
    EXPECT_EQ(TextViewInfo.TextPart.SelBackgroundColor, clBlack);
    EXPECT_EQ(TextViewInfo.TextPart.SelStart, 1);
}

TEST_F(TextEditViewDataTest, ScreenshotOfPaintedTextEditors)
{
    CanvasBitmap picture(220, 62, clBtnFace);
    Style->GetLookAndFeel()->SetKind(lfStandard);
    Style->SetBorderStyle(ebsSingle);
    Style->SetColor(clWindow);
    Style->GetFont()->SetName("MS Sans Serif");
    Style->GetFont()->SetSize(8);
    TcxCustomTextEditViewData& data = MakeTextViewData();
    // Positions count from zero: "Санкт-" takes 0 to 5, so 6 with a length of 9 covers
    // "Петербург".
    data.SelStart = 6;
    data.SelLength = 9;
    Lay(data, picture.Canvas.get(), {10, 8, 210, 29}, Variant(AnsiString("Санкт-Петербург"_cp)));
    TextViewInfo.PaintOn(picture.Canvas.get());
    // Focused, without an inner edit: the editor shows the focus itself.
    Host.Focused = true;
    data.SelLength = 0;
    Lay(data, picture.Canvas.get(), {10, 34, 210, 55}, Variant(AnsiString("Вологда"_cp)));
    EXPECT_TRUE(TextViewInfo.Focused);
    TextViewInfo.PaintOn(picture.Canvas.get());
    SaveScreenshot(picture.Bitmap, "text_editor_painted");
    // This point lies in the second editor, far to the right of its short left-aligned word, so it
    // shows bare background.
    EXPECT_EQ(picture.At(190, 44), TColor(ColorToRGB(clWindow))) << "the background is filled";
    bool textDrawn = false;
    // One pixel in the exact text colour is enough; the scan stays inside the left part of the
    // second editor.
    for (int x = 12; x < 60 && !textDrawn; ++x)
        for (int y = 36; y < 53 && !textDrawn; ++y)
            textDrawn = picture.At(x, y) == TColor(ColorToRGB(clWindowText));
    EXPECT_TRUE(textDrawn) << "the text is drawn when no inner edit shows it";
}

}  // namespace
