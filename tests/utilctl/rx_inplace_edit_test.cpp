/*
 * Checks the in-place editor in its three styles: plain text, a button with dots, and a button
 * with a pick list. Tests set Style and Items, and the grid's events hand these over when the grid
 * asks, so both must be set before the editor or list opens. Keys and mouse input then go through
 * the editor's real window, and the outcome is read from the editor's text, the list's selection,
 * ButtonClicks or the stored cell text. The text of cell (1, 1) starts as "abc", which many checks
 * use to show that nothing was taken.
 */
#include "tests/utilctl/rx_grid_test_support.h"

#include "platform/forms/control_messages.h"
#include "platform/forms/std_edit.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_styles.h"

#include <string>

namespace {
// The editor of cell (1, 1) with the style the test asks for; the pick list holds Items.
class RxInplaceEditTest : public RxGridTest
{
protected:
    void SetUp() override
    {
        RxGridTest::SetUp();
        // Style is read anew at each request, so a test can change it between two cells and see
        // the editor follow.
        Grid->OnGetEditStyle =
            TEditStyleEvent([this](TObject*, Integer, Integer, TInplaceEditStyle& style) { style = Style; });
        Grid->OnGetPicklist = TPicklistEvent([this](TObject*, Integer col, Integer row, TStrings* list) {
            PicklistCell = TGridCoord{col, row};
            for (const AnsiString& item : Items)
                list->Add(item);
        });
        Grid->OnEditButtonClick = TNotifyEvent([this](TObject*) { ++ButtonClicks; });
    }
    void OpenEditor(TInplaceEditStyle style)
    {
        // Style goes first, because F2 opens the editor and the grid may ask for the style from
        // then on.
        Style = style;
        EnableEditing();
        Key(VK_F2);
        ASSERT_TRUE(EditorShowing());
    }
    TPoint ButtonCenter()
    {
        // The rectangle is in the editor's client coordinates, hence the conversion to the screen.
        // It has no width for ieSimple, so this is meant for the two styles with a button.
        const TRect b = Editor()->ButtonRect();
        return test_driver::ScreenPointOf(Editor()->GetHandle(),
                                          TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    }
    TPopupListbox* List() { return Editor()->GetPickList(); }
    TRect ListWindow()
    {
        TRect r{};
        GetWindowRect(List()->GetHandle(), &r);
        return r;
    }
    bool ListShowing() { return Editor()->IsListVisible() && IsWindowVisible(List()->GetHandle()); }
    AnsiString SelectedItem()
    {
        const Integer index = List()->GetItemIndex();
        // The marker keeps "nothing selected" apart from an item whose text is empty.
        return index < 0 ? AnsiString("<none>") : List()->GetItems()->Strings(index);
    }

    TInplaceEditStyle Style = ieSimple;
    std::vector<AnsiString> Items;
    // Starts as no real cell, so a comparison with (1, 1) can only succeed after the pick list
    // event has run.
    TGridCoord PicklistCell{-1, -1};
    int ButtonClicks = 0;
};

TEST_F(RxInplaceEditTest, TheButtonTakesTheRightEdgeOnlyWhenTheStyleHasOne)
{
    OpenEditor(ieSimple);
    EXPECT_EQ(Editor()->GetEditStyle(), ieSimple);
    EXPECT_EQ(Editor()->ButtonRect().Right - Editor()->ButtonRect().Left, 0);
    // The width is what a button would take; it stays at a scroll bar's width even while the
    // rectangle above is empty.
    EXPECT_EQ(Editor()->GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL));

    Key(VK_DOWN); // the editor moves and takes the new cell's style
    // Changed between the two moves: Down was still answered with ieSimple, and only the return to
    // (1, 1) by Up gets ieEllipsis.
    Style = ieEllipsis;
    Key(VK_UP);
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(Editor()->GetEditStyle(), ieEllipsis);
    const TRect client = Editor()->GetClientRect();
    EXPECT_EQ(Editor()->ButtonRect(),
              (TRect{client.Right - GetSystemMetrics(SM_CXVSCROLL), 0, client.Right, client.Bottom}));
    TRect text{};
    SendMessage(Editor()->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(text.Right, Editor()->ButtonRect().Left - 2) << "the text stops short of the button";
}

TEST_F(RxInplaceEditTest, TheEllipsisButtonShowsThreeDots)
{
    OpenEditor(ieEllipsis);
    const TRect b = Editor()->ButtonRect();
    const Integer width = b.Right - b.Left; // 17: gap 2, dots at 3, 7 and 11
    // Three dots of 2 pixels take 6, and the gap grows with the rest but stays from 1 to 3. Width
    // 17 gives (17 - 12) / 2 = 2; width 13 would give 0, raised to 1; width 24 would give 6, cut
    // to 3.
    const Integer gap = std::clamp<Integer>((width - 12) / 2, 1, 3);
    // Centres the 6 pixels of dots and the two gaps. For 17 that is (17 - 6 - 4) / 2 = 3, leaving
    // 3 free pixels on the left and 4 on the right.
    const Integer first = b.Left + (width - 6 - 2 * gap) / 2;
    // The top line of a mark 2 pixels high that is centred in the editor, so one scanned line is
    // enough to meet all three dots.
    const Integer y = (Editor()->GetClientHeight() - 2) / 2;
    std::string row;
    for (Integer x = b.Left; x < b.Right; ++x)
        row += test_driver::ReadWindowPixel(Editor()->GetHandle(), TPoint{x, y}) == RGB(0, 0, 0) ? '#' : '.';
    std::string expected(std::size_t(width), '.');
    for (Integer dot : {first, first + gap + 2, first + 2 * gap + 4})
        expected.replace(std::size_t(dot - b.Left), 2, "##");
    // The raised edge is dark at the far right; only the dots matter here.
    expected.back() = row.back();
    // The last two columns are copied from the real row and so always match. At width 17 these are
    // columns 15 and 16, while the last dot ends at 12, so no dot is hidden by this.
    expected[expected.size() - 2] = row[row.size() - 2];
    EXPECT_EQ(row, expected);
}

TEST_F(RxInplaceEditTest, TheEllipsisButtonFiresOnAReleaseOverIt)
{
    OpenEditor(ieEllipsis);
    test_driver::Click(ButtonCenter());
    // Lets the double-click time run out, or the next press would count as the second half of a
    // double click.
    Settle();
    EXPECT_EQ(ButtonClicks, 1);
    EXPECT_FALSE(Editor()->IsButtonPressed());

    // Pressed, then released away from the button: nothing.
    Press(ButtonCenter());
    EXPECT_TRUE(Editor()->IsButtonPressed());
    // A point near the editor's left end: still inside its window, but off the button.
    const TPoint away = test_driver::ScreenPointOf(Editor()->GetHandle(), TPoint{2, 5});
    MoveTo(away);
    // Moving off is enough to raise the button, before any release, and so the release that
    // follows has nothing to fire.
    EXPECT_FALSE(Editor()->IsButtonPressed());
    Release(away);
    EXPECT_EQ(ButtonClicks, 1);

    // A double click on the button is one click, not a word selection.
    test_driver::DoubleClick(ButtonCenter());
    Settle();
    EXPECT_EQ(ButtonClicks, 2);
    EXPECT_TRUE(EditorShowing());
}

TEST_F(RxInplaceEditTest, CtrlEnterIsTheButtonAndLeavesTheEditorOpen)
{
    OpenEditor(ieEllipsis);
    Key(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(ButtonClicks, 1);
    EXPECT_TRUE(EditorShowing()) << "the Enter's character is taken away";
    EXPECT_EQ(EditorText(), "abc");

    // The new style counts from the next cell on. Down moves to (1, 2), F2 makes sure the editor
    // is open there, and the same keys must then leave the count at 1.
    Style = ieSimple;
    Key(VK_DOWN);
    Key(VK_F2);
    Key(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(ButtonClicks, 1) << "only the ellipsis style has the button";
}

TEST_F(RxInplaceEditTest, ThePickListIsSizedByItsItems)
{
    struct Case
    {
        int Count;
        int VisibleRows;
        bool Widened;
    };
    // Eight items are the most that show at once. With 9 the list keeps 8 rows and becomes wider
    // by a scroll bar; 8 and 9 are therefore the rows that pin the limit.
    const Case cases[] = {{0, 0, false}, {3, 3, false}, {8, 8, false}, {9, 8, true}, {20, 8, true}};
    OpenEditor(iePickList);
    for (const Case& c : cases) {
        Items.clear();
        // One-letter items, "a" to "t" at most, keep the texts narrow, so that only their number
        // can change the list's width.
        for (int i = 0; i < c.Count; ++i)
            Items.push_back(AnsiString(1, char('a' + i)));
        Editor()->OpenPickList();
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(ListShowing()) << c.Count;
        EXPECT_EQ(PicklistCell, (TGridCoord{1, 1}));
        const TRect window = ListWindow();
        const Integer itemHeight = Integer(SendMessage(List()->GetHandle(), LB_GETITEMHEIGHT, 0, 0));
        // The division drops any part of a row left over, so the client height need only hold the
        // full rows. With no items the whole window is measured instead.
        if (c.Count == 0)
            EXPECT_EQ(window.Height(), 4) << "an empty list is 4 pixels high";
        else
            EXPECT_EQ(List()->GetClientHeight() / itemHeight, c.VisibleRows) << c.Count;
        // The upper bound: the visible rows plus the same 4 pixels an empty list has. Together
        // with the row count it leaves no room for a blank row at the end.
        EXPECT_LE(window.Height(), c.VisibleRows * itemHeight + 4) << c.Count;
        const Integer extra = c.Widened ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        EXPECT_EQ(window.Width(), Editor()->GetWidth() + extra) << c.Count;
        // Just below the editor.
        const TPoint editorCorner = test_driver::ScreenPointOf(Editor()->GetHandle(), TPoint{0, 0});
        EXPECT_EQ(window.Left, editorCorner.X) << c.Count;
        EXPECT_EQ(window.Top, editorCorner.Y + Editor()->GetHeight()) << c.Count;
        // Closes without taking an item, so the editor keeps its text and the next round starts
        // alike with a newly filled list.
        Editor()->ClosePickList(false);
        EXPECT_FALSE(ListShowing());
    }
}

TEST_F(RxInplaceEditTest, NearTheScreenBottomThePickListOpensAbove)
{
    // The form is 240 pixels high, so half of it now lies below the screen and there is little
    // room under the editor. It moves before the editor opens, so the list is placed from the new
    // position.
    Form->SetTop(GetSystemMetrics(SM_CYSCREEN) - 120);
    for (int i = 0; i < 12; ++i)
        Items.push_back(AnsiString(1, char('a' + i)));
    OpenEditor(iePickList);
    Editor()->OpenPickList();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(ListShowing());
    const TPoint editorCorner = test_driver::ScreenPointOf(Editor()->GetHandle(), TPoint{0, 0});
    // Opened upwards, the list's lower edge meets the editor's upper edge; its left edge stays in
    // line as usual.
    EXPECT_EQ(ListWindow().Bottom, editorCorner.Y);
    EXPECT_EQ(ListWindow().Left, editorCorner.X);
}

TEST_F(RxInplaceEditTest, ALongItemWidensThePickList)
{
    // Sixty wide letters against a column of 40 pixels: the item, not the editor, must decide the
    // width.
    Items = {"a", std::string(60, 'W')};
    OpenEditor(iePickList);
    Editor()->OpenPickList();
    test_driver::PumpUntilIdle();
    EXPECT_GT(List()->GetClientWidth(), Editor()->GetWidth());
}

TEST_F(RxInplaceEditTest, ThePickListOpensOnTheCurrentTextAndAcceptsOrCancels)
{
    // "abc" is the second item on purpose. Were it the first, a list that simply selects its top
    // item would pass too.
    Items = {"alpha", "abc", "beta", "gamma"};
    OpenEditor(iePickList);
    test_driver::Click(ButtonCenter());
    Settle();
    ASSERT_TRUE(ListShowing());
    EXPECT_EQ(SelectedItem(), "abc") << "the item equal to the text is selected";
    EXPECT_EQ(GetFocus(), Editor()->GetHandle()) << "the editor keeps the focus";

    Key(VK_DOWN); // goes to the list while it is open
    EXPECT_EQ(SelectedItem(), "beta");
    Key(VK_ESCAPE);
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(EditorText(), "abc") << "Escape closes without taking the item";
    EXPECT_TRUE(EditorShowing());

    Key(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(ListShowing()) << "Alt+Down opens the list";
    // Escape left the text at "abc", so the list opened on that item again and one Down reaches
    // "beta" as before.
    Key(VK_DOWN);
    Key(VK_DOWN, test_driver::kAlt);
    EXPECT_FALSE(ListShowing()) << "and closes it, taking the item";
    EXPECT_EQ(EditorText(), "beta");

    // A click on an item takes it.
    test_driver::Click(ButtonCenter());
    Settle();
    ASSERT_TRUE(ListShowing());
    TRect item{};
    // Item 3 is "gamma", counted from 0. The click lands 3 pixels inside its corner, clear of the
    // border with the item above.
    SendMessage(List()->GetHandle(), LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    test_driver::Click(test_driver::ScreenPointOf(List()->GetHandle(), TPoint{item.Left + 3, item.Top + 3}));
    Settle();
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(EditorText(), "gamma");

    // A second press on the button closes an open list without taking anything.
    test_driver::Click(ButtonCenter());
    Settle();
    ASSERT_TRUE(ListShowing());
    // Moves the selection from "gamma" to "beta", so that the unchanged text below proves the item
    // was not taken.
    Key(VK_UP);
    test_driver::Click(ButtonCenter());
    Settle();
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(EditorText(), "gamma");
}

TEST_F(RxInplaceEditTest, DraggingFromTheButtonIntoTheListPicksAnItem)
{
    Items = {"red", "green", "blue"};
    OpenEditor(iePickList);
    // Only a press, with no release: the list has to open at once for the drag to have somewhere
    // to go.
    Press(ButtonCenter());
    ASSERT_TRUE(ListShowing());
    EXPECT_TRUE(Editor()->IsButtonPressed());
    TRect item{};
    SendMessage(List()->GetHandle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    const TPoint third = test_driver::ScreenPointOf(List()->GetHandle(), TPoint{item.Left + 3, item.Top + 3});
    // The button is still down from the press on the editor. The list must select the item under
    // the pointer without getting a press of its own.
    MoveTo(third);
    EXPECT_FALSE(Editor()->IsButtonPressed()) << "the list takes the press over";
    EXPECT_EQ(SelectedItem(), "blue");
    Release(third);
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(EditorText(), "blue");
    EXPECT_EQ(GetFocus(), Editor()->GetHandle());
}

TEST_F(RxInplaceEditTest, CancelModeFromAnotherControlClosesTheList)
{
    Items = {"one", "two"};
    OpenEditor(iePickList);
    Key(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(ListShowing());
    // The last argument names the control that was pressed. The list and its editor are tolerated;
    // the grid stands for any other control and closes the list, with the text left alone.
    Editor()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(List()));
    EXPECT_TRUE(ListShowing()) << "the list's own press";
    Editor()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Editor()));
    EXPECT_TRUE(ListShowing()) << "the editor's own press";
    Editor()->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Grid));
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(EditorText(), "abc");
}

TEST_F(RxInplaceEditTest, EnterTakesTheItemAndTheTextReachesTheCell)
{
    Items = {"one", "two"};
    OpenEditor(iePickList);
    Key(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(ListShowing());
    EXPECT_EQ(SelectedItem(), "<none>") << "no item equals the text";
    Key(VK_DOWN);
    // From no selection, the first Down selects "one" and the second "two".
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(ListShowing());
    // Reads the stored cell, not the editor. Apart from the test itself, only OnSetEditText writes
    // there, so this shows the text went all the way through the grid.
    EXPECT_EQ(Text(1, 1), "two");
}

TEST_F(RxInplaceEditTest, LosingTheFocusClosesTheListWithoutTakingTheItem)
{
    Items = {"one", "two"};
    OpenEditor(iePickList);
    Key(VK_DOWN, test_driver::kAlt);
    // Selects an item first, so that there is one that could wrongly be taken when the focus
    // leaves.
    Key(VK_DOWN);
    ASSERT_TRUE(ListShowing());
    auto* other = new TEdit(Form);
    other->SetBounds(0, 150, 80, 20);
    other->SetParent(Form);
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(Text(1, 1), "abc");
}

TEST_F(RxInplaceEditTest, TypingInTheOpenListSelectsByPrefix)
{
    // "Banana" and "Berry" share their first letter, and "Blueberry" stands last, so each of them
    // needs the right length of search text to be found.
    Items = {"Apple", "Banana", "Berry", "Cherry", "Blueberry"};
    OpenEditor(iePickList);
    Key(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(ListShowing());
    struct Step
    {
        const char* Typed;
        DWORD PauseBefore; // virtual milliseconds
        const char* Search;
        const char* Selected;
    };
    // The steps build on each other: "b", then "e" 3000 ms later, still makes "be", while "c"
    // after 4001 ms starts afresh. Clearing by Backspace leaves "Cherry" selected, and "bl" then
    // begins from an empty search.
    const Step steps[] = {
        {"b", 0, "b", "Banana"},      {"e", 3000, "be", "Berry"},
        {"c", 4001, "c", "Cherry"}, // a long pause starts a new search
        {"\b", 0, "", "Cherry"},    // Backspace clears the search text
        {"bl", 0, "bl", "Blueberry"},
    };
    for (const Step& s : steps) {
        if (s.PauseBefore != 0)
            test_driver::AdvanceClock(s.PauseBefore);
        // Uses the driver directly instead of Key, which would let 1000 ms pass after each key and
        // spoil the pauses in the table.
        for (const char* p = s.Typed; *p != 0; ++p) {
            if (*p == '\b')
                test_driver::PressKey(VK_BACK);
            else
                test_driver::TypeText(AnsiString(1, *p));
        }
        test_driver::PumpUntilIdle();
        EXPECT_EQ(List()->GetSearchText(), s.Search) << s.Typed;
        EXPECT_EQ(SelectedItem(), s.Selected) << s.Typed;
    }
    EXPECT_EQ(EditorText(), "abc") << "typing went to the list, not the editor";
}

TEST_F(RxInplaceEditTest, TheAlignmentBecomesTheEditStyle)
{
    struct Case
    {
        TAlignment Alignment;
        DWORD Flag;
    };
    const Case cases[] = {{taLeftJustify, 0}, {taRightJustify, ES_RIGHT}, {taCenter, ES_CENTER}};
    TAlignment alignment = taLeftJustify;
    // The handler holds a reference to the local variable, so each new value in the loop is what
    // the grid gets at its next request.
    Grid->OnGetEditAlign =
        TEditAlignEvent([&](TObject*, Integer, Integer, TAlignment& value) { value = alignment; });
    EnableEditing();
    for (const Case& c : cases) {
        alignment = c.Alignment;
        Key(VK_F2);
        ASSERT_TRUE(EditorShowing());
        const DWORD style = DWORD(GetWindowLong(Editor()->GetHandle(), GWL_STYLE));
        // Left alignment has no bit of its own, so it shows as both others being absent.
        EXPECT_EQ(style & (ES_RIGHT | ES_CENTER), c.Flag) << int(c.Alignment);
        EXPECT_EQ(EditorText(), "abc");
        // Ends this round's editing, so that F2 in the next one opens the editor with the next
        // alignment.
        Key(VK_RETURN);
    }
}
} // namespace

namespace {
TEST_F(RxInplaceEditTest, ThePickListStillWorksAfterTheEditorsWindowIsMadeAgain)
{
    // A new alignment re-creates the editor's window while its pick list already has one.
    TAlignment alignment = taLeftJustify;
    Grid->OnGetEditAlign =
        TEditAlignEvent([&](TObject*, Integer, Integer, TAlignment& value) { value = alignment; });
    Items = {"one", "two"};
    OpenEditor(iePickList);
    Key(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(ListShowing());
    // Escape closes only the list. Enter then ends the editing, so that the F2 below opens the
    // editor anew.
    Key(VK_ESCAPE);
    Key(VK_RETURN);

    alignment = taRightJustify;
    Key(VK_F2);
    ASSERT_TRUE(EditorShowing());
    Key(VK_DOWN, test_driver::kAlt);
    ASSERT_TRUE(ListShowing());
    // The text is still "abc", which is not among the items, so the list opens with nothing
    // selected and two Downs are needed for "two".
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(Text(1, 1), "two");
}
} // namespace
