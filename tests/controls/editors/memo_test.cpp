/*
 * Drives memo editors on a shown form with key presses, window messages and property calls, and
 * checks text, edit value, focus, scroll bars and height. Most tests start from Build or
 * BuildInplace, which return a memo that already has the focus, and then compare what the inner
 * window shows with what the editor reports. The memo unit has to be initialized before a memo is
 * made, so the fixture does that around each test. Two counting classes further down record how
 * often the inner window is made, and a bare root component stands in for a form when descriptions
 * are read and written.
 */
#include "controls/editors/memo.h"

#include "controls/editors/value_types.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_buttons.h"
#include "platform/user/clipboard.h"
#include "platform/user/edit_control.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <string>
#include <vector>

namespace
{

using form_test_driver::TypeText;
using test_driver::kCtrl;
using test_driver::kShift;

// A form with a memo and, after it in the tab order, a plain edit.
class MemoFormTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeMemoUnit();
    }
    // Undoes SetUp in reverse: the unit is finalized while the base fixture is still up.
    void TearDown() override
    {
        FinalizeMemoUnit();
        EditFormTest::TearDown();
    }
    TcxMemo* Build()
    {
        auto* memo = new TcxMemo(Form);
        memo->SetParent(Form);
        memo->SetBounds(10, 10, 200, 90);
        // Gives the focus somewhere to go: tests tab to this edit, or focus it to leave the memo
        // and come back in.
        Next = new TEdit(Form);
        Next->SetParent(Form);
        Next->SetBounds(10, 200, 200, 21);
        ShowForm();
        Focus(memo);
        return memo;
    }
    // A shown in-place memo, as a host places it over a cell.
    TcxMemo* BuildInplace()
    {
        // The cast holds because the class asked for is TcxMemo itself; CreateInplace serves all
        // editor classes and so returns a more general type.
        auto* memo = static_cast<TcxMemo*>(TcxCustomEdit::CreateInplace(ClassOf<TcxMemo>(), Form, true));
        memo->SetParent(Form);
        memo->SetBounds(10, 10, 200, 60);
        ShowForm();
        Focus(memo);
        return memo;
    }
    // Pumps the messages after the change, so that whatever the editor does on gaining or losing
    // the focus is done before the caller goes on.
    static void Focus(TWinControl* control)
    {
        control->SetFocus();
        test_driver::PumpUntilIdle();
    }
    // The text lives in the inner control's window, so EM_ messages must be sent to this handle
    // and not to the editor's own.
    static HWND InnerHandle(TcxMemo* memo) { return memo->GetInnerEdit()->InnerControlObject()->GetHandle(); }
    // Reads the value rather than the text. Tests compare it with GetText to see that the two
    // agree.
    static std::string EditValueText(TcxMemo* memo) { return VarToStr(memo->GetEditValue()); }

    TEdit* Next = nullptr;
};

TEST_F(MemoFormTest, TypedTextKeepsItsLineBreaksAndEmptyLines)
{
    TcxMemo* memo = Build();
    TypeText("ab");
    // The second Enter makes an empty line, so the text has two breaks and three lines: "ab", ""
    // and "cd".
    form_test_driver::PressKey(VK_RETURN);
    form_test_driver::PressKey(VK_RETURN);
    TypeText("cd");
    EXPECT_EQ(memo->GetText(), "ab\r\n\r\ncd");
    ASSERT_EQ(memo->GetLines()->Count(), 3);
    EXPECT_EQ(memo->GetLines()->Strings(1), "");
    EXPECT_EQ(memo->GetLines()->Strings(2), "cd");

    // Leaving the memo comes before the value is read, since the last check is about what is
    // posted when the focus goes.
    form_test_driver::PressKey(VK_TAB);
    ASSERT_TRUE(Next->Focused()) << "Tab leaves a memo that does not want tabs";
    EXPECT_EQ(EditValueText(memo), "ab\r\n\r\ncd") << "the posted value is the text exactly";
}

TEST_F(MemoFormTest, ReplacingTheSelectionMakesEveryLineBreakOneCrLf)
{
    struct Case
    {
        std::string Inserted;
        std::string Text;
    };
    // Breaks are matched from the left, and two different characters side by side make one break
    // while two equal ones make two. So "\r\n\n\r\r" splits into CR LF, LF CR and a lone CR and
    // gives three CR LF pairs, and "\n\n" gives two.
    const Case cases[] = {
        {"a\rb", "a\r\nb"},           {"a\nb", "a\r\nb"},         {"a\n\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},         {"a\r\n\r\nb", "a\r\n\r\nb"}, {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},     {"a\r\n", "a\r\n"},         {"a\n", "a\r\n"},
        {"a\n\r", "a\r\n"},           {"a\r", "a\r\n"},           {"\r\n\n\r\r", "\r\n\r\n\r\n"},
    };
    TcxMemo* memo = Build();
    for (const Case& c : cases) {
        // Empties the memo, so that the inserted string alone decides the text and no earlier case
        // shows through.
        memo->SetEditValue(Variant(AnsiString()));
        // Goes straight to the inner window, past the editor's own methods, so the conversion and
        // the update of the value must both happen in answer to the message.
        SendMessage(InnerHandle(memo), EM_REPLACESEL, TRUE, LPARAM(c.Inserted.c_str()));
        EXPECT_EQ(memo->GetText(), c.Text) << "inserted " << testing::PrintToString(c.Inserted);
        EXPECT_EQ(EditValueText(memo), c.Text) << "the value follows the replaced text";
    }
}

TEST_F(MemoFormTest, PastedTextGetsCrLfLineBreaks)
{
    TcxMemo* memo = Build();
    TypeText("<>");
    // Puts the caret between the two brackets. The closing one then shows that the break at the
    // end of the pasted text is kept: LF, LF CR and the last CR each become one CR LF.
    form_test_driver::PressKey(VK_LEFT);
    ASSERT_TRUE(SetClipboardText(nullptr, "x\ny\n\rz\r"));
    form_test_driver::PressKey(WORD('V'), kCtrl);
    EXPECT_EQ(memo->GetText(), "<x\r\ny\r\nz\r\n>");
}

TEST_F(MemoFormTest, LinesReadAndWriteTheValue)
{
    TcxMemo* memo = Build();
    // Both directions are checked in turn: lines written must appear in the value, and a value set
    // must appear in the lines.
    memo->GetLines()->SetText("Тверь\r\n\r\nул. Советская"_cp);
    EXPECT_EQ(EditValueText(memo), "Тверь\r\n\r\nул. Советская"_cp);
    EXPECT_EQ(memo->GetLines()->Count(), 3);

    memo->SetEditValue(Variant(AnsiString("p\r\nq")));
    ASSERT_EQ(memo->GetLines()->Count(), 2);
    EXPECT_EQ(memo->GetLines()->Strings(1), "q");

    TStringList replacement;
    replacement.Add("one");
    replacement.Add("two");
    memo->SetLines(&replacement);
    // The list's lines are joined with CR LF and nothing follows the last one.
    EXPECT_EQ(EditValueText(memo), "one\r\ntwo");
}

TEST_F(MemoFormTest, EnterAndCtrlEnterInPlaceFollowWantReturns)
{
    struct Case
    {
        bool WantReturns;
        unsigned Modifiers;
        bool NewLine;
    };
    // A new line comes when exactly one of the two holds: returns are wanted, or Ctrl is down. In
    // the other two cases the key goes to the host's handler and the text stays on one line, as
    // "abc".
    const Case cases[] = {{true, test_driver::kNoModifier, true},
                          {true, kCtrl, false},
                          {false, test_driver::kNoModifier, false},
                          {false, kCtrl, true}};
    for (const Case& c : cases) {
        TcxMemo* memo = BuildInplace();
        memo->GetProperties()->SetWantReturns(c.WantReturns);
        int hostEnters = 0;
        // Counts Enter alone, since the letters typed before and after it may reach the handler
        // too.
        memo->OnKeyDown = [&hostEnters](TObject*, Word& key, TShiftState) { hostEnters += key == VK_RETURN; };
        TypeText("ab");
        form_test_driver::PressKey(VK_RETURN, c.Modifiers);
        TypeText("c");
        const std::string label = std::string(c.WantReturns ? "wanted" : "unwanted") + (c.Modifiers ? " Ctrl" : "");
        EXPECT_EQ(memo->GetText(), c.NewLine ? "ab\r\nc" : "abc") << label;
        EXPECT_EQ(hostEnters, c.NewLine ? 0 : 1) << label << ": the host sees only the other Enter";
        // The handler refers to hostEnters, which ends with this turn of the loop, so the memo
        // must go first. The next case also needs a memo with no text.
        delete memo;
    }
}

TEST_F(MemoFormTest, WithoutWantReturnsEnterIsTheFormsDefaultButtonAndCtrlEnterANewLine)
{
    TcxMemo* memo = Build();
    auto* ok = new TButton(Form);
    ok->SetParent(Form);
    ok->SetBounds(230, 10, 75, 25);
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&clicks](TObject*) { ++clicks; };
    // With returns unwanted, plain Enter is passed on and clicks the default button without
    // touching the text, while Ctrl+Enter stays in the memo. The second check of clicks proves
    // that the button did not get that key as well.
    memo->GetProperties()->SetWantReturns(false);
    Focus(memo);
    TypeText("a");
    form_test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(memo->GetText(), "a");
    form_test_driver::PressKey(VK_RETURN, kCtrl);
    TypeText("b");
    EXPECT_EQ(memo->GetText(), "a\r\nb");
    EXPECT_EQ(clicks, 1);
}

TEST_F(MemoFormTest, TabMovesTheFocusUnlessTabsAreWanted)
{
    TcxMemo* memo = Build();
    TypeText("a");
    form_test_driver::PressKey(VK_TAB);
    EXPECT_TRUE(Next->Focused());
    EXPECT_EQ(memo->GetText(), "a");

    memo->GetProperties()->SetWantTabs(true);
    Focus(memo);
    // Coming back may have selected the text. End drops a selection and puts the caret behind "a",
    // so that the tab is added and does not replace the letter.
    form_test_driver::PressKey(VK_END);
    form_test_driver::PressKey(VK_TAB);
    TypeText("b");
    EXPECT_TRUE(memo->IsFocused());
    EXPECT_EQ(memo->GetText(), "a\tb");
}

TEST_F(MemoFormTest, EnteringTheInnerMemoSelectsAllOnlyWithAutoSelect)
{
    TcxMemo* memo = Build();
    memo->SetEditValue(Variant(AnsiString("one\r\ntwo")));
    for (const bool autoSelect : {false, true}) {
        memo->GetProperties()->SetAutoSelect(autoSelect);
        // Leaves the memo first, so that focusing the inner control is a real entry on both turns,
        // the first one included.
        Focus(Next);
        Focus(memo->GetInnerEdit()->InnerControlObject());
        ASSERT_TRUE(memo->IsFocused());
        // The length counts both characters of the break, so for "one\r\ntwo" everything is 8.
        EXPECT_EQ(memo->GetSelLength(), autoSelect ? Integer(memo->GetText().size()) : 0) << autoSelect;
    }
}

TEST_F(MemoFormTest, TheCaretIsAColumnAndALine)
{
    TcxMemo* memo = Build();
    memo->SetEditValue(Variant(AnsiString("ab\r\ncde\r\nf")));
    IcxInnerMemo* inner = memo->GetInnerMemo();
    inner->SetMemoCaretPos({2, 1});
    EXPECT_EQ(memo->GetSelStart(), 6);
    EXPECT_EQ(memo->GetSelLength(), 0);
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(inner->GetCaretPos(), (TPoint{1, 2})) << "the last line is one character long";
}

TEST_F(MemoFormTest, CtrlASelectsEverythingAndCtrlShiftADoesNot)
{
    TcxMemo* memo = Build();
    memo->SetEditValue(Variant(AnsiString("first\r\nsecond")));
    // An empty selection away from the start. Ctrl+Shift+A has to leave it empty, and Ctrl+A has
    // to move the start to 0, which would prove nothing had the caret been there already. The key
    // that must not select comes first, as a selection left by the other would hide the result.
    memo->SelectText(2, 0);
    form_test_driver::PressKey(WORD('A'), kCtrl | kShift);
    EXPECT_EQ(memo->GetSelLength(), 0);
    form_test_driver::PressKey(WORD('A'), kCtrl);
    EXPECT_EQ(memo->GetSelStart(), 0);
    EXPECT_EQ(memo->GetSelLength(), Integer(memo->GetText().size()));
    EXPECT_EQ(memo->GetText(), "first\r\nsecond") << "the key's character typed nothing";
}

TEST_F(MemoFormTest, SetSelTextOnAFocusedMemoKeepsWithinMaxLength)
{
    TcxMemo* memo = Build();
    // With 8 of 10 characters used, "abcd" is cut to "ab" and not refused as a whole.
    memo->GetProperties()->SetMaxLength(10);
    memo->SetEditValue(Variant(AnsiString("12345678")));
    memo->SelectText(8, 0);
    memo->SetSelText("abcd");
    EXPECT_EQ(memo->GetText(), "12345678ab");
    memo->SetSelText("x");
    EXPECT_EQ(memo->GetText(), "12345678ab") << "no room left: nothing happens";
    // Taking out "12" frees two places. The single line feed needs both, because it is stored as
    // CR LF, and the text is 10 characters long again.
    memo->SelectText(0, 2);
    memo->SetSelText("\n");
    EXPECT_EQ(memo->GetText(), "\r\n345678ab");
}

TEST_F(MemoFormTest, ClearSelectionAndCutTakeTheValueFromTheText)
{
    TcxMemo* memo = Build();
    memo->SetEditValue(Variant(AnsiString("one\r\ntwo")));
    // Moves the focus away first, so that the value has to follow edits made by calls, with no
    // typing and no leaving of the memo to post it.
    Focus(Next);
    // Five characters cover "one" and its CR LF, so only "two" is left. Cutting "t" then gives
    // "wo", and pasting it at the end gives "wot".
    memo->SelectText(0, 5);
    memo->ClearSelection();
    EXPECT_EQ(memo->GetText(), "two");
    EXPECT_EQ(EditValueText(memo), "two");
    memo->SelectText(0, 1);
    memo->CutToClipboard();
    EXPECT_EQ(EditValueText(memo), "wo");
    memo->SelectText(2, 0);
    memo->PasteFromClipboard();
    EXPECT_EQ(EditValueText(memo), "wot") << "the cut text went to the clipboard";
}

// Counts the windows an inner memo is given.
class TCountingInnerMemo : public TcxCustomInnerMemo
{
    DECLARE_CLASS(TCountingInnerMemo, TcxCustomInnerMemo)

public:
    using TcxCustomInnerMemo::TcxCustomInnerMemo;
    int WindowsMade = 0;

protected:
    void CreateWnd() override
    {
        // Counts before handing on to the base class, which makes the actual window, so windows
        // made anew are counted as well as the first.
        ++WindowsMade;
        TcxCustomInnerMemo::CreateWnd();
    }
};

// An ordinary memo but for its inner control: the class list passed to the base constructor names
// TCountingInnerMemo, so the editor itself creates the counting control.
class TCountingMemo : public TcxCustomMemo
{
    DECLARE_CLASS(TCountingMemo, TcxCustomMemo)

public:
    explicit TCountingMemo(TComponent* owner)
        : TcxCustomMemo(owner, {ClassOf<TcxMemoProperties>(), ClassOf<TCountingInnerMemo>(), nullptr, nullptr,
                                nullptr, &CreateContainerViewInfoOf<TcxCustomMemoViewInfo>})
    {
    }
    TCountingInnerMemo* Inner() const
    {
        // The cast relies on the constructor having named this class for the inner control.
        return static_cast<TCountingInnerMemo*>(GetInnerEdit()->InnerControlObject());
    }
};

TEST_F(MemoFormTest, ChangingScrollBarsMakesTheWindowsAgainOnce)
{
    auto* memo = new TCountingMemo(Form);
    memo->SetParent(Form);
    memo->SetBounds(10, 10, 200, 90);
    ShowForm();
    memo->SetEditValue(Variant(AnsiString("kept")));
    // Showing the form and setting the value may take more than one window, so later counts are
    // compared with this one and not with a fixed number.
    const int before = memo->Inner()->WindowsMade;
    ASSERT_GE(before, 1);
    EXPECT_FALSE(memo->IsScrollBarsUsed());

    // The bar is a style bit of the inner window. The change must give one new window with
    // WS_VSCROLL set, and the text must be carried over from the old one.
    memo->GetMemoProperties()->SetScrollBars(ssVertical);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(memo->Inner()->WindowsMade, before + 1);
    EXPECT_TRUE(memo->IsScrollBarsUsed());
    EXPECT_NE(GetWindowLongPtr(memo->Inner()->GetHandle(), GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(memo->GetText(), "kept");

    memo->GetMemoProperties()->SetScrollBars(ssVertical);
    memo->GetMemoProperties()->SetWantTabs(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(memo->Inner()->WindowsMade, before + 1) << "the same bars again, and other settings, make nothing";
}

TEST_F(MemoFormTest, PaintedScrollBarsFollowAndScrollTheInnerMemo)
{
    TcxMemo* memo = Build();
    AnsiString text;
    // Thirty lines are far more than a memo 90 pixels high can show. The break goes before each
    // line but the first, so no empty line ends the text.
    for (int line = 0; line < 30; ++line)
        text += (line > 0 ? "\r\n" : "") + AnsiString("строка "_cp) + AnsiString(std::to_string(line));
    memo->SetEditValue(Variant(text));
    memo->GetProperties()->SetScrollBars(ssVertical);
    test_driver::PumpUntilIdle();
    TcxScrollBar* bar = memo->GetVScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetVisible()) << "the editor paints the memo's vertical bar";
    // The range runs over line indexes, so thirty lines counted from 0 end at 29.
    EXPECT_EQ(bar->GetMax(), 29);
    EXPECT_EQ(bar->GetPosition(), 0);

    // The bar's lower arrow, one line down.
    const TRect arrow = bar->GetLayout().Rect(sbpLineDown);
    // The layout's rectangles are relative to the bar, and the click needs a screen point. Two
    // pixels in from the corner is inside the arrow.
    test_driver::Click(form_test_driver::ScreenPointOf(bar, {arrow.Left + 2, arrow.Top + 2}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(SendMessage(InnerHandle(memo), EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(bar->GetPosition(), 1);

    // The thumb dragged down the bar.
    const TRect thumb = bar->GetLayout().Rect(sbpThumbnail);
    form_test_driver::Drag(bar, {thumb.Left + 2, thumb.Top + 2}, {thumb.Left + 2, thumb.Top + 32});
    // How many lines a drag of 30 pixels covers depends on the sizes of font and bar, so the test
    // asks only for more than one and then that bar and memo agree.
    EXPECT_GT(SendMessage(InnerHandle(memo), EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(bar->GetPosition(), SendMessage(InnerHandle(memo), EM_GETFIRSTVISIBLELINE, 0, 0));

    // Sideways, a long line without word wrap.
    memo->GetProperties()->SetWordWrap(false);
    memo->GetProperties()->SetScrollBars(ssHorizontal);
    memo->SetEditValue(Variant(AnsiString(std::string(200, 'w'))));
    test_driver::PumpUntilIdle();
    TcxScrollBar* across = memo->GetHScrollBar();
    ASSERT_NE(across, nullptr);
    ASSERT_TRUE(across->GetVisible());
    const TRect sideThumb = across->GetLayout().Rect(sbpThumbnail);
    form_test_driver::Drag(across, {sideThumb.Left + 2, sideThumb.Top + 2}, {sideThumb.Left + 42, sideThumb.Top + 2});
    // The inner window's own scroll position is the reference, and the painted bar has to report
    // the same number.
    const int scrolled = GetScrollPos(InnerHandle(memo), SB_HORZ);
    EXPECT_GT(scrolled, 0) << "the dragged thumb moved the text";
    EXPECT_EQ(across->GetPosition(), scrolled);
}

TEST_F(MemoFormTest, VisibleLineCountSizesAStandaloneMemoAndNeverAnInplaceOne)
{
    TcxMemo* memo = Build();
    memo->GetProperties()->SetVisibleLineCount(1);
    const Integer oneLine = memo->GetHeight();
    memo->GetProperties()->SetVisibleLineCount(3);
    const Integer threeLines = memo->GetHeight();
    const int lineHeight = MeasureFontTextHeight(memo->GetStyle()->GetPaintFont(), "Zg");
    // Taking the difference cancels the borders, which are in both heights, and leaves the two
    // added lines.
    EXPECT_EQ(threeLines - oneLine, 2 * lineHeight);
    memo->GetProperties()->SetScrollBars(ssHorizontal);
    // The bar takes its height from outside the lines: the memo grows by it, so that three lines
    // still fit.
    EXPECT_EQ(memo->GetHeight(), threeLines + GetSystemMetrics(SM_CYHSCROLL));

    // Zero turns the sizing by lines off, after which a height set by hand stays.
    memo->GetProperties()->SetVisibleLineCount(0);
    memo->SetHeight(150);
    EXPECT_EQ(memo->GetHeight(), 150) << "without a line count the memo keeps its height";

    auto* inplace = static_cast<TcxMemo*>(TcxCustomEdit::CreateInplace(ClassOf<TcxMemo>(), Form, true));
    inplace->SetParent(Form);
    inplace->SetBounds(10, 120, 200, 70);
    // The same setting that resized the standalone memo must leave this one at 70, since the host
    // decides the size of an in-place editor.
    inplace->GetProperties()->SetVisibleLineCount(3);
    EXPECT_EQ(inplace->GetHeight(), 70);
}

// Holds a memo as a form description does.
class TMemoRoot : public TComponent
{
    DECLARE_CLASS(TMemoRoot, TComponent)

public:
    using TComponent::TComponent;
};

TEST_F(MemoFormTest, ReadFromAFormDescriptionTheLinesBecomeTheValue)
{
    // The reader meets TcxMemo only as a name in the text, so the class must be registered
    // beforehand. The root needs no registering here because the object is passed in.
    RegisterClasses({ClassOf<TcxMemo>()});
    TMemoRoot root(nullptr);
    ReadComponentText(&root, "object Root: TMemoRoot\n"
                             "  object Notes: TcxMemo\n"
                             "    Lines.Strings = (\n"
                             "      'first'\n"
                             "      ''\n"
                             "      'third')\n"
                             "    Properties.ScrollBars = ssVertical\n"
                             "    Properties.WantTabs = True\n"
                             "  end\n"
                             "end\n");
    // The reader makes Notes a component of root, so it is found there by name.
    auto* memo = dynamic_cast<TcxMemo*>(root.FindComponent("Notes"));
    ASSERT_NE(memo, nullptr);
    // The empty string in the list must survive as an empty line, hence the two breaks in a row.
    EXPECT_EQ(EditValueText(memo), "first\r\n\r\nthird");
    EXPECT_EQ(memo->GetProperties()->GetScrollBars(), ssVertical);
    EXPECT_TRUE(memo->GetProperties()->GetWantTabs());
}

// A memo that takes its parent's font reads back taking it, on a form or alone, so that writing it
// again gives the text it was read from.
TEST_F(MemoFormTest, ADefaultMemoReadFromADescriptionWritesBackTheSame)
{
    RegisterClasses({ClassOf<TcxMemo>(), ClassOf<TMemoRoot>()});
    const std::string alone = "object Root: TMemoRoot\n"
                              "  object Notes: TcxMemo\n"
                              "    Left = 8\n"
                              "    Top = 8\n"
                              "    TabOrder = 0\n"
                              "    Height = 89\n"
                              "    Width = 185\n"
                              "  end\n"
                              "end\n";
    TMemoRoot root(nullptr);
    ReadComponentText(&root, alone);
    auto* memo = dynamic_cast<TcxMemo*>(root.FindComponent("Notes"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->GetParentFont());
    // The first output is compared with what a second reading writes, not with the text above.
    // Writing may settle details differently from the source once, but after that it must not
    // change.
    const std::string once = WriteComponentText(&root);
    EXPECT_EQ(once.find("ParentFont"), std::string::npos) << once;
    TMemoRoot again(nullptr);
    ReadComponentText(&again, once);
    EXPECT_EQ(WriteComponentText(&again), once);

    // The other case of the two: a memo made in code and placed on a form takes its parent's font
    // too.
    auto* onForm = new TcxMemo(Form);
    onForm->SetParent(Form);
    ShowForm();
    EXPECT_TRUE(onForm->GetParentFont());
}

TEST_F(MemoFormTest, KindAndFilterHelperAreRegistered)
{
    TcxRegisteredClasses& kinds = GetEditorKindRegistry();
    const Integer index = kinds.IndexOfClass(ClassOf<TcxMemoProperties>());
    ASSERT_NE(index, -1);
    EXPECT_EQ(kinds.GetDescription(index), "Memo");
    const TClass helper = GetFilterEditsController().FindHelper(ClassOf<TcxMemoProperties>());
    ASSERT_EQ(helper, ClassOf<TcxFilterMemoHelper>());
    TcxMemoProperties properties(nullptr);
    const TcxStringValueType text;
    const TcxFilterOperators operators = TcxFilterMemoHelper().GetSupportedFilterOperators(&properties, &text, true);
    // Of the twelve operator numbers only 7 to 10 may be offered; the loop checks the absent ones
    // along with the present.
    for (int number = 1; number <= 12; ++number)
        EXPECT_EQ(operators.Contains(TcxFilterOperatorNumber(number)), number >= 7 && number <= 10) << number;
    // Finalizing has to take the kind out of the registry again. The unit is then initialized once
    // more, because TearDown finalizes it and expects it to be up.
    FinalizeMemoUnit();
    EXPECT_EQ(kinds.IndexOfClass(ClassOf<TcxMemoProperties>()), -1);
    InitializeMemoUnit();
}

}  // namespace

// An explicit specialization cannot be declared in the unnamed namespace when its template belongs
// outside it, so this stands after the closing brace. The class names can still be used, being in
// the same source file. The body is empty because the root describes no properties of its own.
template <> void ClassDescription<TMemoRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TMemoRoot)
IMPLEMENT_CLASS(TCountingInnerMemo)
IMPLEMENT_CLASS(TCountingMemo)

TEST_F(MemoFormTest, TheMemoTextStartsWhereAOneLineEditorsTextDoes)
{
    TcxMemo* memo = Build();
    memo->SetEditValue(Variant("Вологда"_cp));
    auto* line = new TcxTextEdit(Form);
    line->SetParent(Form);
    line->SetBounds(10, 120, 200, 21);
    line->SetEditValue(Variant("Вологда"_cp));
    test_driver::PumpUntilIdle();
    // Gives the left edge of the first character in screen coordinates, because the two inner
    // windows have different origins. EM_POSFROMCHAR packs x into the low word, and the cast to
    // short keeps a negative x negative.
    const auto textLeft = [](TWinControl* inner) {
        const LRESULT position = SendMessage(inner->GetHandle(), EM_POSFROMCHAR, 0, 0);
        return inner->ClientToScreen({short(LOWORD(position)), 0}).X;
    };
    EXPECT_EQ(textLeft(memo->GetInnerEdit()->InnerControlObject()),
              textLeft(line->GetInnerEdit()->InnerControlObject()))
        << "one column of text, one pixel in from the border";
}
