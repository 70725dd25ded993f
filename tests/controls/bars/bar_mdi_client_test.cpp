// The bars on a frame with real documents: the frame's main menu bar follows the multiple-document
// client, merging the active document's main menu while that document is maximised.
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/application.h"
#include "platform/user/messages.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bars_test_support.h"

#include <string>
#include <vector>

namespace
{
// The form becomes a multiple-document frame with two child documents, and each document has a bar
// manager and a main menu of its own. Children, ChildMenus and ChildManagers run in parallel:
// index 0 is the document shown first, index 1 the one shown last and so active when a test
// begins.
class BarsOnMDIFrame : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        // The frame style comes before the children are made, because an MDI child needs a frame
        // with a client window to live in.
        Form->SetFormStyle(fsMDIForm);
        Form->SetCaption("Справочник"_cp);
        Form->SetBounds(20, 20, 520, 380);
        Application()->SetMainForm(Form);
        NewManager();
        FrameMenu = MainMenu(Manager, "Frame menu", {{"frameFile", "Файл"_cp}, {"frameHelp", "Справка"_cp}});
        Form->Show();
        for (const AnsiString& caption : {"Организации"_cp, "Рубрики"_cp}) {
            auto* child = new TBarsTestForm(Form);
            child->SetFormStyle(fsMDIChild);
            child->SetCaption(caption);
            // Children grows only at the end of the loop body, so its size is still this
            // document's index: the first is placed at 0, 0 and the second at 40, 30.
            child->SetBounds(int(Children.size()) * 40, int(Children.size()) * 30, 260, 180);
            auto* manager = new TdxBarManager(child);
            ChildManagers.push_back(manager);
            // The index goes into the item name, giving doc0Edit and doc1Edit, so a merged list
            // tells which document an item came from although both captions are the same.
            const std::string prefix = "doc" + std::to_string(Children.size());
            ChildMenus.push_back(MainMenu(manager, "Document menu", {{prefix + "Edit", "Правка"_cp}}));
            child->Show();
            Children.push_back(child);
        }
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The application's main form and the static child state both outlive a single test, so
        // they are reset here, before the base teardown, and the next test starts without them.
        Application()->SetMainForm(nullptr);
        TdxBarControl::ActiveMDIChild = TdxBarMDIChildState{};
        BarsTest::TearDown();
    }

    static TdxBar* MainMenu(TdxBarManager* manager, const char* caption,
                            const std::vector<std::pair<std::string, AnsiString>>& items)
    {
        TdxBar* bar = manager->GetBars()->AddBar();
        bar->SetCaption(caption);
        for (const auto& [name, text] : items) {
            TdxBarItem* item = manager->CreateItem(ClassOf<TdxBarSubItem>());
            item->SetName(name);
            item->SetCaption(text);
            bar->GetItemLinks()->AddItem(item);
        }
        bar->SetIsMainMenu(true);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        return bar;
    }

    // Merging changes the links of the frame's own bar, so reading their names in order shows both
    // what was merged and where it was put.
    std::vector<std::string> FrameMenuNames() const { return LinkedItemNames(FrameMenu); }

    TdxBar* FrameMenu = nullptr;
    std::vector<TBarsTestForm*> Children;
    std::vector<TdxBar*> ChildMenus;
    std::vector<TdxBarManager*> ChildManagers;
};

TEST_F(BarsOnMDIFrame, TheMaximisedActiveDocumentsMenuMergesIntoTheFrames)
{
    ASSERT_EQ(Form->GetActiveMDIChild(), Children[1]);
    EXPECT_EQ(TdxBarControl::ActiveMDIChild.Window, Children[1]->Handle());
    EXPECT_EQ(FrameMenuNames(), (std::vector<std::string>{"frameFile", "frameHelp"})) << "not maximised";

    // MDI commands go to the client window, not the frame, and name the child by its handle in
    // wParam.
    SendMessage(Form->GetClientHandle(), WM_MDIMAXIMIZE, WPARAM(Children[1]->Handle()), 0);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(TdxBarControl::ActiveMDIChild.Maximized);
    // The system menu item goes in front of the frame's own items and the document's items follow
    // them. The document's own bar is hidden meanwhile, so its menu is not shown twice.
    EXPECT_EQ(FrameMenuNames(), (std::vector<std::string>{"TSystemMenuSubItem", "frameFile", "frameHelp", "doc1Edit"}));
    EXPECT_FALSE(ChildMenus[1]->GetVisible());

    // The other document takes over maximised: its menu replaces the first one's.
    SendMessage(Form->GetClientHandle(), WM_MDIACTIVATE, WPARAM(Children[0]->Handle()), 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(TdxBarControl::ActiveMDIChild.Window, Children[0]->Handle());
    EXPECT_EQ(FrameMenuNames(), (std::vector<std::string>{"TSystemMenuSubItem", "frameFile", "frameHelp", "doc0Edit"}));
    // The document that lost its place gets its own bar back, which shows that the earlier merge
    // was undone and not just covered by the new one.
    EXPECT_TRUE(ChildMenus[1]->GetVisible());
    EXPECT_TRUE(test_driver::Screenshot("bars_mdi_frame_maximised.png"));

    // Restored, the frame's menu is its own again.
    SendMessage(Form->GetClientHandle(), WM_MDIRESTORE, WPARAM(Children[0]->Handle()), 0);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FrameMenuNames(), (std::vector<std::string>{"frameFile", "frameHelp"}));
    EXPECT_TRUE(test_driver::Screenshot("bars_mdi_frame.png"));
}

// The bars of a document follow the frame's activation only while that document is the active one.
TEST_F(BarsOnMDIFrame, OnlyTheActiveDocumentsBarsFollowTheFramesActivation)
{
    const HWND client = Form->GetClientHandle();
    // Each step starts from the state the previous one left, so the order of the rows matters. The
    // last row names no document, yet expects the first one active, because the second row
    // activated it and deactivating the frame did not change that.
    struct Step
    {
        const char* What;
        HWND Document;  // made the active document first, nullptr to leave it
        WPARAM Activation;
        bool FirstActive, SecondActive;
    };
    const Step steps[] = {
        {"frame activated", nullptr, WA_ACTIVE, false, true},
        {"first document activated", Children[0]->Handle(), WA_ACTIVE, true, false},
        {"frame deactivated", nullptr, WA_INACTIVE, false, false},
        {"frame activated again", nullptr, WA_ACTIVE, true, false},
    };
    for (const Step& step : steps) {
        // The document is switched before the frame's message is sent, so that the message finds
        // the new active document.
        if (step.Document != nullptr)
            SendMessage(client, WM_MDIACTIVATE, WPARAM(step.Document), 0);
        // The activation message is sent straight to the frame, so the step does not depend on
        // which window really has the focus.
        SendMessage(Form->Handle(), WM_ACTIVATE, step.Activation, 0);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(ChildManagers[0]->Active, step.FirstActive) << step.What;
        EXPECT_EQ(ChildManagers[1]->Active, step.SecondActive) << step.What;
    }
}
} // namespace
