/*
 * Exercises the links that tie a control to a bar popup menu: which controls a link accepts, what
 * it keeps when its control or menu is freed, how it is copied and streamed, and how clicks and
 * keys reach the menu through it. The tests share one nesting, an edit inside a panel inside the
 * form, so that a link on the panel can also answer for the edit. A menu has to be made before a
 * link is, because a new link takes whatever popup the fixture holds at that moment. Link actions
 * record their calls, which lets a test check the order of the search as well as its result.
 */
#include "controls/bars/bar_popup_menu_links.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_edit.h"
#include "platform/user/caret.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bar_menu_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class PopupMenuLinksTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Panel = new TCustomPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(10, 60, 300, 150);
        Edit = new TEdit(Form);
        Edit->SetParent(Panel);
        Edit->SetBounds(10, 10, 200, 24);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The popup opens without waiting, so a test that stops early can leave it on screen; it
        // is closed while its form still exists. The first check covers a test that freed the
        // popup and cleared the pointer.
        if (Popup != nullptr && Popup->GetBarControl() != nullptr)
            Popup->GetBarControl()->Close();
        MenuTest::TearDown();
    }
    // Links the control to the current Popup with an action that logs the name and refuses if the
    // name occurs in Vetoed. The action keeps the bare pointer, so pass a literal. Vetoed is read
    // at each call, so a test can change it after the links are made.
    TdxBarPopupMenuLink* NewLink(TdxBarManager* manager, TWinControl* control, const char* name)
    {
        TdxBarPopupMenuLink* link = manager->GetPopupMenuLinks()->Add();
        link->SetControl(control);
        link->SetPopupMenu(Popup);
        link->OnAction = TdxBarPopupMenuLinkActionEvent([this, name](TdxBarPopupMenuLink*, int&, int&, bool, bool& allow) {
            Asked += name;
            // A refusal that comes in stays a refusal. The lookup is a substring search, so names
            // should be distinct single letters: with Vetoed "EP", "E" and "P" refuse and "F"
            // agrees.
            allow = allow && std::string(Vetoed).find(name) == std::string::npos;
        });
        return link;
    }
    // The popup opens without waiting, so that the test sees it open.
    TdxBarPopupMenu* NewMenu()
    {
        NewPopup(2);
        Popup->WaitForCloseUp = false;
        return Popup;
    }
    TPoint MenuPosition() const
    {
        TdxBarSubMenuControl* menu = Popup->GetBarControl();
        // With no menu open the result is a point that no test expects, so a comparison fails
        // instead of reading through null.
        return menu != nullptr ? TPoint{menu->GetLeft(), menu->GetTop()} : TPoint{-100, -100};
    }

    TCustomPanel* Panel = nullptr;
    TEdit* Edit = nullptr;
    std::string Asked;         // the names of the links asked, in order
    const char* Vetoed = "";   // the names of the links whose action refuses
};

TEST_F(PopupMenuLinksTest, OnlyAControlInsideTheOwnerIsLinked)
{
    NewMenu();
    TdxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    EXPECT_TRUE(link->GetProcessChildren());
    link->SetControl(Edit);
    EXPECT_EQ(link->GetControl(), Edit);
    link->SetControl(Form);
    EXPECT_EQ(link->GetControl(), Form) << "the owner itself is inside";

    // A control of another form, shown or not yet with a window, is refused.
    auto other = std::make_unique<TForm>(nullptr);
    auto* foreign = new TEdit(other.get());
    foreign->SetParent(other.get());
    // The link held the form until now, so null here shows that a refused control also clears the
    // earlier one.
    link->SetControl(foreign);
    EXPECT_EQ(link->GetControl(), nullptr);
    auto* loose = new TEdit(other.get());
    link->SetControl(loose);
    EXPECT_EQ(link->GetControl(), nullptr);
}

TEST_F(PopupMenuLinksTest, AControlOrMenuThatGoesIsForgotten)
{
    NewMenu();
    TdxBarPopupMenuLink* link = NewLink(Manager, Edit, "A");
    delete Edit;
    Edit = nullptr;
    EXPECT_EQ(link->GetControl(), nullptr);
    EXPECT_EQ(link->GetPopupMenu(), Popup);
    delete Popup;
    Popup = nullptr;
    EXPECT_EQ(link->GetPopupMenu(), nullptr);
    // The link is still in the collection but has neither control nor menu, and the search must
    // pass over it without opening anything.
    EXPECT_FALSE(Manager->GetPopupMenuLinks()->ShowPopup(Panel, Panel->Handle(), {-1, -1}));
}

TEST_F(PopupMenuLinksTest, AssignFindsTheControlAndMenuByName)
{
    NewMenu();
    Edit->SetName("NameEdit");
    Popup->SetName("EditMenu");
    TdxBarPopupMenuLink* source = NewLink(Manager, Edit, "A");
    // A new link serves children by default, so a false in the copy can only have come from the
    // source.
    source->SetProcessChildren(false);
    TdxBarPopupMenuLink* copy = Manager->GetPopupMenuLinks()->Add();
    copy->Assign(source);
    EXPECT_EQ(copy->GetControl(), Edit);
    EXPECT_EQ(copy->GetPopupMenu(), Popup);
    EXPECT_FALSE(copy->GetProcessChildren());
}

TEST_F(PopupMenuLinksTest, TheLinksTravelWithTheFormDescription)
{
    NewMenu();
    Edit->SetName("NameEdit");
    Popup->SetName("EditMenu");
    TdxBarPopupMenuLink* link = NewLink(Manager, Edit, "A");
    link->SetProcessChildren(false);
    const std::string text = WriteComponentText(Form);
    EXPECT_NE(text.find("PopupMenuLinks"), std::string::npos) << text;

    // The text is read into a second form while the first still lives. The references must
    // therefore resolve to the second form's own edit and menu, not to the originals of the same
    // names.
    auto copy = std::make_unique<TBarsTestForm>(nullptr);
    ReadComponentText(copy.get(), text);
    auto* manager = dynamic_cast<TdxBarManager*>(copy->FindComponent("BarManager"));
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetPopupMenuLinks()->Count(), 1);
    TdxBarPopupMenuLink* read = manager->GetPopupMenuLinks()->GetLink(0);
    EXPECT_EQ(read->GetControl(), copy->FindComponent("NameEdit"));
    EXPECT_EQ(read->GetPopupMenu(), copy->FindComponent("EditMenu"));
    EXPECT_FALSE(read->GetProcessChildren());
    // Writing the copy again must give the same text, which also catches a property lost or
    // changed in reading.
    EXPECT_EQ(WriteComponentText(copy.get()), text);
}

// The search order: the links of the control itself, then the links that serve controls inside
// theirs, then the manager of the form the owner sits in. Each link's action records its name.
TEST_F(PopupMenuLinksTest, LinksAreSearchedOwnFirstThenContainersThenTheParentManager)
{
    NewMenu();
    TdxBarButton* command = NewItem<TdxBarButton>("Save", "Save");
    command->SetShortCut(TShortCut(scCtrl | 'S'));
    Popup->GetItemLinks()->AddItem(command);
    // The panel holds a manager of its own whose parent is the form's manager.
    auto* inner = new TdxBarManager(Panel);
    inner->SetName("InnerManager");
    ASSERT_EQ(inner->GetParentBarManager(), Manager);
    // Kept in a variable because each case switches its ProcessChildren; the other two links keep
    // the default, true.
    TdxBarPopupMenuLink* onPanel = NewLink(inner, Panel, "P");
    NewLink(inner, Edit, "E");
    NewLink(Manager, Panel, "F");

    struct Case
    {
        const char* what;
        TControl* asked;
        bool panelChildren;
        const char* vetoed;
        const char* wantAsked;
        bool wantResult;
    };
    // In the second row "E" refuses, the panel's link serves the edit and agrees, so the log is
    // "EP" and the parent manager is not reached. In the third the panel's link does not serve
    // children, so it is not even asked, and the log is "EF".
    const Case cases[] = {
        {"own link answers", Edit, true, "", "E", true},
        {"own link refuses, the panel serves its children", Edit, true, "E", "EP", true},
        {"the panel does not serve children: the parent manager does", Edit, false, "E", "EF", true},
        {"everybody refuses", Edit, true, "EPF", "EPF", false},
        {"the panel asks: its own link first, the edit's never", Panel, true, "", "P", true},
        {"the panel's own link ignores ProcessChildren", Panel, false, "P", "PF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onPanel->SetProcessChildren(c.panelChildren);
        Vetoed = c.vetoed;
        Asked.clear();
        EXPECT_EQ(inner->GetPopupMenuLinks()->IsShortCut(c.asked, TShortCut(scCtrl | 'S')), c.wantResult);
        EXPECT_EQ(Asked, c.wantAsked);
    }
    // Vetoed still holds "P" from the last case, but the edit's own link agrees, so the false
    // comes from the menu having no such shortcut.
    Asked.clear();
    EXPECT_FALSE(inner->GetPopupMenuLinks()->IsShortCut(Edit, TShortCut(scCtrl | 'Q')))
        << "a shortcut the menu does not hold";
    Vetoed = "";
    // The inner manager goes while the panel that owns it and its parent manager still exist.
    delete inner;
}

TEST_F(PopupMenuLinksTest, TheActionMovesOrVetoesThePopupAndTheControlMayHandleItFirst)
{
    NewMenu();
    TdxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    link->SetControl(Edit);
    link->SetPopupMenu(Popup);
    TPoint seen{};
    bool seenByMouse = false;
    bool allow = false;
    link->OnAction = TdxBarPopupMenuLinkActionEvent([&](TdxBarPopupMenuLink*, int& x, int& y, bool byMouse, bool& a) {
        seen = {x, y};
        seenByMouse = byMouse;
        x += 7;
        a = a && allow;
    });
    // ShowPopup takes a screen point, while the action sees it in the edit's client coordinates,
    // here (20, 5).
    const TPoint at = Edit->ClientToScreen({20, 5});
    EXPECT_FALSE(link->ShowPopup(Edit->Handle(), at));
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
    EXPECT_EQ(seen, (TPoint{20, 5}));
    EXPECT_TRUE(seenByMouse);

    allow = true;
    EXPECT_TRUE(link->ShowPopup(Edit->Handle(), at));
    test_driver::PumpUntilIdle();
    // The action's change to x carries over to the screen position: 7 pixels to the right, y
    // unchanged.
    EXPECT_EQ(MenuPosition(), (TPoint{at.X + 7, at.Y}));
    Popup->GetBarControl()->Close();

    // The control's own context-popup handler wins: no action, no menu.
    Edit->OnContextPopup = TContextPopupEvent([](TObject*, TPoint, bool& handled) { handled = true; });
    // Cleared so that a call of the action would show up as (20, 5). The result below is still
    // true, because a request the control handled counts as answered even though no menu opens.
    seen = {};
    EXPECT_TRUE(link->ShowPopup(Edit->Handle(), at));
    EXPECT_EQ(seen, TPoint{});
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
}

TEST_F(PopupMenuLinksTest, RightClickOpensAtTheMouseAndShiftF10AtTheCaret)
{
    NewMenu();
    TdxBarPopupMenuLink* link = Manager->GetPopupMenuLinks()->Add();
    link->SetControl(Panel);  // serves the edit inside it
    link->SetPopupMenu(Popup);
    Edit->SetText("Organisations");
    Edit->SetFocus();
    test_driver::PumpUntilIdle();

    const TPoint mouse = Edit->ClientToScreen({30, 8});
    test_driver::Click(mouse, MouseButton::Right);
    test_driver::PumpUntilIdle();
    ASSERT_NE(Popup->GetBarControl(), nullptr);
    EXPECT_EQ(MenuPosition(), mouse);
    Popup->GetBarControl()->Close();
    test_driver::PumpUntilIdle();

    Edit->SetFocus();
    test_driver::PumpUntilIdle();
    // GetCaretPos answers in client coordinates of the window that owns the caret, so the
    // conversion through Edit below holds only if that window is the edit.
    ASSERT_EQ(CaretOwner(), Edit->Handle());
    TPoint caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    test_driver::PressKey(VK_F10, test_driver::kShift);
    test_driver::PumpUntilIdle();
    ASSERT_NE(Popup->GetBarControl(), nullptr);
    EXPECT_EQ(MenuPosition(), Edit->ClientToScreen(caret));
    Popup->GetBarControl()->Close();
    test_driver::PumpUntilIdle();

    // The linked menu's shortcuts work while the edit has the focus.
    TdxBarButton* command = NewItem<TdxBarButton>("Save", "Save");
    command->SetShortCut(TShortCut(scCtrl | 'S'));
    int saves = 0;
    command->OnClick = TNotifyEvent([&](TObject*) { ++saves; });
    Popup->GetItemLinks()->AddItem(command);
    std::vector<TPoint> asked;
    link->OnAction = TdxBarPopupMenuLinkActionEvent([&](TdxBarPopupMenuLink*, int& x, int& y, bool byMouse, bool&) {
        EXPECT_FALSE(byMouse);
        asked.push_back({x, y});
    });
    Edit->SetFocus();
    test_driver::PressKey('S', test_driver::kCtrl);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(saves, 1);
    // Ctrl alone is offered too: every key press asks the link, always without a position.
    EXPECT_EQ(asked, (std::vector<TPoint>(2, TPoint{-1, -1}))) << "the keys went through the link";
    // The action writes to a local vector and expects keyboard calls only, so it is taken off
    // before the mouse click that follows.
    link->OnAction = nullptr;

    // An unlinked control opens nothing.
    link->SetControl(nullptr);
    // The same point opened the menu earlier in this test, so the missing link is what makes the
    // difference.
    test_driver::Click(mouse, MouseButton::Right);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Popup->GetBarControl(), nullptr);
}
} // namespace
