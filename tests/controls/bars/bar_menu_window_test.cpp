/*
 * Opens popup menus and bar sub-menus on a live form, feeds them keys, mouse input and clock time,
 * and checks the state, geometry or pixels that result. A typical test fills the popup's links
 * first, opens it without blocking, acts on the returned window and closes it. Key messages are
 * sent straight to a menu window, while modifiers and mouse moves go in as native input that must
 * be pumped. Time advances only by explicit clock steps, so timer limits can be checked to the
 * millisecond. The work area, the full-menus flag and the animation hook are shared state that the
 * base fixture resets after each test.
 */
#include "controls/bars/bar_painter.h"
#include "controls/bars/bars_strings.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/region.h"
#include "tests/controls/bars/bar_menu_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
// The centre helpers turn client rectangles into screen points, because the mouse driver works in
// screen coordinates. A point holds only for the layout at the time of the call, so take it again
// after the menu expands, scrolls or moves.
class MenuWindowTest : public MenuTest
{
protected:
    // Six items of which the last three are rarely used: the menu shows the first three.
    TdxBarSubMenuControl* OpenShortened()
    {
        // NewPopup overwrites the Popup pointer and TearDown deletes only what it points to, so
        // this helper is meant to run once per test.
        NewPopup(6);
        Popup->SetUseRecentItems(true);
        // Link indexes start at 0 while captions start at 1: indexes 3 to 5 are "Item 4" to "Item
        // 6". The flags are set before opening, so the window is laid out shortened from the
        // start.
        for (int i = 3; i < 6; ++i)
            Popup->GetItemLinks()->GetLink(i)->SetMostRecentlyUsed(false);
        return Open(100, 100);
    }
    static std::string SelectedCaption(TdxBarSubMenuControl* menu)
    {
        // No selection gives an empty string, so a comparison with a caption fails cleanly instead
        // of dereferencing null.
        TdxBarItemLink* link = menu->GetSelectedLink();
        return link != nullptr ? std::string(link->GetItem()->GetCaption()) : std::string();
    }
    static TPoint ExpandButtonCentre(TdxBarSubMenuControl* menu)
    {
        // In a shortened menu the sizing rectangle is the strip of the expand button, as the
        // height check in the first test confirms.
        TRect r;
        menu->GetSizingRect(r);
        return menu->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    static TPoint ScrollButtonCentre(TdxBarSubMenuControl* menu, bool bottom)
    {
        // The flag picks the button: true for the lower one, false for the upper one.
        TRect r;
        menu->GetPainter()->GetScrollButtonRect(menu, bottom, r);
        return menu->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};
} // namespace

TEST_F(MenuWindowTest, ShortenedMenuShowsRecentItemsAndTheExpandButton)
{
    TdxBarSubMenuControl* menu = OpenShortened();
    ASSERT_NE(menu, nullptr);
    // Six links exist but only the recent ones count as shown, so indexes passed to GetShownLink
    // differ from those of GetLink once a hidden link lies in between.
    EXPECT_EQ(menu->GetItemLinks()->GetShownLinkCount(), 3);
    EXPECT_TRUE(menu->IsMarkVisible());
    TRect r;
    menu->GetSizingRect(r);
    EXPECT_EQ(r.Height(), menu->GetMarkHeight());
    menu->Close();
}

TEST_F(MenuWindowTest, CtrlDownExpandsAndTheChainStaysExpanded)
{
    TdxBarSubMenuControl* menu = OpenShortened();
    std::vector<std::string> events;
    // The handlers are attached after the menu is open, so the first popup event is not recorded
    // and the list holds only what the expansion fires.
    Popup->OnPopup = TNotifyEvent([&](TObject*) { events.push_back("popup"); });
    Popup->OnCloseUp = TNotifyEvent([&](TObject*) { events.push_back("closeup"); });
    {
        // The key message carries no modifier state, so Ctrl has to be really down when it
        // arrives. The scope ends before the checks, which releases the key and pumps that
        // release.
        Held ctrl(VK_CONTROL);
        Key(menu, VK_DOWN);
    }
    // Expanding keeps the same window object, although the events below report a close followed by
    // a new popup. Pointers to the menu therefore stay usable.
    EXPECT_EQ(Popup->GetBarControl(), menu);
    EXPECT_EQ(menu->GetItemLinks()->GetShownLinkCount(), 6);
    EXPECT_FALSE(menu->IsMarkVisible());
    EXPECT_TRUE(GetFullMenusFlag());
    EXPECT_TRUE(Popup->GetIsPoppedUp());
    EXPECT_EQ(events, (std::vector<std::string>{"closeup", "popup"}));
    // The items that were hidden now sit on the lighter background; the first of them marks the
    // boundary.
    const struct
    {
        // Index 2 is the last row that was visible and 3 the first that was hidden. Index 5 shows
        // that later hidden rows are marked as rare but do not start another boundary.
        int Index;
        bool Rarely, Boundary;
    } marks[] = {{0, false, false}, {2, false, false}, {3, true, true}, {5, true, false}};
    for (const auto& m : marks) {
        TdxBarItemControl* control = menu->GetItemLinks()->GetShownLink(m.Index)->GetControl();
        EXPECT_EQ(control->RarelyUsed, m.Rarely) << m.Index;
        EXPECT_EQ(control->RarelyUsedBoundary, m.Boundary) << m.Index;
    }
    menu->Close();
}

// Once one menu of the chain expanded, its sub-menus open whole, their rarely used rows marked.
TEST_F(MenuWindowTest, AfterExpandingLaterMenusOfTheChainOpenExpanded)
{
    NewPopup(3);
    Popup->SetUseRecentItems(true);
    auto* more = NewItem<TdxBarSubItem>("More", "More");
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "Sub" + std::to_string(i);
        more->GetItemLinks()->AddItem(NewItem<TdxBarButton>(name.c_str(), name.c_str()));
    }
    more->GetItemLinks()->GetLink(2)->SetMostRecentlyUsed(false);
    more->GetItemLinks()->GetLink(3)->SetMostRecentlyUsed(false);
    Popup->GetItemLinks()->AddItem(more);
    // One rarely used link in the root is enough to shorten it; without it there would be no mark
    // and nothing for Ctrl+Down to expand.
    Popup->GetItemLinks()->GetLink(2)->SetMostRecentlyUsed(false);
    TdxBarSubMenuControl* root = Open(100, 100);
    ASSERT_TRUE(root->IsMarkVisible());
    {
        Held ctrl(VK_CONTROL);
        Key(root, VK_DOWN);
    }
    ASSERT_FALSE(root->IsMarkVisible());
    // Here more->GetLink(0) is the link that places the sub-item in the root menu, whereas
    // more->GetItemLinks() holds the rows of its own menu. Selecting its control directly avoids
    // stepping down to it by keys.
    root->SetSelectedControl(more->GetLink(0)->GetControl());
    Key(root, VK_RIGHT);
    auto* sub = dynamic_cast<TdxBarSubMenuControl*>(root->ChildBarControl());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetItemLinks()->GetShownLinkCount(), 4);
    EXPECT_FALSE(sub->IsMarkVisible());
    std::vector<bool> rarely;
    for (int i = 0; i < 4; ++i)
        rarely.push_back(sub->GetItemLinks()->GetShownLink(i)->GetControl()->RarelyUsed);
    // All four rows are present, and the two flagged before opening, indexes 2 and 3, keep their
    // rare marking.
    EXPECT_EQ(rarely, (std::vector<bool>{false, false, true, true}));
    root->Close();
    // A new chain starts shortened again.
    root = Open(100, 100);
    EXPECT_TRUE(root->IsMarkVisible());
    root->Close();
}

// Switching a link's recently-used flag in an open, expanded menu repaints the menu at once: the
// row takes or leaves the rarely-used background without reopening.
TEST_F(MenuWindowTest, ChangingTheRecentlyUsedFlagRepaintsAnOpenMenu)
{
    TdxBarSubMenuControl* menu = OpenShortened();
    {
        Held ctrl(VK_CONTROL);
        Key(menu, VK_DOWN);
    }
    ASSERT_FALSE(menu->IsMarkVisible());
    TdxBarItemLinks* links = menu->GetItemLinks();
    // Samples a point three pixels inside the right edge at mid-height, away from the caption
    // text, so that the colour is the row's background. The rectangle is read anew at each call.
    auto background = [&](int index) {
        const TRect r = links->GetShownLink(index)->GetItemRect();
        return test_driver::ReadWindowPixel(menu->Handle(), {r.Right - 3, (r.Top + r.Bottom) / 2});
    };
    // Rows 0 and 5 serve as the reference colours and are not changed by the cases below.
    const COLORREF recent = background(0), rarely = background(5);
    // If both backgrounds had the same colour, the comparisons in the loop would pass without
    // proving a repaint.
    ASSERT_NE(recent, rarely);
    const struct
    {
        // One case for each direction: row 1 starts as recent and becomes rare, row 4 starts as
        // rare and becomes recent.
        int Index;
        bool Used;
    } cases[] = {{1, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        // The menu is expanded, so all six links are shown and the same index fits both GetLink
        // and GetShownLink.
        links->GetLink(c.Index)->SetMostRecentlyUsed(c.Used);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(links->GetLink(c.Index)->GetControl()->RarelyUsed, !c.Used);
        EXPECT_EQ(background(c.Index), c.Used ? recent : rarely);
    }
    menu->Close();
}

TEST_F(MenuWindowTest, DownOnTheLastShownItemExpandsAndMovesIntoTheNewPart)
{
    TdxBarSubMenuControl* menu = OpenShortened();
    // Nothing is selected at first, so the first Down lands on "Item 1" and the third on "Item 3",
    // the last visible row.
    for (int i = 0; i < 3; ++i)
        Key(menu, VK_DOWN);
    EXPECT_EQ(SelectedCaption(menu), "Item 3");
    EXPECT_TRUE(menu->IsMarkVisible());
    // This single key press does two things: it expands the menu and moves the selection on to
    // "Item 4", rather than wrapping round or stopping at the mark.
    Key(menu, VK_DOWN);
    EXPECT_FALSE(menu->IsMarkVisible());
    EXPECT_EQ(SelectedCaption(menu), "Item 4");
    menu->Close();
}

TEST_F(MenuWindowTest, ClickOnTheExpandButtonExpands)
{
    TdxBarSubMenuControl* menu = OpenShortened();
    test_driver::Click(ExpandButtonCentre(menu));
    EXPECT_FALSE(menu->IsMarkVisible());
    EXPECT_EQ(menu->GetItemLinks()->GetShownLinkCount(), 6);
    menu->Close();
}

TEST_F(MenuWindowTest, LeftOpenForFourSecondsTheMenuExpandsItself)
{
    TdxBarSubMenuControl* menu = OpenShortened();
    // The two steps bracket the four-second limit: at 3990 ms the menu is still short, at 4010 ms
    // it has expanded.
    test_driver::AdvanceClock(3990);
    EXPECT_TRUE(menu->IsMarkVisible());
    test_driver::AdvanceClock(20);
    EXPECT_FALSE(menu->IsMarkVisible());
    menu->Close();
}

TEST_F(MenuWindowTest, WithoutTheDelayHoveringTheExpandButtonShowsItsHintAndNothingExpands)
{
    // The setting is changed before the menu opens, so no automatic expansion is pending when the
    // hover begins.
    Manager->SetShowFullMenusAfterDelay(false);
    TdxBarSubMenuControl* menu = OpenShortened();
    test_driver::MoveMouse(ExpandButtonCentre(menu));
    EXPECT_EQ(menu->ExpandHint, AnsiString(SdxBarExpandMenuHint));
    // The literal is checked as well as the resource, so an altered resource string fails here
    // even though the first comparison would still pass.
    EXPECT_EQ(menu->ExpandHint, "Раскрыть (Ctrl-Down)"_cp);
    // Six seconds is well past the four after which the menu would otherwise expand by itself.
    test_driver::AdvanceClock(6000);
    EXPECT_TRUE(menu->IsMarkVisible());
    // Moving on to an ordinary item must clear the hint again.
    test_driver::MoveMouse(CentreOf(menu, menu->GetItemLinks()->GetShownLink(0)->GetControl()));
    EXPECT_TRUE(menu->ExpandHint.empty());
    menu->Close();
}

TEST_F(MenuWindowTest, ATallMenuScrollsEvery80MillisecondsAndNeverAboveTheFirstItem)
{
    // A work area only 200 pixels high cannot hold twenty items, which forces scrolling. The
    // override lasts until TearDown resets it.
    ASSERT_TRUE(SetWorkAreaRect({0, 0, 800, 200}));
    NewPopup(20);
    TdxBarSubMenuControl* menu = Open(100, 10);
    ASSERT_NE(menu, nullptr);
    // Opened at y = 10, the menu is moved up to 0 and cut to the full height of the work area.
    EXPECT_EQ(menu->GetTop(), 0);
    EXPECT_EQ(menu->GetHeight(), 200);
    EXPECT_EQ(menu->GetScrollInterval(), 80u);
    EXPECT_TRUE(menu->HasBottomScroll());
    EXPECT_FALSE(menu->HasTopScroll());
    test_driver::MoveMouse(ScrollButtonCentre(menu, true));
    EXPECT_TRUE(menu->IsScrolling());
    // One millisecond short of the interval nothing moves; the 80th millisecond brings the first
    // step. Another 160 ms add two steps, which gives a top index of 3.
    test_driver::AdvanceClock(79);
    EXPECT_EQ(menu->GetTopIndex(), 0);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(menu->GetTopIndex(), 1);
    test_driver::AdvanceClock(160);
    EXPECT_EQ(menu->GetTopIndex(), 3);
    ASSERT_TRUE(menu->HasTopScroll());
    // The middle of the menu is clear of both scroll buttons, so moving there stops the timer.
    test_driver::MoveMouse({menu->GetLeft() + 20, menu->GetTop() + menu->GetHeight() / 2});
    EXPECT_FALSE(menu->IsScrolling());
    test_driver::MoveMouse(ScrollButtonCentre(menu, false));
    // Two seconds leave time for 25 steps of 80 ms while only three are needed, so the index has
    // to stop at 0 instead of going negative.
    test_driver::AdvanceClock(2000);
    EXPECT_EQ(menu->GetTopIndex(), 0);
    EXPECT_FALSE(menu->HasTopScroll());
    // The setter clamps too: a negative index ends up as 0.
    menu->SetTopIndex(-3);
    EXPECT_EQ(menu->GetTopIndex(), 0);
    menu->Close();
}

// A drag passes its moves on to the menu under it; a menu whose scroll timer runs refuses the drop.
TEST_F(MenuWindowTest, AForwardedDragMoveReachesTheMenuWhichRefusesTheDropWhileScrolling)
{
    ASSERT_TRUE(SetWorkAreaRect({0, 0, 800, 200}));
    NewPopup(20);
    TdxBarSubMenuControl* menu = Open(100, 10);
    ASSERT_NE(menu, nullptr);
    TdxBarItemControl* first = menu->GetItemLinks()->GetShownLink(0)->GetControl();
    struct Case
    {
        const char* where;
        TPoint screen;
        // The expected state after the move: handled is the value the menu leaves in the reference
        // argument, true where it accepts the drop.
        bool handled, scrolling;
        TdxBarItemControl* selected;
    };
    // The order matters: the second case leaves the scroll timer running, so the item case has to
    // come first to find the menu at rest.
    const Case cases[] = {
        {"over an item", CentreOf(menu, first), true, false, first},
        {"over the scroll button", ScrollButtonCentre(menu, true), false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The cursor is placed without a move of its own, so only the forwarded one reaches the menu.
        SetCursorPos(c.screen.X, c.screen.Y);
        // The forwarded move takes client coordinates, while the cursor was placed in screen
        // coordinates.
        const TPoint client = menu->ScreenToClient(c.screen);
        // Starts as true, so the refusal over the scroll button can only come from the menu
        // writing false.
        bool handled = true;
        menu->ForwardMouseMove(client.X, client.Y, handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(menu->IsScrolling(), c.scrolling);
        EXPECT_EQ(menu->GetSelectedControl(), c.selected);
    }
    menu->Close();
}

TEST_F(MenuWindowTest, KeyboardSelectionScrollsTheSelectedItemIntoView)
{
    ASSERT_TRUE(SetWorkAreaRect({0, 0, 800, 200}));
    NewPopup(20);
    TdxBarSubMenuControl* menu = Open(100, 10);
    // End selects the last item, which is out of view at first, so the menu has to scroll until
    // nothing remains below it.
    Key(menu, VK_END);
    EXPECT_EQ(SelectedCaption(menu), "Item 20");
    EXPECT_GT(menu->GetTopIndex(), 0);
    EXPECT_FALSE(menu->HasBottomScroll());
    Key(menu, VK_HOME);
    EXPECT_EQ(menu->GetTopIndex(), 0);
    menu->Close();
}

TEST_F(MenuWindowTest, AnEmptyMenuIsAHundredPixelsWideAndOneTextHeightTall)
{
    NewPopup(0);
    TdxBarSubMenuControl* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    TRect margins;
    menu->GetContentMargins(margins);
    const TRect client = menu->GetClientRect();
    // The margins are taken off the client size to leave the content area, which is where the
    // minimum width of 100 and the single line of text apply.
    EXPECT_EQ(client.Width() - margins.Left - margins.Right, 100);
    EXPECT_EQ(client.Height() - margins.Top - margins.Bottom, menu->FTextHeight);
    menu->Close();
}

TEST_F(MenuWindowTest, RandomAnimationPicksUnfoldSlideOrFadeForEachShowing)
{
    Manager->SetMenuAnimations(maRandom);
    NewPopup(2);
    // A static variable can be read by a lambda without a capture, so each case can change the
    // value the hook returns without installing a new hook.
    static int next = 0;
    // The values sit at both ends of each range: 32 still unfolds and 33 slides, 65 still slides
    // and 66 fades.
    const struct
    {
        int Random;
        TdxBarMenuAnimations Kind;
    } cases[] = {{0, maUnfold}, {32, maUnfold}, {33, maSlide}, {65, maSlide}, {66, maFade}, {99, maFade}};
    SubMenuAnimationRandom = [] { return next; };
    for (const auto& c : cases) {
        // The value must be in place before Open, since the kind is chosen anew for each showing.
        next = c.Random;
        TdxBarSubMenuControl* menu = Open(100, 100);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetAnimationKind(), c.Kind) << c.Random;
        // An unfold or a slide shows the window with its first frame.
        if (c.Kind != maFade)
            test_driver::AdvanceClock(kMenuAnimationFrameInterval);
        EXPECT_TRUE(IsWindowVisible(menu->Handle()));
        menu->Close();
    }
}

// Escape closes one level; Left in a sub menu goes back to its parent menu.
TEST_F(MenuWindowTest, EscapeAndLeftCloseOneLevel)
{
    NewPopup(2);
    auto* more = NewItem<TdxBarSubItem>("More", "More");
    more->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Inner1", "Inner 1"));
    more->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Inner2", "Inner 2"));
    Popup->GetItemLinks()->AddItem(more);
    TdxBarSubMenuControl* root = Open(100, 100);
    // "More" is the third row after the two plain buttons, so three Down presses reach it.
    for (int i = 0; i < 3; ++i)
        Key(root, VK_DOWN);
    EXPECT_EQ(SelectedCaption(root), "More");
    // Both keys run against the same root menu. Each pass must leave "More" selected, because the
    // next Right opens the sub-menu from that selection.
    for (const WORD back : {WORD(VK_ESCAPE), WORD(VK_LEFT)}) {
        Key(root, VK_RIGHT);
        auto* sub = dynamic_cast<TdxBarSubMenuControl*>(root->ChildBarControl());
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(SelectedCaption(sub), "Inner 1");
        // Opening by keyboard also makes the sub-menu the active bar control, and its first item
        // is selected at once.
        EXPECT_EQ(GetActiveBarControl(), sub);
        Key(sub, back);
        EXPECT_EQ(root->ChildBarControl(), nullptr) << back;
        EXPECT_EQ(Popup->GetBarControl(), root);
        EXPECT_EQ(SelectedCaption(root), "More");
    }
    // With no sub-menu left, the same key closes the root and so ends the popup.
    Key(root, VK_ESCAPE);
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
}

// Left in the menu of a bar's sub item moves to the bar's previous item; on a vertically docked
// bar it closes the menu instead.
TEST_F(MenuWindowTest, LeftInABarsMenuGoesToThePreviousMenuOfTheBar)
{
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical);
        TdxBar* bar = NewBar(vertical ? "Side" : "Menu");
        // Items of the first pass are not deleted before the second, so the vertical pass gives
        // its own items different names.
        auto* file = NewItem<TdxBarSubItem>(vertical ? "VFile" : "File", "File");
        auto* edit = NewItem<TdxBarSubItem>(vertical ? "VEdit" : "Edit", "Edit");
        edit->GetItemLinks()->AddItem(NewItem<TdxBarButton>(vertical ? "VUndo" : "Undo", "Undo"));
        bar->GetItemLinks()->AddItem(file);
        bar->GetItemLinks()->AddItem(edit);
        auto* window = new TTestBarControl(Manager, vertical);
        window->SetParent(Form);
        window->SetBounds(10, 10, vertical ? 60 : 300, vertical ? 200 : 30);
        window->ShowWith(bar->GetItemLinks());
        auto* editControl = dynamic_cast<TdxBarSubItemControl*>(edit->GetLink(0)->GetControl());
        ASSERT_NE(editControl, nullptr);
        window->ActivateForKeyboard(editControl);
        editControl->DropDownByKey();
        test_driver::PumpUntilIdle();
        TdxBarSubMenuControl* menu = editControl->GetMenu();
        ASSERT_NE(menu, nullptr);
        const TRect r = editControl->GetItemRect();
        // A horizontal bar drops its menu from the item's bottom-left corner; a vertical bar opens
        // it beside the item, from the top-right corner.
        const TPoint anchor = vertical ? window->ClientToScreen({r.Right, r.Top}) : window->ClientToScreen({r.Left, r.Bottom});
        EXPECT_EQ(menu->GetLeft(), anchor.X);
        EXPECT_EQ(menu->GetTop(), anchor.Y);
        Key(menu, VK_LEFT);
        EXPECT_EQ(editControl->GetMenu(), nullptr);
        // The menu closes in both layouts, but only the horizontal bar has a previous item in the
        // Left direction, so the selection moves to "File" just there.
        if (!vertical) {
            EXPECT_EQ(window->GetSelectedControl(), file->GetLink(0)->GetControl());
        }
        // Keyboard mode ends before the window is deleted, while the controls it refers to still
        // exist.
        window->LeaveKeyboardMode();
        delete window;
    }
}

namespace
{
// OpenDetachable opens the sub-item's menu by keyboard and records where its detach caption lies,
// so that tests can hover or drag it. It may return null, in which case CaptionCentre stays at its
// initial value; assert the result before using the point.
class MenuDetachTest : public MenuWindowTest
{
protected:
    // A detachable sub-item on the test bar whose menu floats the bar "Colors".
    TdxBarSubMenuControl* OpenDetachable()
    {
        ColorsBar = NewBar("Colors");
        Colors = NewItem<TdxBarSubItem>("ColorsItem", "Colors");
        Colors->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Red", "Red"));
        Colors->SetDetachable(true);
        // The number has to identify the "Colors" bar created above: the tests check that this
        // very bar is the one that floats.
        Colors->SetDetachingBar(1);
        Bar->GetItemLinks()->AddItem(Colors);
        ShowWindow();
        // The item's control is looked up after the test window is shown with the link already in
        // place.
        Control = dynamic_cast<TdxBarSubItemControl*>(ControlOf(Colors));
        Window->ActivateForKeyboard(Control);
        Control->DropDownByKey();
        test_driver::PumpUntilIdle();
        TdxBarSubMenuControl* menu = Control->GetMenu();
        if (menu != nullptr) {
            TRect caption;
            menu->GetDetachCaptionRect(caption);
            // The caption belongs to the non-client area, so its rectangle counts from the
            // window's corner. Adding the window position gives screen coordinates; ClientToScreen
            // would be off by the border.
            CaptionCentre = {menu->GetLeft() + (caption.Left + caption.Right) / 2,
                             menu->GetTop() + (caption.Top + caption.Bottom) / 2};
        }
        return menu;
    }
    TdxBar* ColorsBar = nullptr;
    TdxBarSubItem* Colors = nullptr;
    TdxBarSubItemControl* Control = nullptr;
    TPoint CaptionCentre{};
};
} // namespace

TEST_F(MenuDetachTest, DraggingTheCaptionAwayFloatsTheBarUnderTheCursorAndClosesTheMenus)
{
    TdxBarSubMenuControl* menu = OpenDetachable();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->HasDetachCaption());
    TRect nc;
    menu->GetNonClientBorders(nc);
    // The top border consists of one pixel of frame plus the detach caption.
    EXPECT_EQ(nc.Top, 1 + menu->GetDetachCaptionHeight());
    int detaching = 0;
    Colors->OnDetaching = TNotifyEvent([&](TObject*) { ++detaching; });
    const TPoint to{CaptionCentre.X + 200, CaptionCentre.Y + 150};
    test_driver::Drag(CaptionCentre, to, 4);
    EXPECT_EQ(detaching, 1);
    EXPECT_EQ(ColorsBar->GetDockingStyle(), dsNone);
    EXPECT_TRUE(ColorsBar->GetVisible());
    // The floating bar is placed 100 pixels to the left of the cursor, so the cursor holds it
    // inside its caption rather than at its corner.
    EXPECT_EQ(ColorsBar->GetFloatLeft(), to.X - 100);
    EXPECT_EQ(Control->GetMenu(), nullptr);
    // The drag must give the mouse capture back, or later mouse input would still go to the drag's
    // window.
    EXPECT_EQ(GetCapture(), nullptr);
    Window->LeaveKeyboardMode();
}

TEST_F(MenuDetachTest, EscapeWhileFloatingHidesTheBarAndReopensTheMenu)
{
    TdxBarSubMenuControl* menu = OpenDetachable();
    ASSERT_NE(menu, nullptr);
    test_driver::MoveMouse(CaptionCentre);
    EXPECT_EQ(menu->DetachHint, "Перетащите, чтобы меню стало плавающим"_cp);
    // The button is pressed and moved but not released, so the drag is still in progress once
    // these messages have been handled.
    PostNativeMouse(NativeMouseAction::Press, CaptionCentre);
    PostNativeMouse(NativeMouseAction::Move, {CaptionCentre.X + 10, CaptionCentre.Y + 10});
    PostNativeMouse(NativeMouseAction::Move, {CaptionCentre.X + 120, CaptionCentre.Y + 90});
    bool floatedMeanwhile = false;
    // The idle action runs after the posted moves are processed, with the drag still under way. It
    // has to record the floating state there, because the Escape it then posts hides the bar
    // again.
    test_driver::QueueIdleAction([&] {
        floatedMeanwhile = ColorsBar->GetVisible() && ColorsBar->GetDockingStyle() == dsNone;
        PostNativeKey(VK_ESCAPE, true);
    });
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(floatedMeanwhile);
    EXPECT_FALSE(ColorsBar->GetVisible());
    ASSERT_NE(Control->GetMenu(), nullptr);
    // The key and the button are still down after the cancelled drag; releasing both keeps them
    // from affecting the steps that follow.
    PostNativeKey(VK_ESCAPE, false);
    PostNativeMouse(NativeMouseAction::Release, {CaptionCentre.X + 120, CaptionCentre.Y + 90});
    test_driver::PumpUntilIdle();
    Key(Control->GetMenu(), VK_ESCAPE);
    EXPECT_EQ(Control->GetMenu(), nullptr);
    Window->LeaveKeyboardMode();
}

// In a style whose menus cast a shadow, a shown popup menu has its shadow along its right and
// bottom edges; it follows the menu when the menu moves and goes when the menu closes.
TEST_F(MenuWindowTest, AShownMenuCastsItsShadowAndTakesItAlong)
{
    Manager->SetStyle(bmsFlat);
    NewPopup(3);
    TdxBarSubMenuControl* menu = Open(200, 150);
    ASSERT_NE(menu, nullptr);
    TdxBarShadow* shadow = menu->GetShadow();
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(shadow->GetVisible());
    ASSERT_GT(shadow->GetPartCount(), 0);
    // Finds the outer bottom-right corner of all shadow parts together. Starting from INT_MIN lets
    // the first part set both values, even at negative screen coordinates.
    auto bottomRightOfParts = [shadow] {
        TPoint corner{INT_MIN, INT_MIN};
        for (int i = 0; i < shadow->GetPartCount(); ++i) {
            const TRect r = shadow->GetPart(i)->GetPartBounds();
            corner = {std::max(corner.X, r.Right), std::max(corner.Y, r.Bottom)};
        }
        return corner;
    };
    RECT bounds;
    ::GetWindowRect(menu->Handle(), &bounds);
    const int s = BarShadowThickness();
    EXPECT_EQ(bottomRightOfParts(), (TPoint{bounds.Right + s, bounds.Bottom + s}));
    // The window is moved directly, without going through the menu's own methods, so the shadow
    // has to react to the window's change of position.
    SetWindowPos(menu->Handle(), nullptr, bounds.Left + 30, bounds.Top + 20, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    test_driver::PumpUntilIdle();
    // The bounds were read before the move, hence the added offsets of 30 and 20.
    EXPECT_EQ(bottomRightOfParts(), (TPoint{bounds.Right + 30 + s, bounds.Bottom + 20 + s}));
    Key(menu, VK_ESCAPE);
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
}

namespace
{
// A screen where a compositor shows translucent windows.
class CompositedMenuWindowTest : public MenuWindowTest
{
protected:
    // Google Test constructs the fixture before calling SetUp, so the flag is already set when the
    // setup code runs.
    CompositedMenuWindowTest() { Composited = true; }
};

// Whether a pixel is black composed through the alpha over what lies beneath (each channel within
// one of the exact value: the screen may round either way).
bool IsMenuShadowOver(COLORREF pixel, COLORREF beneath, BYTE alpha)
{
    for (int shift : {0, 8, 16}) {
        // Black adds nothing to the blend, so a channel keeps (255 - alpha) / 255 of its value.
        // For a channel of 160 under alpha 60 that is 160 * 195 / 255, about 122, and 121 to 123
        // pass.
        const int want = int(Div255(((beneath >> shift) & 0xFF) * (255u - alpha)));
        if (std::abs(int((pixel >> shift) & 0xFF) - want) > 1)
            return false;
    }
    return true;
}
} // namespace

// Where a compositor runs, a menu's shadow is four pixels of black whose alpha falls 60, 45, 30, 15
// outward: the colour beneath shows through it, darkened.
TEST_F(CompositedMenuWindowTest, AMenuShadowDarkensWhatLiesBeneath)
{
    ASSERT_TRUE(IsBarShadowLayered());
    ASSERT_EQ(BarShadowThickness(), 4);
    // Every channel is above zero, since a black shadow over a channel of zero would change
    // nothing.
    Form->SetColor(TColor(RGB(40, 160, 230)));
    Form->Show();
    test_driver::PumpUntilIdle();
    Manager->SetStyle(bmsFlat);
    NewPopup(4);
    TdxBarSubMenuControl* menu = Open(200, 120);
    ASSERT_NE(menu, nullptr);
    RECT bounds;
    ::GetWindowRect(menu->Handle(), &bounds);
    const int midY = (bounds.Top + bounds.Bottom) / 2;
    // Ten pixels to the right lies beyond the four-pixel shadow, so this reads the untouched
    // colour at the same height.
    const COLORREF beneath = test_driver::ReadPixel({bounds.Right + 10, midY});
    const BYTE alphas[] = {60, 45, 30, 15};
    // Right and Bottom are exclusive, so i = 0 is the first pixel outside the menu. Sampling at
    // the middle of each edge stays clear of the ends of the bands.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(IsMenuShadowOver(test_driver::ReadPixel({bounds.Right + i, midY}), beneath, alphas[i]))
            << "column " << i;
        // The bottom band fades the same way downward.
        EXPECT_TRUE(IsMenuShadowOver(test_driver::ReadPixel({(bounds.Left + bounds.Right) / 2, bounds.Bottom + i}),
                                     beneath, alphas[i]))
            << "row " << i;
    }
    EXPECT_TRUE(test_driver::Screenshot("bars_menu_shadow_composited.png"));
    Key(menu, VK_ESCAPE);
    EXPECT_EQ(test_driver::ReadPixel({bounds.Right, midY}), beneath) << "the shadow goes with the menu";
}


// Printing an open menu into a bitmap (as a window is copied for its animation or a picture of
// it) gives what the screen shows: the default printing of the client with the items, and the
// menu's own border drawn over it. In the Office 2003 look the window is shaped by a region; the
// pixels outside it are not the window's.
TEST_F(MenuWindowTest, PrintingAnOpenMenuDrawsItsBorderAndItems)
{
    NewPopup(3);
    const TdxBarManagerStyle styles[] = {bmsEnhanced, bmsOffice11};
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(400, 200);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    // The sheet gathers the pictures for the saved screenshot: one column per style, the screen
    // copy on top and the printed one below it.
    sheet.GetCanvas()->FillRect({0, 0, 400, 200});
    int left = 0;
    for (TdxBarManagerStyle style : styles) {
        Manager->SetStyle(style);
        TdxBarSubMenuControl* menu = Open(100, 100);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(SendMessage(menu->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS);
        const int w = menu->GetWidth();
        const int h = menu->GetHeight();
        TBitmap shown;
        shown.SetPixelFormat(pf32bit);
        shown.SetSize(w, h);
        CopyWindowAt(menu->Handle(), shown, 0, 0);
        TBitmap printed;
        printed.SetPixelFormat(pf32bit);
        printed.SetSize(w, h);
        // The bitmap is filled with a marker colour first, so any pixel that printing leaves out
        // stays fuchsia and is counted below.
        printed.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        printed.GetCanvas()->FillRect({0, 0, w, h});
        SendMessage(menu->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.GetCanvas()->GetHandle()),
                    PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        // GetWindowRgn copies into a region that must already exist, hence the empty one. It
        // returns RGN_ERROR for a window without a region, and then every pixel is compared.
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        const bool shaped = GetWindowRgn(menu->Handle(), shape) != RGN_ERROR;
        int differing = 0;
        int fuchsia = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (shaped && !PtInRegion(shape, x, y))
                    continue;
                const TColor p = printed.GetCanvas()->GetPixels(x, y);
                // A comparison adds 0 or 1, so these are pixel counts. The fuchsia count catches
                // gaps even if the screen copy happened to have the same colour there.
                differing += p != shown.GetCanvas()->GetPixels(x, y);
                fuchsia += p == clFuchsia;
            }
        DeleteObject(shape);
        EXPECT_EQ(differing, 0) << "style " << int(style);
        EXPECT_EQ(fuchsia, 0) << "every pixel of the window is printed, style " << int(style);
        // The items' captions are there: dark text pixels in the first item's row.
        TdxBarItemControl* first = menu->GetItemLinks()->GetShownLink(0)->GetControl();
        const TRect row = first->GetItemRect();
        RECT bounds;
        ::GetWindowRect(menu->Handle(), &bounds);
        const TPoint client = menu->ClientToScreen({0, 0});
        // Item rectangles count from the client area but the bitmap starts at the window's corner,
        // so this offset is the width of the border on the left and top.
        const TPoint origin{client.X - bounds.Left, client.Y - bounds.Top};
        int dark = 0;
        for (int y = row.Top; y < row.Bottom; ++y)
            for (int x = row.Left; x < row.Right; ++x)
            {
                const COLORREF p = ColorToRGB(printed.GetCanvas()->GetPixels(origin.X + x, origin.Y + y));
                // Addition binds before the comparison, so each pixel whose channels sum to less
                // than 200 adds one: RGB(60, 60, 60) gives 180 and counts, RGB(70, 70, 70) gives
                // 210 and does not.
                dark += GetRValue(p) + GetGValue(p) + GetBValue(p) < 200;
            }
        EXPECT_GT(dark, 10) << "style " << int(style);
        sheet.GetCanvas()->Draw(left, 0, &shown);
        sheet.GetCanvas()->Draw(left, h + 10, &printed);
        left += w + 20;
        menu->Close();
        // The close is fully processed before the next pass changes the style and opens the same
        // popup again.
        test_driver::PumpUntilIdle();
    }
    SaveScreenshot(sheet, "bars_menu_printed");
}
