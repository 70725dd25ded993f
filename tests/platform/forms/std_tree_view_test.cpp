/*
 * Drives a tree view through its own methods, simulated mouse and keyboard input, raw window
 * messages and a form description, then checks nodes, events, hit tests, pixels and texts. The
 * tests share a fixture: MakeTree builds seven nodes and keeps a pointer to each, and Order
 * flattens a tree into one string so that shape, depth and texts are compared together. Input
 * tests take client rectangles from DisplayRect, turn points of them into screen points for the
 * driver, and pump messages where the result depends on queued work. The last tests handle the
 * stored form of the nodes, first as a round trip through a form description and then as hand-made
 * bytes that the record reader must refuse.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_tree_view.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The node members are borrowed from the tree that MakeTree fills. After a node is deleted, its
// member and those of its descendants still hold the old addresses, so a test must not use them
// again.
class StdTreeView : public StdControlsRootTest
{
protected:
    // Fruit (apple, pear), Tools (saw (blade)), Empty.
    TTreeView* MakeTree()
    {
        // The root is both owner and parent here, which is why the tests never delete the tree
        // themselves.
        auto* tree = new TTreeView(FRoot);
        tree->SetParent(FRoot);
        tree->SetBounds(10, 10, 200, 150);
        TTreeNodes* n = tree->GetItems();
        Fruit = n->Add(nullptr, "Fruit");
        Apple = n->AddChild(Fruit, "apple");
        Pear = n->AddChild(Fruit, "pear");
        // Add takes a sibling and AddChild takes a parent. Passing Fruit to Add therefore puts
        // Tools beside Fruit at the top level, just as a null sibling does.
        Tools = n->Add(Fruit, "Tools");
        Saw = n->AddChild(Tools, "saw");
        Blade = n->AddChild(Saw, "blade");
        Empty = n->Add(nullptr, "Empty");
        return tree;
    }
    // Writes one dot per level, then the text and a space, so blade at level 2 becomes "..blade "
    // and a node with an empty text at level 1 becomes ". ". The trailing space is part of every
    // expected string.
    static std::string Order(TTreeNodes* nodes)
    {
        std::string out;
        // GetNext walks depth first and also visits children of collapsed nodes, so the result
        // does not depend on what is expanded.
        for (TTreeNode* n = nodes->GetFirstNode(); n != nullptr; n = n->GetNext())
            out += std::string(n->GetLevel(), '.') + n->GetText().c_str() + " ";
        return out;
    }
    static TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
    TTreeNode *Fruit = nullptr, *Apple = nullptr, *Pear = nullptr, *Tools = nullptr, *Saw = nullptr,
              *Blade = nullptr, *Empty = nullptr;
};

TEST_F(StdTreeView, NodesKeepTheirShapeAndRelativesAcrossARecreatedWindow)
{
    TTreeView* tree = MakeTree();
    EXPECT_EQ(Order(tree->GetItems()), "Fruit .apple .pear Tools .saw ..blade Empty ");
    EXPECT_EQ(tree->GetItems()->GetCount(), 7);
    EXPECT_EQ(Saw->GetParent(), Tools);
    EXPECT_EQ(Pear->GetPrevSibling(), Apple);
    EXPECT_EQ(Blade->GetLevel(), 2);
    // GetIndex counts among siblings, while GetAbsoluteIndex counts in the depth-first walk: Fruit
    // 0, apple 1, pear 2, Tools 3, saw 4, blade 5.
    EXPECT_EQ(Tools->GetIndex(), 1);
    EXPECT_EQ(Blade->GetAbsoluteIndex(), 5);
    EXPECT_EQ(tree->GetItems()->GetItem(5), Blade);
    // GetPrev steps back through the same walk, so from a top-level node it lands on the deepest
    // last node of the branch before it.
    EXPECT_EQ(Empty->GetPrev(), Blade);
    EXPECT_TRUE(Fruit->GetHasChildren());
    EXPECT_FALSE(Empty->GetHasChildren());
    // The argument asks for the whole branch. Saw has to be open as well, because its expanded
    // state is checked after the window is recreated.
    Tools->Expand(true);
    Saw->SetSelected(true);
    tree->SetShowLines(false);  // recreates the window
    EXPECT_EQ(Order(tree->GetItems()), "Fruit .apple .pear Tools .saw ..blade Empty ");
    // The old node pointers are compared on purpose: the node objects must outlive the window,
    // along with selection and expansion.
    EXPECT_EQ(tree->GetSelected(), Saw);
    EXPECT_TRUE(Saw->GetExpanded());
    EXPECT_FALSE(Fruit->GetExpanded());
    // Insert places the new node before the given one at the same level, and AddChildFirst puts it
    // ahead of the existing children.
    tree->GetItems()->Insert(Tools, "Bread");
    tree->GetItems()->AddChildFirst(Fruit, "fig");
    EXPECT_EQ(Order(tree->GetItems()), "Fruit .fig .apple .pear Bread Tools .saw ..blade Empty ");
}

TEST_F(StdTreeView, SortingByTextAndByTheCompareEvent)
{
    TTreeView* tree = MakeTree();
    tree->SetSortType(stText);
    // The sort type applies to nodes added later too. Banana lands between apple and pear, which
    // shows that case is ignored: an ordinal comparison would put the capital B first.
    tree->GetItems()->AddChild(Fruit, "Banana");
    EXPECT_EQ(Order(tree->GetItems()), "Empty Fruit .apple .Banana .pear Tools .saw ..blade ");
    Apple->SetText("zucchini");  // a renamed node moves to its place
    EXPECT_EQ(Fruit->GetFirstChild()->GetText(), "Banana");
    EXPECT_EQ(Fruit->GetLastChild(), Apple);
    // The result goes back through the last parameter. Swapping the two texts reverses the order,
    // so a pass here cannot come from the plain text sort that is still set.
    tree->OnCompare = TTVCompareEvent([](TObject*, TTreeNode* a, TTreeNode* b, Integer, Integer& c) {
        c = AnsiCompareText(b->GetText(), a->GetText());  // backwards
    });
    // The argument extends the sort to the children, so the order inside Fruit is reversed
    // together with the top level.
    tree->AlphaSort(true);
    EXPECT_EQ(Order(tree->GetItems()), "Tools .saw ..blade Fruit .zucchini .pear .Banana Empty ");
}

TEST_F(StdTreeView, EventsOfSelectionExpansionAndDeletion)
{
    TTreeView* tree = MakeTree();
    // All handlers append to one log, because the test is about the order between different events
    // and not only about which of them fire.
    std::vector<std::string> log;
    auto name = [](TTreeNode* n) { return n != nullptr ? std::string(n->GetText().c_str()) : std::string("nil"); };
    tree->OnChanging = TTVChangingEvent([&](TObject*, TTreeNode* n, bool& allow) {
        log.push_back("changing " + name(n));
        // A veto by node: Empty can never become selected here. The handler for expanding refuses
        // Saw in the same way.
        allow = n != Empty;
    });
    tree->OnChange = TTVChangedEvent([&](TObject*, TTreeNode* n) { log.push_back("change " + name(n)); });
    tree->OnExpanding = TTVExpandingEvent([&](TObject*, TTreeNode* n, bool& allow) {
        log.push_back("expanding " + name(n));
        allow = n != Saw;
    });
    tree->OnExpanded = TTVExpandedEvent([&](TObject*, TTreeNode* n) { log.push_back("expanded " + name(n)); });
    tree->OnCollapsed = TTVExpandedEvent([&](TObject*, TTreeNode* n) { log.push_back("collapsed " + name(n)); });
    tree->OnDeletion = TTVExpandedEvent([&](TObject*, TTreeNode* n) { log.push_back("deleted " + name(n)); });

    // Showing pear opens Fruit, yet the expected log has no expanding or expanded entry for it.
    // Only the two selection events appear.
    Pear->SetSelected(true);   // selecting a hidden node shows it
    // A refused change leaves "changing Empty" in the log with no "change Empty" after it, and
    // pear stays selected.
    Empty->SetSelected(true);  // refused
    // The recursive call asks Tools first and then saw. The refusal ends the work at saw, so
    // "expanding saw" has no matching "expanded saw".
    Tools->Expand(true);       // Saw refuses
    // The selected pear would be hidden, so the selection goes to Fruit. Its two events come
    // before "collapsed Fruit".
    Fruit->Collapse(false);    // the selection moves out of the collapsed branch
    EXPECT_EQ(tree->GetSelected(), Fruit);
    EXPECT_FALSE(Saw->GetExpanded());
    log.push_back("--");
    // Children are reported before their parent: blade, saw, Tools. The handler reads the text of
    // each node, so a node must still be intact when its deletion is announced. Seven nodes less
    // these three leave four.
    Tools->Delete();
    EXPECT_EQ(tree->GetItems()->GetCount(), 4);
    EXPECT_EQ(Order(tree->GetItems()), "Fruit .apple .pear Empty ");
    const std::vector<std::string> expected = {
        "changing pear", "change pear",     "changing Empty",   "expanding Tools", "expanded Tools",
        "expanding saw", "changing Fruit",  "change Fruit",     "collapsed Fruit", "--",
        "deleted blade", "deleted saw",     "deleted Tools"};
    EXPECT_EQ(log, expected);
}

TEST_F(StdTreeView, HitTestsNameEveryPartOfARow)
{
    TTreeView* tree = MakeTree();
    // The list belongs to this test, and the tree only refers to it. That is why both image
    // properties are reset to null at the end, before the list is destroyed.
    auto images = std::make_unique<TImageList>(nullptr);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap picture;
    picture.SetSize(16, 16);
    images->Add(&picture, nullptr);
    tree->SetImages(images.get());
    tree->SetStateImages(images.get());
    // Only Fruit gets a state image. Its row therefore has a state icon, an icon and a label,
    // while the row of apple has no state icon.
    Fruit->SetStateIndex(0);
    Fruit->Expand(false);
    // With true DisplayRect gives the label alone, with false the whole row. Fruit had to be
    // expanded first so that apple has a row to measure.
    const TRect label = Apple->DisplayRect(true);
    const TRect row = Apple->DisplayRect(false);
    const TRect fruitLabel = Fruit->DisplayRect(true);
    // The points below are offsets from this rectangle, so an empty one would make the whole table
    // meaningless.
    ASSERT_GT(label.Width(), 0);
    const int indent = tree->GetIndent();
    const int y = (row.Top + row.Bottom) / 2;
    const int fy = (fruitLabel.Top + fruitLabel.Bottom) / 2;
    // Points are in client coordinates. In the row of Fruit the button takes the first indent, the
    // state icon the next 16 pixels and the icon the 16 after that, so indent + 3 hits the state
    // icon and indent + 16 + 3 the icon. A y of 140 lies below the last row but inside the
    // control, which is 150 high, and -3 lies above it.
    struct Case
    {
        TPoint At;
        THitTest Expected;
        TTreeNode* Node;
    } cases[] = {
        {{label.Left + 3, y}, htOnLabel, Apple},
        {{label.Left - 5, y}, htOnIcon, Apple},
        {{label.Right + 10, y}, htOnRight, Apple},
        {{indent / 2, y}, htOnIndent, Apple},
        {{indent / 2, fy}, htOnButton, Fruit},
        {{indent + 3, fy}, htOnStateIcon, Fruit},
        {{indent + 16 + 3, fy}, htOnIcon, Fruit},
        {{5, 140}, htNowhere, nullptr},
        {{5, -3}, htAbove, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y);
        // The answer is a set and may hold several flags, so the test asks for membership and not
        // for equality.
        EXPECT_TRUE(tree->GetHitTestInfoAt(c.At.X, c.At.Y).Contains(c.Expected));
        // The node is found across its whole row, including the indent and the space right of the
        // label. It is null only for the points outside the rows.
        EXPECT_EQ(tree->GetNodeAt(c.At.X, c.At.Y), c.Node);
    }
    // htOnItem comes in addition to the exact part for the label, but not for the button.
    EXPECT_TRUE(tree->GetHitTestInfoAt(label.Left + 3, y).Contains(htOnItem));
    EXPECT_FALSE(tree->GetHitTestInfoAt(indent / 2, fy).Contains(htOnItem));
    tree->SetImages(nullptr);
    tree->SetStateImages(nullptr);
}

TEST_F(StdTreeView, MouseAndKeysExpandSelectAndScroll)
{
    TTreeView* tree = MakeTree();
    int clicks = 0, doubles = 0;
    tree->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    tree->OnDblClick = TNotifyEvent([&](TObject*) { ++doubles; });
    HWND wnd = tree->Handle();
    const TRect fruit = Fruit->DisplayRect(false);
    const int indent = tree->GetIndent();
    // The button expands without selecting.
    test_driver::Click(test_driver::ScreenPointOf(wnd, {indent / 2, (fruit.Top + fruit.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Fruit->GetExpanded());
    // Nothing has been selected so far, so null also shows that a new tree starts without a
    // selection.
    EXPECT_EQ(tree->GetSelected(), nullptr);
    // The rectangle is taken only now, because pear has no visible row until the button click has
    // opened Fruit.
    test_driver::Click(test_driver::ScreenPointOf(wnd, Centre(Pear->DisplayRect(true))));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(tree->GetSelected(), Pear);
    // OnClick counts the click on the button as well as the one on the label.
    EXPECT_EQ(clicks, 2);
    // Keys: Left goes to the parent, Left again collapses, Right expands, Down walks the rows.
    for (WORD key : {VK_LEFT, VK_LEFT})
        test_driver::PressKey(key);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(tree->GetSelected(), Fruit);
    EXPECT_FALSE(Fruit->GetExpanded());
    // From the collapsed Fruit: Down reaches Tools, Right opens it, the second Right enters its
    // first child saw, Multiply opens the branch of saw, and Down reaches blade.
    for (WORD key : {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_MULTIPLY, VK_DOWN})
        test_driver::PressKey(key);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(tree->GetSelected(), Blade);
    // A double click on a label toggles its branch.
    test_driver::DoubleClick(test_driver::ScreenPointOf(wnd, Centre(Tools->DisplayRect(true))));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(doubles, 1);
    EXPECT_FALSE(Tools->GetExpanded());
    // A short window scrolls its selection into view.
    tree->SetBounds(10, 10, 200, 40);
    // Thirty rows cannot fit into a control 40 pixels high, so the last one can be visible only
    // after scrolling.
    for (int i = 0; i < 30; ++i)
        tree->GetItems()->AddChild(Empty, "row");
    TTreeNode* last = Empty->GetLastChild();
    last->SetSelected(true);
    // Empty was never expanded by the test; selecting a child inside it has to open it.
    EXPECT_TRUE(Empty->GetExpanded());
    // The rectangle is in client coordinates and already includes the scrolling, so a visible row
    // lies between 0 and the client height.
    const TRect r = last->DisplayRect(false);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Bottom, tree->GetClientHeight());
    EXPECT_NE(tree->GetTopItem(), Fruit);
}

TEST_F(StdTreeView, DeletingTheSelectionMovesItToANeighbour)
{
    TTreeView* tree = MakeTree();
    Fruit->Expand(false);
    Apple->SetSelected(true);
    // The next sibling inherits the selection. When pear goes too, no sibling is left and the
    // parent Fruit takes over; after Clear nothing remains to select.
    Apple->Delete();
    EXPECT_EQ(tree->GetSelected(), Pear);
    Pear->Delete();
    EXPECT_EQ(tree->GetSelected(), Fruit);
    tree->GetItems()->Clear();
    EXPECT_EQ(tree->GetSelected(), nullptr);
    EXPECT_EQ(tree->GetItems()->GetCount(), 0);
    EXPECT_EQ(tree->GetItems()->GetFirstNode(), nullptr);
}
}  // namespace

namespace
{
TEST_F(StdTreeView, DrawsDottedLinesButtonsAndTheSelectedLabel)
{
    TTreeView* tree = MakeTree();
    tree->SetBounds(10, 10, 220, 170);
    Fruit->SetText("Фрукты"_cp);
    Apple->SetText("яблоко"_cp);
    // Everything is opened and Tools closed again, so the picture contains both button signs. The
    // two open children of Fruit also leave two rows of connecting line between the buttons.
    tree->FullExpand();
    Tools->Collapse(false);
    Pear->SetSelected(true);
    tree->SetFocus();
    // Painting has to finish before single pixels are read.
    test_driver::PumpUntilIdle();
    HWND wnd = tree->Handle();
    const int indent = tree->GetIndent();
    const TRect tools = Tools->DisplayRect(false);
    const TRect fruit = Fruit->DisplayRect(false);
    // The middle of the first indent is the column where top-level buttons and their connecting
    // line are drawn.
    const int cx = indent / 2, toolsY = (tools.Top + tools.Bottom) / 2, fruitY = (fruit.Top + fruit.Bottom) / 2;
    const COLORREF sign = GetSysColor(COLOR_WINDOWTEXT), frame = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    // Collapsed: a plus; expanded: a minus, in a framed box.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {cx, toolsY - 2}), sign);
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {cx - 2, toolsY}), sign);
    // A minus has no vertical stroke, so two pixels above its centre there is background, where
    // the plus of Tools has its sign colour.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {cx, fruitY - 2}), back);
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {cx + 2, fruitY}), sign);
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {cx - 4, fruitY}), frame);
    // The line from Fruit down to Tools runs every other pixel between the two buttons.
    int dots = 0, gaps = 0;
    // Starts six pixels below one centre and stops six above the other, which keeps the button
    // boxes, whose frame is four pixels from the centre, out of the count.
    for (int y = fruitY + 6; y < toolsY - 5; ++y)
        (test_driver::ReadWindowPixel(wnd, {cx, y}) == GetSysColor(COLOR_GRAYTEXT) ? dots : gaps)++;
    EXPECT_GT(dots, 3);
    // Strict alternation gives equal counts, or a difference of one when the stretch is odd: 25
    // pixels make 13 and 12. A solid or missing line fails.
    EXPECT_LE(std::abs(dots - gaps), 1);
    const TRect pear = Pear->DisplayRect(true);
    // The corner of the label is used because the letters should not reach it, so the pixel shows
    // the fill.
    EXPECT_EQ(test_driver::ReadWindowPixel(wnd, {pear.Right - 2, pear.Top + 2}), GetSysColor(COLOR_HIGHLIGHT));
    // The picture is written to the working directory and is not compared with anything; only the
    // success of the capture is checked.
    const std::string path = (std::filesystem::current_path() / "std_tree_view.png").string();
    EXPECT_TRUE(test_driver::Screenshot(path));
}
}  // namespace

namespace
{
TEST_F(StdTreeView, LabelEditingStartsByKeyOrSecondClickAndEndsByEnterEscOrRefusal)
{
    TTreeView* tree = MakeTree();
    std::vector<std::string> log;
    // Captured by reference, so the test can switch the answer of OnEditing between the steps
    // below.
    bool allow = true;
    tree->OnEditing = TTVEditingEvent([&](TObject*, TTreeNode* n, bool& a) {
        log.push_back(std::string("editing ") + n->GetText().c_str());
        a = allow;
    });
    tree->OnEdited = TTVEditedEvent([&](TObject*, TTreeNode*, AnsiString& s) {
        log.push_back(std::string("edited ") + s.c_str());
        // The handler may change the text before it is stored. Each accepted edit adds one mark,
        // so the number of marks in the label tells how many edits were accepted.
        s += "!";
    });
    HWND wnd = tree->Handle();
    Tools->SetSelected(true);
    tree->SetFocus();
    // Asks anew each time, because the edit window exists only while a label is being edited and
    // the answer is null otherwise. It captures wnd by reference and so follows the later change
    // of the handle.
    auto edit = [&] { return reinterpret_cast<HWND>(SendMessage(wnd, TVM_GETEDITCONTROL, 0, 0)); };
    // F2, typing, Enter: the typed text, as OnEdited leaves it.
    test_driver::PressKey(VK_F2);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(test_driver::ReadText(edit()), "Tools");
    // The typed text replaces the old label: the result is "Gear!" and not "ToolsGear!".
    test_driver::TypeText("Gear");
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(edit(), nullptr);
    EXPECT_EQ(Tools->GetText(), "Gear!");
    // Ending the edit has to give the focus back to the tree, or the next key would go nowhere
    // useful.
    EXPECT_EQ(GetFocus(), wnd);
    // Esc keeps the text.
    ASSERT_TRUE(Tools->EditText());
    test_driver::TypeText("Lost");
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Tools->GetText(), "Gear!");
    // A refusal opens nothing; a read-only tree never asks.
    allow = false;
    // The refused attempt still logs "editing Gear!", since the handler must run to refuse. The
    // read-only attempt below adds no entry.
    test_driver::PressKey(VK_F2);
    EXPECT_EQ(edit(), nullptr);
    allow = true;
    tree->SetReadOnly(true);
    EXPECT_FALSE(Tools->EditText());
    tree->SetReadOnly(false);
    // The handle is read again and the focus set again, in case changing the read-only setting
    // recreated the window.
    wnd = tree->Handle();
    tree->SetFocus();
    // A click on the label that is already selected edits it once the double-click time is over;
    // a double click toggles the branch instead.
    const TPoint label = test_driver::ScreenPointOf(wnd, Centre(Tools->DisplayRect(true)));
    test_driver::Click(label);
    // A single click cannot open the edit at once, as it may be the first half of a double click.
    EXPECT_EQ(edit(), nullptr);
    test_driver::AdvanceClock(GetDoubleClickTime() + 10);
    ASSERT_NE(edit(), nullptr);
    // False means keep the edit, not cancel it. The unchanged "Gear!" passes through OnEdited and
    // becomes "Gear!!".
    Tools->EndEdit(false);
    test_driver::DoubleClick(label);
    // The same wait as before shows that the double click also cancelled the delayed edit its
    // first click could have started.
    test_driver::AdvanceClock(GetDoubleClickTime() + 10);
    EXPECT_EQ(edit(), nullptr);
    EXPECT_TRUE(Tools->GetExpanded());
    EXPECT_EQ(Tools->GetText(), "Gear!!");
    const std::vector<std::string> expected = {"editing Tools", "edited Gear",   "editing Gear!",
                                               "editing Gear!", "editing Gear!", "edited Gear!"};
    EXPECT_EQ(log, expected);
}

TEST_F(StdTreeView, CheckBoxesToggleByClickAndSpaceAndSurviveARecreatedWindow)
{
    TTreeView* tree = MakeTree();
    tree->SetCheckBoxes(true);
    Fruit->Expand(false);
    HWND wnd = tree->Handle();
    const TRect row = Apple->DisplayRect(false);
    const TRect label = Apple->DisplayRect(true);
    // The box sits in a strip of its own size plus 3 pixels directly left of the label, and this
    // is the middle of that strip. A size of 13, for instance, would put it 8 pixels left of the
    // label.
    const TPoint box{label.Left - (kTreeCheckBoxSize + 3) / 2, (row.Top + row.Bottom) / 2};
    EXPECT_FALSE(Apple->GetChecked());
    // Check boxes take the place of state images, so a hit on one is reported as a state icon.
    EXPECT_TRUE(tree->GetHitTestInfoAt(box.X, box.Y).Contains(htOnStateIcon));
    test_driver::Click(test_driver::ScreenPointOf(wnd, box));
    EXPECT_TRUE(Apple->GetChecked());
    EXPECT_NE(tree->GetSelected(), Apple);  // the box is not the label
    // The tick is drawn in the window text colour inside the box.
    bool ticked = false;
    // Tries seven neighbouring pixels in the middle row of the box, as the tick crosses that row
    // at a spot the test does not fix.
    for (int dx = -3; dx <= 3 && !ticked; ++dx)
        ticked = test_driver::ReadWindowPixel(wnd, {box.X + dx, box.Y}) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_TRUE(ticked);
    Pear->SetSelected(true);
    tree->SetFocus();
    test_driver::PressKey(VK_SPACE);
    EXPECT_TRUE(Pear->GetChecked());
    test_driver::PressKey(VK_SPACE);
    EXPECT_FALSE(Pear->GetChecked());
    // Saw is inside a collapsed branch, so this also covers the check mark of a node that has no
    // visible row when the window is recreated.
    Saw->SetChecked(true);
    tree->SetShowLines(false);  // recreates the window
    EXPECT_TRUE(Apple->GetChecked());
    EXPECT_TRUE(Saw->GetChecked());
    EXPECT_FALSE(Pear->GetChecked());
}

TEST_F(StdTreeView, APressThatMovesOnDragsTheNodeOnlyInAutomaticMode)
{
    TTreeView* tree = MakeTree();
    int starts = 0;
    tree->OnStartDrag = TStartDragEvent([&](TObject*, TDragObject*&) { ++starts; });
    // Presses on the middle of a label, moves dx pixels right and one down, and releases. The
    // distance decides whether it counts as a click or a drag.
    auto dragFrom = [&](TTreeNode* node, int dx) {
        const TPoint from = test_driver::ScreenPointOf(tree->Handle(), Centre(node->DisplayRect(true)));
        test_driver::Drag(from, {from.X + dx, from.Y + 1});
    };
    dragFrom(Tools, 30);  // manual mode: nothing starts
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(tree->GetDragNode(), nullptr);
    tree->SetDragMode(dmAutomatic);
    dragFrom(Tools, 1);  // within the drag distance: a click that selects
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(tree->GetSelected(), Tools);
    // The drag node is the one under the press. Tools was selected by the click before, so Empty
    // here shows that the selection is not what gets dragged.
    dragFrom(Empty, 30);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(tree->GetDragNode(), Empty);
    tree->SetDropTarget(Fruit);
    EXPECT_EQ(tree->GetDropTarget(), Fruit);
}

TEST_F(StdTreeView, ACutLabelShowsWholeInATipAndTheRowsScrollAcross)
{
    TTreeView* tree = MakeTree();
    tree->SetBounds(10, 10, 90, 150);
    Empty->SetText("a label far too long for this narrow tree");
    HWND wnd = tree->Handle();
    test_driver::PumpUntilIdle();
    // Asks the tree for its tip window on every call, because the tip may not exist yet or may be
    // gone after a setting changes.
    auto tip = [&] { return reinterpret_cast<HWND>(SendMessage(wnd, TVM_GETTOOLTIPS, 0, 0)); };
    const TPoint cut = Centre(Empty->DisplayRect(true));
    // The middle of the long label lies beyond the narrow window, so x is capped at 60 to keep the
    // pointer inside the control and still on the label.
    test_driver::MoveMouse(test_driver::ScreenPointOf(wnd, {std::min(cut.X, 60), cut.Y}));
    ASSERT_NE(tip(), nullptr);
    EXPECT_TRUE(IsWindowVisible(tip()));
    EXPECT_EQ(test_driver::ReadText(tip()), Empty->GetText());
    test_driver::MoveMouse(test_driver::ScreenPointOf(wnd, Centre(Tools->DisplayRect(true))));
    // The short label of Tools fits, so moving onto it only hides the tip.
    EXPECT_FALSE(IsWindowVisible(tip()));
    // The horizontal bar spans the widest row; scrolling moves every row left.
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(wnd, SB_HORZ, &info));
    // The scroll range includes its last value, so the width is nMax + 1: a right edge at 300
    // would mean an nMax of 299. This holds only while nothing is scrolled yet.
    EXPECT_EQ(info.nMax + 1, Empty->DisplayRect(true).Right);
    EXPECT_EQ(int(info.nPage), tree->GetClientWidth());
    const int before = Tools->DisplayRect(true).Left;
    SendMessage(wnd, WM_HSCROLL, SB_RIGHT, 0);
    test_driver::PumpUntilIdle();
    // At the far right the end of the widest label meets the right edge of the client area, so
    // there is no empty space to scroll into.
    EXPECT_EQ(Empty->DisplayRect(true).Right, tree->GetClientWidth());
    // Every row moves by the same scroll position, including those that would fit without
    // scrolling.
    EXPECT_EQ(Tools->DisplayRect(true).Left, before - GetScrollPos(wnd, SB_HORZ));
    // Selecting a row brings its label's start back into view.
    Tools->SetSelected(true);
    EXPECT_GE(Tools->DisplayRect(true).Left, 0);
    // The selection has changed the scroll position, so the earlier point is stale and has to be
    // computed again.
    const TPoint again = Centre(Empty->DisplayRect(true));
    test_driver::MoveMouse(test_driver::ScreenPointOf(wnd, {std::min(again.X, 60), again.Y}));
    ASSERT_TRUE(IsWindowVisible(tip()));
    tree->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(tip())) << "a tree that closes takes its tip along";
    tree->SetVisible(true);
    tree->SetToolTips(false);
    // The handle is fetched again after the visibility and tip settings have changed, since either
    // may have recreated the window that tip() asks.
    wnd = tree->Handle();
    test_driver::MoveMouse(test_driver::ScreenPointOf(wnd, Centre(Empty->DisplayRect(true))));
    EXPECT_EQ(tip(), nullptr);
}

TEST_F(StdTreeView, DrawsCheckBoxesAndAnOpenLabelEdit)
{
    TTreeView* tree = MakeTree();
    tree->SetBounds(10, 10, 220, 170);
    tree->SetCheckBoxes(true);
    tree->FullExpand();
    Apple->SetText("яблоко"_cp);
    Apple->SetChecked(true);
    Blade->SetChecked(true);
    Saw->SetText("пила ручная"_cp);  // a label edited earlier
    Pear->SetSelected(true);
    tree->SetFocus();
    ASSERT_TRUE(Pear->EditText());
    test_driver::TypeText("груша"_cp);
    // The edit is still open here, so the picture shows it over the label with text that is not
    // stored yet.
    test_driver::PumpUntilIdle();
    const std::string path = (std::filesystem::current_path() / "std_tree_view_checks_edit.png").string();
    EXPECT_TRUE(test_driver::Screenshot(path));
    // Passing false stores the typed text, which the last check confirms.
    Pear->EndEdit(false);
    EXPECT_EQ(Pear->GetText(), "груша"_cp);
}
}  // namespace

namespace
{
// A panel on the test root holding one tree view, as a form description holds it.
TPanel* TreeHolder(TPanel* root, const char* name)
{
    // Created without an owner, so the test that asks for a holder deletes it.
    auto* holder = new TPanel(nullptr);
    holder->SetName(name);
    holder->SetParent(root);
    holder->SetBounds(0, 0, 220, 170);
    return holder;
}

// Uses EXPECT and returns an empty list on failure, because a fatal ASSERT cannot be used in a
// function that returns a value.
std::vector<TreeNodeRecord> TreeHolderRecords(TPanel* holder)
{
    auto* tree = dynamic_cast<TTreeView*>(holder->FindComponent("Tree"));
    EXPECT_NE(tree, nullptr);
    return tree != nullptr ? TreeNodeRecordsOf(*tree->GetItems()) : std::vector<TreeNodeRecord>{};
}

// The bytes of a stored node: level, three image indexes, then the text with its length.
std::string TreeNodeBytes(std::int32_t level, std::int32_t textLength, const std::string& text)
{
    TMemoryStream stream;
    // Five little-endian 32-bit fields make 20 bytes before the text, so "abc" gives a record of
    // 23 bytes. The length is a separate argument so that a test can store one that contradicts
    // the text.
    for (std::int32_t field : {level, std::int32_t(1), std::int32_t(-1), std::int32_t(-1), textLength})
        stream.WriteI32LE(field);
    stream.WriteBuffer(text.data(), Longint(text.size()));
    return std::string(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

std::string TreeCountBytes(std::int32_t count)
{
    // The lowest byte goes first: 1 becomes 01 00 00 00. The unsigned copy makes the shifts well
    // defined for -1, which becomes four FF bytes.
    const auto u = std::uint32_t(count);
    return std::string{char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
}
} // namespace

// The nodes go into a form description and come back with their shape, texts and images; the
// view's own settings travel beside them.
TEST_F(StdTreeView, NodesTravelThroughAFormDescription)
{
    TPanel* holder = TreeHolder(FRoot, "Holder");
    // The holder owns the tree, which is what lets FindComponent find it there by name.
    auto* tree = new TTreeView(holder);
    tree->SetName("Tree");
    tree->SetParent(holder);
    tree->SetShowLines(false);
    TTreeNodes* n = tree->GetItems();
    TTreeNode* city = n->Add(nullptr, "Москва"_cp);
    TTreeNode* street = n->AddChild(city, "Тверская"_cp);
    // Image, selected and state indexes are set on different nodes, so a mix-up between the fields
    // would show when the records are compared.
    n->AddChild(street, "дом 7"_cp)->SetImageIndex(3);
    street->SetSelectedIndex(2);
    // An empty text is a valid node and appears as a lone dot in the order below.
    n->AddChild(city, "");
    n->Add(city, "Казань"_cp)->SetStateIndex(1);
    const std::vector<TreeNodeRecord> written = TreeNodeRecordsOf(*n);
    ASSERT_EQ(written.size(), 5u);

    const AnsiString text = WriteComponentText(holder);
    EXPECT_NE(text.find("Items.Data = {"), AnsiString::npos) << text;
    // The second holder starts without a tree. Reading has to create it, together with its nodes
    // and the setting for lines.
    TPanel* again = TreeHolder(FRoot, "Again");
    ReadComponentText(again, text);
    EXPECT_EQ(TreeHolderRecords(again), written);
    auto* read = dynamic_cast<TTreeView*>(again->FindComponent("Tree"));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->GetShowLines());
    EXPECT_EQ(Order(read->GetItems()), std::string("Москва .Тверская ..дом 7 . Казань "_cp));

    // An empty tree writes no nodes and reads back empty.
    n->Clear();
    const AnsiString empty = WriteComponentText(holder);
    // The whole property is left out, not written with a count of zero.
    EXPECT_EQ(empty.find("Items.Data"), AnsiString::npos) << empty;
    delete again;
    delete holder;
}

// Stored nodes that do not hold together are refused whole with one message, bounded by the bytes
// there are.
TEST(TreeNodesData, BrokenBytesAreRefused)
{
    // One valid record of 23 bytes. Most cases wrap it in something wrong, so that a single rule
    // is broken at a time; "a level skipped", for example, goes from level 0 straight to 2.
    const std::string one = TreeNodeBytes(0, 3, "abc");
    struct Case
    {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"no count", ""},
        {"a count the bytes cannot hold", TreeCountBytes(0x7FFFFFFF) + one},
        {"a negative count", TreeCountBytes(-1)},
        {"a record cut short", TreeCountBytes(1) + one.substr(0, one.size() - 1)},
        {"a text longer than the bytes", TreeCountBytes(1) + TreeNodeBytes(0, 1000, "abc")},
        {"a negative text length", TreeCountBytes(1) + TreeNodeBytes(0, -5, "")},
        {"a first node below the top", TreeCountBytes(1) + TreeNodeBytes(1, 3, "abc")},
        {"a level skipped", TreeCountBytes(2) + one + TreeNodeBytes(2, 3, "abc")},
        {"bytes after the last node", TreeCountBytes(1) + one + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream stream;
        stream.WriteBuffer(c.Bytes.data(), Longint(c.Bytes.size()));
        // Writing leaves the position at the end. Without the rewind every case would look like
        // the one with no count and pass for the wrong reason.
        stream.SetPosition(0);
        try {
            ReadTreeNodeRecords(stream);
            // Reached only if the reader accepted the bytes. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Tree view nodes data is not valid");
        }
    }
    // A branch deeper than the bound.
    std::string deep = TreeCountBytes(kMaxTreeNodeLevel + 2);
    // Levels 0 to kMaxTreeNodeLevel + 1 are kMaxTreeNodeLevel + 2 records, which matches the
    // count, and each is one deeper than the last. Depth is thus the only thing wrong.
    for (std::int32_t level = 0; level <= kMaxTreeNodeLevel + 1; ++level)
        deep += TreeNodeBytes(level, 1, "n");
    TMemoryStream stream;
    stream.WriteBuffer(deep.data(), Longint(deep.size()));
    stream.SetPosition(0);
    EXPECT_THROW(ReadTreeNodeRecords(stream), EReadError);
}
