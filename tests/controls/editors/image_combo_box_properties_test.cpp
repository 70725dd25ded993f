/*
 * Checks the settings behind an image combo box, then the function that divides the edit's client
 * area between image and text. The fixture holds one settings object and one image list, and
 * counts change notices in Changes, which tests set back to 0 just before the step they measure.
 * Tests add items through AddItem and judge a lookup by the index of the item found. The image
 * list is not attached at first, so a test that needs images calls SetImages itself. The layout
 * test at the end needs no fixture, as it compares plain rectangles.
 */
#include "controls/editors/image_combo_box_properties.h"

#include "controls/editors/image_combo_box_layout.h"
#include "tests/controls/editors/image_combo_box_test_support.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Image combo box settings with a watch on their change notices, and a 16 x 16 image list of
// three flags.
class ImageComboPropertiesTest : public FoundationAppTest
{
protected:
    // The notice handler is attached after construction, so Changes counts nothing the constructor
    // does. The handler captures the fixture, which outlives the settings because TearDown
    // destroys them explicitly.
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        Properties = std::make_unique<TcxImageComboBoxProperties>(nullptr);
        Properties->OnPropertiesChanged = [this](TObject*) { ++Changes; };
        Images = new TCustomImageList(nullptr);
        flag_images::AddFlags(*Images, 3);
    }
    void TearDown() override
    {
        // The settings go before the list, so no settings object is left watching the list when it
        // is deleted. A test that has already deleted the list must leave Images null; deleting
        // null does nothing.
        Properties.reset();
        delete Images;
        FoundationAppTest::TearDown();
    }
    // The value and description are set after the item has joined the collection, so adding an
    // item can raise several notices. Tests that count notices reset Changes afterwards. The
    // caller must not delete the item returned.
    TcxImageComboBoxItem* AddItem(const Variant& value, const AnsiString& description)
    {
        TcxImageComboBoxItem* item = Properties->GetItems()->Add();
        item->SetValue(value);
        item->SetDescription(description);
        return item;
    }
    // Index of the item found, -1 for none.
    static int IndexOf(const TcxImageComboBoxItem* item) { return item != nullptr ? item->Index() : -1; }

    std::unique_ptr<TcxImageComboBoxProperties> Properties;
    // A raw pointer, because one test deletes the list halfway to see how the settings react.
    TCustomImageList* Images = nullptr;
    int Changes = 0;
};

TEST_F(ImageComboPropertiesTest, DefaultsPickFromAFixedListAndShowDescriptions)
{
    EXPECT_EQ(Properties->GetDropDownListStyle(), lsFixedList);
    EXPECT_TRUE(Properties->GetShowDescriptions());
    EXPECT_FALSE(Properties->GetMultiLineText());
    EXPECT_EQ(Properties->GetImageAlign(), iaLeft);
    EXPECT_EQ(Properties->GetDefaultImageIndex(), -1);
    EXPECT_EQ(Properties->GetImages(), nullptr);
    EXPECT_TRUE(Properties->GetDisplayFormatOptions().Empty());
    EXPECT_FALSE(Properties->HasOwnChangeNotification());
    EXPECT_TRUE(Properties->IsEditValueValid(Variant("anything"), false));

    // The operations: 2, 3, 4, 8, 9, the buttons' 5 and, with descriptions, 6.
    auto operations = [this] {
        // The set is asked for again on each call, so the same helper serves before and after the
        // settings change. Numbers 0 to 15 are probed and come out in ascending order.
        std::vector<int> numbers;
        for (int n = 0; n < 16; ++n)
            if (Properties->GetSupportedOperations().Contains(TcxEditSupportedOperation(n)))
                numbers.push_back(n);
        return numbers;
    };
    EXPECT_EQ(operations(), (std::vector<int>{2, 3, 4, 5, 6, 8, 9}));
    // Hiding descriptions takes 6 out of the set and removing the buttons takes out 5; the other
    // five operations depend on neither.
    Properties->SetShowDescriptions(false);
    Properties->GetButtons()->Clear();
    EXPECT_EQ(operations(), (std::vector<int>{2, 3, 4, 8, 9}));
}

TEST_F(ImageComboPropertiesTest, ANewItemTakesItsPositionAsImageWhileTheImagesReachIt)
{
    EXPECT_EQ(AddItem(Variant(0), "none")->GetImageIndex(), -1) << "no image list";
    // Emptying the collection makes positions start from 0 again for the second half.
    Properties->GetItems()->Clear();
    Properties->SetImages(Images);
    std::vector<int> indexes;
    // The list holds three images, 0 to 2. The fourth item stands at position 3, past the last
    // image, and so gets -1.
    for (int i = 0; i < 4; ++i)
        indexes.push_back(AddItem(Variant(i), "item")->GetImageIndex());
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, -1}));
}

TEST_F(ImageComboPropertiesTest, ItemChangesReachThePropertiesOnlyWhenSomethingDiffers)
{
    TcxImageComboBoxItem* item = AddItem(Variant(1), "Москва"_cp);
    Changes = 0;
    // Each of these three calls repeats what the item already holds, so none may raise a notice.
    item->SetDescription("Москва"_cp);
    item->SetValue(Variant(1));
    item->SetImageIndex(item->GetImageIndex());
    EXPECT_EQ(Changes, 0);
    item->SetValue(Variant("1"));  // same content, other type: a different value
    item->SetImageIndex(2);
    item->SetDescription("Тверь"_cp);
    // One notice for each of the three setters above, with no merging.
    EXPECT_EQ(Changes, 3);
    item->SetTag(7);
    EXPECT_EQ(Changes, 3) << "the tag is the caller's";

    // The copy starts with an empty value and description, so what it shows afterwards came from
    // Assign.
    TcxImageComboBoxItem* copy = AddItem(Variant(), "");
    copy->Assign(item);
    EXPECT_EQ(copy->GetDescription(), "Тверь"_cp);
    EXPECT_EQ(copy->GetImageIndex(), 2);
    EXPECT_EQ(copy->GetTag(), 7);
    // The source's value became the string "1" above. The copy must keep that type, since 1 and
    // "1" count as different values when an item is changed.
    EXPECT_EQ(VarType(copy->GetValue()), varString);
}

TEST_F(ImageComboPropertiesTest, ItemsAreFoundByValueWithMixedTypesComparedAsTextAndTheFirstWins)
{
    // The items take indexes 0 to 4. The last repeats the value of the first, so a search for 1
    // that ran on to the last match would give 4 instead of 0.
    AddItem(Variant(1), "one");
    AddItem(Variant("2"), "two");
    AddItem(Variant(true), "yes");
    AddItem(Null(), "nothing");
    AddItem(Variant(1), "one again");
    struct Case
    {
        Variant Value;
        int Expected;
    };
    // The number 2 finds the string "2", and the string "True" finds the boolean. Null matches the
    // Null item, but an empty Variant matches nothing, so the two are kept apart. The text "two"
    // is a description and is not searched here.
    const Case cases[] = {
        {Variant(1), 0},       {Variant("1"), 0},  {Variant(2), 1},    {Variant("2"), 1},
        {Variant("True"), 2},  {Variant(true), 2}, {Null(), 3},        {Variant(7), -1},
        {Variant("two"), -1},  {Variant(), -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(IndexOf(Properties->FindItemByValue(cases[i].Value)), cases[i].Expected) << "case " << i;
}

TEST_F(ImageComboPropertiesTest, ItemsAreFoundByDescriptionWithoutRegardToCaseButNotWithoutDescriptions)
{
    // The first and third descriptions differ only in case, so the lower-case search below fits
    // both and must give index 0.
    AddItem(Variant(1), "Москва"_cp);
    AddItem(Variant(2), "Мурманск"_cp);
    AddItem(Variant(3), "МОСКВА"_cp);
    EXPECT_EQ(IndexOf(Properties->FindItemByText("москва"_cp)), 0);
    EXPECT_EQ(IndexOf(Properties->FindItemByText("МУРМАНСК"_cp)), 1);
    EXPECT_EQ(IndexOf(Properties->FindItemByText("Мурман"_cp)), -1) << "whole descriptions only";
    EXPECT_TRUE(Properties->IsLookupItem("мурманск"_cp));
    // With descriptions hidden, text no longer identifies an item, even one spelled exactly like a
    // description.
    Properties->SetShowDescriptions(false);
    EXPECT_EQ(Properties->FindItemByText("Москва"_cp), nullptr);
    EXPECT_FALSE(Properties->IsLookupItem("Москва"_cp));
}

TEST_F(ImageComboPropertiesTest, DisplayInfoFallsBackToTheDefaultsForAValueNoItemHas)
{
    Properties->SetImages(Images);
    // The image index is set explicitly so that the expected 0 does not rest on the item's
    // position.
    AddItem(Variant(10), "Россия"_cp)->SetImageIndex(0);
    Properties->SetDefaultDescription("(нет)"_cp);
    Properties->SetDefaultImageIndex(2);

    TcxImageComboBoxDisplayInfo info = Properties->GetValueDisplayInfo(Variant(10));
    EXPECT_EQ(info.Text, "Россия"_cp);
    EXPECT_EQ(info.ImageIndex, 0);
    info = Properties->GetValueDisplayInfo(Variant(99));
    EXPECT_EQ(info.Text, "(нет)"_cp);
    EXPECT_EQ(info.ImageIndex, 2);
    EXPECT_EQ(Properties->GetDisplayText(Variant(10)), Variant("Россия"_cp).AsWideString());
    // No item holds Null here, so it takes the default description just as 99 does.
    EXPECT_EQ(Properties->GetDisplayText(Null()), Variant("(нет)"_cp).AsWideString());

    // Hiding descriptions blanks the text but leaves the image, so a value can still be shown by
    // its image alone.
    Properties->SetShowDescriptions(false);
    info = Properties->GetValueDisplayInfo(Variant(10));
    EXPECT_EQ(info.Text, "");
    EXPECT_EQ(info.ImageIndex, 0);

    // Equal to show: the same text and, with images, the same image.
    Properties->SetShowDescriptions(true);
    // Values 10 and 11 now share a description but have images 0 and 1. They look different while
    // images are attached and alike once the list is taken away.
    AddItem(Variant(11), "Россия"_cp)->SetImageIndex(1);
    EXPECT_FALSE(Properties->CompareDisplayValues(Variant(10), Variant(11)));
    Properties->SetImages(nullptr);
    EXPECT_TRUE(Properties->CompareDisplayValues(Variant(10), Variant(11)));
    EXPECT_FALSE(Properties->CompareDisplayValues(Variant(10), Variant(99)));
}

TEST_F(ImageComboPropertiesTest, ImageListsAreWatchedForChangesAndForTheirEnd)
{
    Properties->SetImages(Images);
    auto* large = new TCustomImageList(nullptr);
    Properties->SetLargeImages(large);
    // The drop-down list prefers the large images when they are set.
    EXPECT_EQ(Properties->GetListImages(), large);
    Changes = 0;
    // AddFlags sets the list's size and then adds an image, which may give more than one notice,
    // so the check asks for at least one.
    flag_images::AddFlags(*Images, 1);
    EXPECT_GE(Changes, 1) << "a change of the list is a change of the settings";
    // The settings must drop their pointer when the list dies. The drop-down list then falls back
    // to the ordinary images.
    delete large;
    EXPECT_EQ(Properties->GetLargeImages(), nullptr);
    EXPECT_EQ(Properties->GetListImages(), Images);
    Changes = 0;
    Properties->SetImages(Images);
    EXPECT_EQ(Changes, 0);

    // Both settings on one list: dropping one leaves the other watching it.
    Properties->SetLargeImages(Images);
    Properties->SetImages(nullptr);
    delete Images;
    // Keeps TearDown from deleting the list a second time.
    Images = nullptr;
    EXPECT_EQ(Properties->GetLargeImages(), nullptr);
}

TEST_F(ImageComboPropertiesTest, AssignCopiesTheItemsImagesAndOptions)
{
    Properties->SetImages(Images);
    AddItem(Variant(1), "Псков"_cp)->SetImageIndex(2);
    // The options are moved away from the defaults checked in the first test, so one that Assign
    // forgot would show up as its default in the copy.
    Properties->SetDefaultDescription("?");
    Properties->SetDefaultImageIndex(1);
    Properties->SetImageAlign(iaRight);
    Properties->SetMultiLineText(true);
    Properties->SetShowDescriptions(false);
    Properties->SetDropDownRows(5);

    TcxImageComboBoxProperties copy(nullptr);
    int copyChanges = 0;
    copy.OnPropertiesChanged = [&copyChanges](TObject*) { ++copyChanges; };
    // The copy shares the image list and does not own it. Being local, it is destroyed before
    // TearDown deletes the list.
    copy.Assign(Properties.get());
    EXPECT_EQ(copyChanges, 1) << "one notice for the whole copy";
    EXPECT_EQ(copy.GetImages(), Images);
    ASSERT_EQ(copy.GetItems()->Count(), 1);
    EXPECT_EQ(copy.GetItems()->GetItem(0)->GetDescription(), "Псков"_cp);
    EXPECT_EQ(copy.GetItems()->GetItem(0)->GetImageIndex(), 2);
    EXPECT_EQ(copy.GetDefaultDescription(), "?");
    EXPECT_EQ(copy.GetDefaultImageIndex(), 1);
    EXPECT_EQ(copy.GetImageAlign(), iaRight);
    EXPECT_TRUE(copy.GetMultiLineText());
    EXPECT_FALSE(copy.GetShowDescriptions());
    EXPECT_EQ(copy.GetDropDownRows(), 5);
}

// Where the edit puts the image and the text, in a client area 100 x 20 at (0, 0).
TEST(ImageComboEditLayout, ImageAndTextShareTheClientArea)
{
    struct Case
    {
        const char* Name;
        // A size of 0 x 0 stands for no images.
        TSize Image;
        bool ShowDescriptions;
        TcxImageAlign Align;
        TRect ImageRect;
        TRect TextRect;
    };
    // On the left, a 16 x 16 image takes x 2 to 18 and y (20 - 16) / 2 = 2 to 18; the text starts
    // 4 further on, at 22, and ends 4 short of the edge, at 96. On the right the image starts at
    // 100 - 2 - 16 = 82 and the text ends at 78. Alone, the image is centred at (100 - 16) / 2 =
    // 42. With a width of 96 the text would start at 102, beyond its end at 96, so its rectangle
    // is empty.
    const Case cases[] = {
        {"left", {16, 16}, true, iaLeft, {2, 2, 18, 18}, {22, 3, 96, 17}},
        {"right", {16, 16}, true, iaRight, {82, 2, 98, 18}, {4, 3, 78, 17}},
        {"centred without descriptions", {16, 16}, false, iaLeft, {42, 2, 58, 18}, {}},
        {"a low image is centred vertically", {16, 8}, true, iaLeft, {2, 6, 18, 14}, {22, 3, 96, 17}},
        {"an image as wide as the area leaves no text", {96, 16}, true, iaLeft, {2, 2, 98, 18}, {}},
        {"no images: the whole client", {0, 0}, true, iaLeft, {}, {0, 0, 100, 20}},
    };
    for (const Case& c : cases) {
        const ImageComboEditLayout layout = CalculateImageComboEditLayout({0, 0, 100, 20}, c.Image, c.ShowDescriptions,
                                                                          c.Align);
        EXPECT_EQ(layout.ImageRect, c.ImageRect) << c.Name;
        EXPECT_EQ(layout.TextRect, c.TextRect) << c.Name;
    }
}

}  // namespace
