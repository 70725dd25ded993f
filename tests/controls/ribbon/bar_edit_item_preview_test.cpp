#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_manager.h"
#include "controls/ribbon/bar_edit_item.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_page_control.h"
#include "platform/user/test_driver.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using EditItemPreview = EditItems;

// Counts the pixels of a column range that are not the window colour.
int MarkedPixels(TCanvas* canvas, int left, int right, int height)
{
    int marked = 0;
    for (int x = left; x < right; ++x)
        for (int y = 0; y < height; ++y)
            marked += ColorToRGB(canvas->GetPixels(x, y)) != ColorToRGB(clWindow) ? 1 : 0;
    return marked;
}

// The customize dialog's sample of an editor item is an empty editor of its kind: a plain box for
// text, a button at the right for a button edit, a box in the middle for a check box; a combo's
// single drop-down button hides in the sample, since the row draws its own drop-down part.
TEST_F(EditItemPreview, TheSampleIsAnEmptyEditorOfTheItemsKind)
{
    struct Case
    {
        const char* Kind;
        bool ButtonRight, BoxInMiddle, RowDropDown;
    } cases[] = {
        {"", false, false, false},
        {"TcxButtonEditProperties", true, false, false},
        {"TcxComboBoxProperties", false, false, true},
        {"TcxCheckBoxProperties", false, true, false},
    };
    const int width = 120, height = 20;
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        TcxBarEditItem* item = NewEditItem(("ePreview" + std::to_string(++serial)).c_str(), c.Kind);
        item->SetEditValue(Variant(AnsiString("value")));  // never drawn: the sample is empty
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        TCanvas* canvas = bitmap.GetCanvas();
        canvas->GetBrush()->SetColor(clFuchsia);
        canvas->FillRect({0, 0, width, height});
        ASSERT_TRUE(item->DrawCustomizingContent(canvas, {0, 0, width, height}, false));
        int unpainted = 0;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                unpainted += canvas->GetPixels(x, y) == clFuchsia ? 1 : 0;
        EXPECT_EQ(unpainted, 0) << "the whole box is painted";
        EXPECT_EQ(MarkedPixels(canvas, width - 12, width, height) > 0, c.ButtonRight);
        EXPECT_EQ(MarkedPixels(canvas, 40, 80, height) > 0, c.BoxInMiddle) << "no value is drawn";
        EXPECT_EQ(MarkedPixels(canvas, 0, 30, height), 0) << "nor a text at the left";
        EXPECT_EQ(item->HasCustomizingDropDown(), c.RowDropDown);
    }
}

TEST_F(EditItemPreview, TheCommandsPageShowsTheSamples)
{
    const char* kinds[] = {"", "TcxButtonEditProperties", "TcxComboBoxProperties", "TcxCheckBoxProperties"};
    const AnsiString captions[] = {"Поиск"_cp, "Найти"_cp, "Регион"_cp, "Точно"_cp};
    for (int i = 0; i < 4; ++i) {
        TcxBarEditItem* item = NewEditItem(("eSample" + std::to_string(i)).c_str(), kinds[i]);
        item->SetCaption(captions[i]);
    }
    Manager->SetCustomizing(true);
    TdxBarCustomizingForm* dialog = GetBarCustomizingForm();
    ASSERT_NE(dialog, nullptr);
    auto* pages = dynamic_cast<TPageControl*>(dialog->FindComponent("PageControl"));
    ASSERT_NE(pages, nullptr);
    pages->SetActivePageIndex(1);
    test_driver::PumpUntilIdle();
    auto* items = dynamic_cast<TListBox*>(dialog->FindComponent("lbItems"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetItems()->Count(), 4);
    const std::string path = (std::filesystem::current_path() / "bar_edit_item_preview.png").string();
    EXPECT_TRUE(test_driver::Screenshot(path));
    Manager->SetCustomizing(false);
}
}  // namespace
