/*
 * Checks the change-event catcher, the edit data object and the neutral data binding, each
 * attached to an editor on a form. The fixture turns the editor's two change notices into strings
 * in Fired, so a test sees which events came, how often and in what order. The catcher is driven
 * by hand through its lock count and pending flags. The other two are checked by passing values
 * through the editor or by deleting it.
 */
#include "controls/editors/edit_binding.h"

#include "tests/controls/editors/custom_edit_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class EditBindingTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since AddEdit and the form it uses come from that base.
        EditFormTest::SetUp();
        Edit = AddEdit(10, 10);
        TcxCustomEditProperties* properties = Edit->GetProperties();
        properties->OnChange = TNotifyEvent([this](TObject*) { Fired.push_back("change"); });
        properties->OnEditValueChanged = TNotifyEvent([this](TObject*) { Fired.push_back("edit value changed"); });
    }

    TTestEdit* Edit = nullptr;
    std::vector<std::string> Fired;
};

} // namespace

TEST_F(EditBindingTest, CatcherFiresWhatWasCollectedOnceAtTheOutermostUnlock)
{
    TcxEditChangeEventsCatcher catcher(Edit);
    catcher.Lock(true);
    catcher.Lock(true);
    // The lock count is 2 here. The flags are set by hand in place of real edits, then the first
    // unlock takes the count to 1 and keeps them, and the second takes it to 0 and fires both.
    catcher.OnChangeEvent = true;
    catcher.OnEditValueChangedEvent = true;
    catcher.Lock(false, /*invoke=*/true);
    EXPECT_TRUE(Fired.empty()) << "an inner unlock fires nothing";
    EXPECT_TRUE(catcher.IsLocked());
    catcher.Lock(false, /*invoke=*/true);
    EXPECT_EQ(Fired, (std::vector<std::string>{"change", "edit value changed"}));
    EXPECT_FALSE(catcher.IsLocked());

    catcher.Lock(false, /*invoke=*/true);
    EXPECT_EQ(Fired.size(), 2u) << "an unlock at count 0 does nothing";
}

TEST_F(EditBindingTest, CatcherUnlockWithoutInvokeDropsTheEvents)
{
    TcxEditChangeEventsCatcher catcher(Edit);
    catcher.Lock(true);
    catcher.OnChangeEvent = true;
    // This unlock brings the count to 0 and throws the pending flag away, so the invoking unlock
    // further down has nothing to fire either.
    catcher.Lock(false, /*invoke=*/false);
    EXPECT_TRUE(Fired.empty());

    catcher.Lock(true);
    EXPECT_FALSE(catcher.OnChangeEvent) << "a new lock starts with nothing pending";
    catcher.Lock(false, /*invoke=*/true);
    EXPECT_TRUE(Fired.empty());
}

TEST_F(EditBindingTest, EditDataForgetsAnEditorThatGoes)
{
    auto data = std::make_unique<TcxCustomEditData>(Edit);
    EXPECT_EQ(data->GetEdit(), Edit);
    EXPECT_TRUE(data->IsCleared()) << "data that is not the editor's current data stays cleared";
    // The data object outlives its editor here, so it has to notice the deletion and drop its
    // pointer. The fixture's own pointer is cleared by hand.
    delete Edit;
    Edit = nullptr;
    EXPECT_EQ(data->GetEdit(), nullptr);
    // Clearing has to work with no editor left; the flag is first set to false so that Clear has
    // something to change.
    data->SetCleared(false);
    data->Clear();
    EXPECT_TRUE(data->IsCleared());
}

TEST_F(EditBindingTest, NeutralBindingRoutesValuesThroughTheEditor)
{
    TcxEditDataBinding binding(Edit);
    EXPECT_EQ(binding.GetOwner(), Edit);
    ASSERT_NE(binding.GetDefaultValuesProvider(), nullptr);
    EXPECT_FALSE(binding.GetDefaultValuesProvider()->IsBoundToData());
    EXPECT_TRUE(binding.CanModifyData());
    EXPECT_TRUE(binding.ConfirmEditing());
    EXPECT_TRUE(binding.MayCheckValue());
    EXPECT_FALSE(binding.InEditingState());
    EXPECT_FALSE(binding.MayPostValue());

    // The stored value goes in through the editor and comes out through the binding; the display
    // text below is written and read through the binding alone.
    Edit->SetEditValue(Variant("Проспект"_cp));
    Variant stored;
    binding.ReadStoredValue(stored);
    EXPECT_EQ(VarToStr(stored), "Проспект"_cp);

    binding.WriteDisplayText(Variant("Улица"_cp));
    Variant shown;
    binding.ReadDisplayText(shown);
    EXPECT_EQ(VarToStr(shown), "Улица"_cp);
}
