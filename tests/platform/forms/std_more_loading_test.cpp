/*
 * Loads a dialog description from a test data file and checks a radio group, an up-down, a scroll
 * box, a splitter, an image and owner-drawn boxes. SetUp builds the dialog anew for each test and
 * stores the controls in members. One test reads the loaded properties; the other clicks, drags,
 * scrolls and paints, and checks the effects through positions, text and pixels. The expected
 * numbers therefore depend on the data file as well as on the code.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_image.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_radio_group.h"
#include "platform/forms/std_scroll_box.h"
#include "platform/forms/std_splitter.h"
#include "platform/forms/std_up_down.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/virtual_keys.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <iterator>

namespace
{
class StdMoreLoading : public StdControlsTest
{
protected:
    void SetUp() override
    {
        StdControlsTest::SetUp();
        // Created before the file is read, so that TearDown has a valid pointer or null to delete
        // even when the assertion below ends SetUp early.
        FRoot = new TPanel(nullptr);
        // Binary mode hands the reader the line breaks exactly as they are in the file.
        std::ifstream in(OwnTestDataPath("forms/every_control_dialog.txt"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty());
        ReadComponentText(FRoot, text);
        FRoot->SetParentWindow(FHost);
        test_driver::PumpUntilIdle();
        // The controls both tests look at; each one missing fails the test by its name.
        FSizes = Find<TRadioGroup>("Sizes");
        FCount = Find<TEdit>("Count");
        FUpDown = Find<TUpDown>("CountUpDown");
        FPane = Find<TScrollBox>("Pane");
        FSplitter = Find<TSplitter>("NavSplitter");
        FLogo = Find<TImage>("Logo");
        FColors = Find<TListBox>("Colors");
    }
    void TearDown() override
    {
        // The panel's window lives inside FHost, so the panel goes before the base class takes
        // down its part.
        delete FRoot;
        StdControlsTest::TearDown();
    }
    // Finds a control by name and class, and returns null after recording a failure when either
    // does not match. The check is not fatal, so a test must assert its pointers before using
    // them.
    template <class T>
    T* Find(const char* name)
    {
        auto* found = dynamic_cast<T*>(form_test_driver::FindControl(FRoot, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TPanel* FRoot = nullptr;
    TRadioGroup* FSizes = nullptr;
    TEdit* FCount = nullptr;
    TUpDown* FUpDown = nullptr;
    TScrollBox* FPane = nullptr;
    TSplitter* FSplitter = nullptr;
    TImage* FLogo = nullptr;
    TListBox* FColors = nullptr;
};

TEST_F(StdMoreLoading, TheNewControlsLoadWithTheirProperties)
{
    auto* signs = Find<TComboBox>("Signs");
    ASSERT_TRUE(FSizes && FCount && FUpDown && FPane && FSplitter && FLogo && FColors && signs);

    EXPECT_EQ(FSizes->ButtonCount(), 3);
    EXPECT_EQ(FSizes->GetColumns(), 2);
    EXPECT_EQ(FSizes->GetItemIndex(), 1);
    EXPECT_TRUE(FSizes->Buttons(1)->GetChecked());
    EXPECT_EQ(FUpDown->GetAssociate(), FCount);
    EXPECT_EQ(FUpDown->GetMin(), 1);
    EXPECT_EQ(FUpDown->GetMax(), 9);
    EXPECT_EQ(FUpDown->GetPosition(), 5);
    // The up-down is attached to its associate: its left edge is exactly the right edge of the
    // edit.
    EXPECT_EQ(FUpDown->GetLeft(), FCount->GetBoundsRect().Right);
    EXPECT_EQ(FSplitter->FindNeighbour(), Find<TPanel>("Nav"));
    EXPECT_EQ(FSplitter->GetMinSize(), 40);
    EXPECT_TRUE(FPane->GetVertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(FPane->GetVertScrollBar()->GetRange(), 180);
    EXPECT_EQ(FLogo->GetPicture()->GetWidth(), 2);
    EXPECT_TRUE(FLogo->GetStretch());
    EXPECT_EQ(FColors->GetStyle(), lbOwnerDrawFixed);
    // Rows are 18 pixels high, so item 1 covers 18 up to 36 across the whole client width.
    EXPECT_EQ(FColors->ItemRect(1), (TRect{0, 18, FColors->GetClientWidth(), 36}));
    EXPECT_EQ(signs->GetStyle(), csOwnerDrawFixed);
    EXPECT_EQ(signs->GetItemHeight(), 18);
}

TEST_F(StdMoreLoading, TheNewControlsWorkThroughTheTestDriver)
{
    ASSERT_TRUE(FSizes && FCount && FUpDown && FPane && FSplitter && FLogo && FColors);

    int groupClicks = 0;
    FSizes->OnClick = TNotifyEvent([&groupClicks](TObject*) { ++groupClicks; });
    // Clicking an inner button must move the group's ItemIndex from 1 to 2 and raise the OnClick
    // of the group, once.
    form_test_driver::Click(FSizes->Buttons(2));
    EXPECT_EQ(FSizes->GetItemIndex(), 2);
    EXPECT_EQ(groupClicks, 1);

    // A point three pixels from the top hits the upper arrow, so the position goes from 5 to 6 and
    // the edit shows it.
    test_driver::Click(form_test_driver::ScreenPointOf(FUpDown, {8, 3}));
    EXPECT_EQ(form_test_driver::ReadText(FCount), "6");
    FCount->SetFocus();
    // The focus is in the edit, yet the arrow keys must step the associated up-down: two presses
    // take 6 to 4.
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(form_test_driver::ReadText(FCount), "4");

    // The pointer moves 50 pixels to the right, so Nav grows by 50 to 150. Body follows at 154,
    // the four pixels between them being the splitter.
    form_test_driver::Drag(FSplitter, {2, 100}, {52, 100});
    EXPECT_EQ(Find<TPanel>("Nav")->GetWidth(), 150);
    EXPECT_EQ(Find<TPanel>("Body")->GetLeft(), 154);

    SendMessage(FPane->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    auto* far = Find<TPanel>("FarPanel");
    // Scrolled to the end, the pane shows its lowest panel flush with the bottom of its client
    // area. The panel's bounds move with the scrolling.
    EXPECT_EQ(far->GetBoundsRect().Bottom, FPane->GetClientHeight());

    // The picture is stretched: its top-left quarter is red, its bottom-right one white.
    EXPECT_EQ(form_test_driver::ReadPixel(FLogo, {5, 5}), RGB(255, 0, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(FLogo, {35, 5}), RGB(0, 255, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(FLogo, {5, 35}), RGB(0, 0, 255));
    EXPECT_EQ(form_test_driver::ReadPixel(FLogo, {35, 35}), RGB(255, 255, 255));

    // The owner-drawn list paints each item in the colour it names.
    const TColor swatches[] = {clRed, clLime, clBlue};
    FColors->OnDrawItem =
        TDrawItemEvent([colors = FColors, &swatches](TWinControl*, Integer index, TRect rect, TOwnerDrawState) {
            // The index picks the swatch, so the array must have an entry for each item, in item
            // order.
            colors->GetCanvas()->GetBrush()->SetColor(swatches[index]);
            colors->GetCanvas()->FillRect(rect);
        });
    // The list was already painted without this handler, so it must be repainted before its pixels
    // are read.
    FColors->Invalidate();
    test_driver::PumpUntilIdle();
    // With rows of 18 pixels, y 27 is the middle of item 1 and y 45 the middle of item 2.
    EXPECT_EQ(form_test_driver::ReadPixel(FColors, {10, 27}), RGB(0, 255, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(FColors, {10, 45}), RGB(0, 0, 255));
    test_driver::Click(form_test_driver::ScreenPointOf(FColors, {10, 45}));
    EXPECT_EQ(FColors->GetItemIndex(), 2);
}
}  // namespace
