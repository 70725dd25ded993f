#include "controls/bars/bar_quick_customization.h"

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/foundation/object_links.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class QuickCustomizationTest : public ToolbarTest
{
protected:
    void TearDown() override
    {
        if (HasBarDesignController())
            GetBarDesignController()->CloseQuickControl();
        ToolbarTest::TearDown();
    }
    // Presses the toolbar's more-buttons mark.
    TdxBarQuickControl* OpenPopup(TdxBar* bar)
    {
        TdxBarControl* window = WindowOf(bar);
        TRect mark;
        window->GetSizingRect(mark);
        EXPECT_FALSE(IsRectEmpty(mark));
        test_driver::Click(window->ClientToScreen({(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2}));
        return GetBarDesignController()->QuickControl();
    }
    static std::vector<AnsiString> Captions(TdxBarItemLinks* links)
    {
        std::vector<AnsiString> captions;
        for (Integer i = 0; i < links->Count(); ++i)
            captions.push_back(links->GetLink(i)->GetCaption());
        return captions;
    }
    // Opens the entry's menu and answers its links.
    TdxBarItemLinks* OpenAddRemoveMenu(TdxBarQuickControl* popup)
    {
        TdxBarItemLinks* links = popup->GetItemLinks();
        TdxBarItemLink* entry = links->GetLink(links->Count() - 1);
        auto* control = dynamic_cast<TdxBarSubItemControl*>(entry->GetControl());
        EXPECT_NE(control, nullptr);
        if (control == nullptr)
            return nullptr;
        // A click on the entry opens its menu.
        test_driver::Click(popup->ClientToScreen({(entry->GetItemRect().Left + entry->GetItemRect().Right) / 2,
                                                  (entry->GetItemRect().Top + entry->GetItemRect().Bottom) / 2}));
        test_driver::PumpUntilIdle();
        EXPECT_NE(control->GetMenu(), nullptr);
        return entry->GetItem()->GetChildLinks();
    }
    // A toolbar with more links than a narrow form shows.
    TdxBar* NewCrowdedToolbar()
    {
        Form->SetBounds(100, 50, 240, 320);
        test_driver::PumpUntilIdle();
        return NewToolbar("Tools", {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
                                    "Eleven", "Twelve", "Thirteen", "Fourteen"});
    }
    // The links of the toolbar cut off its end (a control without a place).
    static std::vector<TdxBarItemLink*> CutLinks(TdxBar* bar)
    {
        std::vector<TdxBarItemLink*> cut;
        TdxBarItemLinks* links = bar->GetItemLinks();
        for (Integer i = 0; i < links->Count(); ++i)
            if (links->GetLink(i)->GetControl() != nullptr && IsRectEmpty(links->GetLink(i)->GetItemRect()))
                cut.push_back(links->GetLink(i));
        return cut;
    }
    void ClickEntry(TdxBarItemLink* entry)
    {
        TCustomdxBarControl* menu = entry->GetBarControl();
        ASSERT_NE(menu, nullptr);
        const TRect& r = entry->GetItemRect();
        test_driver::Click(menu->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    }
};

TEST_F(QuickCustomizationTest, ALinkUncheckedAndCheckedAgainHidesAndShowsIt)
{
    TdxBar* bar = NewToolbar("Tools", {"One", "Two", "Three"});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetParentBar(), WindowOf(bar));
    // Every link fits: the popup holds the entry alone.
    EXPECT_EQ(Captions(popup->GetItemLinks()), (std::vector<AnsiString>{"Добавить или удалить кнопки"_cp}));

    TdxBarItemLinks* menu = OpenAddRemoveMenu(popup);
    ASSERT_NE(menu, nullptr);
    // A bar the user made has no reset entry.
    EXPECT_EQ(Captions(menu), (std::vector<AnsiString>{"One", "Two", "Three", "Настроить..."_cp}));
    TdxBarItemLink* two = menu->GetLink(1);
    auto* control = dynamic_cast<TdxBarQuickCustItemControl*>(two->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetTargetLink(), bar->GetItemLinks()->GetLink(1));

    EXPECT_TRUE(control->IsChecked());

    ClickEntry(two);
    EXPECT_FALSE(bar->GetItemLinks()->GetLink(1)->GetVisible());
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 2);
    EXPECT_EQ(bar->GetItemLinks()->GetLink(1)->GetControl(), nullptr) << "the toolbar shows it no more";
    ASSERT_EQ(menu->Count(), 4) << "the entry stays";
    EXPECT_FALSE(control->IsChecked());

    ClickEntry(two);
    EXPECT_TRUE(bar->GetItemLinks()->GetLink(1)->GetVisible());
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 3);
    EXPECT_TRUE(control->IsChecked());
}

// The popup's commands may switch a group: that ends no update under the open popup, which would
// rebuild the floating bar windows below it; with no popup open the update runs as ever.
TEST_F(QuickCustomizationTest, AGroupSwitchedWhileThePopupIsOpenLeavesTheFloatingBarsAsTheyAre)
{
    TdxBar* bar = NewToolbar("Tools", {"One", "Two"});
    bar->SetDockingStyle(dsNone);
    test_driver::PumpUntilIdle();
    ASSERT_EQ(WindowOf(bar)->GetDockingStyle(), dsNone);
    TdxBarItem* two = bar->GetItemLinks()->GetLink(1)->GetItem();
    TdxBarGroup* group = Manager->CreateGroup();
    group->AddMember(two);
    TdxBarItemLinks* links = bar->GetItemLinks();
    TcxObjectLinkGuard one(links->GetLink(0)->GetControl());
    ASSERT_TRUE(one.Alive());

    const TRect mark = WindowOf(bar)->GetBoundsRect();
    GetBarDesignController()->ShowQuickControl(WindowOf(bar), mark);
    ASSERT_TRUE(GetBarDesignController()->IsQuickControlOpen());
    group->SetEnabled(false);
    EXPECT_FALSE(two->GetEnabled());
    EXPECT_TRUE(one.Alive()) << "the floating bar was rebuilt under the popup";
    EXPECT_TRUE(GetBarDesignController()->IsQuickControlOpen());

    GetBarDesignController()->CloseQuickControl();
    group->SetEnabled(true);
    EXPECT_TRUE(two->GetEnabled());
    EXPECT_FALSE(one.Alive()) << "the update's end rebuilds a floating bar";
}

TEST_F(QuickCustomizationTest, ARightClickInsideDoesNothingAndTheCloseTimerWaitsForAnOutsideSelection)
{
    TdxBar* bar = NewToolbar("Tools", {"One"});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    TdxBarItemLink* entry = popup->GetItemLinks()->GetLink(0);
    const TPoint inside = popup->ClientToScreen({entry->GetItemRect().Left + 4, entry->GetItemRect().Top + 4});
    test_driver::Click(inside, MouseButton::Right);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), popup);
    EXPECT_FALSE(GetBarDesignController()->IsPopupShown()) << "no context menu";

    // The timer closes the popup only when the selection went elsewhere.
    popup->StartCloseTimer();
    test_driver::AdvanceClock(250);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), popup);
    EXPECT_FALSE(popup->IsCloseTimerRunning());
    Manager->SelectedItemControl = bar->GetItemLinks()->GetLink(0)->GetControl();
    popup->StartCloseTimer();
    test_driver::AdvanceClock(150);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), popup) << "not before 200 ms";
    test_driver::AdvanceClock(100);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), nullptr);
    EXPECT_EQ(WindowOf(bar)->GetMarkState(), 0) << "the mark is released";
}

TEST_F(QuickCustomizationTest, LinksThatDoNotFitAreListedFirst)
{
    TdxBar* bar = NewCrowdedToolbar();
    std::vector<AnsiString> hidden;
    for (TdxBarItemLink* link : CutLinks(bar))
        hidden.push_back(link->GetCaption());
    ASSERT_FALSE(hidden.empty()) << "the form is too wide for the test";
    const int cut = int(hidden.size());
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    std::vector<AnsiString> expected = hidden;
    expected.push_back("Добавить или удалить кнопки"_cp);
    EXPECT_EQ(Captions(popup->GetItemLinks()), expected);
    // Without quick customizing the hidden links stay and the entry goes.
    GetBarDesignController()->CloseQuickControl();
    bar->FAllowQuickCustomizing = false;
    TdxBarCustomizingPopup check(nullptr);
    check.SetBarManager(Manager);
    FillQuickCustomizingPopup(WindowOf(bar), check.GetItemLinks());
    EXPECT_EQ(check.GetItemLinks()->Count(), cut);
}

// The popup is a small toolbar window below the mark: the links that did not fit are buttons of
// their own on it, and a click on one runs its command and closes the popup.
TEST_F(QuickCustomizationTest, ThePopupIsAToolbarWhoseHiddenButtonsRunTheirCommands)
{
    TdxBar* bar = NewCrowdedToolbar();
    const std::vector<TdxBarItemLink*> cut = CutLinks(bar);
    ASSERT_FALSE(cut.empty()) << "the form is too wide for the test";
    TdxBarItemLink* last = cut.back();
    int clicks = 0;
    last->GetItem()->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    TdxBarControl* window = WindowOf(bar);
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetKind(), kBarKindQuickCustomizing);
    EXPECT_TRUE(popup->IsPopupWindow());
    EXPECT_TRUE(IsWindowVisible(popup->Handle()));
    EXPECT_EQ(GetActiveBarControl(), popup) << "the popup holds the mouse and the keyboard";
    EXPECT_EQ(GetBarNavigationController()->GetActiveBarControl(), popup);
    TRect mark;
    window->GetSizingRect(mark);
    RECT placed;
    GetWindowRect(popup->Handle(), &placed);
    EXPECT_EQ(placed.Top, window->ClientToScreen({0, mark.Bottom}).Y) << "right below the mark";

    TdxBarItemLinks* shown = popup->GetItemLinks();
    TdxBarItemLink* copy = nullptr;
    for (Integer i = 0; i < shown->Count(); ++i)
        if (shown->GetLink(i)->GetItem() == last->GetItem())
            copy = shown->GetLink(i);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(dynamic_cast<TdxBarButtonControl*>(copy->GetControl()), nullptr);
    ASSERT_FALSE(IsRectEmpty(copy->GetItemRect()));
    const TRect r = copy->GetItemRect();
    test_driver::Click(popup->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), nullptr) << "the command closed the popup";
    EXPECT_NE(window->GetMarkState(), 2);
    EXPECT_NE(OpenPopup(bar), nullptr) << "and the mark opens it again";
}

// A second press on the mark closes the open popup and does not open it again.
TEST_F(QuickCustomizationTest, APopupOfABarThatGoesAfterItsWindowGoesWithTheBar)
{
    // A ribbon lets its bars' windows go before the bars, with no word to the popups opened from
    // them; a popup still waiting to be freed kept the bar's address until the form freed its
    // bar manager, and read it then.
    for (const bool hidItself : {true, false}) {
        SCOPED_TRACE(hidItself ? "closed, waiting to be freed" : "open");
        TdxBar* bar = NewToolbar("Tools", {"One", "Two"});
        TdxBarQuickControl* popup = OpenPopup(bar);
        ASSERT_NE(popup, nullptr);
        if (hidItself)
            GetBarDesignController()->QuickControlClosed(popup);
        TdxBarControl* window = WindowOf(bar);
        bar->BarControlDestroyed();
        delete window;
        EXPECT_TRUE(IsLiveBarControl(popup));
        delete bar;
        EXPECT_FALSE(IsLiveBarControl(popup));
        EXPECT_EQ(GetBarDesignController()->QuickControl(), nullptr);
    }
}

TEST_F(QuickCustomizationTest, PressingTheMarkAgainClosesThePopup)
{
    TdxBar* bar = NewToolbar("Tools", {"One", "Two"});
    ASSERT_NE(OpenPopup(bar), nullptr);
    EXPECT_EQ(OpenPopup(bar), nullptr);
    EXPECT_NE(WindowOf(bar)->GetMarkState(), 2);
    EXPECT_NE(OpenPopup(bar), nullptr) << "the third press opens it";
}

// Check entries and the extra buttons keep a check area in front of the row, so that the captions
// line up; only the check entries draw their box there, ticked for visible links: a command has no
// state to show.
TEST_F(QuickCustomizationTest, OnlyCheckEntriesShowACheckBoxTickedForVisibleLinks)
{
    TdxBar* bar = NewToolbar("Tools", {"One", "Two"});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    TdxBarItemLinks* menu = OpenAddRemoveMenu(popup);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 3);
    ClickEntry(menu->GetLink(1));
    test_driver::PumpUntilIdle();
    // The pixels of a colour in the entry's check area.
    auto pixelsOf = [&](TdxBarItemLink* entry, int colorIndex) {
        TCustomdxBarControl* window = entry->GetBarControl();
        auto* control = dynamic_cast<TdxCustomQuickCustItemControl*>(entry->GetControl());
        const TRect area = control->GetCheckArea(entry->GetItemRect());
        const COLORREF color = GetSysColor(colorIndex);
        int count = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                count += test_driver::ReadPixel(window->ClientToScreen({x, y})) == color ? 1 : 0;
        return count;
    };
    // The extra buttons' rows are twice as high as the check entries', their check areas as wide.
    struct Case {
        int Index;
        const char* Kind;
        bool Boxed;
        bool Ticked;
        int Rows;
    };
    const int entryHeight = menu->GetLink(0)->GetItemRect().Height();
    ASSERT_GT(entryHeight, 0);
    for (const Case c : {Case{0, "TdxBarQuickCustItemControl", true, true, 1},
                         Case{1, "TdxBarQuickCustItemControl", true, false, 1},
                         Case{2, "TdxBarQuickCustExtButtonControl", false, false, 2}}) {
        SCOPED_TRACE(c.Index);
        TdxBarItemControl* control = menu->GetLink(c.Index)->GetControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassName(), AnsiString(c.Kind));
        EXPECT_EQ(pixelsOf(menu->GetLink(c.Index), COLOR_WINDOW) > 0, c.Boxed);
        EXPECT_EQ(pixelsOf(menu->GetLink(c.Index), COLOR_WINDOWTEXT) > 0, c.Ticked);
        EXPECT_EQ(menu->GetLink(c.Index)->GetItemRect().Height(), c.Rows * entryHeight);
        auto* checkable = static_cast<TdxCustomQuickCustItemControl*>(control);
        EXPECT_EQ(checkable->GetCheckArea(menu->GetLink(c.Index)->GetItemRect()).Width(), entryHeight);
    }
}

TEST_F(QuickCustomizationTest, AClickOnTheMarkOpensThePopupInEveryLook)
{
    struct Case {
        TdxBarManagerStyle style;
        TdxBarDockingStyle dock;
    };
    // (the Standard look has no quick customizing)
    for (const Case c : {Case{bmsEnhanced, dsTop}, Case{bmsFlat, dsTop},
                         Case{bmsFlat, dsLeft}, Case{bmsOffice11, dsTop}, Case{bmsOffice11, dsLeft},
                         Case{bmsOffice11, dsBottom}, Case{bmsXP, dsTop}}) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << ", site " << int(c.dock));
        Manager->SetStyle(c.style);
        TdxBar* bar = NewToolbar("Tools", {"One", "Two"}, c.dock);
        test_driver::PumpUntilIdle();
        TdxBarControl* window = WindowOf(bar);
        TRect mark;
        window->GetSizingRect(mark);
        const TRect client = window->GetClientRect();
        // The mark is the far end of the bar, inside its window.
        if (c.dock == dsLeft)
            EXPECT_EQ(mark.Bottom >= client.Bottom && mark.Top < client.Bottom, true);
        else
            EXPECT_EQ(mark.Right >= client.Right && mark.Left < client.Right, true);
        TdxBarQuickControl* popup = OpenPopup(bar);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetParentBar(), window);
        EXPECT_EQ(window->GetMarkState(), 2);
        GetBarDesignController()->CloseQuickControl();
        EXPECT_NE(window->GetMarkState(), 2) << "released (hot while the pointer rests on it)";
        test_driver::AdvanceClock(1000);
        EXPECT_NE(OpenPopup(bar), nullptr) << "the next press opens it again";
        GetBarDesignController()->CloseQuickControl();
        delete bar;
    }
}

}  // namespace

namespace {

// The quick customization popup with its add-or-remove menu open, in the Office 2003 look.
TEST_F(QuickCustomizationTest, ScreenshotOfThePopup)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    TdxBarItemLinks* menu = OpenAddRemoveMenu(popup);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 4);
    ClickEntry(menu->GetLink(2));
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 2);
    EXPECT_TRUE(test_driver::Screenshot("bars_quick_customization.png"));
}

}  // namespace

namespace {

// While the add-or-remove menu is open, its entry on the popup is drawn open: its face is not the
// one it has while closed.
TEST_F(QuickCustomizationTest, TheAddRemoveEntryIsDrawnOpenWhileItsMenuIsOpen)
{
    for (const TdxBarManagerStyle style : {bmsOffice11, bmsFlat}) {
        SCOPED_TRACE(int(style));
        Manager->SetStyle(style);
        TdxBar* bar = NewToolbar(style == bmsFlat ? "Flat" : "Office", {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
        TdxBarQuickControl* popup = OpenPopup(bar);
        ASSERT_NE(popup, nullptr);
        test_driver::PumpUntilIdle();
        TdxBarItemLinks* links = popup->GetItemLinks();
        const TRect row = links->GetLink(links->Count() - 1)->GetItemRect();
        auto rowPixels = [&] {
            std::vector<COLORREF> pixels;
            for (int y = row.Top; y < row.Bottom; ++y)
                for (int x = row.Left; x < row.Right; ++x)
                    pixels.push_back(test_driver::ReadPixel(popup->ClientToScreen({x, y})));
            return pixels;
        };
        const std::vector<COLORREF> closed = rowPixels();
        ASSERT_NE(OpenAddRemoveMenu(popup), nullptr);
        test_driver::PumpUntilIdle();
        EXPECT_NE(rowPixels(), closed);
        GetBarDesignController()->CloseQuickControl();
        bar->SetVisible(false);
    }
}

}  // namespace

namespace {

// The popup hangs from the mark: when the toolbar shrinks under it, the popup's parent rectangle
// (where its frame opens and its shadow stops) follows the mark to its new place.
TEST_F(QuickCustomizationTest, ThePopupFollowsTheMarkWhenTheToolbarShrinks)
{
    Manager->SetStyle(bmsOffice11);
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить все поля"_cp});
    TdxBarControl* window = WindowOf(bar);
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    const int oldWidth = window->GetWidth();
    bar->GetItemLinks()->GetLink(1)->GetItem()->SetCaption("Все"_cp);
    test_driver::PumpUntilIdle();
    ASSERT_LT(window->GetWidth(), oldWidth) << "the toolbar shrank";
    ASSERT_EQ(GetBarDesignController()->QuickControl(), popup) << "the popup stays open";
    TRect mark;
    window->GetSizingRect(mark);
    const TPoint origin = window->ClientToScreen({0, 0});
    OffsetRect(mark, origin.X, origin.Y);
    EXPECT_EQ(popup->GetMarkRect(), mark);
    RECT hung;
    ::GetWindowRect(popup->Handle(), &hung);
    EXPECT_EQ(hung.Left, mark.Left) << "the popup hangs below the mark";
    EXPECT_EQ(hung.Top, mark.Bottom);
    EXPECT_TRUE(test_driver::Screenshot("bars_quick_customization_shrunk.png"));
}

// The commands the menus make for the moment belong to the manager whose toolbar shows them. The
// first manager of the program is freed before the other forms at exit: it must not take their
// commands with it (freeing the other form afterwards then read a freed command).
TEST_F(QuickCustomizationTest, TheMenusCommandsOutliveAnEarlierManagerFreedFirst)
{
    struct Route
    {
        const char* Name;
        std::function<void(TdxBar*)> Open;
    };
    const Route routes[] = {
        {"the mark's add or remove menu",
         [this](TdxBar* bar) {
             TdxBarQuickControl* popup = OpenPopup(bar);
             ASSERT_NE(popup, nullptr);
             ASSERT_NE(OpenAddRemoveMenu(popup), nullptr);
         }},
        {"a right click on the toolbar",
         [this](TdxBar* bar) {
             TdxBarControl* window = WindowOf(bar);
             test_driver::Click(window->ClientToScreen({2, window->GetHeight() / 2}), MouseButton::Right);
         }},
    };
    // The fixture's manager would be the first; each route makes its own pair.
    delete Form;
    Form = nullptr;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.Name);
        auto* earlier = new TBarsTestForm(nullptr);
        auto* earlierManager = new TdxBarManager(earlier);
        Form = new TBarsTestForm(nullptr);
        NewManager();
        Form->Show();
        TdxBar* bar = NewCrowdedToolbar();
        route.Open(bar);
        test_driver::PumpUntilIdle();
        TdxBarDesignController* controller = GetBarDesignController();
        ASSERT_GT(controller->TemporaryItemCount(), 0);
        EXPECT_EQ(earlierManager->Items().Count(), 0) << "no command joined the earlier manager";
        controller->CloseQuickControl();
        controller->ClosePopup();
        test_driver::PumpUntilIdle();
        delete earlier;
        delete Form;  // frees this manager's commands: each must still be there to free
        Form = nullptr;
        EXPECT_EQ(controller->TemporaryItemCount(), 0);
    }
}

}  // namespace
