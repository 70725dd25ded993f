/*
 * Builds dialog components from a text description and checks that the stored properties arrive in
 * them. The dialog classes are registered first, the reader then fills a host component, and each
 * dialog is looked up in the host by its name. No dialog is executed, so only loading is tested.
 */
#include "dialogs_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/dialogs_startup.h"
#include "platform/forms/font_dialog.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/print_dialogs.h"

#include <memory>

namespace
{
// The dialogs a layer form of the map carries, as its description stores them.
constexpr std::string_view kLayerForm = R"(object LayerHost: TComponent
  object OpenDialog: TOpenDialog
    DefaultExt = 'lr'
    Filter = #1057#1083#1086#1080' '#1082#1072#1088#1090#1099' (*.lr)|*.lr'
    FilterIndex = 1
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing]
    Title = 'Layers'
    HelpContext = 12
  end
  object SaveDialog: TSaveDialog
    Options = [ofOverwritePrompt, ofHideReadOnly]
  end
  object ColorDialog: TColorDialog
    Color = clNavy
    CustomColors.Strings = (
      'ColorA=FFFFFF'
      'ColorB=0000FF')
    Options = [cdFullOpen, cdSolidColor]
  end
  object FontDialog: TFontDialog
    Font.Name = 'Tahoma'
    Font.Height = -13
    Options = [fdEffects, fdLimitSize]
    MinFontSize = 6
    MaxFontSize = 20
  end
  object PrintDialog: TPrintDialog
    Copies = 2
    MaxPage = 9
    Options = [poPageNums]
    PrintRange = prPageNums
  end
  object PrinterSetupDialog: TPrinterSetupDialog
  end
  object PageSetupDialog: TPageSetupDialog
    MarginLeft = 2000
    Options = [psoMargins, psoMinMargins]
    Units = pmMillimeters
  end
end
)";
}  // namespace

TEST_F(DialogsTest, DialogsLoadFromAFormDescription)
{
    // The reader has to turn class names in the text into objects, so registration comes before
    // reading. It can be undone right after, since the finished dialogs no longer need it.
    RegisterDialogClasses();
    auto host = std::make_unique<TComponent>(nullptr);
    ReadComponentText(host.get(), kLayerForm);
    UnregisterDialogClasses();

    // The cast gives null both for a missing component and for one of another class, and the
    // ASSERT stops the test before the pointer is used.
    auto* open = dynamic_cast<TOpenDialog*>(host->FindComponent("OpenDialog"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->GetDefaultExt(), "lr");
    // The description writes the Cyrillic letters as Unicode numbers, #1057 being the first
    // letter, with blanks and Latin text in quotes; the loaded property is compared in the code
    // page of the _cp literals.
    EXPECT_EQ(open->GetFilter(), "Слои карты (*.lr)|*.lr"_cp);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(open->GetOptions(), (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));
    EXPECT_EQ(open->GetTitle(), "Layers");
    EXPECT_EQ(open->GetHelpContext(), 12);
    auto* save = dynamic_cast<TSaveDialog*>(host->FindComponent("SaveDialog"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetOptions(), (TOpenOptions{ofOverwritePrompt, ofHideReadOnly}));
    auto* color = dynamic_cast<TColorDialog*>(host->FindComponent("ColorDialog"));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetColor(), clNavy);
    EXPECT_EQ(color->GetOptions(), (TColorDialogOptions{cdFullOpen, cdSolidColor}));
    // Custom colours count from 0, so 1 is the ColorB entry. Its value 0000FF is red because the
    // lowest byte of a colour holds the red part.
    EXPECT_EQ(color->CustomColor(1), clRed);
    auto* font = dynamic_cast<TFontDialog*>(host->FindComponent("FontDialog"));
    ASSERT_NE(font, nullptr);
    // The dotted name Font.Name in the description reaches into the font object that the dialog
    // holds.
    EXPECT_EQ(font->GetFont()->GetName(), "Tahoma");
    EXPECT_EQ(font->GetOptions(), (TFontDialogOptions{fdEffects, fdLimitSize}));
    EXPECT_EQ(font->GetMaxFontSize(), 20);
    auto* print = dynamic_cast<TPrintDialog*>(host->FindComponent("PrintDialog"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->GetCopies(), 2);
    EXPECT_EQ(print->GetPrintRange(), prPageNums);
    EXPECT_EQ(print->GetOptions(), TPrintDialogOptions{poPageNums});
    // This dialog is stored without properties, so its creation is all there is to check.
    EXPECT_NE(dynamic_cast<TPrinterSetupDialog*>(host->FindComponent("PrinterSetupDialog")), nullptr);
    auto* page = dynamic_cast<TPageSetupDialog*>(host->FindComponent("PageSetupDialog"));
    ASSERT_NE(page, nullptr);
    // MarginLeft comes before Units in the description, and the number stays 2000: reading the
    // unit afterwards does not convert the margin.
    EXPECT_EQ(page->GetMarginLeft(), 2000);
    EXPECT_EQ(page->GetUnits(), pmMillimeters);
    EXPECT_EQ(page->GetOptions(), (TPageSetupDialogOptions{psoMargins, psoMinMargins}));
}
