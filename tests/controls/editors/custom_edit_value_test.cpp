/*
 * Pins down what an editor does with its value: which events fire and in what order, when a change
 * is validated, stored, undone or refused, and how an in-place editor differs from a standalone
 * one. Most tests drive the fixture's editor with real focus and key presses, then compare the
 * event log with an expected line. A plain second edit gives the focus somewhere to go, since
 * leaving the editor is what sets off validation and storing. Setting up a value fires events too,
 * so tests clear the log just before the step they check.
 */
#include "controls/editors/custom_edit.h"

#include "controls/editors/edit_binding.h"
#include "platform/forms/std_edit.h"
#include "platform/user/clipboard.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

// The test kind's classes are described once, here, for every test file that uses them.
IMPLEMENT_CLASS(TTestEditProperties)
IMPLEMENT_CLASS(TTestInnerEdit)
IMPLEMENT_CLASS(TTestEdit)
IMPLEMENT_CLASS(TTestEditDataBinding)

TClass TTestEditProperties::GetEditControlClass() const
{
    return ClassOf<TTestEdit>();
}

namespace {

class CustomEditValueTest : public EditFormTest
{
public:
    void SetUp() override
    {
        // The base fixture comes first because it provides the form that both edits are created
        // on.
        EditFormTest::SetUp();
        Edit = AddEdit(20, 20);
        Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(20, 80, 120, 24);
        // A test that assigns one of these handlers itself replaces the log's, and that event is
        // then no longer recorded.
        Log.Attach(Edit);
        ShowForm();
    }
    void Focus(TWinControl* control)
    {
        control->SetFocus();
        // Lets queued messages run, so that the focus change is complete before the test goes on.
        test_driver::PumpUntilIdle();
    }
    // Enters the editor, types and leaves it for the other edit with Tab.
    void TypeAndLeave(const char* text)
    {
        Focus(Edit);
        form_test_driver::TypeText(text);
        form_test_driver::PressKey(VK_TAB);
    }

    TTestEdit* Edit = nullptr;
    TEdit* Other = nullptr;
    EditEventLog Log;
};

} // namespace

TEST_F(CustomEditValueTest, SetEditValueFiresTheValueEventsOnlyWhenTheValueDiffers)
{
    struct Case
    {
        const char* Name;
        Variant Initial, Next;
        bool OwnChangeNotification;
        const char* Expected;
    };
    // Values are compared with their type: the number 1 and the text "1" look alike in the editor
    // but still count as a change.
    const Case cases[] = {
        {"equal text", Variant("a"_cp), Variant("a"_cp), false, ""},
        {"other text", Variant("a"_cp), Variant("b"_cp), false, "EditValueChanged Change"},
        {"same text, other type", Variant(1), Variant("1"_cp), false, "EditValueChanged Change"},
        {"kind reports its changes itself", Variant("a"_cp), Variant("b"_cp), true, "EditValueChanged"},
    };
    for (const Case& c : cases) {
        Edit->TestProperties()->OwnChangeNotification = c.OwnChangeNotification;
        Edit->SetEditValue(c.Initial);
        // Setting the initial value fires events of its own, which must not count.
        Log.Events.clear();
        Edit->SetEditValue(c.Next);
        EXPECT_EQ(Log.Text(), c.Expected) << c.Name;
        EXPECT_FALSE(Edit->GetValueModified()) << c.Name << ": a programmatic value is not a modification";
    }
}

// Locks nest. After two locks the first unlock leaves one in force and fires nothing; the second
// releases the events, one of each kind although the value was set twice. Change comes before
// EditValueChanged here, the reverse of the order without a lock.
TEST_F(CustomEditValueTest, LockedChangeEventsFireOnceEachAtTheOutermostUnlock)
{
    Edit->TestProperties()->OwnChangeNotification = false;
    Edit->LockChangeEvents(true);
    Edit->LockChangeEvents(true);
    Edit->SetEditValue(Variant("one"_cp));
    Edit->SetEditValue(Variant("two"_cp));
    Edit->LockChangeEvents(false, true);
    EXPECT_EQ(Log.Take(), "") << "an inner unlock fires nothing";
    Edit->LockChangeEvents(false, true);
    EXPECT_EQ(Log.Take(), "Change EditValueChanged");

    Edit->LockChangeEvents(true);
    Edit->SetEditValue(Variant("three"_cp));
    Edit->LockChangeEvents(false, false);
    // A second lock and unlock, this time with invoke, shows that the dropped events were not kept
    // for later.
    Edit->LockChangeEvents(true);
    Edit->LockChangeEvents(false, true);
    EXPECT_EQ(Log.Take(), "") << "an unlock without invoke drops what was collected";
}

// The locked call is dropped, not postponed: the old value is still there after the unlock.
TEST_F(CustomEditValueTest, SetEditValueIsIgnoredWhileValueChangingIsLocked)
{
    Edit->SetEditValue(Variant("kept"_cp));
    Edit->LockEditValueChanging(true);
    Edit->SetEditValue(Variant("lost"_cp));
    Edit->LockEditValueChanging(false);
    EXPECT_EQ(VarToStr(Edit->GetEditValue()), "kept"_cp);
}

// Each case starts from an empty value with the focus elsewhere. Editing is asked once per visit
// while Change comes with each typed character, so "ab" gives one Editing and two Change.
// Validate, Store and EditValueChanged follow only when the value is taken, and Exit comes last.
TEST_F(CustomEditValueTest, EventOrderOfUserEditsFromEnteringToLeaving)
{
    struct Case
    {
        const char* Name;
        std::function<void(CustomEditValueTest&)> Act;
        const char* Expected;
        const char* Text;
    };
    const Case cases[] = {
        {"typing, then Tab",
         [](CustomEditValueTest& t) { t.TypeAndLeave("ab"); },
         "Editing Change Change Validate Store EditValueChanged Exit", "ab"},
        {"paste, then Tab",
         [](CustomEditValueTest& t) {
             SetClipboardText(nullptr, "pasted"_cp);
             t.Focus(t.Edit);
             // The message goes to the editor's own window, not to the inner edit, and the whole
             // text arrives as a single Change.
             SendMessage(t.Edit->GetHandle(), WM_PASTE, 0, 0);
             form_test_driver::PressKey(VK_TAB);
         },
         "Editing Change Validate Store EditValueChanged Exit", "pasted"},
        {"typing, Enter validates in place of leaving",
         [](CustomEditValueTest& t) {
             // With this set, Enter runs the same validate and store steps while the focus stays,
             // so no Exit is logged.
             t.Edit->GetProperties()->SetValidateOnEnter(true);
             t.Focus(t.Edit);
             form_test_driver::TypeText("x");
             form_test_driver::PressKey(VK_RETURN);
         },
         "Editing Change Validate Store EditValueChanged", "x"},
        {"typing, Escape, then Tab",
         [](CustomEditValueTest& t) {
             t.Focus(t.Edit);
             form_test_driver::TypeText("x");
             // The restore itself raises no Change, and with nothing left modified Tab validates
             // and stores nothing.
             form_test_driver::PressKey(VK_ESCAPE);
             form_test_driver::PressKey(VK_TAB);
         },
         "Editing Change Exit", ""},
        {"entering and leaving without a change",
         [](CustomEditValueTest& t) {
             t.Focus(t.Edit);
             form_test_driver::PressKey(VK_TAB);
         },
         "Exit", ""},
    };
    for (const Case& c : cases) {
        // The Enter case leaves the focus in the editor. Moving it away first makes that late Exit
        // fall before the log is cleared.
        Focus(Other);
        // Undoes the setting that the Enter case switches on.
        Edit->GetProperties()->SetValidateOnEnter(false);
        Edit->SetEditValue(Variant(""_cp));
        Log.Events.clear();
        c.Act(*this);
        EXPECT_EQ(Log.Text(), c.Expected) << c.Name;
        EXPECT_EQ(VarToStr(Edit->GetEditValue()), AnsiString(c.Text)) << c.Name;
    }
}

TEST_F(CustomEditValueTest, EscapeRestoresTheValueOfEnteringAndIsConsumedOnlyOnce)
{
    std::vector<int> keyPresses;
    Edit->OnKeyPress = [&](TObject*, char& key) { keyPresses.push_back(key); };
    Edit->SetEditValue(Variant("abc"_cp));
    Focus(Edit);
    form_test_driver::TypeText("x");
    // Forgets the "x", so that only what Escape brings is recorded.
    keyPresses.clear();

    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Edit->GetDisplayValue(), "abc"_cp);
    // Escape clears only the mark for changes since entering; the general modified mark stays set
    // although the text is "abc" again.
    EXPECT_TRUE(Edit->GetValueModified());
    EXPECT_FALSE(Edit->GetModifiedAfterEnter());
    EXPECT_TRUE(keyPresses.empty()) << "the first Escape is consumed with its character";

    form_test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(keyPresses, std::vector<int>{27}) << "the second Escape, with nothing modified, goes on";
}

TEST_F(CustomEditValueTest, ClearKeySetsNullAsAValidatedUserChange)
{
    // The shortcut is Ctrl+Delete, sent below as Delete with Ctrl held.
    Edit->GetProperties()->SetClearKey(ShortCut(VK_DELETE, TShiftState{ssCtrl}));
    Edit->SetEditValue(Variant("abc"_cp));
    Focus(Edit);
    Log.Events.clear();
    form_test_driver::PressKey(VK_DELETE, test_driver::kCtrl);
    EXPECT_TRUE(VarIsNull(Edit->GetEditValue()));
    EXPECT_TRUE(Edit->GetModifiedAfterEnter());
    // The null counts as validated without the handler being asked, so no Validate appears in the
    // log.
    EXPECT_TRUE(Edit->IsValidated());
    // The user change is asked for before the value is stored and once more as it is stored; the
    // value event is collected under the lock and fires at its end.
    EXPECT_EQ(Log.Take(), "Editing Editing EditValueChanged");
}

// Nothing has been changed yet, so validation passes at once, even when asked to raise on failure.
TEST_F(CustomEditValueTest, ValidateEditRightAfterConstructionAsksNoHandler)
{
    EXPECT_TRUE(Edit->ValidateEdit(true));
    EXPECT_EQ(Log.Text(), "");
}

TEST_F(CustomEditValueTest, ARejectedValueRaisesWithTheHandlersTextAndSelectsIt)
{
    struct Case
    {
        const char* Name;
        const char* Corrected; // what the handler writes back, or nullptr
        const char* ErrorText;
        bool Raises;
        const char* Shown;
    };
    // The handler reports an error in all three cases. The error text decides how it shows: with a
    // text the call throws, with an empty one it just returns false. A corrected value is shown
    // even though the input is refused.
    const Case cases[] = {
        {"handler leaves the text", nullptr, "Bad", true, "typed"},
        {"handler corrects the text", "fixed", "Bad", true, "fixed"},
        {"handler clears the error text", nullptr, "", false, "typed"},
    };
    for (const Case& c : cases) {
        Edit->GetProperties()->OnValidate = ([&c](TObject*, Variant& value, TCaption& text, bool& error) {
            error = true;
            text = c.ErrorText;
            if (c.Corrected != nullptr)
                value = Variant(AnsiString(c.Corrected));
        });
        Focus(Edit);
        // The refused text of the previous case is still there, and typing would add to it.
        Edit->Inner()->SetText("");
        form_test_driver::TypeText("typed");
        // Entering the editor may select its text too, so counting starts only now.
        Edit->SelectAllCount = 0;
        if (c.Raises)
            EXPECT_THROW(Edit->ValidateEdit(true), EcxEditValidationError) << c.Name;
        else
            EXPECT_FALSE(Edit->ValidateEdit(true)) << c.Name;
        EXPECT_EQ(Edit->GetDisplayValue(), AnsiString(c.Shown)) << c.Name;
        EXPECT_GE(Edit->SelectAllCount, 1) << c.Name;
        // A refused value stays unvalidated, so the next attempt asks the handler again.
        EXPECT_FALSE(Edit->IsValidated()) << c.Name;
    }
}

TEST_F(CustomEditValueTest, ARejectedValueOfAnEditorThatCannotFocusStaysRejected)
{
    Edit->GetProperties()->OnValidate = ([](TObject*, Variant&, TCaption& text, bool& error) {
        error = true;
        text = "Bad";
    });
    Focus(Other);
    Edit->SetEnabled(false);
    // A disabled editor cannot be typed into, so the text and the modified mark are set by hand.
    Edit->Inner()->SetText("typed");
    Edit->SetModifiedAfterEnter(true);
    EXPECT_THROW(Edit->ValidateEdit(true), EcxEditValidationError);
    // The second call must fail as well; a first refusal that marked the value as validated would
    // let it through here.
    EXPECT_THROW(Edit->ValidateEdit(true), EcxEditValidationError) << "the value was not taken as passed";
    EXPECT_TRUE(Other->Focused()) << "no focus was chased";
}

TEST_F(CustomEditValueTest, ChangeEventsOfAnInplaceEditorSeeItModifiedAndLeaveTheFlagsAsTheyWere)
{
    auto* edit = static_cast<TTestEdit*>(TcxCustomEdit::CreateInplace(ClassOf<TTestEdit>(), Form, true));
    edit->SetParent(Form);
    edit->TestProperties()->OwnChangeNotification = false;
    bool seenModified = false;
    edit->GetProperties()->OnChange = ([&](TObject*) { seenModified = edit->GetModifiedAfterEnter(); });
    edit->SetEditValue(Variant("a"_cp));
    // The mark is up only while the event runs: the handler reads true, and both marks are false
    // again once SetEditValue returns.
    EXPECT_TRUE(seenModified);
    EXPECT_FALSE(edit->GetValueModified());
    EXPECT_FALSE(edit->GetModifiedAfterEnter());
}

TEST_F(CustomEditValueTest, PostingAnInplaceEditorTellsItsHostAndClearsModified)
{
    auto* edit = static_cast<TTestEdit*>(TcxCustomEdit::CreateInplace(ClassOf<TTestEdit>(), Form, true));
    edit->SetParent(Form);
    int posts = 0;
    edit->SetOnPostEditValue([&](TObject*) { ++posts; });
    // Set by hand, so that there is a change to post.
    edit->SetModifiedAfterEnter(true);
    edit->PostEditValue(false);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(edit->GetValueModified());
}

// Tries both ways in, a paste message and a typed character; neither may alter the text.
TEST_F(CustomEditValueTest, ReadOnlyPropertiesRefuseEditingAndPaste)
{
    Edit->GetProperties()->SetReadOnly(true);
    SetClipboardText(nullptr, "pasted"_cp);
    Focus(Edit);
    SendMessage(Edit->GetHandle(), WM_PASTE, 0, 0);
    form_test_driver::TypeText("x");
    EXPECT_EQ(Edit->GetDisplayValue(), ""_cp);
    EXPECT_FALSE(Edit->DoEditing());
}

TEST_F(CustomEditValueTest, AFailedStoreRefocusesAStandaloneEditorAndIsSwallowedInPlace)
{
    // Takes the place of the log's hook and makes each store fail.
    Edit->TestBinding()->OnStore = [](const Variant&) { throw EcxEditError("store failed"); };
    // The focus starts elsewhere, so finding it in the editor afterwards proves that the failed
    // post moved it.
    Focus(Other);
    Edit->SetModifiedAfterEnter(true);
    EXPECT_THROW(Edit->PostEditValue(false), EcxEditError);
    EXPECT_TRUE(Edit->IsFocused()) << "the standalone editor took the focus back";

    auto* edit = static_cast<TTestEdit*>(TcxCustomEdit::CreateInplace(ClassOf<TTestEdit>(), Form, true));
    edit->SetParent(Form);
    edit->SetOnPostEditValue([](TObject*) { throw EcxEditError("host refused"); });
    edit->SetModifiedAfterEnter(true);
    // In place the failure comes from the host's handler, and it must not leave PostEditValue.
    EXPECT_NO_THROW(edit->PostEditValue(false));
}
