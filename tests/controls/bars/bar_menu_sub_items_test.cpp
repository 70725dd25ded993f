#include "controls/bars/bars_strings.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/bars/bar_menu_test_support.h"

#include <gtest/gtest.h>

namespace
{
class SubItemsTest : public MenuTest
{
protected:
    // The caption is "List" whatever the name, and the menu tests compare against it. A test that
    // needs two lists passes another name for the second.
    TdxBarListItem* NewList(std::initializer_list<const char*> strings, const char* name = "List")
    {
        auto* list = NewItem<TdxBarListItem>(name, "List");
        for (const char* s : strings)
            list->GetItems()->Add(s);
        return list;
    }
    // Walks all links of the collection, not just the shown ones, so links left behind by a closed
    // menu would turn up in the result.
    static std::vector<std::string> Captions(TdxBarItemLinks* links)
    {
        std::vector<std::string> out;
        for (int i = 0; i < links->Count(); ++i)
            out.push_back(links->GetLink(i)->GetItem()->GetCaption());
        return out;
    }
    static std::vector<bool> Groups(TdxBarItemLinks* links)
    {
        std::vector<bool> out;
        for (int i = 0; i < links->Count(); ++i)
            out.push_back(links->GetLink(i)->GetBeginGroupValue());
        return out;
    }
};
} // namespace

// A dash makes no link and uses up no number: four strings give three links, and B is numbered 2.
// Its only trace is the group flag on the link that follows it, which is why B starts a group and
// C does not.
TEST_F(SubItemsTest, ListEntriesAreNumberedAndDashesStartGroups)
{
    TdxBarListItem* list = NewList({"A", "-", "B", "C"});
    list->AddListedItemLinks(list->GetItemLinks(), 0, nullptr, true);
    EXPECT_EQ(Captions(list->GetItemLinks()), (std::vector<std::string>{"&1 A", "&2 B", "&3 C"}));
    EXPECT_EQ(Groups(list->GetItemLinks()), (std::vector<bool>{true, true, false}));
    list->DeleteListedItemLinks(list->GetItemLinks(), 0);
    EXPECT_EQ(list->GetItemLinks()->Count(), 0);

    TdxBarListItem* plain = NewList({"A", "-", "B", "C"}, "Plain");
    plain->ShowNumbers = false;
    plain->AddListedItemLinks(plain->GetItemLinks(), 0, nullptr, true);
    EXPECT_EQ(Captions(plain->GetItemLinks()), (std::vector<std::string>{"A", "B", "C"}));
}

// Entries count from zero while the labels count from one: 0 to 8 give the digits 1 to 9, and from
// 9 on the letter is A plus the entry less 9. Entry 34 is therefore A plus 25, the last letter.
TEST_F(SubItemsTest, NumbersRunFromOneToNineThenLetters)
{
    const struct
    {
        int Entry;
        const char* Caption;
    } cases[] = {{0, "&1 x"}, {8, "&9 x"}, {9, "&A x"}, {10, "&B x"}, {34, "&Z x"}};
    for (const auto& c : cases)
        EXPECT_EQ(TdxBarListItem::NumberedCaption(c.Entry, "x"), c.Caption) << c.Entry;
}

// ItemIndex is a position among all strings, DataIndex a position among those that are not dashes.
// With A, dash, B the item at 2 has one dash before it and reads as 1; the dash itself reads as
// the entry before it, 0.
TEST_F(SubItemsTest, DataIndexCountsEntriesWithoutDashes)
{
    TdxBarListItem* list = NewList({"A", "-", "B"});
    const struct
    {
        int ItemIndex, DataIndex;
    } reads[] = {{2, 1}, {0, 0}, {1, 0}, {-1, -1}, {3, -1}};
    for (const auto& r : reads) {
        list->SetItemIndex(r.ItemIndex);
        EXPECT_EQ(list->GetDataIndex(), r.DataIndex) << r.ItemIndex;
    }
    // A data index past the end sets the item index to the number of strings, here 3, which the
    // reads above show comes back as -1. An empty list gives -1 instead of its count.
    const struct
    {
        int DataIndex, ItemIndex;
    } writes[] = {{1, 2}, {0, 0}, {5, 3}};
    for (const auto& w : writes) {
        list->SetDataIndex(w.DataIndex);
        EXPECT_EQ(list->GetItemIndex(), w.ItemIndex) << w.DataIndex;
    }
    TdxBarListItem* empty = NewList({}, "Empty");
    empty->SetDataIndex(0);
    EXPECT_EQ(empty->GetItemIndex(), -1);
}

// The item index counts the dash but the generated items do not: index 2 is B, the second
// generated button, and clicking the third one, C, must set 3.
TEST_F(SubItemsTest, ShowCheckMarksTheEntryAtItemIndexAndAClickSetsItBeforeOnClick)
{
    TdxBarListItem* list = NewList({"A", "-", "B", "C"});
    list->ShowCheck = true;
    list->SetItemIndex(2);
    // Keeps -1 if the handler never runs; otherwise it holds the index as the handler saw it,
    // which must already be the new one.
    int indexSeenByClick = -1;
    list->OnClick = TNotifyEvent([&](TObject*) { indexSeenByClick = list->GetItemIndex(); });
    list->AddListedItemLinks(list->GetItemLinks(), 0, nullptr, true);
    ASSERT_EQ(list->GeneratedItemCount(), 3);
    const bool down[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<TdxBarButton*>(list->GeneratedItem(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetButtonStyle(), bsChecked);
        EXPECT_EQ(button->GetDown(), down[i]) << i;
    }
    list->GeneratedItem(2)->DirectClick();
    EXPECT_EQ(list->GetItemIndex(), 3);
    EXPECT_EQ(indexSeenByClick, 3);
}

// The caption takes the first link without a number, so the files start at link 1 but are still
// numbered from 1. Folders are cut at either kind of slash and only the last extension goes, which
// leaves "plan.v2". Deleting the listed links removes the caption link too.
TEST_F(SubItemsTest, ExtraPaneListShowsFileNamesWithFullPathHintsUnderItsCaption)
{
    auto* list = NewItem<TdxBarExtraPaneListItem>("Recent", "Recent documents");
    list->GetItems()->Add("C:\\docs\\report.txt");
    list->GetItems()->Add("/home/user/plan.v2.odt");
    list->AddListedItemLinks(list->GetItemLinks(), 0, nullptr, true);
    EXPECT_EQ(Captions(list->GetItemLinks()),
              (std::vector<std::string>{"Recent documents", "&1 report", "&2 plan.v2"}));
    EXPECT_EQ(list->GetItemLinks()->GetLink(1)->GetItem()->GetHint(), "C:\\docs\\report.txt");
    list->DeleteListedItemLinks(list->GetItemLinks(), 0);
    EXPECT_EQ(list->GetItemLinks()->Count(), 0);
}

TEST_F(SubItemsTest, ASubItemCannotBePutIntoAMenuItOpens)
{
    auto* outer = NewItem<TdxBarSubItem>("Outer", "Outer");
    auto* inner = NewItem<TdxBarSubItem>("Inner", "Inner");
    auto* deepest = NewItem<TdxBarSubItem>("Deepest", "Deepest");
    outer->GetItemLinks()->AddItem(inner);
    inner->GetItemLinks()->AddItem(deepest);
    // Putting the outer item into itself, its child or its grandchild would each close a circle,
    // so the check has to follow the links to any depth. The exception is caught by hand because
    // its message is compared as well as its type.
    for (TdxBarSubItem* target : {outer, inner, deepest}) {
        try {
            target->GetItemLinks()->AddItem(outer);
            ADD_FAILURE() << target->Name() << " accepted the outer sub-item";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), AnsiString(SdxRecursiveSubItems));
        }
    }
    // A second link to the same item is fine as long as no circle arises: the deepest item now
    // sits in both the inner and the outer menu.
    EXPECT_NO_THROW(outer->GetItemLinks()->AddItem(deepest));
}

TEST_F(SubItemsTest, ASubItemOnABarOpensBelowAndInAMenuAtItsRightRaisingItsEventsInOrder)
{
    auto* file = NewItem<TdxBarSubItem>("File", "File");
    auto* recent = NewItem<TdxBarSubItem>("RecentFiles", "Recent");
    recent->GetItemLinks()->AddItem(NewItem<TdxBarButton>("First", "First"));
    file->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Open", "Open"));
    file->GetItemLinks()->AddItem(recent);
    Bar->GetItemLinks()->AddItem(file);
    std::vector<std::string> events;
    for (TdxBarSubItem* item : {file, recent}) {
        // Copied into the handlers, since they run long after this loop iteration has ended.
        const std::string name = item->Name();
        item->OnPopup = TNotifyEvent([&events, name](TObject*) { events.push_back(name + " popup"); });
        item->OnClick = TNotifyEvent([&events, name](TObject*) { events.push_back(name + " click"); });
        item->OnCloseUp = TNotifyEvent([&events, name](TObject*) { events.push_back(name + " closeup"); });
    }
    ShowWindow();
    auto* fileControl = dynamic_cast<TdxBarSubItemControl*>(ControlOf(file));
    ASSERT_NE(fileControl, nullptr);
    Window->ActivateForKeyboard(fileControl);
    fileControl->DropDownByKey();
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menu = fileControl->GetMenu();
    ASSERT_NE(menu, nullptr);
    const TRect fr = fileControl->GetItemRect();
    EXPECT_EQ((TPoint{menu->GetLeft(), menu->GetTop()}), Window->ClientToScreen({fr.Left, fr.Bottom}));
    EXPECT_EQ(menu->OwnerHeight, fr.Height());
    EXPECT_TRUE(fileControl->IsDroppedDown());

    // The link gets its control from the open menu, so this lookup has to come after the
    // drop-down.
    auto* recentControl = dynamic_cast<TdxBarSubItemControl*>(recent->GetLink(0)->GetControl());
    ASSERT_NE(recentControl, nullptr);
    menu->SetSelectedControl(recentControl);
    Key(menu, VK_RIGHT);
    TdxBarSubMenuControl* cascade = recentControl->GetMenu();
    ASSERT_NE(cascade, nullptr);
    const TRect rr = recentControl->GetItemRect();
    const TPoint right = menu->ClientToScreen({rr.Right, rr.Top});
    EXPECT_EQ(cascade->GetLeft(), right.X);
    // The cascade is moved up by its own top border and top margin so that its first row lines up
    // with the item that opened it. With a border of 1 and a margin of 2 its top would lie 3
    // pixels above the item's.
    TRect nc, content;
    cascade->GetNonClientBorders(nc);
    cascade->GetContentMargins(content);
    EXPECT_EQ(cascade->GetTop(), right.Y - nc.Top - content.Top);
    EXPECT_EQ(cascade->OwnerWidth, rr.Width());

    // Escape goes to the innermost menu first, then to its parent; the closeup events are expected
    // in that same order.
    Key(cascade, VK_ESCAPE);
    Key(menu, VK_ESCAPE);
    EXPECT_EQ(fileControl->GetMenu(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"File popup", "File click", "RecentFiles popup", "RecentFiles click",
                                                "RecentFiles closeup", "File closeup"}));
    Window->LeaveKeyboardMode();
}

TEST_F(SubItemsTest, AListInAMenuShowsItsEntriesInPlaceOfItsOwnLink)
{
    TdxBarListItem* list = NewList({"One", "Two"});
    NewPopup(1);
    Popup->GetItemLinks()->AddItem(list);
    // The second round shows that closing took the generated links away again: any left over would
    // appear twice in the menu or lengthen the popup's own collection.
    for (int round = 0; round < 2; ++round) {
        TdxBarSubMenuControl* menu = Open(100, 100);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> shown;
        for (int i = 0; i < menu->GetItemLinks()->GetShownLinkCount(); ++i)
            shown.push_back(menu->GetItemLinks()->GetShownLink(i)->GetItem()->GetCaption());
        EXPECT_EQ(shown, (std::vector<std::string>{"Item 1", "&1 One", "&2 Two"})) << round;
        menu->Close();
        EXPECT_EQ(Captions(Popup->GetItemLinks()), (std::vector<std::string>{"Item 1", "List"})) << round;
        EXPECT_TRUE(Popup->GetItemLinks()->GetLink(1)->GetVisible());
    }
}

TEST_F(SubItemsTest, AListMenuIsRebuiltAtEveryOpening)
{
    TdxBarListItem* list = NewList({"One", "Two"});
    Bar->GetItemLinks()->AddItem(list);
    ShowWindow();
    // A change of the strings re-creates the list's controls: each opening asks for the current one.
    const auto control = [&] { return dynamic_cast<TdxBarContainerItemControl*>(ControlOf(list)); };
    // Returns the captions while the menu is still open, because the generated links are gone once
    // it closes. Without a menu it returns an empty vector, so the caller's comparison fails
    // instead of a null pointer being used.
    const auto openList = [&] {
        Window->ActivateForKeyboard(control());
        control()->DropDownByKey();
        test_driver::PumpUntilIdle();
        TdxBarSubMenuControl* menu = control()->GetMenu();
        EXPECT_NE(dynamic_cast<TContainerItemSubMenuControl*>(menu), nullptr);
        return menu != nullptr ? Captions(menu->GetItemLinks()) : std::vector<std::string>{};
    };
    // Leaves keyboard mode even when no menu opened, so one failed opening does not carry over
    // into the next.
    const auto closeList = [&] {
        if (control()->GetMenu() != nullptr)
            Key(control()->GetMenu(), VK_ESCAPE);
        Window->LeaveKeyboardMode();
    };
    ASSERT_NE(control(), nullptr);
    EXPECT_EQ(openList(), (std::vector<std::string>{"&1 One", "&2 Two"}));
    closeList();
    EXPECT_EQ(list->GetItemLinks()->Count(), 0);
    EXPECT_EQ(openList(), (std::vector<std::string>{"&1 One", "&2 Two"}));
    closeList();
    list->GetItems()->Add("Three");
    EXPECT_EQ(openList(), (std::vector<std::string>{"&1 One", "&2 Two", "&3 Three"}));
    closeList();
}

// Pressing an open sub-item on a bar closes its menu in the standard style and leaves it open in
// the others; while customizing a container shows its caption in parentheses in a menu.
TEST_F(SubItemsTest, PressingAnOpenSubItemClosesItOnlyInTheStandardStyle)
{
    auto* file = NewItem<TdxBarSubItem>("File", "File");
    file->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Open", "Open"));
    Bar->GetItemLinks()->AddItem(file);
    ShowWindow();
    // The control is looked up afresh after each change of style, so no pointer from the previous
    // round is used.
    for (const TdxBarManagerStyle style : {bmsEnhanced, bmsStandard}) {
        Manager->SetStyle(style);
        auto* control = dynamic_cast<TdxBarSubItemControl*>(ControlOf(file));
        ASSERT_NE(control, nullptr);
        Window->ActivateForKeyboard(control);
        control->DropDownByKey();
        test_driver::PumpUntilIdle();
        ASSERT_NE(control->GetMenu(), nullptr) << int(style);
        control->DoMouseDown(true, {});
        test_driver::PumpUntilIdle();
        // One comparison covers both styles: the menu must be gone exactly when the style is the
        // standard one.
        EXPECT_EQ(control->GetMenu() == nullptr, style == bmsStandard) << int(style);
        // The enhanced style leaves the menu open after the press, so it is closed here before the
        // next round changes the style.
        if (control->GetMenu() != nullptr)
            control->ControlInactivate(true);
        Window->LeaveKeyboardMode();
    }
}

TEST_F(SubItemsTest, WhileCustomizingAContainerInAMenuShowsItsCaptionInParenthesesAndDoesNotOpen)
{
    TdxBarListItem* list = NewList({"One"});
    NewPopup(0);
    Popup->GetItemLinks()->AddItem(list);
    TdxBarSubMenuControl* menu = Open(100, 100);
    ASSERT_NE(menu, nullptr);
    auto* control = dynamic_cast<TdxBarContainerItemControl*>(list->GetLink(0)->GetControl());
    EXPECT_EQ(control, nullptr) << "outside customizing the list shows its entries instead";
    menu->Close();
    // The same links are now shown in a test window of the menu kind. This time the list keeps its
    // own link and gets a container control, where the lookup above found none.
    Manager->SetCustomizing(true);
    auto* window = new TTestBarControl(Manager);
    window->Kind = kBarKindMenu;
    window->SetParent(Form);
    window->SetBounds(10, 60, 200, 100);
    window->ShowWith(Popup->GetItemLinks());
    control = dynamic_cast<TdxBarContainerItemControl*>(list->GetLink(0)->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetCaption(), "(List)");
    EXPECT_FALSE(control->IsSubMenuItem());
    // Even when asked to refresh its links directly, the control must not bring up a menu while
    // customizing.
    control->RefreshSubItemLinks();
    EXPECT_EQ(control->GetMenu(), nullptr);
    // Freed while customizing is still on, so that no test window is showing these links when the
    // mode ends.
    delete window;
    Manager->SetCustomizing(false);
}
