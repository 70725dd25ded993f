#include "controls/editors/text_edit.h"

#include "platform/forms/control_messages.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/string_list.h"
#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"
#include "tests/controls/editors/editor_keys_test_support.h"

#include <functional>
#include <vector>

namespace
{

using form_test_driver::TypeText;
using test_driver::kCtrl;
using test_driver::kShift;

// A text editor that steps through its lookup items by keys and the wheel, as the drop-down
// editors built on it do.
class TSteppingTextEdit : public TcxTextEdit
{
public:
    using TcxTextEdit::TcxTextEdit;

protected:
    bool IsLookupNavigationAllowed(bool) override { return true; }
};

// Settings of the editing style a test chooses, as the combo boxes built on them answer.
class TListTextProperties : public TcxTextEditProperties
{
    DECLARE_CLASS(TListTextProperties, TcxTextEditProperties)

public:
    using TcxTextEditProperties::TcxTextEditProperties;
    TextEditingStyle GetEditingStyle() override { return Style; }
    static inline TextEditingStyle Style = TextEditingStyle::ListText;
};

class TListTextEdit : public TcxCustomTextEdit
{
    DECLARE_CLASS(TListTextEdit, TcxCustomTextEdit)

public:
    explicit TListTextEdit(TComponent* owner)
        : TcxCustomTextEdit(owner, {ClassOf<TListTextProperties>(), ClassOf<TcxCustomInnerTextEdit>(), nullptr,
                                    nullptr, nullptr, &CreateContainerViewInfoOf<TcxCustomTextEditViewInfo>})
    {
        for (const AnsiString& item : {"Москва"_cp, "Мурманск"_cp})
            GetTextProperties()->GetLookupItems()->Add(item);
    }
};

// Counts how often the editor works out its look.
class TCountingTextEdit : public TcxTextEdit
{
public:
    using TcxTextEdit::TcxTextEdit;
    bool RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent) override
    {
        ++Refreshes;
        return TcxTextEdit::RefreshContainer(p, button, shift, isMouseEvent);
    }
    int Refreshes = 0;
};

// A form with a text editor and, after it in the tab order, a plain edit.
class TextEditFormTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeTextEditUnit();
    }
    void TearDown() override
    {
        FinalizeTextEditUnit();
        EditFormTest::TearDown();
    }
    template <typename Edit = TcxTextEdit> Edit* Build()
    {
        auto* editor = new Edit(Form);
        editor->SetParent(Form);
        editor->SetBounds(10, 10, 200, 21);
        Next = new TEdit(Form);
        Next->SetParent(Form);
        Next->SetBounds(10, 50, 200, 21);
        ShowForm();
        form_test_driver::Click(editor);
        return editor;
    }
    static void SetClipboard(const AnsiString& text) { ASSERT_TRUE(SetClipboardText(nullptr, text)); }

    TEdit* Next = nullptr;
};

TEST_F(TextEditFormTest, UserTypesCasedRussianAndLatinTextAndTabsOnWithTheValueTaken)
{
    TcxTextEdit* editor = Build();
    ASSERT_TRUE(editor->InternalFocused());
    TypeText("Город Tver"_cp);
    EXPECT_EQ(editor->GetText(), "Город Tver"_cp);
    EXPECT_TRUE(editor->GetModifiedAfterEnter());

    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Next->GetHandle());
    EXPECT_EQ(VarToStr(editor->GetEditValue()), "Город Tver"_cp) << "leaving validates and takes the text";

    // Casing applies to what is shown and typed.
    editor->GetProperties()->SetCharCase(ecUpperCase);
    EXPECT_EQ(editor->GetText(), "ГОРОД TVER"_cp);
    test_driver::AdvanceClock(1000);
    form_test_driver::Click(editor);
    ASSERT_TRUE(editor->InternalFocused());
    Press(VK_END);
    TypeText(" ул. Ленина"_cp);
    EXPECT_EQ(editor->GetText(), "ГОРОД TVER УЛ. ЛЕНИНА"_cp);
}

TEST_F(TextEditFormTest, APaintDrawsTheLookTheLastRefreshWorkedOut)
{
    TCountingTextEdit* editor = Build<TCountingTextEdit>();
    TypeText("Тверь"_cp);
    test_driver::PumpUntilIdle();
    // Repainting what nothing changed draws the look as it is, without working it out again.
    editor->Refreshes = 0;
    InvalidateRect(editor->GetHandle(), nullptr, FALSE);
    UpdateWindow(editor->GetHandle());
    EXPECT_EQ(editor->Refreshes, 0);
    // A change refreshes once and the paint after it draws that look.
    editor->SetText("Тула"_cp);
    test_driver::PumpUntilIdle();
    const int afterChange = editor->Refreshes;
    EXPECT_GE(afterChange, 1);
    InvalidateRect(editor->GetHandle(), nullptr, FALSE);
    UpdateWindow(editor->GetHandle());
    EXPECT_EQ(editor->Refreshes, afterChange);
}

TEST_F(TextEditFormTest, MaxLengthCutsTypingAndPastingButNeverTheTextAlreadyThere)
{
    TcxTextEdit* editor = Build();
    editor->GetProperties()->SetMaxLength(5);
    TypeText("abcdefg");
    EXPECT_EQ(editor->GetText(), "abcde");

    // Room for one more letter: only the first pasted one goes in, the caret after it.
    Press(VK_BACK);
    SetClipboard("xyz");
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "abcdx");
    EXPECT_EQ(editor->GetSelStart(), 5);

    // No room at the start of a full text: the paste is refused, nothing old is pushed out.
    Press(VK_HOME);
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "abcdx");
    Press(VK_INSERT, kShift);
    EXPECT_EQ(editor->GetText(), "abcdx");

    // A selection makes room for as much as it held.
    editor->SelectText(1, 2);
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "axydx");
    EXPECT_EQ(editor->GetSelStart(), 3);

    // A longer text set from code stays whole; pasting at its end finds no room.
    editor->GetProperties()->SetMaxLength(3);
    editor->SetText("Тверь"_cp);
    Press(VK_END);
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "Тверь"_cp);
}

TEST_F(TextEditFormTest, TypingCompletesFromTheLookupItemsInTheirOwnCase)
{
    TcxTextEdit* editor = Build();
    TStrings* items = editor->GetProperties()->GetLookupItems();
    items->Add("Alpha");
    items->Add("abc");
    items->Add("Abd");
    items->Add("Москва"_cp);

    TypeText("a");
    EXPECT_EQ(editor->GetText(), "Alpha");
    EXPECT_EQ(editor->GetSelText(), "lpha");
    TypeText("b");
    EXPECT_EQ(editor->GetText(), "abc");
    EXPECT_EQ(editor->GetSelText(), "c");
    TypeText("d");
    EXPECT_EQ(editor->GetText(), "Abd");
    EXPECT_TRUE(editor->HasCompletion());

    // Backspace shortens the typed prefix and completes again.
    Press(VK_BACK);
    EXPECT_EQ(editor->GetText(), "abc");
    EXPECT_EQ(editor->GetSelText(), "c");

    // A text no item starts with is typed as it is in a free-text editor.
    editor->SetText("");
    TypeText("мос"_cp);
    EXPECT_EQ(editor->GetText(), "Москва"_cp);
    TypeText("x");
    EXPECT_EQ(editor->GetText(), "Мосx"_cp);
    EXPECT_FALSE(editor->HasCompletion());

    // Without incremental search nothing is completed.
    editor->SetText("");
    editor->GetProperties()->SetIncrementalSearch(false);
    TypeText("a");
    EXPECT_EQ(editor->GetText(), "a");
}

TEST_F(TextEditFormTest, ListTextIsOnlyEverCompletedFromTheItems)
{
    TListTextProperties::Style = TextEditingStyle::ListText;
    TListTextEdit* editor = Build<TListTextEdit>();
    TypeText("м"_cp);
    EXPECT_EQ(editor->GetText(), "Москва"_cp);
    EXPECT_EQ(editor->GetSelText(), "осква"_cp);
    TypeText("уx"_cp);
    EXPECT_EQ(editor->GetText(), "Мурманск"_cp) << "a character that completes nothing is dropped";
    EXPECT_EQ(editor->GetSelText(), "рманск"_cp);
    Press(VK_BACK);
    EXPECT_EQ(editor->GetText(), "Москва"_cp) << "Backspace shortens the typed prefix";
    Press(VK_DELETE);
    EXPECT_EQ(editor->GetText(), "Москва"_cp) << "nothing is deleted from a list text";
}

TEST_F(TextEditFormTest, FixedListKeepsItsTextAgainstArrowsDeleteAndBackspace)
{
    TListTextProperties::Style = TextEditingStyle::FixedList;
    TListTextEdit* editor = Build<TListTextEdit>();
    TypeText("му"_cp);
    EXPECT_EQ(editor->GetText(), "Мурманск"_cp);
    EXPECT_EQ(editor->GetSelLength(), 6);
    for (WORD key : {VK_LEFT, VK_RIGHT, VK_DELETE})
        Press(key);
    EXPECT_EQ(editor->GetText(), "Мурманск"_cp);
    EXPECT_FALSE(editor->HasCompletion()) << "the keys end the completion";
    EXPECT_EQ(editor->GetSelLength(), 0);
    Press(VK_BACK);
    EXPECT_EQ(editor->GetText(), "Мурманск"_cp) << "Backspace never deletes text";
    TypeText("м"_cp);
    EXPECT_EQ(editor->GetText(), "Москва"_cp) << "a new search starts from the typed character";
}

TEST_F(TextEditFormTest, ValidatedFreeTextOutsideTheItemsIsAnnounced)
{
    TcxTextEdit* editor = Build();
    editor->GetProperties()->GetLookupItems()->Add("Москва"_cp);
    std::vector<AnsiString> announced;
    editor->GetProperties()->OnNewLookupDisplayText = [&announced](TObject*, const TCaption& text) {
        announced.push_back(text);
    };
    TypeText("Тверь"_cp);
    Press(VK_TAB);
    test_driver::AdvanceClock(1000);
    form_test_driver::Click(editor);
    editor->SelectAll();
    TypeText("мос"_cp);
    Press(VK_TAB);
    EXPECT_EQ(announced, std::vector<AnsiString>{"Тверь"_cp});
    EXPECT_EQ(VarToStr(editor->GetEditValue()), "Москва"_cp);
}

TEST_F(TextEditFormTest, UpDownAndTheWheelStepThroughTheItemsOnlyWhereTheKindAllowsIt)
{
    TSteppingTextEdit* editor = Build<TSteppingTextEdit>();
    for (const char* item : {"one", "two", "three"})
        editor->GetProperties()->GetLookupItems()->Add(item);

    Press(VK_DOWN);
    EXPECT_EQ(editor->GetText(), "one");
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(editor->GetText(), "three") << "stepping stops at the last item";
    EXPECT_EQ(editor->GetItemIndex(), 2);
    Press(VK_UP);
    EXPECT_EQ(editor->GetText(), "two");
    EXPECT_TRUE(editor->GetModifiedAfterEnter());

    // One item for each wheel message, up when the wheel turns away from the user.
    test_driver::Wheel(form_test_driver::ScreenPointOf(editor), 1);
    EXPECT_EQ(editor->GetText(), "one");
    test_driver::Wheel(form_test_driver::ScreenPointOf(editor), -1);
    test_driver::Wheel(form_test_driver::ScreenPointOf(editor), -1);
    EXPECT_EQ(editor->GetText(), "three");

    // The plain text editor leaves the items alone.
    auto* plain = new TcxTextEdit(Form);
    plain->SetParent(Form);
    plain->SetBounds(10, 90, 200, 21);
    plain->GetProperties()->GetLookupItems()->Add("one");
    test_driver::PumpUntilIdle();
    form_test_driver::Click(plain);
    Press(VK_DOWN);
    test_driver::Wheel(form_test_driver::ScreenPointOf(plain), -1);
    EXPECT_EQ(plain->GetText(), "");
}

TEST_F(TextEditFormTest, CutCopyAndPasteByKeysAndBetweenControls)
{
    TcxTextEdit* editor = Build();
    TypeText("Невский prospekt"_cp);
    Press(VK_LEFT, kShift | kCtrl);
    Press('X', kCtrl);
    EXPECT_EQ(editor->GetText(), "Невский "_cp);
    Press(VK_HOME);
    Press('V', kCtrl);
    EXPECT_EQ(editor->GetText(), "prospektНевский "_cp);

    Press(VK_HOME, kShift);
    editor->SelectAll();
    Press('C', kCtrl);
    Press(VK_TAB);
    Press('V', kCtrl);
    EXPECT_EQ(Next->GetText(), "prospektНевский "_cp);

    // Shift+Delete cuts as well (the clock moves on, so the click is no double click).
    test_driver::AdvanceClock(1000);
    form_test_driver::Click(editor);
    editor->SelectText(0, 8);
    Press(VK_DELETE, kShift);
    EXPECT_EQ(editor->GetText(), "Невский "_cp);
}

TEST_F(TextEditFormTest, ReadOnlyEditorRefusesTypingPastingAndCuttingButCopies)
{
    TcxTextEdit* editor = Build();
    editor->SetEditValue(Variant("Тверь"_cp));
    editor->GetProperties()->SetReadOnly(true);
    SetClipboard("x");
    ASSERT_TRUE(editor->InternalFocused());
    Press(VK_END);
    TypeText("abc");
    Press('V', kCtrl);
    Press(VK_BACK);
    editor->SelectAll();
    Press('X', kCtrl);
    Press(VK_DELETE);
    EXPECT_EQ(editor->GetText(), "Тверь"_cp);
    EXPECT_FALSE(editor->GetModifiedAfterEnter());
    Press('C', kCtrl);
    Press(VK_TAB);
    Press('V', kCtrl);
    EXPECT_EQ(Next->GetText(), "Тверь"_cp);
}

// The inner edit shows the style's font in the view's text colour. A refresh that changes neither
// leaves the inner edit's font alone: an equal font assigned again is realised and measured anew.
TEST_F(TextEditFormTest, InnerEditTakesTheStyleFontOnlyWhenItDiffers)
{
    TcxTextEdit* editor = Build();
    TWinControl* inner = editor->GetInnerEdit()->InnerControlObject();
    int fontChanges = 0;
    const TWndMethod innerProc = inner->WindowProc;
    inner->WindowProc = TWndMethod([&](TMessage& message) {
        if (message.Msg == CM_FONTCHANGED)
            ++fontChanges;
        innerProc(message);
    });

    editor->GetStyle()->GetFont()->SetSize(14);
    editor->GetStyle()->SetTextColor(clMaroon);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(inner->GetFont()->GetHeight(), editor->GetStyle()->GetFont()->GetHeight());
    EXPECT_EQ(inner->GetFont()->GetColor(), clMaroon);
    EXPECT_GT(fontChanges, 0);

    const int changesBefore = fontChanges;
    TypeText("abc");
    editor->RefreshForMousePosition();
    editor->Invalidate();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(editor->GetText(), "abc");
    EXPECT_EQ(fontChanges, changesBefore) << "nothing changed, yet the inner edit was given its font again";

    editor->GetStyle()->GetFont()->SetStyle(TFontStyles{} + fsBold);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(inner->GetFont()->GetStyle().Contains(fsBold));
    inner->WindowProc = innerProc;
}

// The automatic size is kept between refreshes; whatever sizes the editor still resizes it, to the
// size a new editor with the same settings measures.
TEST_F(TextEditFormTest, AutoSizeFollowsWhatSizesTheEditorButNotItsText)
{
    struct Case
    {
        const char* Change;
        std::function<void(TcxTextEdit*)> Apply;
    };
    const Case cases[] = {
        {"a larger font", [](TcxTextEdit* e) { e->GetStyle()->GetFont()->SetSize(16); }},
        {"the control's font", [](TcxTextEdit* e) { e->GetFont()->SetSize(12); }},
        {"a height limit", [](TcxTextEdit* e) { e->GetConstraints()->SetMaxHeight(14); }},
    };
    TcxTextEdit* editor = Build();
    const Integer measured = editor->TControl::GetHeight();
    TypeText("Тверь"_cp);
    editor->SetText("Тула, ул. Советская, дом 12"_cp);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(editor->TControl::GetHeight(), measured) << "one line of text does not size the editor";
    editor->SetAutoSize(false);
    editor->SetHeight(60);
    editor->SetAutoSize(true);
    EXPECT_EQ(editor->TControl::GetHeight(), measured);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        auto* changed = new TcxTextEdit(Form);
        changed->SetParent(Form);
        changed->SetBounds(10, 90, 200, 21);
        test_driver::PumpUntilIdle();
        changed->RefreshForMousePosition(); // the size is measured before the change
        c.Apply(changed);
        test_driver::PumpUntilIdle();

        auto* fresh = new TcxTextEdit(Form);
        fresh->SetParent(Form);
        fresh->SetBounds(10, 130, 200, 21);
        c.Apply(fresh);
        test_driver::PumpUntilIdle();
        EXPECT_NE(fresh->TControl::GetHeight(), measured) << "the change sizes the editor";
        EXPECT_EQ(changed->TControl::GetHeight(), fresh->TControl::GetHeight());
        delete changed;
        delete fresh;
    }
}

// Clipboard messages sent to the inner edit from code run as the editor's own operations.
TEST_F(TextEditFormTest, ClipboardMessagesToTheInnerEditObeyTheEditorsRules)
{
    TcxTextEdit* editor = Build();
    const HWND inner = editor->GetInnerEdit()->InnerControlObject()->GetHandle();
    editor->GetProperties()->SetMaxLength(5);
    TypeText("abcd");
    SetClipboard("xyz");
    SendMessage(inner, WM_PASTE, 0, 0);
    EXPECT_EQ(editor->GetText(), "abcdx") << "only what fits is pasted";
    SendMessage(inner, WM_PASTE, 0, 0);
    EXPECT_EQ(editor->GetText(), "abcdx");

    // Read-only: paste and clear do nothing, cut only copies, and the control never beeps.
    editor->GetProperties()->SetReadOnly(true);
    const int beeps = MessageBeepCount();
    editor->SelectText(1, 2);
    SendMessage(inner, WM_PASTE, 0, 0);
    SendMessage(inner, WM_CLEAR, 0, 0);
    SendMessage(inner, WM_CUT, 0, 0);
    EXPECT_EQ(editor->GetText(), "abcdx");
    EXPECT_EQ(MessageBeepCount(), beeps);
    Next->PasteFromClipboard();
    EXPECT_EQ(Next->GetText(), "bc") << "cut copied";

    editor->GetProperties()->SetReadOnly(false);
    editor->SetText("abcdx");
    editor->SelectText(1, 2);
    SendMessage(inner, WM_CUT, 0, 0);
    EXPECT_EQ(editor->GetText(), "adx");
    editor->SelectText(0, 1);
    SendMessage(inner, WM_CLEAR, 0, 0);
    EXPECT_EQ(editor->GetText(), "dx");
}

// The character of an Enter or Escape key the editor acted on never reaches the inner edit.
TEST_F(TextEditFormTest, EnterAndEscapeCharactersOfKeysTheEditorActedOnAreSwallowed)
{
    TcxTextEdit* editor = Build();
    editor->GetProperties()->SetValidateOnEnter(true);
    auto* inner = static_cast<TcxCustomInnerTextEdit*>(editor->GetInnerEdit()->InnerControlObject());
    std::vector<char> reached;
    inner->OnKeyPress = [&reached](TObject*, char& key) { reached.push_back(key); };

    TypeText("a");
    Press(VK_RETURN);
    EXPECT_EQ(VarToStr(editor->GetEditValue()), "a") << "Enter validated";
    TypeText("b");
    Press(VK_ESCAPE);
    EXPECT_FALSE(editor->GetModifiedAfterEnter()) << "Escape reset the value";
    EXPECT_EQ(reached, (std::vector<char>{'a', 'b'}));
    EXPECT_FALSE(editor->GetSwallowKeyPress()) << "each swallowed character clears the flag";

    // Enter the editor did not act on still reaches the edit.
    editor->GetProperties()->SetValidateOnEnter(false);
    Press(VK_RETURN);
    EXPECT_EQ(reached.back(), '\r');
}

TEST_F(TextEditFormTest, KeysTheInnerEditDoesNothingWithReachAfterKeyDown)
{
    TcxTextEdit* editor = Build();
    std::vector<Word> offered;
    editor->SetOnAfterKeyDown([&offered](TObject*, Word& key, TShiftState) { offered.push_back(key); });
    TypeText("ab");
    offered.clear(); // a letter changes nothing on its key-down, so it was offered too
    Press(VK_RIGHT);
    Press(VK_LEFT);
    Press(VK_F2);
    EXPECT_EQ(offered, (std::vector<Word>{VK_RIGHT, VK_F2})) << "a key that moves the caret is the edit's own";
}

TEST_F(TextEditFormTest, TextMessagesReadAndWriteTheEditingText)
{
    TcxTextEdit* editor = Build();
    ASSERT_EQ(SendMessage(editor->GetHandle(), WM_SETTEXT, 0, LPARAM("Псков"_cp.c_str())), 1);
    EXPECT_EQ(editor->GetText(), "Псков"_cp);
    EXPECT_EQ(SendMessage(editor->GetHandle(), WM_GETTEXTLENGTH, 0, 0), 5);

    char buffer[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(SendMessage(editor->GetHandle(), WM_GETTEXT, 1, LPARAM(buffer)), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(SendMessage(editor->GetHandle(), WM_GETTEXT, 4, LPARAM(buffer)), 3);
    EXPECT_EQ(AnsiString(buffer), "Пск"_cp);
}

TEST_F(TextEditFormTest, KindAndFilterHelperAreRegistered)
{
    TcxRegisteredClasses& kinds = GetEditorKindRegistry();
    const Integer index = kinds.IndexOfClass(ClassOf<TcxTextEditProperties>());
    ASSERT_NE(index, -1);
    EXPECT_EQ(kinds.GetDescription(index), "TextEdit");
    EXPECT_EQ(GetFilterEditsController().FindHelper(ClassOf<TcxTextEditProperties>()),
              ClassOf<TcxFilterTextEditHelper>());
    FinalizeTextEditUnit();
    EXPECT_EQ(kinds.IndexOfClass(ClassOf<TcxTextEditProperties>()), -1);
    InitializeTextEditUnit();
}

}  // namespace

IMPLEMENT_CLASS(TListTextProperties)
IMPLEMENT_CLASS(TListTextEdit)
