/*
 * Opens the popup menu of a toolbar or menu link through the bar design controller and checks
 * which commands it offers and what they do to links and items. The usual path is to build a
 * toolbar, turn on customizing or design mode, open the popup on a link, then find a command by
 * caption and click it, or send its tag straight to the click handler. Popup and selection live in
 * the controller, which is reached through a global function, so the fixture clears them after a
 * test. Two tests near the end use real right clicks instead.
 */
#include "controls/bars/bar_link_context_menu.h"

#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/forms/message_box.h"
#include "tests/controls/bars/bar_design_test_support.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class LinkContextMenuTest : public ToolbarTest
{
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its own ClosePopup, so the popup is closed here as
        // well. Popup, temporary items and selection are dropped before the base fixture takes its
        // objects down.
        GetBarDesignController()->ClosePopup();
        GetBarDesignController()->ClearTemporaryItems();
        GetBarDesignController()->SelectObject(nullptr, 2);
        // Designer is a member of the fixture and Manager was given its address, so the tie is cut
        // while both exist. Manager is used unchecked: a test here must have one by its end.
        Manager->SetDesigner(nullptr);
        delete MenuWindow;
        ToolbarTest::TearDown();
    }
    // The captions the open link popup offers, sub-menu entries included.
    std::set<AnsiString> OfferedCaptions()
    {
        std::set<AnsiString> captions;
        // With no popup open the result is an empty set, so a check that a caption is absent
        // proves something only beside a check that another is present.
        if (TdxBarCustomizingPopup* popup = GetBarDesignController()->Popup())
            Collect(popup->GetItemLinks(), captions);
        return captions;
    }
    static void Collect(TdxBarItemLinks* links, std::set<AnsiString>& captions)
    {
        for (Integer i = 0; i < links->Count(); ++i) {
            TdxBarItem* item = links->GetLink(i)->GetItem();
            captions.insert(item->GetCaption());
            if (TdxBarItemLinks* child = item->GetChildLinks())
                Collect(child, captions);
        }
    }
    // A command of the open popup by caption (searched in sub-menus too).
    TdxBarItem* Command(const AnsiString& caption)
    {
        TdxBarCustomizingPopup* popup = GetBarDesignController()->Popup();
        return popup != nullptr ? Find(popup->GetItemLinks(), caption) : nullptr;
    }
    static TdxBarItem* Find(TdxBarItemLinks* links, const AnsiString& caption)
    {
        for (Integer i = 0; i < links->Count(); ++i) {
            TdxBarItem* item = links->GetLink(i)->GetItem();
            // The caption has to match whole, ampersand included. An item is tested before its
            // children and the first match ends the search, so a later entry with the same caption
            // is not reached.
            if (item->GetCaption() == caption)
                return item;
            if (TdxBarItemLinks* child = item->GetChildLinks())
                if (TdxBarItem* found = Find(child, caption))
                    return found;
        }
        return nullptr;
    }
    // A command as the menu builds it, for actions whose sub-menus no toolbar or menu offers.
    void RunCommand(int action, int value)
    {
        // The button has no owner and lives on the stack for this one call. The handler receives
        // nothing else, so the tag tells it what to do and the target comes from the popup opened
        // before; call OpenOn or ShowLinkPopup first.
        TdxBarButton command(nullptr);
        command.SetTag(LinkMenuCommandTag(action, value));
        LinkPopupCommandClick(&command);
    }
    void OpenOn(TCustomdxBarControl* window, TdxBarItemLink* link)
    {
        GetBarDesignController()->SelectObject(link, 2);
        GetBarDesignController()->ShowLinkPopup(window, link);
    }
    void EnterDesignMode()
    {
        // The manager and its items carry separate design flags, and the loop reaches just the
        // items that exist now. Nothing here switches the flags back, so a test does its run-time
        // checks before this call.
        Manager->SetDesigning(true, false);
        for (Integer i = 0; i < Manager->GetItemCount(); ++i)
            Manager->GetItem(i)->SetDesigning(true, false);
        Manager->SetDesigner(&Designer);
    }

    TTestBarDesigner Designer;
    TdxBarSubMenuControl* MenuWindow = nullptr;
};

// Runs one toolbar and one sub-menu through both modes. The design rows stand last in the table
// because customizing is switched off after a run-time row, while design mode stays on.
TEST_F(LinkContextMenuTest, OfferedCommandsFollowTheWindowKindAndMode)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    auto* sub = NewItem<TdxBarSubItem>("sub", "File");
    // The sub-menu link shares the item of the toolbar's first link, so a difference between
    // toolbar and menu rows comes from the window kind, not from the item.
    sub->GetItemLinks()->AddItem(bar->GetItemLinks()->GetLink(0)->GetItem());
    MenuWindow = new TdxBarSubMenuControl(Manager);
    MenuWindow->SetItemLinks(sub->GetItemLinks());

    const std::set<AnsiString> paintStyles{"&Обычный вид"_cp, "&Только текст (всегда)"_cp, "То&лько текст (в меню)"_cp,
                                           "&Значок и текст"_cp};
    // The next test shows that items can support position, view levels and button groups. Neither
    // a toolbar nor a menu window offers them, so they must be absent in each row.
    const std::set<AnsiString> ribbonOnly{"&Положение"_cp, "&Уровни показа"_cp, "Гр&уппа кнопок"_cp};
    const std::set<AnsiString> editors{"Добавить &подменю"_cp, "Добавить &кнопку"_cp, "Добавить &элемент"_cp};
    struct Case
    {
        const char* name;
        bool design;
        bool menu;
        std::set<AnsiString> present;
        std::set<AnsiString> absent;
    };
    const Case cases[] = {
        {"toolbar at run time", false, false, {"&Сбросить"_cp, "&Удалить"_cp, "&Имя:"_cp, "Начать &группу"_cp}, {"&Недавно использованная"_cp, "Удалить команду"_cp, "Добавить &кнопку"_cp}},
        {"menu at run time", false, true, {"&Сбросить"_cp, "&Удалить"_cp, "&Имя:"_cp, "&Недавно использованная"_cp}, {"Добавить &разделитель"_cp}},
        {"toolbar in design", true, false, {"&Сбросить"_cp, "&Удалить"_cp, "Удалить команду"_cp, "Удалить ссылку"_cp, "&Надпись:"_cp, "&Видимая"_cp, "Добавить &кнопку"_cp}, {"&Недавно использованная"_cp, "Добавить &разделитель"_cp}},
        {"menu in design", true, true, {"Удалить команду"_cp, "Удалить ссылку"_cp, "&Недавно использованная"_cp, "Добавить &разделитель"_cp, "Добавить &элемент"_cp}, {"&Имя:"_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.design)
            EnterDesignMode();
        else
            Manager->SetCustomizing(true);
        TdxBarItemLink* link = c.menu ? sub->GetItemLinks()->GetLink(0) : bar->GetItemLinks()->GetLink(0);
        if (c.design)
            Designer.Selection = {link};
        OpenOn(c.menu ? static_cast<TCustomdxBarControl*>(MenuWindow) : WindowOf(bar), link);
        const std::set<AnsiString> offered = OfferedCaptions();
        for (const AnsiString& caption : c.present)
            EXPECT_TRUE(offered.count(caption)) << caption;
        for (const AnsiString& caption : c.absent)
            EXPECT_FALSE(offered.count(caption)) << caption;
        for (const AnsiString& caption : ribbonOnly)
            EXPECT_FALSE(offered.count(caption)) << caption;
        // A set's count() is 0 or 1, so one comparison covers both outcomes. Paint styles depend
        // on the window kind, the editor commands below on the mode.
        for (const AnsiString& caption : paintStyles)
            EXPECT_EQ(offered.count(caption), c.menu ? 0u : 1u) << caption;
        for (const AnsiString& caption : editors)
            EXPECT_EQ(offered.count(caption), c.design ? 1u : 0u) << caption;
        GetBarDesignController()->ClosePopup();
        if (!c.design)
            Manager->SetCustomizing(false);
    }
}

// What each kind of item supports, before any window forbids a part of it: the designer may also
// delete the whole selection, the command itself and hide the link; at run time only the link goes.
TEST_F(LinkContextMenuTest, EachItemKindSupportsItsActionsInEachMode)
{
    constexpr TdxBarCustomizingActions shared = kCustomizingActionReset | kCustomizingActionDeleteLink |
                                                kCustomizingActionName | kCustomizingActionPosition |
                                                kCustomizingActionViewLevels | kCustomizingActionBeginGroup;
    constexpr TdxBarCustomizingActions designOnly =
        kCustomizingActionDelete | kCustomizingActionDeleteItem | kCustomizingActionVisible;
    constexpr TdxBarCustomizingActions plain = shared | kCustomizingActionButtonGroup | kCustomizingActionMostRecentlyUsed;
    struct Case
    {
        const char* name;
        TdxBarItem* item;
        TdxBarCustomizingActions runTime;
    };
    const Case cases[] = {
        {"button", NewItem<TdxBarButton>("button"), plain | kCustomizingActionPaintStyle},
        {"sub-item", NewItem<TdxBarSubItem>("sub"), plain},
        {"edit", NewItem<TdxBarEdit>("edit"), plain},
        {"separator", NewItem<TdxBarSeparator>("separator"), shared},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole mask also catches an action too many. The run-time mask is read
        // first, because SetDesigning below changes what the same item answers.
        EXPECT_EQ(c.item->GetSupportedActions(), c.runTime);
        c.item->SetDesigning(true, false);
        EXPECT_EQ(c.item->GetSupportedActions(), c.runTime | designOnly);
    }
}

TEST_F(LinkContextMenuTest, CommandsCarryActionAndValueAndPaintStylesShareAGroup)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    Manager->SetCustomizing(true);
    OpenOn(WindowOf(bar), bar->GetItemLinks()->GetLink(0));
    auto* textOnly = dynamic_cast<TdxBarButton*>(Command("&Только текст (всегда)"_cp));
    ASSERT_NE(textOnly, nullptr);
    // The tag holds the action from bit 16 up and the value below: action 5 with value 1 gives
    // 327680 + 1 = 327681.
    EXPECT_EQ(textOnly->Tag(), (5 << 16) + 1);
    EXPECT_EQ(textOnly->GetGroupIndex(), -1000);
    EXPECT_EQ(textOnly->GetButtonStyle(), bsChecked);
    // The toolbar's buttons show their captions: that style is the checked one.
    EXPECT_TRUE(textOnly->GetDown());
    EXPECT_FALSE(static_cast<TdxBarButton*>(Command("&Обычный вид"_cp))->GetDown());
    EXPECT_EQ(Command("&Удалить"_cp)->Tag(), 3 << 16) << "at run time the link alone goes";
    Manager->SetCustomizing(false);
}

TEST_F(LinkContextMenuTest, BeginAGroupIsDisabledOnlyAtTheFirstCollectionIndex)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save", "Print"});
    // Hiding the first link makes the second one the first that is visible. Its command is still
    // enabled, so the index in the collection decides, not visibility.
    bar->GetItemLinks()->GetLink(0)->SetVisible(false);
    Manager->SetCustomizing(true);
    const bool expected[] = {false, true, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        OpenOn(WindowOf(bar), bar->GetItemLinks()->GetLink(i));
        TdxBarItem* command = Command("Начать &группу"_cp);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetEnabled(), expected[i]);
    }
    // Checking it starts a group at the link.
    Command("Начать &группу"_cp)->Click();
    // The popup of the last pass, opened on link 2, is still the current one, so the click lands
    // on that link.
    EXPECT_TRUE(bar->GetItemLinks()->GetLink(2)->GetBeginGroupValue());
    Manager->SetCustomizing(false);
}

TEST_F(LinkContextMenuTest, AStyleChosenOnOneLinkReachesEverySelectedLink)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save", "Print", "Exit"});
    TdxBarItemLinks* links = bar->GetItemLinks();
    // Toolbar buttons here start out showing their captions, with text only as the checked style.
    // Setting the items to standard first makes the click below a real change.
    for (int i = 0; i < 4; ++i)
        links->GetLink(i)->GetItem()->SetPaintStyle(psStandard);
    Manager->SetDesigner(&Designer);
    Manager->SetCustomizing(true);
    Designer.Selection = {links->GetLink(0), links->GetLink(1), links->GetLink(2)};
    // The popup opens on link 1 while links 0 to 2 are selected. A command that looked just at the
    // popup's link would leave 0 and 2 unchanged.
    GetBarDesignController()->ShowLinkPopup(WindowOf(bar), links->GetLink(1));
    ASSERT_NE(Command("&Только текст (всегда)"_cp), nullptr);
    Command("&Только текст (всегда)"_cp)->Click();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(links->GetLink(i)->GetUserPaintStyle(), psCaption);
        EXPECT_TRUE(links->GetLink(i)->GetUserDefine().Contains(udPaintStyle));
    }
    EXPECT_FALSE(links->GetLink(3)->GetUserDefine().Contains(udPaintStyle)) << "not selected";
    Manager->SetCustomizing(false);
}

TEST_F(LinkContextMenuTest, GroupAndUngroupWorkOnTheSelectedLinksOfTheCollection)
{
    TdxBar* bar = NewToolbar("Tools", {"One", "Two", "Three", "Four"});
    TdxBarItemLinks* links = bar->GetItemLinks();
    Manager->SetDesigner(&Designer);
    Manager->SetCustomizing(true);
    // The selection is given back to front, yet link 1 becomes the start and link 2 the member:
    // the order in the collection counts, not the order of selecting.
    Designer.Selection = {links->GetLink(2), links->GetLink(1)};
    GetBarDesignController()->ShowLinkPopup(WindowOf(bar), links->GetLink(2));
    RunCommand(8, 3);
    EXPECT_EQ(links->GetLink(0)->GetButtonGroup(), bgpNone);
    EXPECT_EQ(links->GetLink(1)->GetButtonGroup(), bgpStart);
    EXPECT_EQ(links->GetLink(2)->GetButtonGroup(), bgpMember);
    EXPECT_EQ(links->GetLink(3)->GetButtonGroup(), bgpNone);
    RunCommand(8, 4);
    EXPECT_EQ(links->GetLink(1)->GetButtonGroup(), bgpNone);
    EXPECT_EQ(links->GetLink(2)->GetButtonGroup(), bgpNone);
    Manager->SetCustomizing(false);
}

TEST_F(LinkContextMenuTest, ViewLevelCommandsToggleOneLevelOrSetThemAll)
{
    TdxBar* bar = NewToolbar("Tools", {"One"});
    TdxBarItemLink* link = bar->GetItemLinks()->GetLink(0);
    Manager->SetCustomizing(true);
    OpenOn(WindowOf(bar), link);
    // Values below 4 toggle the level of that number, 4 turns on the four levels together, and 5
    // plus a level keeps just that level. The link starts with the full set, so this first toggle
    // takes one away.
    RunCommand(7, ivlSmallIcon);
    EXPECT_EQ(link->GetViewLevels(), (kAllViewLevels - ivlSmallIcon));
    RunCommand(7, 5 + ivlControlOnly);
    EXPECT_EQ(link->GetViewLevels(), TdxBarItemViewLevels{ivlControlOnly});
    RunCommand(7, 4);
    // Four levels fill bits 0 to 3, so the full set is 1 + 2 + 4 + 8 = 15. The highest level is 3
    // and 5 + 3 = 8, which makes 9 the first value past the range.
    EXPECT_EQ(link->GetViewLevels().Mask(), 15u);
    RunCommand(7, 9);
    EXPECT_EQ(link->GetViewLevels().Mask(), 15u) << "an unknown value changes nothing";
    Manager->SetCustomizing(false);
}

TEST_F(LinkContextMenuTest, RenamingChangesTheLinkAtRunTimeAndTheCommandInDesign)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    TdxBarItemLink* link = bar->GetItemLinks()->GetLink(0);
    // A second link to the same item: at run time a new name stays with one link, in design it
    // goes to the item both share.
    TdxBarItemLink* other = bar->GetItemLinks()->AddItem(link->GetItem());
    Manager->SetCustomizing(true);
    OpenOn(WindowOf(bar), link);
    auto* edit = dynamic_cast<TdxBarEdit*>(Command("&Имя:"_cp));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), "Open");
    edit->SetText("Load");
    EXPECT_EQ(link->GetCaption(), "Load");
    EXPECT_TRUE(link->GetUserDefine().Contains(udCaption));
    EXPECT_EQ(other->GetCaption(), "Open") << "only the link is renamed";

    // An empty name is refused with a message.
    QueueMessageBoxAnswer(mrOk);
    // The answer is queued beforehand because the refusal puts up a message box within this call.
    edit->SetText("");
    EXPECT_EQ(link->GetCaption(), "Load");
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Имя команды не может быть пустым. Введите имя."_cp);
    Manager->SetCustomizing(false);

    EnterDesignMode();
    Designer.Selection = {other};
    OpenOn(WindowOf(bar), other);
    edit = dynamic_cast<TdxBarEdit*>(Command("&Надпись:"_cp));
    ASSERT_NE(edit, nullptr);
    edit->SetText("Read");
    EXPECT_EQ(other->GetItem()->GetCaption(), "Read") << "the command is renamed for all its links";
}

}  // namespace

namespace {

// The link context menu over a customizing toolbar in the Office 2003 look.
TEST_F(LinkContextMenuTest, ScreenshotOfTheLinkMenu)
{
    Form->SetCaption("Справочник организаций"_cp);
    Manager->SetStyle(bmsOffice11);
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
    NewToolbar("Карта"_cp.c_str(), {"План"_cp, "Слои"_cp}, dsTop, 1);
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    TdxBarItemLink* link = bar->GetItemLinks()->GetLink(1);
    const TRect r = link->GetItemRect();
    // The click takes screen coordinates, so the middle of the link is converted from the window's
    // own. A real click also covers the path from mouse to popup, which OpenOn skips.
    const TPoint at = WindowOf(bar)->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    test_driver::Click(at, MouseButton::Right);
    ASSERT_TRUE(GetBarDesignController()->IsPopupShown());
    EXPECT_EQ(GetBarDesignController()->PopupLink(), link);
    // The name edit's row keeps the menu's glyph column: its left pixels match the first row's.
    TdxBarItemLinks* rows = GetBarDesignController()->Popup()->GetItemLinks();
    TdxBarItemLink* nameRow = nullptr;
    for (Integer i = 0; i < rows->Count(); ++i)
        if (dynamic_cast<TdxBarEdit*>(rows->GetLink(i)->GetItem()) != nullptr)
            nameRow = rows->GetLink(i);
    ASSERT_NE(nameRow, nullptr);
    TCustomdxBarControl* menu = nameRow->GetBarControl();
    ASSERT_NE(menu, nullptr);
    const TRect first = rows->GetLink(0)->GetItemRect(), edit = nameRow->GetItemRect();
    // Samples three columns at the middle height of both rows. With a left edge of 2 that is x 6,
    // 14 and 22; a row from 30 to 52 is read at y 41. The first row's left edge serves for both,
    // so the rows must start at the same x.
    for (const int x : {first.Left + 4, first.Left + 12, first.Left + 20})
        EXPECT_EQ(test_driver::ReadWindowPixel(menu->Handle(), {x, (edit.Top + edit.Bottom) / 2}),
                  test_driver::ReadWindowPixel(menu->Handle(), {x, (first.Top + first.Bottom) / 2}))
            << "x " << x;
    EXPECT_TRUE(test_driver::Screenshot("bars_link_menu.png"));
    GetBarDesignController()->ClosePopup();
    Manager->SetCustomizing(false);
}

}  // namespace

namespace {

// Outside customizing a right press on a toolbar or on its dock site opens the toolbars popup.
TEST_F(LinkContextMenuTest, ARightPressOutsideCustomizingOpensTheToolbarsPopup)
{
    TdxBar* bar = NewToolbar("Tools", {"Open", "Save"});
    NewToolbar("More", {"Print"}, dsTop, 1);
    struct Case
    {
        const char* name;
        TPoint at;
    };
    const TRect r = bar->GetItemLinks()->GetLink(0)->GetItemRect();
    RECT site;
    // GetWindowRect gives screen coordinates, so the dock site point is used as it stands, while
    // the toolbar point is converted. The site point must lie clear of the toolbars for the press
    // to reach the site itself.
    GetWindowRect(Site(dsTop)->Handle(), &site);
    const Case cases[] = {
        {"on a toolbar", WindowOf(bar)->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2})},
        {"on the dock site", {site.Right - 5, site.Top + 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_driver::Click(c.at, MouseButton::Right);
        TdxBarCustomizingPopup* popup = GetBarDesignController()->Popup();
        // dynamic_cast of a null pointer gives null, so this covers both a popup that did not open
        // and one of another class.
        ASSERT_NE(dynamic_cast<TdxBarToolbarsPopup*>(popup), nullptr);
        std::set<AnsiString> captions;
        Collect(popup->GetItemLinks(), captions);
        EXPECT_EQ(captions, (std::set<AnsiString>{"Tools", "More", "Настроить..."_cp}));
        // Left open, this popup could let the second case pass without its own click having
        // worked.
        GetBarDesignController()->ClosePopup();
    }
}

}  // namespace
