/*
 * Exercises menus and actions end to end: the item tree, command numbers, radio groups, the native
 * menu handle, shortcuts, popups, owner drawing and action links. The tests share a fixture whose
 * owner component holds the menus, items and actions they create, so most of them free nothing by
 * hand. Showing a popup blocks in a menu loop, so those tests first queue an idle action that
 * types into the menu, then call Popup, then pump messages to let the chosen item's click arrive.
 * Key state is set directly because shortcut lookup depends on the modifiers held down.
 */
#include "controls_test_support.h"

#include "platform/forms/action_links.h"
#include "platform/forms/actions.h"
#include "platform/forms/canvas.h"
#include "platform/forms/menus.h"
#include "platform/user/menus.h"

#include <gtest/gtest.h>

#include <bitset>
#include <memory>
#include <unordered_map>

namespace
{

class MenusTest : public ControlsTest
{
protected:
    // The base fixture is set up first, and the menus are initialised before the owner exists, so
    // each test starts with a working menu system and an empty owner.
    void SetUp() override
    {
        ControlsTest::SetUp();
        InitializeMenus();
        FOwner = new TComponent(nullptr);
    }

    // The owner goes first, taking its menus, items and actions with it while the base fixture is
    // still up. Idle actions left in the queue hold references to locals of the finished test, so
    // they must not run later. Ctrl is released so that the next test does not start with it held.
    void TearDown() override
    {
        delete FOwner;
        test_driver::ClearIdleActions();
        SetKeyState(VK_CONTROL, false);
        ControlsTest::TearDown();
    }

    // The item gets two links: FOwner owns its memory, and parent gives it a place at the end of
    // that parent's list. A shortCut of 0 means none.
    TMenuItem* Item(TMenuItem* parent, const char* caption, TShortCut shortCut = 0)
    {
        auto* item = new TMenuItem(FOwner);
        item->SetCaption(caption);
        item->SetShortCut(shortCut);
        parent->Add(item);
        return item;
    }

    // Reads the whole 256-byte key table, changes one entry and writes it back, so other keys keep
    // their state. The high bit, 0x80, is what marks a key as down.
    static void SetKeyState(int vk, bool down)
    {
        BYTE state[256];
        GetKeyboardState(state);
        state[vk] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }

    // Carries only the key itself. A modifier has to be set through SetKeyState before the message
    // is handed to IsShortCut.
    static TWMKey KeyMessage(WORD key)
    {
        TWMKey message;
        message.Msg = WM_KEYDOWN;
        message.CharCode = key;
        return message;
    }

    // Owns what the tests create with it. Objects made with a null owner, and the panels from
    // CreateRoot, are outside it and are freed by the test.
    TComponent* FOwner = nullptr;
};

TEST_F(MenusTest, TheTreeAddsInsertsFindsAndRefusesMisuse)
{
    auto* menu = new TPopupMenu(FOwner);
    TMenuItem* root = menu->GetItems();
    TMenuItem* open = Item(root, "&Open");
    TMenuItem* exit = Item(root, "E&xit", TextToShortCut("Alt+X"));
    auto* line = new TMenuItem(FOwner);
    line->SetCaption("-");
    // Inserting at 1 moves Exit from index 1 to 2, giving Open, line, Exit.
    root->Insert(1, line);

    EXPECT_EQ(root->Count(), 3);
    EXPECT_EQ(root->IndexOf(exit), 2);
    EXPECT_TRUE(line->IsLine());
    EXPECT_EQ(exit->GetParentMenu(), menu);
    EXPECT_EQ(root->Find("exit"), exit) << "hotkey marks and case are ignored";
    EXPECT_EQ(root->Find("Open"), open);
    EXPECT_EQ(root->Find("Close"), nullptr);
    // With three items the valid indexes are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(root->Items(3), EMenuError);
    EXPECT_THROW(root->Add(open), EMenuError) << "an item has one parent";
    EXPECT_THROW(open->Add(root), EMenuError) << "no cycles";

    // Delete only detaches the item; it does not free it. That is why line can still be asked for
    // its parent and is then deleted by hand, which also takes it off the owner's list before the
    // components are counted below.
    root->Delete(1);
    EXPECT_EQ(line->Parent(), nullptr);
    EXPECT_EQ(root->IndexOf(exit), 1);
    delete line;

    // Freeing an item takes it out of its parent and frees its children.
    TMenuItem* sub = Item(open, "Sub");
    EXPECT_EQ(sub->GetParentMenu(), menu);
    // Takes Sub along with Open. Of the five components made with FOwner, line, Open and Sub are
    // now gone, which leaves two.
    delete open;
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(FOwner->ComponentCount(), 2) << "the menu and Exit remain";
    EXPECT_NE(exit->Command(), 0);
}

// Command numbers are given in turn after the last one given, wrapping past 65,535 and skipping
// 0 and those taken; with all taken an item gets 0. Checked against that rule written plainly,
// from a state the test knows whole: every number taken, by other items or the test's own.
TEST_F(MenusTest, CommandNumbersAreGivenInTurnAndRunOut)
{
    constexpr unsigned kNumbers = 0x10000;
    std::bitset<kNumbers> used;
    // Starts with each number marked as taken, including those held by items outside this test,
    // whose numbers it cannot know. A bit is cleared only when the test frees a number of its own,
    // and bit 0 is never cleared because 0 is never a key in ours.
    used.set();
    unsigned last = 0;
    // Searches one full circle from the number after last, reading used and last as they stand at
    // the call. After 65535, step 1 gives 0, which is skipped, and step 2 gives 1. The final step
    // comes back to last itself, so a freed last number is found only when no other is free.
    const auto expected = [&] {
        for (unsigned step = 1; step <= kNumbers; ++step) {
            const unsigned n = (last + step) % kNumbers;
            if (n != 0 && !used[n])
                return n;
        }
        return 0u;
    };
    std::unordered_map<unsigned, std::unique_ptr<TMenuItem>> ours;
    // Takes numbers until an item gets 0, which shows that none is left. The items stay alive in
    // ours, since freeing one would give its number back. When the loop ends, last is the number
    // given most recently, the starting point that expected() needs.
    for (;;) {
        auto item = std::make_unique<TMenuItem>(nullptr);
        if (item->Command() == 0)
            break;
        last = item->Command();
        ASSERT_EQ(ours.count(last), 0u) << "a number given twice";
        ours.emplace(last, std::move(item));
        ASSERT_LE(ours.size(), kNumbers);
    }
    // Other items may hold some numbers, so the exact total is unknown, but the test must own
    // nearly the full range for the rest to mean anything.
    ASSERT_GT(ours.size(), 60'000u);
    // Erasing the map entry destroys the item and so frees its number. Numbers the test does not
    // own, 0 and repeats in a list are ignored, which keeps used in step with the real state.
    const auto release = [&](unsigned n) {
        if (ours.erase(n) != 0)
            used.reset(n);
    };
    // The prediction is made before the item exists, because asking for its command changes what
    // comes next. When 0 is expected, used and last stay as they are and the item is destroyed on
    // return.
    const auto take = [&] {
        const unsigned want = expected();
        auto item = std::make_unique<TMenuItem>(nullptr);
        EXPECT_EQ(item->Command(), want) << "after " << last;
        if (want != 0) {
            used.set(want);
            last = want;
            ours.emplace(want, std::move(item));
        }
    };
    // Freed at the ends of the range and of the bit words, and the ones beside the last given,
    // which come back last.
    for (unsigned n : {1u, 2u, 63u, 64u, 65u, 4095u, 65534u, 65535u, last, (last + 1) % kNumbers})
        release(n);
    // Bit 0 stays set, so the result is one less than the count of cleared bits, and the loop's <=
    // makes up for it. With 10 numbers released, freed is 9 and take() runs 10 times, which fills
    // the range again.
    const std::size_t freed = kNumbers - 1 - used.count();
    for (std::size_t i = 0; i <= freed; ++i)
        take();
    // Items freed and made in a mixed order.
    std::uint32_t state = 7;
    for (int op = 0; op < 3000; ++op) {
        // A fixed seed and unsigned wraparound give the same sequence on each run. The first state
        // is 3429651764, which leaves 2 when divided by 3, so that round releases 27938 and, 97
        // further on, 28035. The remainder plus 1 keeps each number within 1 to 65535. Releases
        // outnumber takes, so gaps build up for the search to cross.
        state = state * 1103515245u + 12345u;
        if (state % 3 == 0)
            take();
        else
            for (int k = 0; k < 2; ++k)
                release(1 + ((state >> 8) + unsigned(k) * 97) % (kNumbers - 1));
    }
    // Gives the numbers back, so that items made here and in later tests can get one again.
    ours.clear();
    auto fresh = std::make_unique<TMenuItem>(nullptr);
    EXPECT_NE(fresh->Command(), 0);
}

TEST_F(MenusTest, RadioItemsOfAGroupExcludeEachOther)
{
    auto* menu = new TPopupMenu(FOwner);
    TMenuItem* root = menu->GetItems();
    TMenuItem* a = Item(root, "A");
    TMenuItem* b = Item(root, "B");
    TMenuItem* c = Item(root, "C");  // another group
    TMenuItem* plain = Item(root, "Plain");
    for (TMenuItem* item : {a, b, c})
        item->SetRadioItem(true);
    // C leaves group 0 before anything is checked, so checking A and B below cannot touch it.
    c->SetGroupIndex(2);
    plain->SetChecked(true);
    c->SetChecked(true);

    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    EXPECT_TRUE(c->GetChecked()) << "another group is left alone";
    EXPECT_TRUE(plain->GetChecked()) << "a plain item is not a radio item";

    // Joining the group while checked turns the others off.
    c->SetGroupIndex(0);
    // The item that joins wins: C keeps its mark and B, checked until now, loses it.
    EXPECT_FALSE(b->GetChecked());
    EXPECT_TRUE(c->GetChecked());
}

TEST_F(MenusTest, TheWindowManagerMenuMirrorsTheVisibleTree)
{
    auto* menu = new TPopupMenu(FOwner);
    TMenuItem* root = menu->GetItems();
    TMenuItem* open = Item(root, "&Open", TextToShortCut("Ctrl+O"));
    Item(root, "-");
    TMenuItem* hidden = Item(root, "Hidden");
    hidden->SetVisible(false);
    TMenuItem* view = Item(root, "&View");
    TMenuItem* large = Item(view, "&Large");
    large->SetRadioItem(true);
    large->SetChecked(true);
    TMenuItem* save = Item(root, "&Save");
    save->SetEnabled(false);
    save->SetDefault(true);

    HMENU handle = menu->GetHandle();
    // Hidden gets no native entry, so positions differ from tree indexes: Save is the fifth item
    // of the root but stands at position 3.
    ASSERT_EQ(GetMenuItemCount(handle), 4);
    EXPECT_EQ(GetMenuStringValue(handle, 0, MF_BYPOSITION), "&Open\tCtrl+O");
    EXPECT_EQ(GetMenuItemID(handle, 0), UINT(open->Command()));
    EXPECT_EQ(GetMenuState(handle, 1, MF_BYPOSITION), MF_SEPARATOR);
    HMENU sub = GetSubMenu(handle, 2);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION), MF_CHECKED | MFT_RADIOCHECK);
    // The whole state is compared, not single bits, so an extra flag would fail the test too.
    EXPECT_EQ(GetMenuState(handle, 3, MF_BYPOSITION), MF_GRAYED | MF_DEFAULT);

    // A new handle replaces the old one, which is destroyed.
    HMENU again = menu->GetHandle();
    EXPECT_FALSE(IsMenu(handle));
    EXPECT_TRUE(IsMenu(again));
}

TEST_F(MenusTest, ShortCutsRunEnabledItemsAnywhereInTheTree)
{
    auto* menu = new TMainMenu(FOwner);
    TMenuItem* file = Item(menu->GetItems(), "&File");
    int opened = 0;
    int saved = 0;
    TMenuItem* open = Item(file, "&Open", TextToShortCut("Ctrl+O"));
    open->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, open);
        ++opened;
    };
    TMenuItem* save = Item(file, "&Save", TextToShortCut("Ctrl+S"));
    save->OnClick = [&](TObject*) { ++saved; };
    save->SetEnabled(false);

    struct Case
    {
        WORD Key;
        bool Ctrl;
        bool Handled;
        // A running total, not a count for the one case. Only the first case adds to it, so it
        // stays 1 in the rows after, and their order matters.
        int Opened;
    };
    const Case cases[] = {
        {'O', true, true, 1},
        {'O', false, false, 1},   // plain O is not Ctrl+O
        {'S', true, false, 1},    // disabled
        {VK_CONTROL, true, false, 1},  // a modifier alone is no shortcut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        SetKeyState(VK_CONTROL, c.Ctrl);
        TWMKey message = KeyMessage(c.Key);
        EXPECT_EQ(menu->IsShortCut(message), c.Handled);
        EXPECT_EQ(opened, c.Opened);
    }
    EXPECT_EQ(saved, 0);

    // Through a parent that is disabled, nothing below it runs.
    file->SetEnabled(false);
    SetKeyState(VK_CONTROL, true);
    TWMKey message = KeyMessage('O');
    EXPECT_FALSE(menu->IsShortCut(message));
    EXPECT_EQ(opened, 1);
}

TEST_F(MenusTest, PopupRunsOnPopupAndTheChosenItemAfterTheLoop)
{
    auto* menu = new TPopupMenu(FOwner);
    TMenuItem* copy = Item(menu->GetItems(), "&Copy");
    TMenuItem* paste = Item(menu->GetItems(), "&Paste");
    std::vector<std::string> events;
    menu->OnPopup = [&](TObject*) {
        events.push_back("popup");
        paste->SetEnabled(false);  // a handler that adjusts the items before they show
    };
    menu->OnClose = [&](TObject*) { events.push_back("close"); };
    copy->OnClick = [&](TObject*) { events.push_back("copy"); };
    paste->OnClick = [&](TObject*) { events.push_back("paste"); };

    std::size_t levels = 0;
    // Has to be queued before Popup, which does not return until its menu closes. The action runs
    // inside the menu loop, while the menu window exists to be counted and to receive the keys.
    test_driver::QueueIdleAction([&] {
        levels = MenuWindows().size();
        // OnPopup has already disabled Paste by now. The key neither runs it nor closes the menu,
        // so the C that follows still finds the menu open.
        PostNativeKey('P', true, 'p');  // the disabled item: nothing happens
        PostNativeKey('C', true, 'c');
    });
    menu->Popup(150, 120);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(menu->GetPopupPoint(), (TPoint{150, 120}));
    EXPECT_EQ(events, (std::vector<std::string>{"popup", "close"})) << "the click waits for its message";
    // The choice reaches OnClick through a posted message, so copy is recorded only once messages
    // are pumped, after close.
    test_driver::PumpUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"popup", "close", "copy"}));
    EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(MenusTest, RightClickOnAControlShowsItsPopupMenu)
{
    TPanel* root = CreateRoot();
    auto* menu = new TPopupMenu(FOwner);
    Item(menu->GetItems(), "&Properties");
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    root->SetPopupMenu(menu);

    // The right click below stays in the menu loop until something closes it, so the Escape must
    // be waiting beforehand.
    test_driver::QueueIdleAction([] { PostNativeKey(VK_ESCAPE, true); });
    test_driver::Click(test_driver::ScreenPointOf(root->Handle(), {50, 60}), MouseButton::Right);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->GetPopupComponent(), root);
    EXPECT_EQ(menu->GetPopupPoint(), test_driver::ScreenPointOf(root->Handle(), {50, 60}));

    // Without AutoPopup the control does not show it.
    menu->SetAutoPopup(false);
    test_driver::Click(test_driver::ScreenPointOf(root->Handle(), {50, 60}), MouseButton::Right);
    EXPECT_EQ(popups, 1);
    test_driver::ClearIdleActions();
    delete root;
}

TEST_F(MenusTest, OwnerDrawnItemsAreMeasuredAndPaintedByTheirHandlers)
{
    auto* menu = new TPopupMenu(FOwner);
    TMenuItem* item = Item(menu->GetItems(), "&Colour");
    Item(menu->GetItems(), "&Plain");
    int measured = 0;
    TRect drawnRect{};
    bool drawnOnCanvas = false;
    // The handlers are set on one item only, without owner drawing for the whole menu. The size is
    // returned through the two reference parameters.
    item->OnMeasureItem = [&](TObject*, TCanvas*, Integer& width, Integer& height) {
        ++measured;
        width = 150;
        height = 30;
    };
    item->OnDrawItem = [&](TObject*, TCanvas* canvas, const TRect& rect, bool) {
        drawnRect = rect;
        drawnOnCanvas = canvas != nullptr && canvas->GetHandle() != nullptr;
    };
    test_driver::QueueIdleAction([&] {
        // Makes the menu windows paint at once. Otherwise Escape could close them before the draw
        // handler had run.
        for (HWND wnd : MenuWindows())
            UpdateWindow(wnd);
        PostNativeKey(VK_ESCAPE, true);
    });
    menu->Popup(100, 100);
    EXPECT_EQ(measured, 1);
    EXPECT_TRUE(drawnOnCanvas);
    EXPECT_EQ(drawnRect.Height(), 30);
    // The height is the item's own, but its width is shared with the rest of the menu, so 150 is
    // only a lower bound.
    EXPECT_GE(drawnRect.Width(), 150);
}

// Owner-drawn items show no caption of their own, yet their letters choose them: one enabled
// match runs, several select the first, a disabled one is passed over.
TEST_F(MenusTest, LettersChooseOwnerDrawnItemsByTheirCaptions)
{
    struct Case
    {
        std::vector<char> Letters;  // Enter after them when the last one only selects
        bool ThenEnter;
        std::vector<std::string> Events;
    };
    const Case cases[] = {
        {{'d'}, false, {"Delete"}},
        {{'p', 'd'}, false, {"Delete"}},  // Paste is disabled: nothing happens, the menu stays
        {{'c'}, true, {"Copy"}},          // Copy and Clone share the letter: Copy is selected
    };
    for (const Case& c : cases) {
        auto* menu = new TPopupMenu(FOwner);
        menu->SetOwnerDraw(true);
        std::vector<std::string> events;
        for (const char* caption : {"&Copy", "&Paste", "&Delete", "&Clone"}) {
            TMenuItem* item = Item(menu->GetItems(), caption);
            // caption is captured by value because the loop variable changes; it points to a
            // string literal, which outlives the handler. events outlives the clicks because
            // messages are pumped within the same round.
            item->OnClick = [&events, caption](TObject*) { events.push_back(StripHotkey(caption).c_str()); };
        }
        menu->GetItems()->Items(1)->SetEnabled(false);
        test_driver::QueueIdleAction([&c] {
            for (const char letter : c.Letters)
                PostNativeKey(WORD(letter - 'a' + 'A'), true, BYTE(letter));
            // A shared letter only moves the selection, so without Enter the menu would stay open
            // and Popup would not return.
            if (c.ThenEnter)
                PostNativeKey(VK_RETURN, true, '\r');
        });
        menu->Popup(150, 120);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(events, c.Events) << c.Letters.size();
        EXPECT_TRUE(MenuWindows().empty());
        test_driver::ClearIdleActions();
    }
}

TEST_F(MenusTest, ActionsUpdateAtIdleAndPassTheirStateToMenuItemsAndControls)
{
    auto* list = new TActionList(FOwner);
    auto* action = new TAction(FOwner);
    action->SetActionList(list);
    action->SetCaption("&Refresh");
    action->SetShortCut(TextToShortCut("F5"));
    bool canRefresh = false;
    int executed = 0;
    // The action's enabled state comes from canRefresh, but only when an update runs. Changing the
    // variable alone has no effect on the item or the panel.
    action->OnUpdate = [&](TObject*) { action->SetEnabled(canRefresh); };
    action->OnExecute = [&](TObject*) { ++executed; };

    auto* menu = new TMainMenu(FOwner);
    TMenuItem* item = Item(menu->GetItems(), "placeholder");
    item->SetAction(action);
    EXPECT_EQ(item->GetCaption(), "&Refresh") << "the link copies the action at once";
    EXPECT_EQ(item->GetShortCut(), TextToShortCut("F5"));

    TPanel* panel = CreateRoot();
    SetControlAction(panel, action);
    EXPECT_EQ(GetControlAction(panel), action);
    EXPECT_EQ(panel->GetText(), "&Refresh");

    UpdateActionsAtIdle();
    EXPECT_FALSE(action->GetEnabled());
    EXPECT_FALSE(item->GetEnabled());
    EXPECT_FALSE(panel->GetEnabled());
    item->Click();
    EXPECT_EQ(executed, 0) << "a disabled item does not run";

    canRefresh = true;
    UpdateActionsAtIdle();
    EXPECT_TRUE(item->GetEnabled());
    EXPECT_TRUE(panel->GetEnabled());
    item->Click();
    panel->Click();
    TWMKey f5 = KeyMessage(VK_F5);
    EXPECT_TRUE(menu->IsShortCut(f5));
    // One run each from the item, the panel and the F5 shortcut.
    EXPECT_EQ(executed, 3);

    // The list sees every action first and may take it over.
    list->OnExecute = [&](TBasicAction* a, bool& handled) { handled = a == action; };
    item->Click();
    EXPECT_EQ(executed, 3);

    // A freed action leaves its clients unlinked, not dangling.
    delete action;
    EXPECT_EQ(item->GetAction(), nullptr);
    EXPECT_EQ(GetControlAction(panel), nullptr);
    item->Click();
    delete panel;
}

TEST_F(MenusTest, CheckedActionsOfAGroupExcludeEachOtherAndReachTheirItems)
{
    auto* list = new TActionList(FOwner);
    auto* menu = new TPopupMenu(FOwner);
    std::vector<TAction*> actions;
    std::vector<TMenuItem*> items;
    for (const char* caption : {"&Small", "&Large", "&List"}) {
        auto* action = new TAction(FOwner);
        action->SetActionList(list);
        action->SetCaption(caption);
        action->SetGroupIndex(1);
        action->SetAutoCheck(true);
        // Empty but needed: an action without a handler is disabled at update time, as the orphan
        // below shows.
        action->OnExecute = [](TObject*) {};
        actions.push_back(action);
        // The empty caption is only a placeholder, since SetAction copies the action's state. The
        // two vectors run in parallel, so actions[1] drives items[1].
        TMenuItem* item = Item(menu->GetItems(), "");
        item->SetAction(action);
        items.push_back(item);
    }
    EXPECT_TRUE(items[0]->GetRadioItem()) << "grouped actions show as radio items";

    items[1]->Click();
    EXPECT_TRUE(actions[1]->GetChecked());
    EXPECT_TRUE(items[1]->GetChecked());
    items[2]->Click();
    EXPECT_FALSE(actions[1]->GetChecked());
    EXPECT_FALSE(items[1]->GetChecked());
    EXPECT_TRUE(items[2]->GetChecked());
    // AutoCheck does not turn the mark off here, because a group keeps its checked member until
    // another one is chosen.
    items[2]->Click();
    EXPECT_TRUE(items[2]->GetChecked()) << "clicking the checked one of a group keeps it checked";

    // An action nobody handles is disabled at update time.
    auto* orphan = new TAction(FOwner);
    orphan->SetActionList(list);
    UpdateActionsAtIdle();
    EXPECT_FALSE(orphan->GetEnabled());
    EXPECT_TRUE(actions[0]->GetEnabled());
}

}  // namespace
