/*
 * Tests a page control with three sheets: which page is active, which sheets are visible, and how
 * clicks, arrow keys and Ctrl+Tab move between them. The fixture keeps the sheets in page order
 * and counts OnChange calls. Tests act through the control or through simulated input, then
 * compare the active page with the expected sheet. Focus drawing is checked by comparing the
 * pixels of the active tab before and after the focus moves.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_page_control.h"
#include "platform/forms/std_buttons.h"
#include "platform/user/virtual_keys.h"

#include <vector>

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
        // Attached after the pages have been added, so the count starts at 0 whatever adding them
        // does to the active page.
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
        // The shared edge leaves neither a gap nor an overlap between neighbouring tabs.
        EXPECT_EQ(FPages->TabRect(i).Left, FPages->TabRect(i - 1).Right);
        EXPECT_GT(FPages->TabRect(i).Width(), FPages->GetCanvas()->TextWidth(FSheets[std::size_t(i)]->GetCaption()));
    }
    struct Step
    {
        Integer Tab;
        Integer Active;
        int Changes;
    };
    // The second click lands on the tab that is already active, so the change count stays at 1;
    // only the move to tab 1 raises it to 2.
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
    // A hidden tab keeps its page index but has an empty rectangle.
    EXPECT_EQ(FPages->TabRect(0), TRect{});
    FPages->SetActivePage(FSheets[0]);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[1]) << "a page without a tab is never shown";
    // Ctrl+Tab steps over it too.
    FPages->SetFocus();
    form_test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[2]);
    // From the last page Ctrl+Tab wraps round; page 0 has no tab, so it goes on to page 1.
    form_test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[1]);
    // Deleting the active sheet takes it out of the control. Pages 0 and 2 remain, and only the
    // latter has a tab to show. FSheets[1] must not be used from here on.
    delete FSheets[1];
    EXPECT_EQ(FPages->GetPageCount(), 2);
    EXPECT_EQ(FPages->GetActivePage(), FSheets[2]);
}

// From the keyboard: the focused tabs frame the active caption, the arrows show the pages beside
// it (stopping at the ends), and the frame goes with the focus.
TEST_F(StdPageControl, FocusedTheTabsShowItAndTheArrowsStepThroughThePages)
{
    auto* other = new TButton(FRoot);
    other->SetParent(FRoot);
    other->SetBounds(10, 220, 80, 25);
    // Reads the whole tab of the page that is active at the time, so two results can be compared
    // only while the same page is active.
    const auto tabPixels = [this] {
        std::vector<COLORREF> pixels;
        const TRect tab = FPages->TabRect(FPages->GetActivePageIndex());
        for (Integer y = tab.Top; y < tab.Bottom; ++y)
            for (Integer x = tab.Left; x < tab.Right; ++x)
                pixels.push_back(form_test_driver::ReadPixel(FPages, {x, y}));
        return pixels;
    };
    // Another control takes the focus first, to give a picture of the tab without the frame.
    other->SetFocus();
    test_driver::PumpUntilIdle();
    const std::vector<COLORREF> unfocused = tabPixels();
    FPages->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_NE(tabPixels(), unfocused) << "the focused tabs frame the active caption";
    struct Step
    {
        WORD Key;
        Integer Active;
    };
    // The third Right finds the last page active and stays there; unlike Ctrl+Tab, the arrows do
    // not wrap.
    for (const Step& step : {Step{VK_RIGHT, 1}, Step{VK_RIGHT, 2}, Step{VK_RIGHT, 2}, Step{VK_LEFT, 1}}) {
        form_test_driver::PressKey(step.Key);
        EXPECT_EQ(FPages->GetActivePageIndex(), step.Active) << step.Key;
        EXPECT_EQ(GetFocus(), FPages->GetHandle()) << "the arrows stay with the tabs";
    }
    // Back to the page the first picture was taken of, so that only the frame could make a
    // difference.
    FPages->SetActivePageIndex(0);
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(tabPixels(), unfocused) << "the frame goes with the focus";
}

} // namespace
