#include "tests/platform/forms/controls_test_support.h"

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
class StdMoreLoading : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        InitializeStandardControls();
        RegisterMoreStandardClasses();
        FRoot = new TPanel(nullptr);
        std::ifstream in(OwnTestDataPath("forms/every_control_dialog.txt"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty());
        ReadComponentText(FRoot, text);
        FRoot->SetParentWindow(FHost);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        delete FRoot;
        UnregisterMoreStandardClasses();
        FinalizeStandardControls();
        ControlsTest::TearDown();
    }
    template <class T>
    T* Find(const char* name)
    {
        auto* found = dynamic_cast<T*>(form_test_driver::FindControl(FRoot, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TPanel* FRoot = nullptr;
};

TEST_F(StdMoreLoading, TheNewControlsLoadWithTheirProperties)
{
    auto* sizes = Find<TRadioGroup>("Sizes");
    auto* count = Find<TEdit>("Count");
    auto* upDown = Find<TUpDown>("CountUpDown");
    auto* pane = Find<TScrollBox>("Pane");
    auto* splitter = Find<TSplitter>("NavSplitter");
    auto* logo = Find<TImage>("Logo");
    auto* colors = Find<TListBox>("Colors");
    auto* signs = Find<TComboBox>("Signs");
    ASSERT_TRUE(sizes && count && upDown && pane && splitter && logo && colors && signs);

    EXPECT_EQ(sizes->ButtonCount(), 3);
    EXPECT_EQ(sizes->GetColumns(), 2);
    EXPECT_EQ(sizes->GetItemIndex(), 1);
    EXPECT_TRUE(sizes->Buttons(1)->GetChecked());
    EXPECT_EQ(upDown->GetAssociate(), count);
    EXPECT_EQ(upDown->GetMin(), 1);
    EXPECT_EQ(upDown->GetMax(), 9);
    EXPECT_EQ(upDown->GetPosition(), 5);
    EXPECT_EQ(upDown->GetLeft(), count->GetBoundsRect().Right);
    EXPECT_EQ(splitter->FindNeighbour(), Find<TPanel>("Nav"));
    EXPECT_EQ(splitter->GetMinSize(), 40);
    EXPECT_TRUE(pane->GetVertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(pane->GetVertScrollBar()->GetRange(), 180);
    EXPECT_EQ(logo->GetPicture()->GetWidth(), 2);
    EXPECT_TRUE(logo->GetStretch());
    EXPECT_EQ(colors->GetStyle(), lbOwnerDrawFixed);
    EXPECT_EQ(colors->ItemRect(1), (TRect{0, 18, colors->GetClientWidth(), 36}));
    EXPECT_EQ(signs->GetStyle(), csOwnerDrawFixed);
    EXPECT_EQ(signs->GetItemHeight(), 18);
}

TEST_F(StdMoreLoading, TheNewControlsWorkThroughTheTestDriver)
{
    auto* sizes = Find<TRadioGroup>("Sizes");
    auto* count = Find<TEdit>("Count");
    auto* upDown = Find<TUpDown>("CountUpDown");
    auto* pane = Find<TScrollBox>("Pane");
    auto* splitter = Find<TSplitter>("NavSplitter");
    auto* logo = Find<TImage>("Logo");
    auto* colors = Find<TListBox>("Colors");
    ASSERT_TRUE(sizes && count && upDown && pane && splitter && logo && colors);

    int groupClicks = 0;
    sizes->OnClick = TNotifyEvent([&groupClicks](TObject*) { ++groupClicks; });
    form_test_driver::Click(sizes->Buttons(2));
    EXPECT_EQ(sizes->GetItemIndex(), 2);
    EXPECT_EQ(groupClicks, 1);

    test_driver::Click(form_test_driver::ScreenPointOf(upDown, {8, 3}));
    EXPECT_EQ(form_test_driver::ReadText(count), "6");
    count->SetFocus();
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(form_test_driver::ReadText(count), "4");

    form_test_driver::Drag(splitter, {2, 100}, {52, 100});
    EXPECT_EQ(Find<TPanel>("Nav")->GetWidth(), 150);
    EXPECT_EQ(Find<TPanel>("Body")->GetLeft(), 154);

    SendMessage(pane->GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    auto* far = Find<TPanel>("FarPanel");
    EXPECT_EQ(far->GetBoundsRect().Bottom, pane->GetClientHeight());

    // The picture is stretched: its top-left quarter is red, its bottom-right one white.
    EXPECT_EQ(form_test_driver::ReadPixel(logo, {5, 5}), RGB(255, 0, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(logo, {35, 5}), RGB(0, 255, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(logo, {5, 35}), RGB(0, 0, 255));
    EXPECT_EQ(form_test_driver::ReadPixel(logo, {35, 35}), RGB(255, 255, 255));

    // The owner-drawn list paints each item in the colour it names.
    const TColor swatches[] = {clRed, clLime, clBlue};
    colors->OnDrawItem = TDrawItemEvent([colors, &swatches](TWinControl*, Integer index, TRect rect, TOwnerDrawState) {
        colors->GetCanvas()->GetBrush()->SetColor(swatches[index]);
        colors->GetCanvas()->FillRect(rect);
    });
    colors->Invalidate();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::ReadPixel(colors, {10, 27}), RGB(0, 255, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(colors, {10, 45}), RGB(0, 0, 255));
    test_driver::Click(form_test_driver::ScreenPointOf(colors, {10, 45}));
    EXPECT_EQ(colors->GetItemIndex(), 2);
}
}  // namespace
