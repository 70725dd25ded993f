#include "controls/bars/bar_item_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/bars/bar_menu_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class PopupMenuTest : public MenuTest
{
protected:
    int CommandsTo(const TControl* control)
    {
        const auto messages = MessagesOf(control);
        return int(std::count(messages.begin(), messages.end(), UINT(WM_COMMAND)));
    }
};
} // namespace

// The caller waits in the menu's loop; a command that arrives meanwhile is not handled while the
// menu is open, but it is not lost either: it reaches its window once the menu has closed.
TEST_F(PopupMenuTest, PopupAtCursorWaitsAndPostsAPendingCommandAgainAfterClosing)
{
    NewPopup(3);
    auto* box = new TFocusBox(Form);
    box->SetParent(Form);
    test_driver::PumpUntilIdle();
    test_driver::MoveMouse({300, 200});
    gFormLog.clear();
    int commandsWhileOpen = -1;
    TPoint openedAt{-1, -1};
    std::vector<std::string> events;
    Popup->OnPopup = TNotifyEvent([&](TObject*) { events.push_back("popup"); });
    Popup->OnCloseUp = TNotifyEvent([&](TObject*) { events.push_back("closeup"); });
    test_driver::QueueIdleAction([&] { PostMessage(box->Handle(), WM_COMMAND, 42, 0); });
    test_driver::QueueIdleAction([&] {
        commandsWhileOpen = CommandsTo(box);
        TdxBarSubMenuControl* menu = Popup->GetBarControl();
        ASSERT_NE(menu, nullptr);
        openedAt = {menu->GetLeft(), menu->GetTop()};
        SendMessage(menu->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    Popup->PopupAtCursor();
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
    EXPECT_FALSE(Popup->GetIsPoppedUp());
    EXPECT_EQ(openedAt, (TPoint{300, 200}));
    EXPECT_EQ(commandsWhileOpen, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"popup", "closeup"}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(CommandsTo(box), 1);
}

TEST_F(PopupMenuTest, QuitDuringTheLoopEndsItAndIsPostedAgain)
{
    NewPopup(2);
    test_driver::QueueIdleAction([] { PostQuitMessage(7); });
    Popup->PopupAtCursor();
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(7));
    ASSERT_NE(Popup->GetBarControl(), nullptr);
    Popup->GetBarControl()->Close();
    EXPECT_FALSE(Popup->GetIsPoppedUp());
}

TEST_F(PopupMenuTest, ASecondPopupWhileShownIsIgnored)
{
    NewPopup(2);
    TdxBarSubMenuControl* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    Popup->Popup(300, 300);
    EXPECT_EQ(Popup->GetBarControl(), menu);
    EXPECT_EQ(menu->GetLeft(), 100);
    EXPECT_EQ(menu->GetTop(), 100);
    menu->Close();
}

TEST_F(PopupMenuTest, PopupFromControlSettingsDoNotLeakIntoTheNextPopup)
{
    NewPopup(2);
    const TRect item{40, 40, 90, 60};
    auto* owner = new TFocusBox(Form);
    owner->SetParent(Form);
    Popup->PopupFromControl(40, 60, 0, 20, false, &item, false, owner);
    TdxBarSubMenuControl* menu = Popup->GetBarControl();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->OwnerHeight, 20);
    EXPECT_EQ(menu->OwnerControl, owner);
    menu->Close();
    EXPECT_EQ(Popup->OwnerWidth, 0);
    EXPECT_EQ(Popup->OwnerHeight, 0);
    EXPECT_TRUE(Popup->Animate);
    EXPECT_EQ(Popup->DropDownRect, nullptr);
    EXPECT_EQ(Popup->OwnerControl, nullptr);
    EXPECT_TRUE(Popup->WaitForCloseUp);

    int ownerHeight = -1;
    bool waited = false;
    test_driver::QueueIdleAction([&] {
        waited = true;
        ownerHeight = Popup->GetBarControl()->OwnerHeight;
        Popup->GetBarControl()->CloseByKey();
    });
    Popup->PopupAtCursor();
    EXPECT_TRUE(waited);
    EXPECT_EQ(ownerHeight, 0);
}

TEST_F(PopupMenuTest, OwnFontFollowsAssignmentAndComesBackToTheManagersFont)
{
    NewPopup(1);
    EXPECT_FALSE(Popup->GetUseOwnFont());
    TFont big;
    big.Assign(Manager->GetFont());
    big.SetSize(Manager->GetFont()->GetSize() + 6);
    Popup->SetFont(&big);
    EXPECT_TRUE(Popup->GetUseOwnFont());
    TdxBarSubMenuControl* menu = Open(50, 50);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetFont()->GetSize(), big.GetSize());
    menu->Close();
    Popup->SetUseOwnFont(false);
    EXPECT_FALSE(Popup->GetUseOwnFont());
    EXPECT_EQ(Popup->GetFont()->GetSize(), Manager->GetFont()->GetSize());
    menu = Open(50, 50);
    EXPECT_EQ(menu->GetFont(), Manager->GetFont());
    menu->Close();
}

// A caption's width is kept from one opening to the next; a longer caption or a bigger font
// since then widens the menu, and going back gives the first width again.
TEST_F(PopupMenuTest, EachOpeningIsAsWideAsTheCaptionsAndFontOfThatMoment)
{
    NewPopup(2);
    const auto openedWidth = [&] {
        TdxBarSubMenuControl* menu = Open(50, 50);
        if (menu == nullptr)
            return -1;
        const int width = menu->GetWidth();
        menu->Close();
        return width;
    };
    TdxBarItem* item = Popup->GetItemLinks()->GetLink(1)->GetItem();
    const int first = openedWidth();
    item->SetCaption("Item 2 with a much longer caption");
    const int longer = openedWidth();
    TFont big;
    big.Assign(Manager->GetFont());
    big.SetSize(Manager->GetFont()->GetSize() + 6);
    Popup->SetFont(&big);
    const int bigger = openedWidth();
    Popup->SetUseOwnFont(false);
    item->SetCaption("Item 2");
    EXPECT_GT(first, 0);
    EXPECT_GT(longer, first);
    EXPECT_GT(bigger, longer);
    EXPECT_EQ(openedWidth(), first);
}

TEST_F(PopupMenuTest, ShortcutsReadAltFromBit29AndCtrlFromTheKeyState)
{
    NewPopup(0);
    auto* alt = NewItem<TdxBarButton>("AltX", "Alt X");
    alt->SetShortCut(TShortCut(scAlt | 'X'));
    auto* ctrl = NewItem<TdxBarButton>("CtrlY", "Ctrl Y");
    ctrl->SetShortCut(TShortCut(scCtrl | 'Y'));
    Popup->GetItemLinks()->AddItem(alt);
    Popup->GetItemLinks()->AddItem(ctrl);
    // Asked as a control asks its popup menu: through the component-popup-menu interface.
    const auto asMenu = Supports<IcxComponentPopupMenu>(static_cast<IInterface*>(Popup));
    ASSERT_TRUE(asMenu);
    const auto isShortCut = [&asMenu](Word key, Longint data) {
        TWMKey m{};
        m.Msg = WM_KEYDOWN;
        m.CharCode = key;
        m.KeyData = data;
        return asMenu->IsShortCut(m);
    };
    EXPECT_TRUE(isShortCut('X', Longint(1) << 29));
    EXPECT_FALSE(isShortCut('X', 0));
    EXPECT_FALSE(isShortCut('Y', 0));
    {
        Held down(VK_CONTROL);
        EXPECT_TRUE(isShortCut('Y', 0));
    }
    EXPECT_FALSE(isShortCut(0, Longint(1) << 29));
    EXPECT_FALSE(Popup->IsShortCut(0));
    Popup->SetBarSize(-5);
    EXPECT_EQ(Popup->GetPopupBarSize(), 0);
}

TEST_F(PopupMenuTest, ADropDownButtonOpensItsMenuBelowAndIsReleasedWhenTheMenuCloses)
{
    NewPopup(3);
    TdxBarButton* button = AddButton("Drop", "Drop");
    button->SetButtonStyle(bsDropDown);
    button->DropDownMenu = Popup;
    ShowWindow();
    auto* control = dynamic_cast<TdxBarButtonControl*>(ControlOf(button));
    ASSERT_NE(control, nullptr);
    control->DropDownByKey();
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menu = Popup->GetBarControl();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(control->IsDroppedDown());
    const TRect r = control->GetItemRect();
    const TPoint below = Window->ClientToScreen({r.Left, r.Bottom});
    EXPECT_EQ(menu->GetLeft(), below.X);
    EXPECT_EQ(menu->GetTop(), below.Y);
    EXPECT_EQ(menu->OwnerHeight, r.Height());
    Key(menu, VK_ESCAPE);
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
    EXPECT_FALSE(control->IsDroppedDown());
}

class PopupMenuWithoutManagerTest : public BarsTest
{
};

TEST_F(PopupMenuWithoutManagerTest, CreatingOneWithoutAnyManagerRaises)
{
    EXPECT_THROW(new TdxBarPopupMenu(Form), Exception);
}

// The program's road: a menu at the cursor, a click on one of its items runs it and closes the
// menu, and the caller's wait ends. The right button works as the left in a menu opened at a point.
TEST_F(PopupMenuTest, ClickingAnItemRunsItClosesTheMenuAndEndsTheWait)
{
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right}) {
        NewPopup(0);
        std::vector<std::string> clicks;
        for (const char* name : {"Copy", "Paste"}) {
            auto* item = NewItem<TdxBarButton>((std::string(name) + (button == MouseButton::Left ? "L" : "R")).c_str(), name);
            item->OnClick = TNotifyEvent([&clicks, name](TObject*) { clicks.push_back(name); });
            Popup->GetItemLinks()->AddItem(item);
        }
        test_driver::MoveMouse({200, 150});
        // The input is posted, not pumped here: the menu's own loop is to handle it.
        test_driver::QueueIdleAction([&, button] {
            TdxBarSubMenuControl* menu = Popup->GetBarControl();
            ASSERT_NE(menu, nullptr);
            const TPoint at = CentreOf(menu, menu->GetItemLinks()->GetShownLink(1)->GetControl());
            PostNativeMouse(NativeMouseAction::Move, at);
            PostNativeMouse(NativeMouseAction::Press, at, button);
            PostNativeMouse(NativeMouseAction::Release, at, button);
        });
        Popup->PopupAtCursor();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(clicks, (std::vector<std::string>{"Paste"}));
        EXPECT_EQ(Popup->GetBarControl(), nullptr);
        EXPECT_FALSE(Popup->GetIsPoppedUp());
        delete Popup;
        Popup = nullptr;
    }
}

namespace
{
std::vector<COLORREF> ClientPixels(TdxBarSubMenuControl* menu)
{
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(menu->Handle());
    const TRect r = menu->GetClientRect();
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(menu->Handle(), dc);
    return pixels;
}

// A button control class of the test's own, to change the class a button's links are shown with.
class TKeptTestButtonControl : public TdxBarButtonControl
{
    DECLARE_CLASS(TKeptTestButtonControl, TdxBarButtonControl)

public:
    using TdxBarButtonControl::TdxBarButtonControl;
};
IMPLEMENT_CLASS(TKeptTestButtonControl)
} // namespace

// A menu opened again shows the links as a menu opened the first time: no control of the last
// opening answers for a link while the menu is closed, and neither the hot row, the selection nor
// an item changed meanwhile carries over stale.
TEST_F(PopupMenuTest, AMenuOpenedAgainLooksAndActsAsAtItsFirstOpening)
{
    NewPopup(4);
    TdxBarItemLinks* links = Popup->GetItemLinks();
    TdxBarSubMenuControl* menu = Open(50, 50);
    ASSERT_NE(menu, nullptr);
    const std::vector<COLORREF> first = ClientPixels(menu);
    std::vector<TRect> rects;
    for (int i = 0; i < links->Count(); ++i)
        rects.push_back(links->GetLink(i)->GetItemRect());
    test_driver::MoveMouse(CentreOf(menu, links->GetLink(1)->GetControl()));
    ASSERT_EQ(menu->GetSelectedControl(), links->GetLink(1)->GetControl());
    ASSERT_TRUE(menu->GetSelectedControl()->GetHotTracked());
    EXPECT_NE(ClientPixels(menu), first);
    menu->Close();
    test_driver::MoveMouse({5, 5});
    for (int i = 0; i < links->Count(); ++i)
        EXPECT_EQ(links->GetLink(i)->GetControl(), nullptr) << i;

    const auto reopen = [&] {
        menu = Open(50, 50);
        return menu != nullptr ? ClientPixels(menu) : std::vector<COLORREF>{};
    };
    EXPECT_EQ(reopen(), first);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSelectedControl(), nullptr);
    for (int i = 0; i < links->Count(); ++i) {
        TdxBarItemControl* control = links->GetLink(i)->GetControl();
        ASSERT_NE(control, nullptr) << i;
        EXPECT_EQ(control->GetBarControl(), menu) << i;
        EXPECT_FALSE(control->GetHotTracked()) << i;
        EXPECT_EQ(links->GetLink(i)->GetItemRect(), rects[std::size_t(i)]) << i;
    }
    menu->Close();

    links->GetLink(2)->GetItem()->SetEnabled(false);
    EXPECT_NE(reopen(), first);
    EXPECT_FALSE(links->GetLink(2)->GetControl()->GetEnabled());
    menu->Close();
    links->GetLink(2)->GetItem()->SetEnabled(true);
    EXPECT_EQ(reopen(), first);
    menu->Close();
}

// What a closed menu keeps for its next opening goes with the link or the item (a manager frees its
// items), and is not shown again once the item's kind is registered with another control class
// (the sanitized build checks that none of it leaks or is used after it is freed).
TEST_F(PopupMenuTest, WhatAClosedMenuKeepsGoesWithItsLinkItemOrControlClass)
{
    enum class Change
    {
        FreeLink,
        FreeItem,
        RegisterAnotherControlClass
    };
    for (const Change change : {Change::FreeLink, Change::FreeItem, Change::RegisterAnotherControlClass}) {
        SCOPED_TRACE(int(change));
        Popup = new TdxBarPopupMenu(Form);
        TdxBarItemLinks* links = Popup->GetItemLinks();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Kept" + std::to_string(int(change)) + "_" + std::to_string(i);
            links->AddItem(NewItem<TdxBarButton>(name.c_str(), name.c_str()));
        }
        ASSERT_NE(Open(50, 50), nullptr);
        Popup->GetBarControl()->Close();
        switch (change) {
        case Change::FreeLink: delete links->GetLink(0); break;
        case Change::FreeItem: delete links->GetLink(0)->GetItem(); break;
        case Change::RegisterAnotherControlClass:
            // The new record goes last and the first is dropped: buttons now get the test's class.
            RegisterBarItemClass(ClassOf<TdxBarButton>(), ClassOf<TKeptTestButtonControl>(), true);
            UnregisterBarItemClass(ClassOf<TdxBarButton>());
            break;
        }
        TdxBarSubMenuControl* menu = Open(50, 50);
        ASSERT_NE(menu, nullptr);
        const bool testClass = change == Change::RegisterAnotherControlClass;
        const int rows = testClass ? 3 : 2;
        ASSERT_EQ(links->GetShownLinkCount(), rows);
        for (int i = 0; i < rows; ++i) {
            TdxBarItemControl* control = links->GetShownLink(i)->GetControl();
            ASSERT_NE(control, nullptr) << i;
            EXPECT_EQ(control->ClassType() == ClassOf<TKeptTestButtonControl>(), testClass) << i;
        }
        menu->Close();
        delete Popup;
        Popup = nullptr;
    }
}

// A popup menu may be freed after the manager whose items it showed, opened once or never: it
// forgets the manager when that goes and opens no more (the sanitized build checks that nothing
// freed with the manager is used afterwards).
TEST_F(PopupMenuTest, AMenuFreedAfterItsManagerForgetsIt)
{
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore);
        if (Manager == nullptr)
            NewManager();
        NewPopup(3);
        if (openedBefore) {
            ASSERT_NE(Open(50, 50), nullptr);
            Popup->GetBarControl()->Close();
        }
        delete Manager;
        Manager = nullptr;
        EXPECT_EQ(Popup->GetBarManager(), nullptr);
        EXPECT_EQ(Open(50, 50), nullptr);
        delete Popup;
        Popup = nullptr;
    }
}
