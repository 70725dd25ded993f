/*
 * Checks the commands a ribbon adds to a popup menu: which of them a given set of items brings,
 * how they are grouped and marked, and what clicking them changes. The command tests put a link to
 * the fixture's own button into the menu, let the ribbon add its commands for a link, then read
 * the menu back as text or click a command found by its caption. One menu serves several fills, so
 * its links are cleared before each refill. The last test covers the ribbon's popup menu class and
 * its reference to the ribbon.
 */
#include "controls/ribbon/ribbon_context_commands.h"

#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/ribbon/ribbon_popup_menu.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

namespace {

class RibbonContextCommandsTest : public RibbonViewTest
{
protected:
    void SetUp() override
    {
        RibbonViewTest::SetUp();
        NewRibbon({"Один"_cp, "Два"_cp});
        QuickAccess = Manager->GetBars()->AddBar();
        Ribbon->GetQuickAccessToolbar()->SetToolbar(QuickAccess);
        Menu = new TdxBarPopupMenu(Form);
        Menu->SetBarManager(Manager);
        // The cast holds because the class asked for here is the very class it is cast to.
        Own = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        Own->SetCaption("Своя команда"_cp);
    }
    // The menu's links as "caption", with "| " before one that begins a group, "(off)" after a
    // disabled one and "(down)" after one shown down.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        TdxBarItemLinks* links = Menu->GetItemLinks();
        for (int i = 0; i < links->Count(); ++i) {
            TdxBarItemLink* link = links->GetLink(i);
            // The parentheses matter: + binds tighter than ?:, so without them a link that begins
            // a group would give "| " and lose its caption.
            std::string text = (link->GetBeginGroupValue() ? "| " : "") + link->GetItem()->GetCaption();
            if (!link->GetItem()->GetEnabled())
                text += " (off)";
            // Only a button can be down, so other kinds of item get no mark. A disabled button
            // that is down would read "caption (off) (down)", in that order.
            if (auto* button = dynamic_cast<TdxBarButton*>(link->GetItem()); button != nullptr && button->GetDown())
                text += " (down)";
            out.push_back(text);
        }
        return out;
    }
    // Adds to what the menu already holds and clears nothing. The link in "under" is the one the
    // commands act on, and it may belong to the menu or to a toolbar. A click goes back to the
    // same context commands object through the handler.
    void Fill(TdxRibbonPopupMenuItems items, TdxBarItemLink* under)
    {
        Ribbon->GetContextCommands()->AddRibbonPopupCommands(
            Menu->GetItemLinks(), items,
            TNotifyEvent([this](TObject* sender) { Ribbon->GetContextCommands()->PopupMenuItemClick(sender); }),
            under);
    }
    // Returns the first button with exactly this caption, or null. The tests click the result at
    // once, so the caption has to be the one the latest fill gave: the position command, for one,
    // changes its caption with the toolbar's place.
    TdxBarButton* Command(const AnsiString& caption)
    {
        TdxBarItemLinks* links = Menu->GetItemLinks();
        for (int i = 0; i < links->Count(); ++i)
            if (links->GetLink(i)->GetItem()->GetCaption() == caption)
                return static_cast<TdxBarButton*>(links->GetLink(i)->GetItem());
        return nullptr;
    }

    TdxBar* QuickAccess = nullptr;
    TdxBarPopupMenu* Menu = nullptr;
    TdxBarButton* Own = nullptr;
};

// rpmiItems stands for the menu's own commands; the other four bring one command each. With the
// own button a full menu therefore has five links.
const TdxRibbonPopupMenuItems kAll{rpmiItems, rpmiMoreCommands, rpmiQATPosition, rpmiQATAddRemoveItem,
                                   rpmiMinimizeRibbon};

TEST_F(RibbonContextCommandsTest, MenusFollowPopupMenuItems)
{
    struct Case
    {
        TdxRibbonPopupMenuItems Items;
        std::vector<std::string> Expected;
    };
    // The group line belongs to whichever of "more commands" and the position command comes first.
    // With both, only the former has it; in the third case the position command stands alone after
    // the own button and takes the line itself.
    const std::vector<Case> cases = {
        {kAll,
         {"Своя команда"_cp, "Добавить на Панель быстрого доступа"_cp, "| Ещё команды..."_cp,
          "Разместить Панель быстрого доступа под Лентой"_cp, "| Свернуть Ленту"_cp}},
        // Without the items the menu's own command goes; the first command then needs no line.
        {{rpmiMoreCommands, rpmiQATPosition, rpmiMinimizeRibbon},
         {"Ещё команды..."_cp, "Разместить Панель быстрого доступа под Лентой"_cp, "| Свернуть Ленту"_cp}},
        {{rpmiItems, rpmiQATPosition}, {"Своя команда"_cp, "| Разместить Панель быстрого доступа под Лентой"_cp}},
        {{rpmiItems}, {"Своя команда"_cp}},
    };
    for (const Case& c : cases) {
        Menu->GetItemLinks()->Clear();
        // Clearing removes the links but the button lives on, so each case needs a new link to it.
        TdxBarItemLink* under = Menu->GetItemLinks()->AddItem(Own);
        Fill(c.Items, under);
        // The size tells which case failed, as the four expected lists have 5, 3, 2 and 1 entries.
        EXPECT_EQ(Shown(), c.Expected) << c.Expected.size();
    }
}

TEST_F(RibbonContextCommandsTest, CommandsActOnTheRibbon)
{
    TdxBarItemLink* under = Menu->GetItemLinks()->AddItem(Own);
    Fill(kAll, under);
    Command("Свернуть Ленту"_cp)->Click();
    EXPECT_FALSE(Ribbon->GetShowTabGroups());
    Command("Разместить Панель быстрого доступа под Лентой"_cp)->Click();
    EXPECT_EQ(Ribbon->GetQuickAccessToolbar()->GetPosition(), qtpBelowRibbon);

    // The next menu shows the new state; the commands of the previous one are gone.
    Menu->GetItemLinks()->Clear();
    under = Menu->GetItemLinks()->AddItem(Own);
    Fill(kAll, under);
    // Both clicks show in the new texts: the toolbar is below, so the command now offers to put it
    // above, and the minimise button is down.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Своя команда"_cp, "Добавить на Панель быстрого доступа"_cp,
                                                 "| Ещё команды..."_cp,
                                                 "Разместить Панель быстрого доступа над Лентой"_cp,
                                                 "| Свернуть Ленту (down)"_cp}));
    // Four after two fills, not eight: the count covers the current commands only.
    EXPECT_EQ(Ribbon->GetContextCommands()->Count(), 4);

    // Adding puts the command on the quick-access toolbar; a menu opened on that link removes it.
    Command("Добавить на Панель быстрого доступа"_cp)->Click();
    ASSERT_EQ(QuickAccess->GetItemLinks()->Count(), 1);
    EXPECT_EQ(QuickAccess->GetItemLinks()->GetLink(0)->GetItem(), Own);
    Menu->GetItemLinks()->Clear();
    // The link passed is the toolbar's own, not one in the menu, and that turns the add command
    // into a remove command.
    Fill(kAll, QuickAccess->GetItemLinks()->GetLink(0));
    Command("Удалить из Панели быстрого доступа"_cp)->Click();
    EXPECT_EQ(QuickAccess->GetItemLinks()->Count(), 0);

    // A command already on the toolbar cannot be added twice.
    QuickAccess->GetItemLinks()->AddItem(Own);
    Menu->GetItemLinks()->Clear();
    under = Menu->GetItemLinks()->AddItem(Own);
    Fill(kAll, under);
    // Index 1 follows the own button at 0. The link in the menu is new, yet the command is off,
    // because the toolbar already holds the same item.
    EXPECT_EQ(Shown()[1], "Добавить на Панель быстрого доступа (off)"_cp);
}

TEST_F(RibbonContextCommandsTest, MoreCommandsRunsTheOwnHandlerElseOpensTheCustomizeDialog)
{
    // Without a handler of its own the command opens the bar manager's customize dialog.
    TdxBarItemLink* under = Menu->GetItemLinks()->AddItem(Own);
    Fill(kAll, under);
    Command("Ещё команды..."_cp)->Click();
    EXPECT_TRUE(Manager->IsCustomizing());
    EXPECT_NE(GetBarCustomizingForm(), nullptr);
    // Ends the customizing begun by the first click; otherwise the last check of this test would
    // see that state and not the effect of the handler.
    Manager->SetCustomizing(false);
    EXPECT_EQ(GetBarCustomizingForm(), nullptr);

    // With a handler, the handler alone runs.
    int calls = 0;
    Ribbon->OnMoreCommandsExecute = [&calls](TObject*) { ++calls; };
    Menu->GetItemLinks()->Clear();
    under = Menu->GetItemLinks()->AddItem(Own);
    Fill(kAll, under);
    Command("Ещё команды..."_cp)->Click();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Manager->IsCustomizing());
}

TEST_F(RibbonContextCommandsTest, RibbonPopupMenuDrawsThroughTheRibbonAndForgetsARemovedRibbon)
{
    auto* menu = new TdxRibbonPopupMenu(Form);
    menu->SetRibbon(Ribbon);
    EXPECT_EQ(menu->GetControlClass(), ClassOf<TdxRibbonPopupMenuControl>());
    TdxRibbonPopupMenuControl window(nullptr);
    EXPECT_EQ(window.GetBehaviorOptions(), 0x19E);
    // The menu outlives the ribbon here and has to drop its reference. The fixture's pointer is
    // set to null so that nothing uses the deleted ribbon later.
    delete Ribbon;
    Ribbon = nullptr;
    EXPECT_EQ(menu->GetRibbon(), nullptr);
}

} // namespace
