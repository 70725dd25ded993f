#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_page_control.h"
#include "platform/forms/std_buttons.h"

namespace
{
class StdPageControl : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FPages = new TPageControl(FRoot);
        FPages->SetParent(FRoot);
        FPages->SetBounds(10, 10, 300, 200);
        for (const char* caption : {" First ", " Second ", " Third "}) {
            auto* page = new TTabSheet(FRoot);
            page->SetCaption(caption);
            page->SetPageControl(FPages);
            FSheets.push_back(page);
        }
        FPages->OnChange = TNotifyEvent([this](TObject*) { ++FChanges; });
        test_driver::PumpUntilIdle();
    }
    TPageControl* FPages = nullptr;
    std::vector<TTabSheet*> FSheets;
    int FChanges = 0;
};

TEST_F(StdPageControl, TabsSwitchPagesAndOnlyTheActivePageShows)
{
    EXPECT_EQ(FPages->GetActivePage(), FSheets[0]);
    // Tabs sit side by side in page order, each as wide as its caption needs.
    for (Integer i = 1; i < 3; ++i) {
        EXPECT_EQ(FPages->TabRect(i).Left, FPages->TabRect(i - 1).Right);
        EXPECT_GT(FPages->TabRect(i).Width(), FPages->GetCanvas()->TextWidth(FSheets[std::size_t(i)]->GetCaption()));
    }
    struct Step
    {
        Integer Tab;
        Integer Active;
        int Changes;
    };
    for (const Step& step : {Step{2, 2, 1}, Step{2, 2, 1}, Step{1, 1, 2}}) {
        const TRect r = FPages->TabRect(step.Tab);
        test_driver::Click(form_test_driver::ScreenPointOf(FPages, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        EXPECT_EQ(FPages->GetActivePageIndex(), step.Active);
        EXPECT_EQ(FChanges, step.Changes);
        for (Integer i = 0; i < 3; ++i)
            EXPECT_EQ(FSheets[std::size_t(i)]->GetVisible(), i == step.Active);
    }
    // The active page fills the control below the tabs.
    EXPECT_GE(FSheets[1]->GetTop(), FPages->TabRect(1).Bottom);
    EXPECT_LE(FSheets[1]->GetLeft() + FSheets[1]->GetWidth(), FPages->GetClientWidth());
}

TEST_F(StdPageControl, HiddenTabsAreSkippedAndRemovedPagesLeave)
{
    FSheets[0]->SetTabVisible(false);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[1]) << "the next page with a tab takes over";
    EXPECT_EQ(FPages->TabRect(0), TRect{});
    FPages->SetActivePage(FSheets[0]);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[1]) << "a page without a tab is never shown";
    // Ctrl+Tab steps over it too.
    FPages->SetFocus();
    form_test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[2]);
    form_test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[1]);
    delete FSheets[1];
    EXPECT_EQ(FPages->GetPageCount(), 2);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[2]);
}

} // namespace
