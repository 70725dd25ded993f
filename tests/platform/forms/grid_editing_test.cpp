/*
 * Drives in-place cell editing in a grid through simulated keys and clicks, then checks the editor
 * window, the cell texts and the focus. The tests cover how the editor opens, follows the current
 * cell, and closes by writing or restoring text. Cells are given as column, then row, and editing
 * has to be switched on through the grid's options first.
 */
#include "tests/platform/forms/grid_test_support.h"

#include "platform/user/edit_control.h"

namespace
{
using GridEditing = GridTest;

// A grid whose editor takes at most three characters and refuses digits.
class TLimitedGrid : public TDrawGrid
{
public:
    using TDrawGrid::TDrawGrid;

protected:
    Integer GetEditLimit() override { return 3; }
    // Refuses '0' to '9' and lets every other character through.
    bool CanEditAcceptKey(char key) override { return key < '0' || key > '9'; }
};

class GridEditingTest : public GridTest
{
protected:
    // The extra options are added to the grid's present ones. Cells (1, 1) and (1, 2) get
    // different texts, so a test can tell which one the editor has loaded.
    void EnableEditing(TGridOptions extra = {})
    {
        Grid->SetOptions(Grid->GetOptions() + TGridOptions{goEditing} + extra);
        Text(1, 1) = "abc";
        Text(1, 2) = "second";
        Focus();
    }
    TInplaceEdit* Editor() { return Grid->GetInplaceEditor(); }
    // The editor may not exist yet, so null is tested first. Both the control's own state and its
    // window must say it is visible.
    bool EditorShowing() { return Editor() != nullptr && Editor()->IsShown() && IsWindowVisible(Editor()->GetHandle()); }
};

TEST_F(GridEditingTest, F2OpensTheEditorOverTheCellAndEnterWritesTheText)
{
    EnableEditing();
    EXPECT_FALSE(EditorShowing());
    Key(VK_F2);
    ASSERT_TRUE(EditorShowing());
    EXPECT_TRUE(Grid->GetEditorMode());
    EXPECT_EQ(Editor()->GetBoundsRect(), Grid->CellRect(1, 1));
    EXPECT_EQ(test_driver::ReadText(Editor()->GetHandle()), "abc");
    EXPECT_EQ(GetFocus(), Editor()->GetHandle());

    int changes = 0;
    // Hooked after the editor has opened, so loading "abc" is not counted and three typed
    // characters give three changes. They replace "abc" rather than extend it.
    Editor()->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    test_driver::TypeText("xyz");
    Settle();
    EXPECT_EQ(Text(1, 1), "xyz") << "the text reaches the cell as it is typed";
    EXPECT_EQ(changes, 3);
    Key(VK_RETURN);
    EXPECT_FALSE(EditorShowing());
    EXPECT_FALSE(Grid->GetEditorMode());
    EXPECT_EQ(Text(1, 1), "xyz");
    EXPECT_TRUE(Grid->Focused()) << "the focus comes back to the grid";
}

TEST_F(GridEditingTest, TypingStartsEditingWithTheTypedCharacter)
{
    EnableEditing();
    test_driver::TypeText("q");
    Settle();
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(test_driver::ReadText(Editor()->GetHandle()), "q");
    EXPECT_EQ(Text(1, 1), "q");
}

TEST_F(GridEditingTest, EscapeRestoresTheCellAndClosesTheEditor)
{
    EnableEditing();
    Key(VK_F2);
    // Typed text reaches the cell at once, so Escape has to put the old "abc" back, not merely
    // drop the editor.
    test_driver::TypeText("zzz");
    Key(VK_ESCAPE);
    EXPECT_FALSE(EditorShowing());
    EXPECT_EQ(Text(1, 1), "abc");
}

TEST_F(GridEditingTest, MovingWhileEditingTakesTheEditorAlong)
{
    EnableEditing({goAlwaysShowEditor});
    ASSERT_TRUE(EditorShowing()) << "always shown";
    test_driver::TypeText("new");
    Key(VK_DOWN);
    EXPECT_EQ(Grid->GetRow(), 2);
    // The cell left behind keeps what was typed, while the editor has loaded the text of the new
    // one.
    EXPECT_EQ(Text(1, 1), "new");
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(Editor()->GetBoundsRect(), Grid->CellRect(1, 2));
    EXPECT_EQ(test_driver::ReadText(Editor()->GetHandle()), "second");
    // Clicking another cell moves it there as well.
    test_driver::Click(CellCenter(3, 4));
    Settle();
    EXPECT_EQ(Editor()->GetBoundsRect(), Grid->CellRect(3, 4));
}

TEST_F(GridEditingTest, NoEditorWithoutEditingOrWithRowSelect)
{
    // Only the focus is set here, as EnableEditing would already turn goEditing on.
    Focus();
    Key(VK_F2);
    EXPECT_FALSE(EditorShowing()) << "goEditing off";
    EnableEditing({goRowSelect});
    Key(VK_F2);
    EXPECT_FALSE(EditorShowing()) << "row select has no cell to edit";
}

TEST_F(GridEditingTest, ASecondClickOnTheCurrentCellOpensTheEditor)
{
    EnableEditing();
    // The current cell starts at (1, 1), so this first click only selects (1, 2). The next one
    // lands on the current cell and opens the editor.
    test_driver::Click(CellCenter(1, 2));
    Settle();
    EXPECT_FALSE(EditorShowing());
    test_driver::Click(CellCenter(1, 2));
    Settle();
    ASSERT_TRUE(EditorShowing());
    EXPECT_EQ(test_driver::ReadText(Editor()->GetHandle()), "second");
}

TEST_F(GridEditing, TheEditLimitAndKeyFilterApply)
{
    // Root is passed as the owner, so the test does not delete the grid itself.
    auto* grid = new TLimitedGrid(Root);
    grid->SetBounds(0, 130, 206, 126);
    grid->SetParent(Root);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    AnsiString stored;
    grid->OnSetEditText = TSetEditEvent([&](TObject*, Integer, Integer, const AnsiString& value) { stored = value; });
    grid->SetFocus();
    Settle();
    // The 'a' opens the editor, '1' is refused, and 'b' and 'c' fill the limit of three, so 'd'
    // and 'e' are dropped and "abc" is stored.
    test_driver::TypeText("a1bcde");
    Settle();
    ASSERT_NE(grid->GetInplaceEditor(), nullptr);
    EXPECT_EQ(SendMessage(grid->GetInplaceEditor()->GetHandle(), EM_GETLIMITTEXT, 0, 0), 3);
    EXPECT_EQ(stored, "abc");
}
}  // namespace
