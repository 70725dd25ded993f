/*
 * Checks what happens to item links when one toolbar is merged into another and taken out again.
 * The first test runs a table of item pairs through Merge and UnMerge and reads the outcome from
 * the target's link count. The second merges a visible toolbar of extra items, then works the spin
 * edit through the control created in the target. Both rely on links being appended in order after
 * the target's own, and on UnMerge bringing the count back to one.
 */
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/ribbon/bar_color_combo.h"
#include "controls/ribbon/bar_inplace_sub_item.h"
#include "controls/ribbon/bar_progress_item.h"
#include "controls/ribbon/bar_spin_edit.h"
#include "controls/ribbon/bar_toolbars_list.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
using ExtraItemsMerging = ExtraItems2;

// Two items of one caption merged by caption share one menu only when each accepts the other:
// the toolbars list and the in-place sub-item only their own kind.
TEST_F(ExtraItemsMerging, ListAndInPlaceItemsMergeByCaptionOnlyWithTheirOwnKind)
{
    using Maker = std::function<TdxBarItem*(const char*)>;
    // Each maker gives its item the same caption, so within a pair only the item kinds can decide
    // whether the two merge.
    const Maker toolbarsList = [&](const char* name) { return NewItem<TdxBarToolbarsListItem>(name, "Menu"); };
    const Maker inPlace = [&](const char* name) { return NewItem<TdxBarInPlaceSubItem>(name, "Menu"); };
    const Maker subItem = [&](const char* name) { return NewItem<TdxBarSubItem>(name, "Menu"); };
    struct Case
    {
        const char* Name;
        Maker Target, Source;
        bool Merged;
    } cases[] = {
        {"toolbars lists", toolbarsList, toolbarsList, true},
        {"in-place sub-items", inPlace, inPlace, true},
        {"toolbars list and sub-item", toolbarsList, subItem, false},
        {"sub-item and toolbars list", subItem, toolbarsList, false},
        {"in-place sub-item and sub-item", inPlace, subItem, false},
        {"in-place sub-item and toolbars list", inPlace, toolbarsList, false},
        {"sub-items", subItem, subItem, true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The serial rises once per case and both names share it: target1 with source1, then
        // target2 with source2. Items of earlier cases are not deleted in the loop, so the names
        // must differ.
        const std::string targetName = "target" + std::to_string(++serial);
        const std::string sourceName = "source" + std::to_string(serial);
        TdxBarItem* target = c.Target(targetName.c_str());
        TdxBarItem* source = c.Source(sourceName.c_str());
        target->SetMergeKind(mkMergeByCaption);
        source->SetMergeKind(mkMergeByCaption);
        TdxBar* to = NewBar(("To" + targetName).c_str());
        TdxBar* from = NewBar(("From" + sourceName).c_str());
        to->GetItemLinks()->AddItem(target);
        from->GetItemLinks()->AddItem(source);
        to->Merge(from);
        // A merged pair leaves one link in the target; a refused pair leaves two, the source's
        // link standing beside the target's own.
        EXPECT_EQ(to->GetItemLinks()->Count(), c.Merged ? 1 : 2);
        to->UnMerge(from);
        EXPECT_EQ(to->GetItemLinks()->Count(), 1);
    }
}
}  // namespace

namespace
{
// A toolbar merged into another shows its extra items there with their own controls, which
// follow the item (one value for both places) and go with the unmerge.
TEST_F(ExtraItemsMerging, ExtraItemsOfAMergedToolbarShowAndEditInTheTarget)
{
    auto* colour = NewItem<TdxBarColorCombo>("ccMerged");
    colour->SetWidth(120);
    auto* spin = NewItem<TdxBarSpinEdit>("seMerged");
    spin->SetWidth(80);
    auto* progress = NewItem<TdxBarProgressItem>("piMerged");
    TdxBar* target = Toolbar({NewStatic("stMain", "Main")});
    TdxBar* source = NewBar("Source");
    for (TdxBarItem* item : {static_cast<TdxBarItem*>(colour), static_cast<TdxBarItem*>(spin),
                             static_cast<TdxBarItem*>(progress)})
        source->GetItemLinks()->AddItem(item);
    source->SetDockingStyle(dsTop);
    // The source is shown before the merge, so that finding it hidden afterwards proves the merge
    // hid it.
    source->SetVisible(true);
    target->Merge(source);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(source->GetVisible());
    // The static holds index 0, so the colour combo, spin edit and progress bar follow at 1, 2 and
    // 3 in the order they were added to the source.
    ASSERT_EQ(target->GetItemLinks()->Count(), 4);
    auto* colourControl = dynamic_cast<TdxBarColorComboControl*>(target->GetItemLinks()->GetLink(1)->GetControl());
    auto* spinControl = dynamic_cast<TdxBarSpinEditControl*>(target->GetItemLinks()->GetLink(2)->GetControl());
    ASSERT_NE(colourControl, nullptr);
    ASSERT_NE(spinControl, nullptr);
    EXPECT_NE(dynamic_cast<TdxBarProgressControl*>(target->GetItemLinks()->GetLink(3)->GetControl()), nullptr);
    EXPECT_GT(colourControl->GetItemRect().Width(), 0);
    // Stepping the spin in the merged copy sets the one item's value.
    spin->SetValue(3);
    // The click gives the merged control the focus, which the keys need. Up then steps 3 to 4, and
    // the value is read from the item, not from the control.
    test_driver::Click(CentreOf(spinControl));
    ASSERT_TRUE(spinControl->GetFocused());
    test_driver::PressKey(VK_UP);
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(int(spin->GetValue()), 4);
    target->UnMerge(source);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(target->GetItemLinks()->Count(), 1);
    EXPECT_TRUE(source->GetVisible());
}
}  // namespace
