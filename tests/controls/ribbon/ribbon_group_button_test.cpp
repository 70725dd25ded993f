#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_group_button.h"
#include "controls/ribbon/ribbon_strings.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

namespace
{
// A ribbon of two tabs; the first shows two groups, the second one; a quick-access toolbar and
// an ordinary toolbar outside the ribbon.
class RibbonGroupButtonTest : public RibbonTest
{
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        NewRibbonForm(700, 400);
        TdxRibbonTab* first = AddTab("Карта"_cp);
        TdxRibbonTab* second = AddTab("Справка"_cp);
        Navigate = GroupBar("barNavigate", "Навигация"_cp);
        Notes = GroupBar("barNotes", "Заметки"_cp);
        About = GroupBar("barAbout", "О справочнике"_cp);
        AddGroup(first, Navigate);
        AddGroup(first, Notes);
        AddGroup(second, About);
        Quick = NewBar("barQuick");
        Ribbon->GetQuickAccessToolbar()->SetToolbar(Quick);
        Plain = NewBar("barPlain");
        test_driver::PumpUntilIdle();
    }
    TdxBar* GroupBar(const char* name, const AnsiString& caption)
    {
        TdxBar* bar = NewBar(name);
        bar->SetCaption(caption);
        auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        bar->GetItemLinks()->AddItem(button);
        return bar;
    }
    TdxRibbonQuickAccessGroupButton* NewGroupButton(TdxBar* toolbar)
    {
        auto* button = static_cast<TdxRibbonQuickAccessGroupButton*>(
            Manager->CreateItem(ClassOf<TdxRibbonQuickAccessGroupButton>()));
        button->SetToolbar(toolbar);
        return button;
    }
    // What placing item on bar answers: "" when it is allowed, else the refusal.
    static std::string Placing(TdxBarItem* item, TdxBar* bar)
    {
        AnsiString text;
        const bool allowed = item->CanBePlacedOn(bar, text);
        EXPECT_EQ(allowed, text.empty()) << "a refusal always says why";
        return allowed ? "" : std::string(text.c_str());
    }

    TdxBar* Navigate = nullptr;
    TdxBar* Notes = nullptr;
    TdxBar* About = nullptr;
    TdxBar* Quick = nullptr;
    TdxBar* Plain = nullptr;
};

TEST_F(RibbonGroupButtonTest, PlacingAnswersOneOfThreeRefusals)
{
    TdxRibbonQuickAccessGroupButton* placed = NewGroupButton(Navigate);
    Quick->GetItemLinks()->AddItem(placed);
    TdxRibbonQuickAccessGroupButton* outsider = NewGroupButton(Plain);  // no link yet: any toolbar is taken
    ASSERT_EQ(outsider->GetToolbar(), Plain);
    struct Case
    {
        const char* what;
        TdxBarItem* item;
        TdxBar* on;
        std::string_view refusal;
    };
    const Case cases[] = {
        {"on an ordinary toolbar", NewGroupButton(Notes), Plain, sdxRibbonGroupButtonOnlyOnQuickAccess},
        {"on a ribbon group", NewGroupButton(Notes), About, sdxRibbonGroupButtonOnlyOnQuickAccess},
        {"for a toolbar outside the ribbon", outsider, Quick, sdxRibbonGroupButtonToolbarNotInRibbon},
        {"a second button for a group", NewGroupButton(Navigate), Quick, sdxRibbonGroupButtonAlreadyOnQuickAccess},
        {"a button for another group", NewGroupButton(Notes), Quick, ""},
        {"a button without a toolbar", NewGroupButton(nullptr), Quick, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placing(c.item, c.on), std::string(c.refusal)) << c.what;

    // The bar passes the refusal on to whoever adds the link.
    try {
        Plain->GetItemLinks()->AddItem(NewGroupButton(Notes));
        ADD_FAILURE() << "an ordinary toolbar took a group button";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message().c_str()), std::string(sdxRibbonGroupButtonOnlyOnQuickAccess));
    }
    EXPECT_EQ(Plain->GetItemLinks()->Count(), 0);
}

TEST_F(RibbonGroupButtonTest, DraggingTheButtonAlongTheToolbarIsNotRefused)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(Navigate);
    TdxBarItemLink* link = Quick->GetItemLinks()->AddItem(button);
    EXPECT_EQ(Placing(button, Quick), std::string(sdxRibbonGroupButtonAlreadyOnQuickAccess));
    link->Moving = true;  // drag and drop places a copy of this link
    EXPECT_EQ(Placing(button, Quick), "");
    TdxBarItemLink* copy = Quick->GetItemLinks()->AddItem(button);
    EXPECT_EQ(copy->GetItem(), button);
    delete link;
    EXPECT_TRUE(TdxRibbonQuickAccessGroupButton::HasGroupButtonFor(Quick, Navigate));
}

TEST_F(RibbonGroupButtonTest, TheToolbarIsTakenOnlyWhereTheButtonCanShowIt)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(Navigate);
    Quick->GetItemLinks()->AddItem(button);
    TdxRibbonQuickAccessGroupButton* other = NewGroupButton(Notes);
    Quick->GetItemLinks()->AddItem(other);
    struct Case
    {
        const char* what;
        TdxBar* value;
        TdxBar* kept;
    };
    const Case cases[] = {
        {"a toolbar outside the ribbon", Plain, Navigate},
        {"the quick-access toolbar itself", Quick, Navigate},
        {"a group that already has a button", Notes, Navigate},
        {"a group of another tab", About, About},
        {"none", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        button->SetToolbar(c.value);
        EXPECT_EQ(button->GetToolbar(), c.kept) << c.what;
    }
    EXPECT_TRUE(TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(Ribbon, About));
    EXPECT_FALSE(TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(Ribbon, Plain));
    EXPECT_FALSE(TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(nullptr, About));
}

TEST_F(RibbonGroupButtonTest, TheCaptionIsTheGroupsAndADestroyedToolbarLeavesTheButtonWithout)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(Notes);
    Quick->GetItemLinks()->AddItem(button);
    EXPECT_EQ(button->GetCaption(), "Заметки"_cp);
    button->SetCaption("Своё"_cp);
    EXPECT_EQ(button->GetCaption(), "Заметки"_cp) << "a caption of its own is ignored";
    EXPECT_FALSE(button->IsCaptionStored());
    Notes->SetCaption("Мои заметки"_cp);
    EXPECT_EQ(button->GetCaption(), "Мои заметки"_cp) << "renaming the group renames the button";
    EXPECT_EQ(Quick->GetItemLinks()->GetLink(0)->GetCaption(), "Мои заметки"_cp);

    delete Notes;
    Notes = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(button->GetToolbar(), nullptr);
    EXPECT_EQ(button->GetCaption(), "");
    EXPECT_EQ(Placing(button, Quick), "") << "a button without a toolbar may stay";
}
TEST_F(RibbonGroupButtonTest, AGroupWindowsMenuAddsAndRemovesItsGroupButton)
{
    auto* menu = new TdxBarPopupMenu(Form);
    menu->SetBarManager(Manager);
    TdxRibbonContextCommands* commands = Ribbon->GetContextCommands();
    const TNotifyEvent onClick([commands](TObject* sender) { commands->PopupMenuItemClick(sender); });
    auto command = [&](TdxBarItemLink* under, TdxBar* group) {
        commands->AddRibbonPopupCommands(menu->GetItemLinks(), {rpmiQATAddRemoveItem}, onClick, under, group);
        return static_cast<TdxBarButton*>(menu->GetItemLinks()->GetLink(0)->GetItem());
    };
    TdxBarButton* add = command(nullptr, Notes);
    EXPECT_EQ(add->GetCaption(), "Добавить на Панель быстрого доступа"_cp);
    ASSERT_TRUE(add->GetEnabled());
    commands->PopupMenuItemClick(add);
    ASSERT_EQ(Quick->GetItemLinks()->Count(), 1);
    TdxBarItemLink* link = Quick->GetItemLinks()->GetLink(0);
    auto* button = dynamic_cast<TdxRibbonQuickAccessGroupButton*>(link->GetItem());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetToolbar(), Notes);
    EXPECT_FALSE(command(nullptr, Notes)->GetEnabled()) << "one button per group";

    TdxBarButton* remove = command(link, nullptr);
    EXPECT_EQ(remove->GetCaption(), "Удалить из Панели быстрого доступа"_cp);
    TcxObjectLinkGuard buttonAlive(button);
    commands->PopupMenuItemClick(remove);
    EXPECT_FALSE(buttonAlive.Alive()) << "removing the button deletes the command";
    EXPECT_EQ(Quick->GetItemLinks()->Count(), 0);
}

TEST_F(RibbonGroupButtonTest, AGroupGivingUpItsToolbarLeavesTheButtonWithout)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(About);
    Quick->GetItemLinks()->AddItem(button);
    ASSERT_EQ(button->GetToolbar(), About);
    Ribbon->GetTabs()->Items(1)->GetGroups()->Items(0)->SetToolBar(nullptr);
    EXPECT_EQ(button->GetToolbar(), nullptr);
    EXPECT_EQ(Ribbon->GetTabs()->Items(1)->GetGroups()->Count(), 0);
}
} // namespace
