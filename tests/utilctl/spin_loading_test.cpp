/*
 * Loads a panel with a spin edit, a spin button and a font combo from a text description, checks
 * the resulting properties, and writes the panel back to text. The controls are read before the
 * panel gets a window, so settings that need one must survive until it exists.
 */
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/gdi/fonts.h"
#include "tests/utilctl/spin_font_test_support.h"
#include "utilctl/font_combo.h"
#include "utilctl/spin_edit.h"

namespace
{
using SpinLoading = SpinAndFontTest;

// Step refers to WidthEdit by name, and the reader has to turn that name into a pointer.
constexpr std::string_view kLayerDialog = R"(object Dialog: TPanel
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object WidthEdit: TRxSpinEdit
    Left = 8
    Top = 8
    Width = 80
    Height = 21
    Alignment = taRightJustify
    ValueType = vtHex
    Increment = 2
    MinValue = 1
    MaxValue = 4096
    Value = 255
    TabOrder = 0
  end
  object Step: TRxSpinButton
    Left = 100
    Top = 8
    FocusControl = WidthEdit
  end
  object LabelFont: TFontComboBox
    Left = 8
    Top = 40
    Width = 150
    Height = 21
    FontName = 'test fixed'
    Options = [foTrueTypeOnly, foNoSymbolFonts]
    TabOrder = 1
  end
end
)";
}  // namespace

TEST_F(SpinLoading, ADescriptionSetsTheControlsAndWritesBackWhatDiffersFromDefaults)
{
    auto* root = new TPanel(nullptr);
    ReadComponentText(root, kLayerDialog);
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();

    auto* edit = dynamic_cast<TRxSpinEdit*>(root->FindComponent("WidthEdit"));
    auto* button = dynamic_cast<TRxSpinButton*>(root->FindComponent("Step"));
    auto* fonts = dynamic_cast<TFontComboBox*>(root->FindComponent("LabelFont"));
    ASSERT_TRUE(edit && button && fonts);
    // 255 is shown by the hexadecimal kind, yet it is written back below in decimal.
    EXPECT_EQ(edit->GetText(), "FF");
    EXPECT_EQ(edit->GetAlignment(), taRightJustify);
    EXPECT_EQ(edit->GetIncrement(), 2);
    EXPECT_EQ(edit->GetMaxValue(), 4096);
    EXPECT_EQ(button->GetFocusControl(), edit);
    // The description gives no width for the button, so this is its own default.
    EXPECT_EQ(button->GetWidth(), 20);
    EXPECT_TRUE(fonts->GetTrueTypeOnly());
    EXPECT_EQ(fonts->GetFontName(), kTestFontFace);  // the listed spelling once the list exists

    const AnsiString written = WriteComponentText(root);
    EXPECT_NE(written.find("ValueType = vtHex"), AnsiString::npos) << written;
    EXPECT_NE(written.find("Increment = 2"), AnsiString::npos) << written;
    EXPECT_NE(written.find("Value = 255"), AnsiString::npos) << written;
    // The second search includes " =" because the option name foTrueTypeOnly itself contains
    // "TrueTypeOnly".
    EXPECT_EQ(written.find("ArrowKeys"), AnsiString::npos) << written;       // default
    EXPECT_EQ(written.find("TrueTypeOnly ="), AnsiString::npos) << written;  // kept in Options
    delete root;
}
