/*
 * Puts image combo boxes on a real form, drives them by keyboard and takes three screenshots. The
 * code itself checks that the lists opened and that the screenshot calls succeeded. AddCountries
 * builds boxes with equal contents over one shared image list, and the test then varies alignment,
 * descriptions and wrapping.
 */
#include "controls/editors/image_combo_box.h"

#include "controls/foundation/look_and_feel.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"
#include "tests/controls/editors/image_combo_box_test_support.h"

namespace
{

class ImageComboScreenshotTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeImageComboBoxUnit();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still in place.
        FinalizeImageComboBoxUnit();
        EditFormTest::TearDown();
    }
    TcxImageComboBox* AddCountries(TCustomImageList* images, int top)
    {
        auto* combo = new TcxImageComboBox(Form);
        combo->SetParent(Form);
        combo->SetBounds(20, top, 200, 21);
        combo->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        TcxImageComboBoxProperties* properties = combo->GetProperties();
        // The images must be attached before the items are added: a new item takes its position as
        // its image, and no image index is set below.
        properties->SetImages(images);
        const AnsiString names[] = {"Россия"_cp, "Франция"_cp, "Германия"_cp, "Италия"_cp,
                                    "Украина"_cp, "Япония"_cp, "Швеция"_cp, "Финляндия"_cp};
        // The names follow the order of kFlags, and the loop runs to kFlagCount, so a flag added
        // there needs a name here too.
        for (int i = 0; i < flag_images::kFlagCount; ++i) {
            TcxImageComboBoxItem* item = properties->GetItems()->Add();
            // Values start at 1, so edit value 3 picks names[2] and the third flag.
            item->SetValue(Variant(i + 1));
            item->SetDescription(names[i]);
        }
        return combo;
    }
};

// Three image combo boxes: the image on the left, on the right, and the image alone; then the
// first one dropped down, and one with wrapped descriptions dropped down.
TEST_F(ImageComboScreenshotTest, ImageComboBoxesClosedAndDroppedDown)
{
    Form->SetCaption("Image combo box");
    Form->SetBounds(20, 20, 360, 320);
    auto* images = new TCustomImageList(Form);
    flag_images::AddFlags(*images);
    TcxImageComboBox* left = AddCountries(images, 20);
    left->SetEditValue(Variant(1));
    TcxImageComboBox* right = AddCountries(images, 56);
    right->GetProperties()->SetImageAlign(iaRight);
    right->SetEditValue(Variant(3));
    TcxImageComboBox* imageOnly = AddCountries(images, 92);
    imageOnly->SetBounds(20, 92, 60, 21);
    imageOnly->GetProperties()->SetShowDescriptions(false);
    imageOnly->SetEditValue(Variant(7));
    ShowForm();
    left->SetFocus();
    // Lets pending messages, painting among them, run before the picture is taken.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("image_combo_box_closed.png"));

    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(left->GetDroppedDown());
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_TRUE(test_driver::Screenshot("image_combo_box_dropped_down.png"));
    // Closes this list before the second box gets the focus and opens its own.
    form_test_driver::PressKey(VK_ESCAPE);

    TcxImageComboBoxItem* longItem = right->GetProperties()->GetItems()->Add();
    longItem->SetValue(Variant(100));
    longItem->SetDescription("Союз Советских Социалистических Республик"_cp);
    // The item was added at position 8, beyond the eight flags 0 to 7, so it has no image until
    // one is set. It is then moved to index 1, among the short items, where its wrapped text can
    // be compared with theirs.
    longItem->SetImageIndex(0);
    longItem->SetIndex(1);
    right->GetProperties()->SetMultiLineText(true);
    right->SetFocus();
    test_driver::PumpUntilIdle();
    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(right->GetDroppedDown());
    EXPECT_TRUE(test_driver::Screenshot("image_combo_box_wrapped_dropped_down.png"));
    form_test_driver::PressKey(VK_ESCAPE);
}

}  // namespace
