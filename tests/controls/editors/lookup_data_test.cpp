/*
 * Tests how lookup data finds, steps through and picks items for a text editor, first without a
 * list and then with a list box in a shown popup. The editor here supplies items, style and text
 * from plain fields, and the lookup data reports picks through a callback that counts them.
 * Without a list, a step changes the current item at once. With a shown list it moves the list's
 * row, and the current item follows when the selection is applied or when immediate update is on.
 * The popup fixture builds on the plain one, so both work on the same ten items.
 */
#include "controls/editors/lookup_data.h"

#include "controls/editors/edit_list_box.h"
#include "controls/foundation/container.h"
#include "controls/foundation/popup_window.h"
#include "platform/rtl/string_list.h"
#include "tests/controls/editors/inner_text_edit_test_support.h"

#include <memory>

namespace
{

// A text editor as the lookup data sees it: items, settings and a text, in plain fields.
class TLookupEditor : public TcxContainer, public IcxTextEditLookupDataOwner
{
public:
    explicit TLookupEditor(TComponent* owner) : TcxContainer(owner)
    {
        LookupData = std::make_unique<TcxCustomTextEditLookupData>(this);
        // The callback notes whether a pick came between BeginLookupDataUpdate and
        // EndLookupDataUpdate. The flag describes the latest pick, since each one overwrites it.
        LookupData->OnItemPicked = [this](TObject*) {
            ++Picked;
            PickedWhileUpdating = Updating;
        };
    }
    TStrings* GetLookupItems() override { return &Items; }
    TextEditingStyle GetEditingStyle() override { return Style; }
    bool GetMRUMode() override { return MRUMode; }
    // The page steps in the tests depend on this number: with 8 rows a page moves by 7, so Page
    // Down from item 1 lands on item 8.
    Integer GetLookupListRowCount() override { return 8; }
    bool GetImmediateUpdateText() override { return ImmediateUpdateText; }
    bool DoEditing() override { return true; }
    AnsiString GetEditText() override { return Text; }
    void BeginLookupDataUpdate() override { Updating = true; }
    void EndLookupDataUpdate() override { Updating = false; }
    bool IsEditingCheckRunning() override { return false; }

    TStringList Items;
    TextEditingStyle Style = TextEditingStyle::FreeText;
    bool MRUMode = false;
    bool ImmediateUpdateText = false;
    AnsiString Text;
    bool Updating = false;
    int Picked = 0;
    bool PickedWhileUpdating = false;
    std::unique_ptr<TcxCustomTextEditLookupData> LookupData;
};

// The lookup data's own list box class, as a drop-down kind gives it.
class TTestLookupData : public TcxCustomTextEditLookupData
{
public:
    using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;
    TClass GetListBoxClass() override { return ClassOf<TcxCustomEditListBox>(); }
};

class LookupDataTest : public TextEditFormTest
{
protected:
    void SetUp() override
    {
        TextEditFormTest::SetUp();
        Editor = new TLookupEditor(Form);
        Editor->SetParent(Form);
        // The tables below use these positions, 0 for Apple to 9 for Mango, so the order matters.
        // Apple and apricot differ in case but both start with "ap", which gives the search for
        // the next match something to find.
        for (const char* item : {"Apple", "apricot", "Banana", "Cherry", "Date", "Fig", "Grape", "Kiwi", "Lemon", "Mango"})
            Editor->Items.Add(item);
        // A borrowed pointer: the editor keeps ownership of its lookup data.
        Data = Editor->LookupData.get();
    }
    TLookupEditor* Editor = nullptr;
    TcxCustomTextEditLookupData* Data = nullptr;
};

TEST_F(LookupDataTest, LocateFindsTheNextItemStartingWithTheTextWithoutWrapping)
{
    struct Case { const char* typed; bool next; Integer listIndex; bool found; const char* text; const char* tail; };
    // A hit rewrites the text in the item's own case and puts the rest in the tail, so "BAN"
    // becomes "Ban" with "ana". A miss leaves the typed text as it was and the tail empty. Without
    // next the search starts at the top, which is why "BAN" finds item 2 from item 5; with next it
    // starts after the given item.
    const Case cases[] = {
        {"ap", false, -1, true, "Ap", "ple"},
        {"ap", true, 0, true, "ap", "ricot"},
        {"ap", true, 1, false, "ap", ""},   // nothing after apricot starts with "ap"
        {"m", true, 9, false, "m", ""},     // the last item: no wrap to the top
        {"BAN", false, 5, true, "Ban", "ana"},
        {"", false, -1, false, "", ""},
        {"Applesauce", false, -1, false, "Applesauce", ""},
    };
    for (const Case& c : cases) {
        Data->SelectItem(c.listIndex);
        AnsiString text = c.typed;
        AnsiString tail;
        EXPECT_EQ(Data->Locate(text, tail, /*exact=*/false, c.next), c.found) << c.typed << " from " << c.listIndex;
        EXPECT_EQ(text, c.text) << c.typed;
        EXPECT_EQ(tail, c.tail) << c.typed;
    }
}

TEST_F(LookupDataTest, StepMovesTheCurrentItemInSixDirections)
{
    using enum TcxLookupStep;
    struct Case { Integer from; TcxLookupStep step; bool cycle; Integer to; };
    // Cycling wraps only from the end itself: Page Down from 5 stops at 9, and from 9 it goes to
    // 0. With nothing selected, Page Down reaches 7 as if it started from item 0, while Page Up
    // goes to the last item when cycling and otherwise stays at -1.
    const Case cases[] = {
        {4, First, false, 0},     {4, Last, false, 9},
        {2, Next, false, 3},      {9, Next, true, 0},       {9, Next, false, 9},      {-1, Next, false, 0},
        {3, Previous, false, 2},  {0, Previous, true, 9},   {0, Previous, false, 0},
        {3, PageUp, false, 0},    {9, PageUp, false, 2},    {0, PageUp, true, 9},     {0, PageUp, false, 0},
        {-1, PageUp, true, 9},    {-1, PageUp, false, -1},
        {-1, PageDown, false, 7}, {1, PageDown, false, 8},  {5, PageDown, true, 9},   {9, PageDown, true, 0},
        {9, PageDown, false, 9},
    };
    for (const Case& c : cases) {
        Data->SelectItem(c.from);
        Data->StepCurrentItem(c.step, c.cycle);
        EXPECT_EQ(Data->GetCurrentKeyIndex(), c.to)
            << "from " << c.from << " step " << int(c.step) << " cycle " << c.cycle;
    }
    // The last row of the table left item 9 current, so finding 9 after the step means that
    // nothing moved.
    Editor->Items.Clear();
    Data->StepCurrentItem(Last, false);
    EXPECT_EQ(Data->GetCurrentKeyIndex(), 9) << "without items nothing moves";
}

TEST_F(LookupDataTest, SetCurrentKeyReportsAPickWhenKeyOrTextChanges)
{
    struct Case { Integer from; Integer to; const char* text; int picks; };
    const Case cases[] = {
        {-1, 2, "", 1},
        {2, 2, "Ban", 1},      // same item, the editor shows another text: applied again
        {2, 2, "Banana", 0},
        {2, 12, "", 0},        // out of range: ignored
        {2, -1, "", 1},
    };
    for (const Case& c : cases) {
        Data->SelectItem(c.from);
        Editor->Text = c.text;
        // Cleared after SelectItem, so the count covers SetCurrentKey alone.
        Editor->Picked = 0;
        Data->SetCurrentKey(Variant(c.to));
        EXPECT_EQ(Editor->Picked, c.picks) << "from " << c.from << " to " << c.to;
        EXPECT_FALSE(Editor->Updating);
    }
    // The last row ended with no current item, so key 4 is a real change and must cause a pick.
    Data->SetCurrentKey(Variant(4));
    EXPECT_TRUE(Editor->PickedWhileUpdating) << "the pick happens inside the lookup update";
}

TEST_F(LookupDataTest, AnUnfoundTextClearsTheCurrentItemByEditingStyle)
{
    struct Case { TextEditingStyle style; bool exact; const char* text; bool cleared; };
    // Free text drops the current item on any miss. List text keeps it while a partial text
    // matches nothing, but drops it for an exact search or an empty text. A fixed list keeps it
    // even for an empty text unless the search is exact.
    const Case cases[] = {
        {TextEditingStyle::FreeText, false, "zz", true},
        {TextEditingStyle::ListText, false, "zz", false},
        {TextEditingStyle::ListText, true, "zz", true},
        {TextEditingStyle::ListText, false, "", true},
        {TextEditingStyle::FixedList, false, "", false},
        {TextEditingStyle::FixedList, true, "zz", true},
    };
    for (const Case& c : cases) {
        Editor->Style = c.style;
        // Starting from item 3 in each case makes -1 afterwards proof that Locate cleared it.
        Data->SelectItem(3);
        AnsiString text = c.text;
        AnsiString tail;
        Data->Locate(text, tail, c.exact, /*next=*/false);
        EXPECT_EQ(Data->GetCurrentKeyIndex() == -1, c.cleared) << int(c.style) << " exact " << c.exact << " " << c.text;
    }
}

TEST_F(LookupDataTest, RecentValuesAreFoundOnlyWhole)
{
    Editor->MRUMode = true;
    AnsiString text = "banana";
    // Filled beforehand to show that a whole match empties the tail instead of leaving it alone.
    AnsiString tail = "x";
    EXPECT_TRUE(Data->Locate(text, tail, /*exact=*/true, /*next=*/false));
    EXPECT_EQ(Data->GetCurrentKeyIndex(), 2);
    EXPECT_EQ(tail, "");
    text = "Ban";
    EXPECT_FALSE(Data->Locate(text, tail, /*exact=*/true, /*next=*/false));
    EXPECT_EQ(Data->GetCurrentKeyIndex(), -1);
}

TEST_F(LookupDataTest, TextSyncSelectsTheItemEqualToTheText)
{
    Editor->Style = TextEditingStyle::ListText;
    Editor->Text = "kiwi";
    Data->SyncListWithText();
    EXPECT_EQ(Data->GetListItemIndex(), 7);
    EXPECT_EQ(Data->GetDisplayText(Data->GetCurrentKey()), "Kiwi");
    Editor->Text = "Kix";
    Data->SyncListWithText();
    EXPECT_EQ(Data->GetListItemIndex(), -1) << "a list text that starts no item selects none";
    // A lookup text must equal a whole item, ignoring case, so a mere beginning such as "Lem" does
    // not count.
    EXPECT_TRUE(Data->IsLookupText("LEMON"));
    EXPECT_FALSE(Data->IsLookupText("Lem"));
}

class LookupListTest : public LookupDataTest
{
protected:
    void SetUp() override
    {
        LookupDataTest::SetUp();
        // A second lookup data object over the same editor. It shares the items and text but
        // counts its picks in the fixture's own field, not in the editor's.
        ListData = std::make_unique<TTestLookupData>(Editor);
        ListData->OnItemPicked = [this](TObject*) { ++Picked; };
        Popup = new TcxPopupWindow();
        Popup->SetOwnerControl(Editor);
        Popup->SetBounds(60, 100, 160, 120);
        // The list box is created inside the popup, so the popup has to exist first. It is shown
        // last, once the list is in place.
        ListData->InitializeList(Popup);
        ListData->PositionList({0, 0, 160, 120});
        Popup->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The popup goes first and takes the list box with it. The lookup data must have dropped
        // its pointer by then, and it is released before the form and the editor it refers to.
        delete Popup;
        EXPECT_EQ(ListData->GetListBox(), nullptr) << "the list went with its popup";
        ListData.reset();
        LookupDataTest::TearDown();
    }
    std::unique_ptr<TTestLookupData> ListData;
    TcxPopupWindow* Popup = nullptr;
    int Picked = 0;
};

TEST_F(LookupListTest, StepsInAShownListMoveOnlyTheListUntilTheItemIsChosen)
{
    TcxCustomEditListBox* list = ListData->GetListBox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItems()->Count(), 10);
    ListData->StepCurrentItem(TcxLookupStep::PageDown, false);
    EXPECT_EQ(list->GetItemIndex(), 7);
    EXPECT_EQ(ListData->GetCurrentKeyIndex(), -1);
    ListData->ApplyListSelection();
    EXPECT_EQ(ListData->GetCurrentKeyIndex(), 7);
    EXPECT_EQ(Picked, 1);
    // The text now equals the current item, a case in which SetCurrentKey reports no pick.
    // Applying the list selection still reports one.
    Editor->Text = "Kiwi";
    ListData->ApplyListSelection();
    EXPECT_EQ(Picked, 2) << "choosing the current item again applies its text again";

    Editor->ImmediateUpdateText = true;
    // With immediate update on, the same kind of step moves the list and the current item
    // together, from 7 to 8.
    ListData->StepCurrentItem(TcxLookupStep::Next, false);
    EXPECT_EQ(ListData->GetCurrentKeyIndex(), 8);
    EXPECT_EQ(list->GetItemIndex(), 8);
}

TEST_F(LookupListTest, RowsAreOneTextLineHighAndTheSelectionFollowsTheMouse)
{
    TcxCustomEditListBox* list = ListData->GetListBox();
    const Integer rowHeight = list->GetCanvas()->TextHeight("Wg");
    EXPECT_EQ(list->GetItemHeight(-1), rowHeight);
    EXPECT_EQ(list->GetHeight(8), 8 * rowHeight);
    EXPECT_EQ(list->ItemRect(1).Top, rowHeight);

    // Three row heights plus 2 pixels falls just inside the fourth row, index 3.
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(list, {30, rowHeight * 3 + 2}));
    EXPECT_EQ(list->GetItemIndex(), 3);
    EXPECT_EQ(ListData->GetListItemIndex(), 3) << "the lookup data hears of the hot row";
    list->SetHotTrack(false);
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(list, {30, rowHeight * 5 + 2}));
    EXPECT_EQ(list->GetItemIndex(), 3);

    // The count can be set both ways: it cuts the ten items to 4, then adds two to make 6.
    list->SetItemCount(4);
    EXPECT_EQ(list->GetItems()->Count(), 4);
    list->SetItemCount(6);
    EXPECT_EQ(list->GetItems()->Count(), 6);
}

}  // namespace
