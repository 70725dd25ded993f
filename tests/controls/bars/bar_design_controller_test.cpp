/*
 * Checks the bar design controller: what a deletion removes and selects next, which commands its
 * popups hold, which helper serves a window class and how an item editor adds items. The fixture
 * starts in design mode, where the selection is the Designer.Selection list that the tests fill
 * and the controller reads and rewrites. Run-time tests first call Manager->SetDesigning(false,
 * false), and those that need a selection then make it through the controller itself. The
 * controller comes from GetBarDesignController() and is not owned by a test, so tests that change
 * hooks or the customizing mode put them back at the end.
 */
#include "controls/bars/bar_design_controller.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "tests/controls/bars/bar_design_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DesignControllerTest : public DesignSelectionTest
{
};

TEST_F(DesignControllerTest, DeletingInDesignModeSelectsTheNextObject)
{
    // Which links are selected and deleted, and which object is selected afterwards.
    struct Case
    {
        std::vector<int> deleted;
        int linkCount;
        int expectedNext;  // index among the remaining links, -1 for the bar itself
    };
    const Case cases[] = {
        {{1}, 3, 1},     // the middle link: the next one (now at index 1)
        {{2}, 3, 0},     // the last link: the search wraps to the first
        {{0, 1}, 3, 0},  // two links: the one left
        {{0}, 1, -1},    // the only link: its bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "links " << c.linkCount << ", first deleted " << c.deleted.front());
        TdxBar* bar = NewDesignBar(c.linkCount);
        std::vector<TObject*> selection;
        for (int index : c.deleted)
            selection.push_back(bar->GetItemLinks()->GetLink(index));
        Designer.Selection = selection;
        EXPECT_TRUE(GetBarDesignController()->DeleteSelection(false, false));
        // A fatal check, since the lookup of the expected link below needs this count. In the
        // first case 3 - 1 leaves dl1 and dl3, so index 1 is the former third link.
        ASSERT_EQ(bar->GetItemLinks()->Count(), c.linkCount - int(c.deleted.size()));
        TObject* expected = c.expectedNext >= 0 ? static_cast<TObject*>(bar->GetItemLinks()->GetLink(c.expectedNext))
                                                : static_cast<TObject*>(bar);
        ASSERT_EQ(Designer.Selection.size(), 1u);
        EXPECT_EQ(Designer.Selection.front(), expected);
        // The controller's own answer must agree with the designer's list. It is a selectable-item
        // view of the object, so the expected object is converted the same way before comparing.
        EXPECT_EQ(GetBarDesignController()->SelectedObject(), AsBarSelectableItem(expected));
        // The list holds plain pointers to the bar or its links, so it is emptied before the bar
        // is deleted.
        Designer.Selection.clear();
        delete bar;
    }
}

// With the item itself selected, the first argument of DeleteSelection decides the course: false
// goes for its links and asks first when there are several, true goes for the item and takes its
// links along.
TEST_F(DesignControllerTest, AnItemWithSeveralLinksAsksBeforeItsLinksGo)
{
    TdxBar* bar = NewDesignBar(1);
    TdxBarItem* item = bar->GetItemLinks()->GetLink(0)->GetItem();
    bar->GetItemLinks()->AddItem(item);
    bar->GetItemLinks()->AddItem(item);
    Designer.Selection = {item};

    QueueMessageBoxAnswer(mrNo);
    EXPECT_FALSE(GetBarDesignController()->DeleteSelection(false, false));
    EXPECT_EQ(item->GetLinkCount(), 3);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_NE(ShownMessageBoxes().back().Text.find("в нескольких местах"_cp), std::string::npos);

    // Deleting the items themselves asks nothing.
    EXPECT_TRUE(GetBarDesignController()->DeleteSelection(true, false));
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(bar->GetItemLinks()->Count(), 0);
    // dl1 is the first name NewDesignBar gives in a new fixture, so this looks up the very item
    // that was deleted.
    EXPECT_EQ(Manager->FindItemByName("dl1"), nullptr);
}

// At run time a deletion needs two things, a selected link and a customizing manager. It frees
// that link, keeps the button and its other link, and selects nothing afterwards, unlike a
// deletion in design mode.
TEST_F(DesignControllerTest, AtRunTimeDeleteFreesTheSelectedLinkOnly)
{
    Manager->SetDesigning(false, false);
    // The user customizes the active application: an inactive one forgets the selection.
    SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
    TdxBar* bar = NewBar("Run");
    TdxBarButton* button = NewItem<TdxBarButton>("rb", "Run");
    TdxBarItemLink* first = bar->GetItemLinks()->AddItem(button);
    bar->GetItemLinks()->AddItem(button);
    TdxBarDesignController* controller = GetBarDesignController();

    controller->SelectObject(first, 2);
    EXPECT_EQ(Manager->GetSelectedLink(), first);
    // The link is selected here, so the refusal comes from the customizing mode being off.
    EXPECT_FALSE(controller->DeleteSelection(false, false)) << "only while customizing";
    Manager->SetCustomizing(true);
    EXPECT_TRUE(controller->DeleteSelection(false, false));
    EXPECT_EQ(bar->GetItemLinks()->Count(), 1);
    EXPECT_EQ(controller->SelectedObject(), nullptr) << "a freed link is forgotten";
    EXPECT_EQ(button->GetLinkCount(), 1);
    EXPECT_FALSE(controller->DeleteSelection(false, false)) << "nothing selected";
    Manager->SetCustomizing(false);
}

// The selection of customizing at run time lasts while the application is active: refreshed after
// the application lost the activation, it is forgotten.
TEST_F(DesignControllerTest, RefreshingForgetsTheSelectionOfAnInactiveApplication)
{
    Manager->SetDesigning(false, false);
    TdxBar* bar = NewBar("Run");
    TdxBarItemLink* link = bar->GetItemLinks()->AddItem(NewItem<TdxBarButton>("rs", "Run"));
    TdxBarDesignController* controller = GetBarDesignController();
    Manager->SetCustomizing(true);
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, active ? 1 : 0, 0);
        controller->SelectObject(link, 2);
        // Selecting works in the inactive application too; it is RefreshSelection that drops the
        // selection.
        ASSERT_EQ(controller->SelectedObject(), AsBarSelectableItem(link));
        controller->RefreshSelection();
        EXPECT_EQ(controller->SelectedObject(), active ? AsBarSelectableItem(link) : nullptr);
    }
    SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
    controller->SelectObject(nullptr, 2);
    Manager->SetCustomizing(false);
}

// Six bars are made and three are expected in the list: the main menu, the bar flagged hidden and
// the bar merged into another are left out. The rest appear in the order of their creation,
// followed by the customize command.
TEST_F(DesignControllerTest, ToolbarsPopupListsTheBarsAUserCanClose)
{
    Manager->SetDesigning(false, false);
    TdxBar* main = NewBar("Main");
    main->SetIsMainMenu(true);
    TdxBar* shown = NewBar("Shown");
    shown->SetVisible(true);
    TdxBar* closed = NewBar("Closed");
    TdxBar* hidden = NewBar("Hidden");
    // This flag differs from being closed: Closed is listed though it is not visible, while a bar
    // with FHidden set is left out.
    hidden->FHidden = true;
    TdxBar* host = NewBar("Host");
    TdxBar* merged = NewBar("Merged");
    host->Merge(merged);
    (void)main;

    TdxBarCustomizingPopup popup(nullptr);
    popup.SetBarManager(Manager);
    TdxBarDesignController* controller = GetBarDesignController();
    controller->BuildToolbarsPopup(popup.GetItemLinks());
    TdxBarItemLinks* links = popup.GetItemLinks();
    ASSERT_EQ(CaptionsOf(links), (std::vector<AnsiString>{"Shown", "Closed", "Host", "Настроить..."_cp}));
    EXPECT_TRUE(static_cast<TdxBarButton*>(links->GetLink(0)->GetItem())->GetDown());
    EXPECT_FALSE(static_cast<TdxBarButton*>(links->GetLink(1)->GetItem())->GetDown());
    EXPECT_TRUE(links->GetLink(3)->GetBeginGroupValue());
    EXPECT_TRUE(links->GetLink(3)->GetItem()->GetEnabled());
    // The commands are no user commands.
    for (Integer i = 0; i < links->Count(); ++i)
        EXPECT_EQ(Manager->Items().IndexOf(links->GetLink(i)->GetItem()), -1);

    // Clicking an entry toggles its bar.
    links->GetLink(1)->GetItem()->Click();
    EXPECT_TRUE(closed->GetVisible());

    // While a customizing dialog is open the customize command is disabled; without
    // CanCustomize it is absent.
    BarCustomizingFormHooks().IsOpen = [] { return true; };
    // Building into links that already hold entries replaces them, as the exact list after the
    // next rebuild shows.
    controller->BuildToolbarsPopup(links);
    EXPECT_FALSE(links->GetLink(links->Count() - 1)->GetItem()->GetEnabled());
    // The hook is not part of the fixture, so it is reset here; left in place it would go on
    // reporting an open dialog.
    BarCustomizingFormHooks().IsOpen = nullptr;
    Manager->FCanCustomize = false;
    controller->BuildToolbarsPopup(links);
    EXPECT_EQ(CaptionsOf(links), (std::vector<AnsiString>{"Shown", "Closed", "Host"}));
    // The commands are not among the manager's items, so the test frees them itself while the
    // popup that holds their links still exists.
    controller->FreeItemsOfLinks(links);
}

TEST_F(DesignControllerTest, CustomizeCommandStartsCustomizing)
{
    Manager->SetDesigning(false, false);
    TdxBarCustomizingPopup popup(nullptr);
    popup.SetBarManager(Manager);
    TdxBarItemLink* link =
        GetBarDesignController()->AddCustomizeCommand(popup.GetItemLinks(), ClassOf<TdxBarButton>(), false);
    ASSERT_NE(link, nullptr);
    link->GetItem()->Click();
    EXPECT_TRUE(Manager->IsCustomizing());
    Manager->SetCustomizing(false);
    GetBarDesignController()->FreeItemsOfLinks(popup.GetItemLinks());
}

// The fill procedure decides whether a popup appears. With no link added there is no popup object
// afterwards; with one added the popup is shown and its command counts as a temporary item.
TEST_F(DesignControllerTest, APopupWithoutCommandsIsNotShown)
{
    Manager->SetDesigning(false, false);
    TdxBarDesignController* controller = GetBarDesignController();
    controller->ShowCustomizingPopup(Manager, Manager->GetPainter(), nullptr, nullptr,
                                     TdxBarFillPopupProc([](TdxBarItemLinks*) {}));
    EXPECT_EQ(controller->Popup(), nullptr);
    EXPECT_FALSE(controller->IsPopupShown());

    controller->ShowCustomizingPopup(Manager, Manager->GetPainter(), nullptr, nullptr,
                                     TdxBarFillPopupProc([controller](TdxBarItemLinks* links) {
                                         controller->AddPopupCommand(links, ClassOf<TdxBarButton>(), false, 0,
                                                                     nullptr, "One");
                                     }));
    EXPECT_TRUE(controller->IsPopupShown());
    EXPECT_EQ(controller->TemporaryItemCount(), 1);
    controller->ClosePopup();
    EXPECT_FALSE(controller->IsPopupShown());
    controller->ClearTemporaryItems();
    EXPECT_EQ(controller->TemporaryItemCount(), 0);
}

TEST_F(DesignControllerTest, DesignHelpersFollowTheNearestRegisteredAncestor)
{
    TdxBarDesignController* controller = GetBarDesignController();
    struct Case
    {
        TClass window;
        TdxBarCustomizingActions forbidden;
    };
    const Case cases[] = {
        {ClassOf<TdxBarControl>(), 0x09C0},
        {ClassOf<TdxBarSubMenuControl>(), 0x01E0},
        {ClassOf<TCustomdxBarControl>(), 0x09E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ClassNameOf(c.window));
        EXPECT_EQ(controller->GetDesignHelper(c.window)->GetForbiddenActions(), c.forbidden);
    }
    // An unregistered window class takes its nearest registered ancestor's helper.
    EXPECT_EQ(controller->GetDesignHelper(ClassOf<TdxBarApplicationMenuControl>())->ClassType(),
              ClassOf<TdxBarApplicationMenuControlDesignHelper>());
    // Before this call the class has a helper of its own. Afterwards the same lookup ends at the
    // helper of the submenu control, its ancestor.
    controller->UnregisterDesignHelper(ClassOf<TdxBarApplicationMenuControl>());
    EXPECT_EQ(controller->GetDesignHelper(ClassOf<TdxBarApplicationMenuControl>())->ClassType(),
              ClassOf<TdxBarSubMenuControlDesignHelper>());
    // Menus list the separator editor after the registered ones.
    std::vector<TClass> editors;
    controller->GetDesignHelper(ClassOf<TdxBarSubMenuControl>())->GetItemEditorClasses(editors);
    EXPECT_EQ(editors, (std::vector<TClass>{ClassOf<TdxAddSubItemEditor>(), ClassOf<TdxAddButtonEditor>(),
                                            ClassOf<TdxItemsEditorEx>(), ClassOf<TdxAddSeparatorEditor>()}));
}

// A form designer names the commands and toolbars made in design mode and hears of changes, once
// per modification bracket; at run time nobody is asked.
TEST_F(DesignControllerTest, TheDesignerNamesNewComponentsAndHearsOfChanges)
{
    // With a suffix set the test designer answers name requests with prefix plus suffix. The
    // manager forms the prefix from the class name without its leading T, so TdxBarButton becomes
    // dxBarButtonDesigned.
    Designer.NameSuffix = "Designed";
    EXPECT_EQ(Manager->GetUniqueItemName(ClassOf<TdxBarButton>()), "dxBarButtonDesigned");
    EXPECT_EQ(Manager->GetUniqueBarName("BarManagerBar"), "BarManagerBarDesigned");

    TdxBar* bar = NewDesignBar(3);
    // Read after the bar is built, so changes reported while building it do not count towards the
    // deletion.
    int heard = Designer.ModifiedCount;
    Designer.Selection = {bar->GetItemLinks()->GetLink(1)};
    ASSERT_TRUE(GetBarDesignController()->DeleteSelection(false, false));
    EXPECT_GT(Designer.ModifiedCount, heard) << "a deletion changes the design";
    heard = Designer.ModifiedCount;
    // Two notifications inside the bracket stay silent and closing it with true reports them as
    // one, so the count rises by 1 and not by 2.
    Manager->LockModified();
    Manager->NotifyModified();
    Manager->NotifyModified();
    EXPECT_EQ(Designer.ModifiedCount, heard);
    Manager->UnlockModified(true);
    EXPECT_EQ(Designer.ModifiedCount, heard + 1);

    // The designer stays attached, so it is the run-time mode that keeps the manager from calling
    // it.
    Manager->SetDesigning(false, false);
    Manager->NotifyModified();
    EXPECT_EQ(Designer.ModifiedCount, heard + 1);
    // Without the designer's answer the manager numbers names itself. The bar's buttons are called
    // dl1 to dl3, so 1 is still free.
    EXPECT_EQ(Manager->GetUniqueItemName(ClassOf<TdxBarButton>()), "dxBarButton1");
}

// The editor's command needs two things from the controller: the popup link, which tells where to
// insert, and the popup links, which are the list to insert into. The test supplies them one after
// the other.
TEST_F(DesignControllerTest, ItemEditorAddsANewItemAfterThePopupLink)
{
    TdxBar* bar = NewDesignBar(2);
    TdxBarDesignController* controller = GetBarDesignController();
    TdxBarCustomizingPopup popup(nullptr);
    popup.SetBarManager(Manager);
    // The popup acts on the first link of the bar.
    controller->ShowCustomizingPopup(Manager, Manager->GetPainter(), bar->GetItemLinks()->GetLink(0), nullptr,
                                     TdxBarFillPopupProc([](TdxBarItemLinks*) {}));
    ASSERT_EQ(controller->PopupLink(), bar->GetItemLinks()->GetLink(0));
    ClassInstanceAs<TdxBarControlEditor>(ClassOf<TdxAddButtonEditor>())->AddCommands(popup.GetItemLinks());
    ASSERT_EQ(popup.GetItemLinks()->Count(), 1);
    TdxBarItem* command = popup.GetItemLinks()->GetLink(0)->GetItem();
    EXPECT_EQ(command->GetCaption(), "Добавить &кнопку"_cp);
    // Without popup links nothing is added; with them the new button follows the popup link.
    command->Click();
    EXPECT_EQ(bar->GetItemLinks()->Count(), 2);
    // The popup link is at index 0, so the new button goes to index 1 and the former second link
    // moves to index 2.
    SetPopupLinks(bar->GetItemLinks());
    command->Click();
    ASSERT_EQ(bar->GetItemLinks()->Count(), 3);
    TdxBarItem* created = bar->GetItemLinks()->GetLink(1)->GetItem();
    EXPECT_EQ(created->ClassType(), ClassOf<TdxBarButton>());
    EXPECT_EQ(created->GetCaption(), SdxNewButtonCaption);
    EXPECT_GE(Manager->Items().IndexOf(created), 0);
    controller->FreeItemsOfLinks(popup.GetItemLinks());
}

}  // namespace
