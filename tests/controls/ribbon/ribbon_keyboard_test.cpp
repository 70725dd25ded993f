#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/container_popup.h"
#include "controls/ribbon/ribbon_accessibility.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/pixel_view.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The main window's ribbon driven from the keyboard, headless on the virtual clock.
class RibbonKeyboardTest : public RibbonTest
{
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        LoadMainWindow();
        Form->SetFocus();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        RibbonTest::TearDown();
        EXPECT_EQ(BarAccessibilityHelperCount(), 0) << "every helper goes with its owner";
    }
    TdxBarNavigationController* Navigation() { return GetBarNavigationController(); }
    TdxBarAccessibilityHelper* Selected() { return Navigation()->GetSelectedObject(); }
    TdxBarAccessibilityHelper* Helper(TObject* owner) { return QueryBarAccessibilityHelper(owner); }
    TdxRibbonTab* Tab(const char* name) { return Find<TdxRibbonTab>(name); }
    // The caption of the selected control of the active bar window, "" when none is active.
    static std::string SelectedCommand()
    {
        TCustomdxBarControl* active = GetActiveBarControl();
        TdxBarItemControl* control = active != nullptr ? active->GetSelectedControl() : nullptr;
        return control != nullptr ? std::string(control->GetItem()->GetCaption().c_str()) : "";
    }
    // Copies the top of the ribbon as the screen shows it into sheet at row y.
    void PasteRibbonTop(TBitmap& sheet, int y, int height)
    {
        const TPoint origin = Ribbon->ClientToScreen({0, 0});
        for (int row = 0; row < height; ++row) {
            auto* line = static_cast<std::uint32_t*>(sheet.ScanLine(y + row));
            for (int col = 0; col < sheet.GetWidth(); ++col)
                line[col] = PixelFromColorRef(test_driver::ReadPixel({origin.X + col, origin.Y + row}));
        }
    }
    TdxBarControl* QuickWindow() { return Ribbon->GetQuickAccessToolbar()->GetToolbar()->GetBarControl(); }
    void OpenApplicationMenuAndEscape(WORD openKey, bool throughHook);
    TdxBarApplicationMenu* NewApplicationMenu()
    {
        auto* menu = new TdxBarApplicationMenu(Form);
        menu->SetBarManager(Manager);
        for (const AnsiString& caption : {"Открыть"_cp, "Выход"_cp}) {
            auto* item = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
            item->SetCaption(caption);
            menu->GetItemLinks()->AddItem(item);
        }
        Ribbon->GetApplicationButton()->SetMenu(menu);
        test_driver::PumpUntilIdle();
        return menu;
    }
};

TEST_F(RibbonKeyboardTest, AltStartsOnTheActiveTabAndTheArrowsWalkTheTabsThroughTheButton)
{
    test_driver::PressKey(VK_MENU);
    ASSERT_TRUE(Navigation()->GetActive());
    EXPECT_EQ(Selected(), Helper(Tab("rtCatalog")));
    // To look at: the keyboard's tab, then the keyboard's application button.
    constexpr int kStrip = 60;
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(520, 2 * kStrip + 4);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    test_driver::PressKey(VK_RIGHT);
    PasteRibbonTop(sheet, 0, kStrip);
    test_driver::PressKey(VK_LEFT);
    test_driver::PressKey(VK_LEFT);
    PasteRibbonTop(sheet, kStrip + 4, kStrip);
    SaveScreenshot(sheet, "ribbon_keyboard_selection");
    test_driver::PressKey(VK_RIGHT);
    ASSERT_EQ(Selected(), Helper(Tab("rtCatalog")));
    struct Step
    {
        WORD key;
        TObject* selected;
        const char* activeTab;
    };
    TObject* button = Ribbon->GetApplicationButton();
    const Step steps[] = {
        {VK_RIGHT, Tab("rtMap"), "rtMap"},       {VK_LEFT, Tab("rtCatalog"), "rtCatalog"},
        {VK_LEFT, button, "rtCatalog"},          {VK_LEFT, Tab("rtAbout"), "rtAbout"},
        {VK_RIGHT, button, "rtAbout"},           {VK_RIGHT, Tab("rtCatalog"), "rtCatalog"},
    };
    for (const Step& step : steps) {
        test_driver::PressKey(step.key);
        EXPECT_EQ(Selected(), Helper(step.selected)) << step.key;
        EXPECT_EQ(Ribbon->GetActiveTab(), Tab(step.activeTab)) << "a tab the keyboard reaches is activated at once";
    }
    EXPECT_EQ(Form->Changes.back(), "rtCatalog");
    // Above the tabs lies the quick-access toolbar: Up reaches one of its elements.
    test_driver::PressKey(VK_UP);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetParentHelper(), Helper(QuickWindow()));
    test_driver::PressKey(VK_DOWN);
    EXPECT_NE(dynamic_cast<TdxRibbonTabAccessibilityHelper*>(Selected()), nullptr)
        << "Down from the quick-access toolbar above the ribbon reaches the tab row";
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Selected(), nullptr) << "Esc on a tab ends the selection";
}

TEST_F(RibbonKeyboardTest, DownEntersTheGroupsAndUpReturnsToTheTab)
{
    test_driver::PressKey(VK_MENU);
    test_driver::PressKey(VK_RIGHT);  // the map tab: four groups of one command each
    ASSERT_EQ(Ribbon->GetActiveTab(), Tab("rtMap"));
    // The groups from left to right, as the dock site lays them out.
    std::vector<TdxBar*> groups;
    for (const char* name : {"barMapNavigate", "barMapSelection", "barMapNotes", "barMapOptions"})
        groups.push_back(Find<TdxBar>(name));
    std::sort(groups.begin(), groups.end(),
              [](TdxBar* a, TdxBar* b) { return a->GetBarControl()->GetLeft() < b->GetBarControl()->GetLeft(); });
    auto commandOf = [](TdxBar* bar) {
        return std::string(bar->GetItemLinks()->GetLink(0)->GetItem()->GetCaption().c_str());
    };
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(GetActiveBarControl(), groups[0]->GetBarControl()) << "Down enters the first group";
    EXPECT_EQ(SelectedCommand(), commandOf(groups[0]));
    const std::pair<WORD, int> across[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_LEFT, 2}};
    for (const auto& [key, group] : across) {
        test_driver::PressKey(key);
        EXPECT_EQ(SelectedCommand(), commandOf(groups[std::size_t(group)])) << "across the groups";
    }
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(SelectedCommand(), commandOf(groups[2])) << "no other group is reached downwards";
    test_driver::PressKey(VK_UP);
    EXPECT_EQ(GetActiveBarControl(), nullptr) << "the group lets the keyboard go";
    EXPECT_EQ(Selected(), Helper(Tab("rtMap")));
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Selected(), nullptr);
}

// Space or Down on the application button open its menu with the first command selected; Esc
// closes it and hands the selection back to the button.
void RibbonKeyboardTest::OpenApplicationMenuAndEscape(WORD openKey, bool throughHook)
{
    TdxBarApplicationMenu* menu = NewApplicationMenu();
    bool closedUpByOwner = false;
    menu->OnCloseUp = TNotifyEvent([&](TObject*) { closedUpByOwner = true; });
    test_driver::PressKey(VK_MENU);
    test_driver::PressKey(VK_LEFT);
    ASSERT_EQ(Selected(), Helper(Ribbon->GetApplicationButton()));
    std::string firstWhileOpen;
    bool menuActive = false;
    test_driver::QueueIdleAction([&] {
        TdxBarSubMenuControl* window = menu->GetBarControl();
        ASSERT_NE(window, nullptr);
        menuActive = GetActiveBarControl() == window;
        firstWhileOpen = SelectedCommand();
        // The key as the keyboard hook hands it to the active menu.
        SendMessage(window->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    if (throughHook) {
        test_driver::PressKey(openKey);
    } else {
        Word key = openKey;
        EXPECT_TRUE(Selected()->HandleKey(key));
    }
    test_driver::ClearIdleActions();
    EXPECT_TRUE(menuActive) << "the open menu holds the keyboard";
    EXPECT_EQ(firstWhileOpen, std::string("Открыть"_cp.c_str()));
    EXPECT_FALSE(Ribbon->IsApplicationMenuShown());
    EXPECT_TRUE(closedUpByOwner) << "the menu's own close-up handler still runs";
    EXPECT_TRUE(menu->OnCloseUp) << "and is put back";
    EXPECT_EQ(Selected(), Helper(Ribbon->GetApplicationButton())) << "Esc hands the selection back";
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(RibbonKeyboardTest, SpaceOpensTheApplicationMenuOnItsFirstCommandAndEscReturnsToTheButton)
{
    OpenApplicationMenuAndEscape(VK_SPACE, true);
}

// Down is handed to the button's helper directly: the headless input queue offers a key that a
// hook is still handling to the modal loop the hook runs, so the menu would see Down once more.
TEST_F(RibbonKeyboardTest, DownOpensTheApplicationMenuAsSpaceDoes)
{
    OpenApplicationMenuAndEscape(VK_DOWN, false);
}

// A command chosen with Return leaves the keyboard to what it opens: while its dialog runs and
// after, the arrows are no navigation keys of the ribbon (the button taking Down opened the menu
// again under the dialog, and the dialog's first arrow was lost).
TEST_F(RibbonKeyboardTest, ACommandChosenFromTheApplicationMenuLeavesTheKeyboardToWhatItOpens)
{
    TdxBarApplicationMenu* menu = NewApplicationMenu();
    auto* command = static_cast<TdxBarButton*>(menu->GetItemLinks()->GetLink(0)->GetItem());
    bool ran = false;
    bool arrowTakenMeanwhile = true;
    command->OnClick = TNotifyEvent([&](TObject*) {
        ran = true;
        arrowTakenMeanwhile = Navigation()->CanHandleKey(VK_DOWN);
    });
    test_driver::PressKey(VK_MENU);
    test_driver::PressKey(VK_LEFT);
    ASSERT_EQ(Selected(), Helper(Ribbon->GetApplicationButton()));
    test_driver::QueueIdleAction([&] {
        TdxBarSubMenuControl* window = menu->GetBarControl();
        ASSERT_NE(window, nullptr);
        SendMessage(window->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    });
    test_driver::PressKey(VK_SPACE);
    test_driver::ClearIdleActions();
    ASSERT_TRUE(ran) << "Return on the first command runs it";
    EXPECT_FALSE(Ribbon->IsApplicationMenuShown());
    EXPECT_FALSE(arrowTakenMeanwhile) << "the command's own windows get the arrows";
    EXPECT_EQ(Selected(), nullptr) << "no part of the ribbon keeps the keyboard after the command";
    EXPECT_FALSE(Navigation()->CanHandleKey(VK_DOWN));
}

// A command run from the groups a minimised ribbon shows in its popup closes the popup, as a menu
// closes with its command; a click on no command leaves it open.
TEST_F(RibbonKeyboardTest, ACommandClickedInTheMinimisedRibbonsPopupClosesIt)
{
    InitializeContainerUnit();
    struct StopContainers {
        ~StopContainers() { FinalizeContainerUnit(); }
    } stop;
    Ribbon->SetActiveTab(Tab("rtFile"));
    Ribbon->SetShowTabGroups(false);
    test_driver::PumpUntilIdle();
    auto* command = Find<TdxBarButton>("bbbarColorScheme");
    int clicks = 0;
    command->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    Ribbon->ShowTabGroupsPopup();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(Ribbon->IsTabGroupsPopupShown());
    TdxBarItemControl* control = Find<TdxBar>("barColorScheme")->GetItemLinks()->GetLink(0)->GetControl();
    ASSERT_NE(control, nullptr);
    const TRect r = control->GetItemRect();
    TCustomdxBarControl* group = control->GetBarControl();
    test_driver::Click(group->ClientToScreen({r.Right + 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Ribbon->IsTabGroupsPopupShown()) << "a click beside the command runs nothing and closes nothing";
    test_driver::Click(group->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Ribbon->IsTabGroupsPopupShown()) << "the command closed the popup";
    EXPECT_FALSE(Ribbon->GetShowTabGroups()) << "the ribbon stays minimised";
    EXPECT_EQ(Ribbon->GetGroupsDockControlSite()->GetParent(), Ribbon) << "the groups went back to the ribbon";
}

} // namespace
