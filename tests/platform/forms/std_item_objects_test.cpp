/*
 * Checks that objects attached to list and combo box items stay with their strings, and that
 * nested updates delay painting. A table describes both kinds of box, so the same test body runs
 * on each through helpers that find the items by the box's real type. Boxes are filled before or
 * after they get a window, and the results are compared with what the wrapper returns and often
 * with the item data the window itself holds. The fixture's objects serve as distinct addresses to
 * compare.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_list_box.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/list_box_control.h"

#include <functional>

// The objects of list and combo box items, and how updating the items holds back redrawing.

namespace
{
// A box that counts the paintings of its window.
template <class Box>
class TPaintCounting : public Box
{
public:
    explicit TPaintCounting(TComponent* owner) : Box(owner) {}
    void WndProc(TMessage& message) override
    {
        // Counted before the box handles the message, which is then passed on unchanged so that
        // the box still paints and its window is marked as up to date.
        if (message.Msg == WM_PAINT)
            ++Paints;
        Box::WndProc(message);
    }
    int Paints = 0;
};

// What the tests need of either kind of box.
struct BoxKind
{
    const char* Name;
    std::function<TWinControl*(TComponent*)> Make;
    // The message that reads an item's datum straight from the window, past the wrapper; it
    // differs between list and combo boxes.
    UINT GetItemData;
    std::function<void(TWinControl*)> Recreate; // a change of kind that makes a new window
};

// The box must be a list or a combo box, since the second cast is used without a check. SetSorted
// below has the same condition.
TStrings* ItemsOf(TWinControl* box)
{
    if (auto* list = dynamic_cast<TCustomListBox*>(box))
        return list->GetItems();
    return dynamic_cast<TCustomComboBox*>(box)->GetItems();
}

void SetSorted(TWinControl* box, bool sorted)
{
    if (auto* list = dynamic_cast<TCustomListBox*>(box))
        list->SetSorted(sorted);
    else
        dynamic_cast<TCustomComboBox*>(box)->SetSorted(sorted);
}

// AddItemAssignAddStringsAndExchangeCarryObjects picks the other kind by index 0 or 1, so it
// counts on exactly these two rows.
const BoxKind kBoxKinds[] = {
    {"list box", [](TComponent* owner) -> TWinControl* { return new TListBox(owner); }, LB_GETITEMDATA,
     [](TWinControl* box) { dynamic_cast<TListBox*>(box)->SetStyle(lbOwnerDrawFixed); }},
    {"combo box", [](TComponent* owner) -> TWinControl* { return new TComboBox(owner); }, CB_GETITEMDATA,
     [](TWinControl* box) { dynamic_cast<TComboBox*>(box)->SetStyle(csDropDownList); }},
};

class StdItemObjects : public StdControlsRootTest
{
protected:
    // Giving the box a parent is what gets it a window, so calling this before or after filling
    // the box decides which path a test takes.
    void Place(TWinControl* box)
    {
        box->SetParent(FRoot);
        box->SetBounds(10, 10, 150, 100);
        test_driver::PumpUntilIdle();
    }
    // The items only refer to these objects and do not own them: boxes are deleted while the
    // objects live on and are used again.
    TObject FPear, FApple, FFig, FPlum;
};

TEST_F(StdItemObjects, ObjectsFollowTheirStringsThroughSortingInsertingAndANewWindow)
{
    for (const BoxKind& kind : kBoxKinds) {
        // Filled with the window in place, the items go to it directly; filled earlier, they must
        // be kept and handed over when it is made.
        for (const bool windowFirst : {false, true}) {
            SCOPED_TRACE(std::string(kind.Name) + (windowFirst ? ", window first" : ", window later"));
            TWinControl* box = kind.Make(FRoot);
            SetSorted(box, true);
            if (windowFirst)
                Place(box);
            TStrings* items = ItemsOf(box);
            items->AddObject("pear", &FPear);
            items->AddObject("apple", &FApple);
            // Index 0 would put "fig" before "apple", but the box is sorted and "apple" is
            // expected first: the sort order wins over the index asked for.
            items->InsertObject(0, "fig", &FFig);
            items->InsertObject(3, "plum", nullptr);
            // "plum" went in without an object and gets it here, looked up by its text because
            // sorting decides the position.
            items->PutObject(items->IndexOf("plum"), &FPlum);
            if (!windowFirst)
                Place(box);

            const std::pair<const char*, TObject*> expected[] = {
                {"apple", &FApple}, {"fig", &FFig}, {"pear", &FPear}, {"plum", &FPlum}};
            // ASSERT inside the lambda leaves only the lambda, so after a wrong count the item
            // checks are skipped but the test itself goes on.
            auto expectItems = [&](const char* when) {
                ASSERT_EQ(items->Count(), 4) << when;
                for (Integer i = 0; i < 4; ++i) {
                    EXPECT_EQ(items->Strings(i), expected[i].first) << when;
                    EXPECT_EQ(items->Objects(i), expected[i].second) << when << ", item " << i;
                    EXPECT_EQ(SendMessage(box->GetHandle(), kind.GetItemData, WPARAM(i), 0),
                              reinterpret_cast<LRESULT>(expected[i].second))
                        << when << ": the object is the window's item data";
                }
            };
            expectItems("placed");
            // The new style replaces the window, so strings and objects must both be carried
            // across in the same order.
            kind.Recreate(box);
            test_driver::PumpUntilIdle();
            expectItems("in a new window");
            // With four items, 4 is the first index past the end.
            EXPECT_THROW(items->Objects(4), EStringListError);
            EXPECT_THROW(items->Objects(-1), EStringListError);
            EXPECT_THROW(items->PutObject(-1, &FFig), EStringListError);
            // The window's error answer is also a datum an item may hold: it reads back as one.
            items->PutObject(3, ObjectFromInteger(-1));
            // The error answer is -1 for both kinds of box, so a read that judged by the value
            // alone would throw here although index 3 is valid.
            EXPECT_EQ(IntegerFromObject(items->Objects(3)), -1);
            // The root panel owns the box, but deleting it now leaves the panel free for the next
            // round.
            delete box;
        }
    }
}

TEST_F(StdItemObjects, AddItemAssignAddStringsAndExchangeCarryObjects)
{
    TStringList source;
    source.AddObject("one", &FPear);
    source.AddObject("two", &FApple);
    for (const BoxKind& kind : kBoxKinds) {
        SCOPED_TRACE(kind.Name);
        TWinControl* box = kind.Make(FRoot);
        Place(box);
        TStrings* items = ItemsOf(box);
        items->Add("old");
        // SetStrings replaces the content, so "old" does not appear in the text expected below.
        items->SetStrings(source);
        if (auto* list = dynamic_cast<TCustomListBox*>(box))
            list->AddItem("three", &FFig);
        else
            dynamic_cast<TCustomComboBox*>(box)->AddItem("three", &FFig);
        items->AddStrings(source);
        // Before this the items are one, two, three, one, two. Swapping 0 and 2 gives three, two,
        // one, one, two, and the objects must move along; equal strings are kept as separate
        // items.
        items->Exchange(0, 2);

        EXPECT_EQ(items->Text(), "three\r\ntwo\r\none\r\none\r\ntwo\r\n");
        const TObject* expected[] = {&FFig, &FApple, &FPear, &FPear, &FApple};
        for (Integer i = 0; i < 5; ++i)
            EXPECT_EQ(items->Objects(i), expected[i]) << "item " << i;

        // A copy into a box of the other kind takes the objects too.
        TWinControl* other = kBoxKinds[&kind == &kBoxKinds[0] ? 1 : 0].Make(FRoot);
        Place(other);
        // Strings and objects are read from the first box, so it has to stay alive until the copy
        // is done.
        ItemsOf(other)->SetStrings(*items);
        for (Integer i = 0; i < 5; ++i)
            EXPECT_EQ(ItemsOf(other)->Objects(i), expected[i]) << "copied item " << i;
        delete other;
        delete box;
    }
}

// Rows added together land as the same rows added one at a time, with or without a window yet,
// sorted or not.
TEST_F(StdItemObjects, ListRowsAddedTogetherAreTheRowsAddedOneAtATime)
{
    const std::pair<AnsiString, TObject*> rows[] = {{"pear", &FPear}, {"apple", &FApple}, {"fig", &FFig}, {"plum", nullptr}};
    for (const bool sorted : {false, true}) {
        for (const bool windowFirst : {false, true}) {
            SCOPED_TRACE(std::string(sorted ? "sorted" : "unsorted") + (windowFirst ? ", window first" : ", window later"));
            // The first box gets the rows one at a time and serves as the model for the second,
            // which gets them in one call.
            TListBox* boxes[2] = {new TListBox(FRoot), new TListBox(FRoot)};
            for (TListBox* box : boxes) {
                box->SetSorted(sorted);
                // An item already present makes the joint call fit its rows in with it. Sorted,
                // the result is apple, fig, old, pear, plum; unsorted, "old" stays first.
                box->AddItem("old", &FPlum);
                if (windowFirst)
                    Place(box);
            }
            for (const auto& [text, object] : rows)
                boxes[0]->AddItem(text, object);
            boxes[1]->AddItems(rows);
            for (TListBox* box : boxes)
                if (!windowFirst)
                    Place(box);
            TStrings* one = boxes[0]->GetItems();
            TStrings* together = boxes[1]->GetItems();
            // One old item and four rows make five. The count is asserted first because the loop
            // below reads all five positions.
            ASSERT_EQ(together->Count(), 5);
            EXPECT_EQ(together->Text(), one->Text());
            for (Integer i = 0; i < 5; ++i) {
                EXPECT_EQ(together->Objects(i), one->Objects(i)) << "item " << i;
                // The second box's window is compared with the first box's objects, so a datum
                // that was lost or attached to the wrong row shows up even if the texts agree. A
                // row without an object must read as 0.
                EXPECT_EQ(SendMessage(boxes[1]->GetHandle(), LB_GETITEMDATA, WPARAM(i), 0),
                          reinterpret_cast<LRESULT>(one->Objects(i)))
                    << "item " << i;
            }
            delete boxes[0];
            delete boxes[1];
        }
    }
}

// Fills a box inside two nested updates and pumps after each step, so that any painting already
// due would be delivered and counted.
template <class Box>
void ExpectOnePaintAfterTheUpdate(TPanel* root, const char* name)
{
    SCOPED_TRACE(name);
    auto* box = new TPaintCounting<Box>(root);
    box->SetParent(root);
    box->SetBounds(10, 10, 150, 100);
    test_driver::PumpUntilIdle();
    // The paints of the newly shown window are done by now and must not count.
    box->Paints = 0;

    box->GetItems()->BeginUpdate();
    box->GetItems()->BeginUpdate();
    for (const char* item : {"red", "green", "blue"})
        box->GetItems()->Add(item);
    // Selecting an item would also call for a repaint, and it is held back like the additions.
    box->SetItemIndex(1);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(box->Paints, 0) << "no painting while updating";
    box->GetItems()->EndUpdate();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(box->Paints, 0) << "an inner EndUpdate does not end the update";
    box->GetItems()->EndUpdate();
    test_driver::PumpUntilIdle();
    // The three additions and the selection end in a single paint because the window is redrawn
    // once for all of them.
    EXPECT_EQ(box->Paints, 1) << "one painting after the update";
    EXPECT_EQ(box->GetItems()->Count(), 3);
    delete box;
}

TEST_F(StdItemObjects, UpdatingTheItemsHoldsBackPaintingUntilTheLastEndUpdate)
{
    ExpectOnePaintAfterTheUpdate<TListBox>(FRoot, "list box");
    ExpectOnePaintAfterTheUpdate<TComboBox>(FRoot, "combo box");
}

} // namespace
