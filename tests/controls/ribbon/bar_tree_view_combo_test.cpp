/*
 * Tests a bar combo whose drop-down is a tree, and the dialog that offers the same choice. The
 * fixture builds a five-node tree, keeps pointers to its nodes, and can put the combo on a toolbar
 * and open it with a real click. Tests of sizes, events, text and streaming work on the combo
 * alone; those of choosing drive the mouse and keyboard and pump messages before checking. The
 * dialog runs inside Click, so whatever has to happen in it is queued beforehand and its findings
 * are copied to locals.
 */
#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/ribbon/bar_tree_view_combo.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_buttons.h"
#include "platform/rtl/collation.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace std::string_literals;

// Each test makes one combo: a second NewCombo call would overwrite the node pointers. The nodes
// belong to the combo's items, so a pointer is good only while its node exists.
class TreeViewCombo : public ExtraItems
{
protected:
    // Moscow (Arbat, Tverskaya (Pushkin square)), Kazan, on a toolbar.
    TdxBarTreeViewCombo* NewCombo()
    {
        auto* combo = NewItem<TdxBarTreeViewCombo>("tcCity", "Город"_cp.c_str());
        TTreeNodes* n = combo->GetItems();
        Moscow = n->Add(nullptr, "Москва"_cp);
        Arbat = n->AddChild(Moscow, "Арбат"_cp);
        Tverskaya = n->AddChild(Moscow, "Тверская"_cp);
        Square = n->AddChild(Tverskaya, "Пушкинская площадь"_cp);
        Kazan = n->Add(nullptr, "Казань"_cp);
        return combo;
    }
    // Puts the combo on a toolbar, which gives it a control, and returns that control. Callers
    // that go on to use it directly assert that it is not null.
    TdxBarTreeViewComboControl* Shown(TdxBarTreeViewCombo* combo)
    {
        Toolbar({combo});
        return ControlOf<TdxBarTreeViewComboControl>(combo);
    }
    // A click on the combo (without an editor the whole control is its button) drops it down.
    void DropDown(TdxBarTreeViewComboControl* control)
    {
        // The point lies 6 pixels in from the right edge at mid-height, in the bar window's client
        // coordinates, and is converted to the screen for the click. The ASSERT at the end leaves
        // only this helper when it fails; the calling test carries on.
        const TRect r = control->GetItemRect();
        test_driver::Click(test_driver::ScreenPointOf(control->GetBarControl()->Handle(),
                                                      {r.Right - 6, (r.Top + r.Bottom) / 2}));
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(control->GetDroppedDown());
    }
    static TPoint ScreenOf(TdxBarTreeView* tree, const TPoint& client)
    {
        return test_driver::ScreenPointOf(tree->Handle(), client);
    }
    static TPoint LabelOf(TTreeNode* node)
    {
        // DisplayRect(true) covers the text alone, so a point 4 pixels inside it misses the expand
        // button and the picture. The node must be on show, with its parents expanded, for the
        // rectangle to mean anything.
        const TRect r = node->DisplayRect(true);
        return ScreenOf(static_cast<TdxBarTreeView*>(node->GetTreeView()), {r.Left + 4, (r.Top + r.Bottom) / 2});
    }
    TTreeNode *Moscow = nullptr, *Arbat = nullptr, *Tverskaya = nullptr, *Square = nullptr, *Kazan = nullptr;
};

TEST_F(TreeViewCombo, DropDownSizesAreAtLeastAHundred)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    EXPECT_EQ(combo->GetDropDownWidth(), 150);
    EXPECT_EQ(combo->GetDropDownHeight(), 200);
    // Below, at and above the limit: 50 is raised to 100, while 100 and 240 are kept as given.
    // Width and height follow the same rule.
    for (auto [asked, kept] : {std::pair{50, 100}, std::pair{100, 100}, std::pair{240, 240}}) {
        combo->SetDropDownWidth(asked);
        combo->SetDropDownHeight(asked);
        EXPECT_EQ(combo->GetDropDownWidth(), kept);
        EXPECT_EQ(combo->GetDropDownHeight(), kept);
    }
}

TEST_F(TreeViewCombo, TheTreesEventsReachTheCombosHandlers)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    // Each handler appends its name and the node's text, so one comparison checks which events
    // came, for which node and in what order.
    std::vector<std::string> events;
    const auto log = [&events](const char* what, TTreeNode* node) {
        events.push_back(std::string(what) + " " + node->GetText().c_str());
    };
    combo->OnExpanding = TTVExpandingEvent([&](TObject*, TTreeNode* node, bool& allow) {
        log("expanding", node);
        // Refuses Тверская alone, which is why the expected list has an "expanding" for it with no
        // "expanded" after it.
        allow = node != Tverskaya;
    });
    combo->OnExpanded = TTVExpandedEvent([&](TObject*, TTreeNode* node) { log("expanded", node); });
    combo->OnCollapsing =
        TTVCollapsingEvent([&](TObject*, TTreeNode* node, bool&) { log("collapsing", node); });
    combo->OnCollapsed = TTVExpandedEvent([&](TObject*, TTreeNode* node) { log("collapsed", node); });
    combo->OnChanging = TTVChangingEvent([&](TObject*, TTreeNode* node, bool&) { log("changing", node); });
    TdxBarTreeView* tree = combo->GetTreeView();
    // Gives the tree its window without a toolbar or a drop-down, so that the calls below go
    // through the real tree control.
    tree->HandleNeeded();
    // The false argument keeps the expansion to this one node; a recursive one would add events
    // for Тверская here.
    Moscow->Expand(false);
    Tverskaya->Expand(false);
    Moscow->Collapse(false);
    tree->SetSelected(Kazan);
    const std::vector<std::string> expected{
        "expanding "s + "Москва"_cp.c_str(),   "expanded "s + "Москва"_cp.c_str(),
        "expanding "s + "Тверская"_cp.c_str(), "collapsing "s + "Москва"_cp.c_str(),
        "collapsed "s + "Москва"_cp.c_str(),   "changing "s + "Казань"_cp.c_str()};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(Tverskaya->GetExpanded()) << "the combo's handler refused it";

    // Sorting asks the combo's OnCompare: here the reverse of the names.
    combo->OnCompare = TTVCompareEvent([](TObject*, TTreeNode* a, TTreeNode* b, Integer, Integer& compare) {
        compare = AnsiCompareText(b->GetText(), a->GetText());
    });
    // Assigning the sort type sorts the nodes, so OnCompare must be in place first. With its
    // arguments swapped, Тверская comes before Арбат.
    combo->SetSortType(stText);
    EXPECT_EQ(Moscow->GetFirstChild(), Tverskaya);
}

// The nodes travel with the combo through a form description, shape, images and texts, and the
// stored text finds its node among them once the combo is read.
TEST_F(TreeViewCombo, TheNodesAndTheChosenNodeReadBackFromAFormDescription)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    // Values other than the defaults, on the deepest node, so that a lost index or a flattened
    // level would show in the record comparison.
    Square->SetImageIndex(3);
    Square->SetStateIndex(1);
    combo->SelectNode(Square);
    const AnsiString written = WriteComponentText(Form);
    EXPECT_NE(written.find("Items.Data"), AnsiString::npos) << written;

    TBarsTestForm again(nullptr);
    ReadComponentText(&again, written);
    auto* read = dynamic_cast<TdxBarTreeViewCombo*>(again.FindComponent("tcCity"));
    ASSERT_NE(read, nullptr);
    // The second form has nodes of its own, so records and texts are compared and not pointers.
    // Writing the second form again must give the identical text, which shows that nothing was
    // dropped or added on the way.
    EXPECT_EQ(TreeNodeRecordsOf(*read->GetItems()), TreeNodeRecordsOf(*combo->GetItems()));
    ASSERT_NE(read->GetSelectedNode(), nullptr);
    EXPECT_EQ(read->GetSelectedNode()->GetText(), "Пушкинская площадь"_cp);
    EXPECT_EQ(WriteComponentText(&again), written);
}

TEST_F(TreeViewCombo, TextFindsItsNodeInAnyCaseAndFollowsItsRenameAndDeletion)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    int changes = 0;
    combo->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    combo->SetText("пушкинская ПЛОЩАДЬ"_cp);
    EXPECT_EQ(combo->GetSelectedNode(), Square);
    // The match ignores case, but the text stays as typed and does not take the node's spelling.
    EXPECT_EQ(combo->GetText(), "пушкинская ПЛОЩАДЬ"_cp);
    combo->SetText("Самара"_cp);
    // A text that matches no node is kept and simply leaves no node selected.
    EXPECT_EQ(combo->GetSelectedNode(), nullptr);
    EXPECT_EQ(combo->GetText(), "Самара"_cp);
    combo->SelectNode(Arbat);
    EXPECT_EQ(combo->GetText(), "Арбат"_cp);
    Arbat->SetText("Старый Арбат"_cp);
    EXPECT_EQ(combo->GetText(), "Старый Арбат"_cp);
    Kazan->SetText("Казань-2"_cp);  // not the selected node: the text stays
    EXPECT_EQ(combo->GetText(), "Старый Арбат"_cp);
    // One change each for the two SetText calls, SelectNode and the rename of the selected Арбат;
    // renaming Казань adds none.
    EXPECT_EQ(changes, 4);
    // Deleting Москва takes its whole branch, including the selected Арбат, so the selection must
    // become null. Arbat, Tverskaya and Square dangle from here on; only Kazan may still be used.
    Moscow->Delete();
    EXPECT_EQ(combo->GetSelectedNode(), nullptr);
    combo->SetText("КАЗАНЬ-2"_cp);
    EXPECT_EQ(combo->GetSelectedNode(), Kazan);
}

TEST_F(TreeViewCombo, DroppingDownExpandsAllAndSelectsTheShownNode)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    combo->SetFullExpand(true);
    combo->SetText("Тверская"_cp);
    TdxBarTreeViewComboControl* control = Shown(combo);
    ASSERT_NE(control, nullptr);
    DropDown(control);
    TdxBarTreeView* tree = combo->GetTreeView();
    ASSERT_TRUE(combo->GetDroppedDown());
    EXPECT_TRUE(IsWindowVisible(tree->Handle()));
    // The drop-down must lie above other windows, its own form included, hence the topmost style.
    EXPECT_NE(GetWindowLong(tree->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(Tverskaya->GetExpanded());
    EXPECT_EQ(tree->GetSelected(), Tverskaya);
    // A node hidden under a collapsed parent has no row, so a height above zero shows that the
    // branch is open down to its third level.
    EXPECT_GT(Square->DisplayRect(false).Height(), 0);
    // The frame: a grip strip with a size grip and a close button; the grip resizes.
    EXPECT_GT(tree->GetGripRect().Width(), 0);
    EXPECT_GT(tree->GetCloseRect().Width(), 0);
    const TRect grip = tree->GetGripRect();
    // WM_NCHITTEST takes screen coordinates, and the grip rectangle is passed without conversion
    // because it already is in them. The same goes for the close rectangle clicked below.
    const LRESULT hit = SendMessage(tree->Handle(), WM_NCHITTEST, 0,
                                    MAKELPARAM(WORD((grip.Left + grip.Right) / 2), WORD((grip.Top + grip.Bottom) / 2)));
    // The expected code comes from the corner the tree reports, so the check holds whichever
    // corner carries the grip.
    EXPECT_EQ(hit, GripCornerToHitTest(TcxGripCorner(tree->GetGripCorner())));
    // The close button closes it.
    const TRect close = tree->GetCloseRect();
    test_driver::Click(TPoint{(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2});
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(IsWindowVisible(tree->Handle()));
    // Closing with the button chooses nothing new: the node found from the text is still the
    // selected one.
    EXPECT_EQ(combo->GetSelectedNode(), Tverskaya);
}

TEST_F(TreeViewCombo, SingleClickChoosingTakesALabelButNotAnExpandButton)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    combo->SetChooseByDblClick(false);
    std::vector<AnsiString> asked;
    // Records each node the combo asks about, so the test can tell a click that was refused from
    // one that never counted as a choice. Only Казань is refused.
    combo->OnCanSelectNode = TdxBarTreeViewComboCanSelectNodeEvent([&](TdxBarTreeViewCombo*, TTreeNode* node, bool& can) {
        asked.push_back(node->GetText());
        can = node != Kazan;
    });
    TdxBarTreeViewComboControl* control = Shown(combo);
    DropDown(control);
    TdxBarTreeView* tree = combo->GetTreeView();
    // The expand button of Moscow opens its branch and chooses nothing.
    const TRect moscow = Moscow->DisplayRect(false);
    // Half an indent from the left edge is the middle of the expand button column for a node at
    // the root, well short of the label.
    test_driver::Click(ScreenOf(tree, {tree->GetIndent() / 2, (moscow.Top + moscow.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Moscow->GetExpanded());
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_TRUE(asked.empty());
    // A refused node stays open.
    test_driver::Click(LabelOf(Kazan));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetSelectedNode(), nullptr);
    // Арбат can be clicked only because the expand button opened Москва above; the steps of this
    // test depend on that order.
    test_driver::Click(LabelOf(Arbat));
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetSelectedNode(), Arbat);
    EXPECT_EQ(combo->GetText(), "Арбат"_cp);
    // One question per label click, in click order, and none for the expand button.
    EXPECT_EQ(asked, (std::vector<AnsiString>{"Казань"_cp, "Арбат"_cp}));
}

TEST_F(TreeViewCombo, DoubleClickChoosingIgnoresASingleClick)
{
    // ChooseByDblClick is left alone here, so this test also pins its default: a double click is
    // needed.
    TdxBarTreeViewCombo* combo = NewCombo();
    TdxBarTreeViewComboControl* control = Shown(combo);
    DropDown(control);
    test_driver::Click(LabelOf(Kazan));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(combo->GetDroppedDown());
    // The single click moves the selection inside the tree, yet the drop-down stays open and
    // nothing is chosen.
    EXPECT_EQ(combo->GetTreeView()->GetSelected(), Kazan);
    test_driver::DoubleClick(LabelOf(Kazan));
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetText(), "Казань"_cp);
    // Enter, forwarded from the bar, chooses too.
    DropDown(control);
    // The tree reopens on Казань, the node just chosen. Москва is still collapsed, so it is the
    // row directly above and one step up reaches it. The keys are sent straight to the tree's
    // window, whatever has the keyboard focus.
    SendMessage(combo->GetTreeView()->Handle(), WM_KEYDOWN, VK_UP, 0);
    SendMessage(combo->GetTreeView()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetText(), "Москва"_cp);
}

TEST_F(TreeViewCombo, TheDialogChoosesAndItsSizeCarriesToTheNextDropDown)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    combo->SetText("казань"_cp);
    combo->SetFullExpand(true);
    TdxBarTreeView* dropDown = combo->GetTreeView();
    // The client size is read from a real window, so the window is made first; these numbers are
    // the base for the later comparisons.
    dropDown->HandleNeeded();
    const int dropWidth = dropDown->GetClientWidth(), dropHeight = dropDown->GetClientHeight();
    TSize dialogTree{}, dialogClient{}, grown{};
    AnsiString caption;
    AnsiString selectedAtStart;
    // Queued before Click, because Click returns only once the dialog has closed. The action runs
    // while the dialog is up and copies what it sees into the locals, since DialogForm is null
    // again afterwards.
    test_driver::QueueIdleAction([&] {
        ASSERT_NE(combo->DialogForm, nullptr);
        caption = combo->DialogForm->GetCaption();
        TdxBarTreeView* tree = combo->DialogTreeView;
        dialogTree = {tree->GetClientWidth(), tree->GetClientHeight()};
        dialogClient = {combo->DialogForm->GetClientWidth(), combo->DialogForm->GetClientHeight()};
        selectedAtStart = tree->GetSelected() != nullptr ? tree->GetSelected()->GetText() : AnsiString("none");
        // Larger by 60 x 40, then Тверская chosen with OK.
        SetControlClientSize(combo->DialogForm, dialogClient.cx + 60, dialogClient.cy + 40);
        // The buttons keep their size, so the tree takes the whole growth: 60 more in width and 40
        // more in height.
        grown = {tree->GetClientWidth(), tree->GetClientHeight()};
        // Looked up by text because the dialog has its own tree view. The check on GetSelectedNode
        // below shows that the choice lands on the matching node of the combo, Tverskaya.
        tree->SetSelected(tree->FindNode("Тверская"_cp));
        test_driver::Click(combo->DialogOKButton->Handle());
    });
    combo->Click();
    // Drops an action that did not run, which would otherwise fire later with references to locals
    // that are gone.
    test_driver::ClearIdleActions();
    EXPECT_EQ(caption, "Select item");
    EXPECT_EQ(dialogTree.cx, dropWidth);
    EXPECT_EQ(dialogTree.cy, dropHeight);
    EXPECT_EQ(selectedAtStart, "Казань"_cp);
    EXPECT_EQ(grown.cx, dropWidth + 60);
    EXPECT_EQ(grown.cy, dropHeight + 40);
    EXPECT_EQ(combo->GetText(), "Тверская"_cp);
    EXPECT_EQ(combo->GetSelectedNode(), Tverskaya);
    EXPECT_EQ(dropDown->GetClientWidth(), dropWidth + 60);
    EXPECT_EQ(dropDown->GetClientHeight(), dropHeight + 40);
    EXPECT_EQ(combo->DialogForm, nullptr);
    // Cancelled, the text stays and the size still carries.
    test_driver::QueueIdleAction([&] {
        // Here the tree itself is resized and not the form, and the new size must reach the
        // drop-down although the dialog is cancelled.
        SetControlClientSize(combo->DialogTreeView, 150, 120);
        test_driver::Click(combo->DialogCancelButton->Handle());
    });
    combo->Click();
    test_driver::ClearIdleActions();
    EXPECT_EQ(combo->GetText(), "Тверская"_cp);
    EXPECT_EQ(dropDown->GetClientWidth(), 150);
    EXPECT_EQ(dropDown->GetClientHeight(), 120);
}

// A label wider than the trees brings no scroll bar across in the drop-down or in the dialog: the
// client size each shows is the one the other carries, to the pixel, both ways.
TEST_F(TreeViewCombo, LongLabelsBringNoScrollBarAcrossSoTheSizeCarriesBothWays)
{
    TdxBarTreeViewCombo* combo = NewCombo();
    // Far wider than the default tree, and put on show by the full expansion below, so a tree that
    // could scroll sideways would do so.
    combo->GetItems()->AddChild(Kazan, "Улица Большая Красная, дом сорок семь, второй подъезд"_cp);
    combo->SetFullExpand(true);
    TdxBarTreeViewComboControl* control = Shown(combo);
    ASSERT_NE(control, nullptr);
    // Windows keeps WS_HSCROLL set while the bar is shown. Such a bar would take its height out of
    // the client area, and the two sizes would no longer agree.
    const auto scrollsAcross = [](TdxBarTreeView* tree) { return (GetWindowLong(tree->Handle(), GWL_STYLE) & WS_HSCROLL) != 0; };
    const auto clientOf = [](TdxBarTreeView* tree) { return TSize{tree->GetClientWidth(), tree->GetClientHeight()}; };

    DropDown(control);
    TdxBarTreeView* dropDown = combo->GetTreeView();
    EXPECT_FALSE(scrollsAcross(dropDown)) << "the drop-down";
    const TSize dropped = clientOf(dropDown);
    test_driver::PressKey(VK_ESCAPE);
    ASSERT_FALSE(control->GetDroppedDown());

    // Starts as true, and the sizes start at zero, so the test fails if the queued action never
    // runs.
    bool dialogScrolls = true;
    TSize shown{}, resized{};
    test_driver::QueueIdleAction([&] {
        TdxBarTreeView* tree = combo->DialogTreeView;
        dialogScrolls = scrollsAcross(tree);
        shown = clientOf(tree);
        // Narrower by 30 and taller by 24: opposite signs, so a swap of width and height or a
        // one-way adjustment would be caught.
        SetControlClientSize(combo->DialogForm, combo->DialogForm->GetClientWidth() - 30,
                             combo->DialogForm->GetClientHeight() + 24);
        resized = clientOf(tree);
        test_driver::Click(combo->DialogCancelButton->Handle());
    });
    combo->Click();
    test_driver::ClearIdleActions();
    EXPECT_FALSE(dialogScrolls) << "the dialog";
    EXPECT_EQ(shown.cx, dropped.cx);
    EXPECT_EQ(shown.cy, dropped.cy);
    EXPECT_EQ(resized.cx, dropped.cx - 30);
    EXPECT_EQ(resized.cy, dropped.cy + 24);

    // The way back: the drop-down must open with the client size the cancelled dialog ended with.
    DropDown(control);
    EXPECT_FALSE(scrollsAcross(dropDown));
    EXPECT_EQ(clientOf(dropDown).cx, resized.cx);
    EXPECT_EQ(clientOf(dropDown).cy, resized.cy);
    test_driver::PressKey(VK_ESCAPE);
}

// The layout is plain arithmetic on the character size and the tree size, so no window or fixture
// is needed. In the first row the width is 5 + 146 + 5 + 84 + 5 = 245 and the height 5 + 196 + 5 =
// 206. The button width is 12 character widths in both rows: 84 for 7 and 72 for 6.
TEST(TreeViewComboDialog, LayoutFollowsTheZeroAndTheTree)
{
    struct Case
    {
        int CharW, CharH, TreeW, TreeH;
        int ButtonW, ButtonH, Gap, ClientW, ClientH;
    } cases[] = {
        {7, 13, 146, 196, 84, 22, 5, 245, 206},
        {6, 14, 200, 100, 72, 23, 5, 287, 110},
    };
    for (const Case& c : cases) {
        const auto l = TdxBarTreeViewCombo::CalcDialogLayout(c.CharW, c.CharH, c.TreeW, c.TreeH);
        EXPECT_EQ(l.ButtonWidth, c.ButtonW);
        EXPECT_EQ(l.ButtonHeight, c.ButtonH);
        EXPECT_EQ(l.Gap, c.Gap);
        EXPECT_EQ(l.ClientWidth, c.ClientW);
        EXPECT_EQ(l.ClientHeight, c.ClientH);
        // The buttons stand in a column right of the tree, so OK starts at 5 + 146 + 5 = 156 in
        // the first row, with Cancel one gap below it.
        EXPECT_EQ(l.OkButton.Left, c.Gap + c.TreeW + c.Gap);
        EXPECT_EQ(l.CancelButton.Top, l.OkButton.Bottom + c.Gap);
        // Laying out for the client size gives the same tree back.
        const auto back = TdxBarTreeViewCombo::LayoutForClient(c.CharW, c.CharH, c.ClientW, c.ClientH);
        // The two functions must be inverses. Otherwise a dialog opened for a given tree size
        // would lay its tree out at another size on the first resize.
        EXPECT_EQ(back.Tree, l.Tree);
        EXPECT_EQ(back.OkButton, l.OkButton);
    }
}

TEST_F(TreeViewCombo, AClientSizeThatCannotHoldIsSetOnceAndLeftAsTheControlAllows)
{
    // A window whose size is kept at least 100 x 100 cannot take a 20 x 20 client area: the size
    // is asked for once and the call returns.
    TdxBarTreeViewCombo* combo = NewCombo();
    TdxBarTreeView* tree = combo->GetTreeView();
    tree->HandleNeeded();
    int sizeChanges = 0;
    // Counts the size changes the tree goes through; a call that kept retrying for the unreachable
    // size would show up here.
    tree->OnResize = TNotifyEvent([&](TObject*) { ++sizeChanges; });
    tree->GetConstraints()->SetMinWidth(100);
    tree->GetConstraints()->SetMinHeight(100);
    SetControlClientSize(tree, 20, 20);
    EXPECT_GE(tree->GetWidth(), 100);
    EXPECT_LE(sizeChanges, 1);
    // A size within the limits must still be met exactly, in client pixels, after the request that
    // could not be.
    SetControlClientSize(tree, 180, 150);
    EXPECT_EQ(tree->GetClientWidth(), 180);
    EXPECT_EQ(tree->GetClientHeight(), 150);
}
}  // namespace
