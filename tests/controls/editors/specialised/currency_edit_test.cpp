/*
 * Drives a real currency editor on a shown form, with keys typed through the test driver, and
 * checks its text, its value and what it shows with and without the focus. The fixture keeps a
 * locale with a decimal comma in force, and its helper returns an editor that already has the
 * focus. Some tests skip the keyboard and call the properties' validation directly, where the
 * error flag and message can be read. The last one reads a form from its text description, writes
 * it out and reads it again, for which a small form class is registered.
 */
#include "controls/editors/specialised/currency_edit.h"

#include "controls/editors/edit_kinds.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <vector>

namespace
{

// A comma for decimals and a space for thousands, as a Russian desk types amounts.
class CurrencyEditTest : public SpecialisedFormTest
{
protected:
    static TFormatSettings CommaLocale()
    {
        TFormatSettings settings = FormatSettings();
        settings.DecimalSeparator = ',';
        settings.ThousandSeparator = ' ';
        settings.CurrencyDecimals = 2;
        return settings;
    }
    FormatSettingsScope Locale{CommaLocale()};

    // The order matters: the editor needs a parent and a shown form before it can take the focus,
    // and the pump lets the focus change finish before keys are sent. The form is passed as the
    // owner, so tests do not delete the editor.
    TcxCurrencyEdit* MakeFocusedEdit()
    {
        auto* edit = new TcxCurrencyEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 120, 21);
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
};

TEST_F(CurrencyEditTest, TypingKeepsTheTextAnAmount)
{
    TcxCurrencyEdit* edit = MakeFocusedEdit();
    struct Case
    {
        const char* Start;  // the whole text is selected, then the keys typed
        const char* Keys;
        const char* Text;
    };
    // Refused keys are dropped one at a time and the rest go on: for "1.257" the point goes in as
    // a comma, 2 and 5 are taken, and 7 would be a third decimal, leaving "1,25". In "-7x1 0" the
    // x and the space are dropped and "-710" remains.
    const Case cases[] = {
        {"", "-", "-"},                // a lone minus starts a negative amount
        {"5", "-", "-"},               // also over the whole selected text
        {"", "+", ""},                 // a lone plus is no amount
        {"", "1.257", "1,25"},         // "." types the decimal separator; a third decimal is refused
        {"", "12,,5", "12,5"},         // a second separator is refused
        {"", "3e", "3"},               // a digit and a lone exponent letter do not convert
        {"", "-7x1 0", "-710"},        // letters and the unused thousand separator are refused
    };
    for (const Case& c : cases) {
        edit->SetText(c.Start);
        // With everything selected the first accepted key replaces the start text, while a refused
        // key leaves it. That is how "5" followed by "-" ends as "-".
        edit->SelectAll();
        test_driver::TypeText(c.Keys);
        EXPECT_EQ(edit->GetText(), c.Text) << c.Start << " + " << c.Keys;
    }

    // Digits before the separator are free: 1,25 with the caret at the start takes a 3.
    edit->SetText("1,25");
    edit->SelectText(0, 0);
    test_driver::TypeText("3");
    EXPECT_EQ(edit->GetText(), "31,25");
    EXPECT_DOUBLE_EQ(edit->GetValue(), 31.25) << "the typed, unvalidated text is the value";

    // With the thousand separator in use its key types itself and "." is the decimal separator.
    edit->GetProperties()->SetUseThousandSeparator(true);
    // Clears "31,25" left by the step above, so the typed text starts from nothing.
    edit->SetText("");
    test_driver::TypeText("1 234.5");
    EXPECT_EQ(edit->GetText(), "1 234,5");
    EXPECT_DOUBLE_EQ(edit->GetValue(), 1234.5);
}

TEST_F(CurrencyEditTest, ValueIsClampedWhenWrittenAndNullReadsZero)
{
    TcxCurrencyEdit* edit = MakeFocusedEdit();
    // A new editor holds null, yet GetValue still answers with a number, 0.
    EXPECT_TRUE(VarIsNull(edit->GetEditValue()));
    EXPECT_EQ(edit->GetValue(), 0);

    TcxCurrencyEditProperties* properties = edit->GetProperties();
    properties->SetMinValue(10);
    properties->SetMaxValue(100);
    struct Case
    {
        double Written;
        double Stored;
    };
    // The rows fall below, inside and above 10 to 100. The edit value is checked beside GetValue
    // to show that the stored value itself is clamped, not just the number read from it.
    for (const Case& c : {Case{5, 10}, Case{50.5, 50.5}, Case{1e6, 100}, Case{-1, 10}}) {
        edit->SetValue(c.Written);
        EXPECT_DOUBLE_EQ(edit->GetEditValue().AsDouble(), c.Stored) << c.Written;
        EXPECT_DOUBLE_EQ(edit->GetValue(), c.Stored) << c.Written;
    }

    // Bounds that change under a value pull it in.
    edit->SetValue(50);
    // Nothing is written here after the 50: raising the minimum to 60 is enough to move the value
    // to 60.
    properties->SetMinValue(60);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 60);
    properties->SetMinValue(10);

    // Equal bounds are no bounds.
    properties->SetMinValue(0);
    properties->SetMaxValue(0);
    // Had the range 0 to 0 been applied, -3.5 would have come back as 0.
    edit->SetValue(-3.5);
    EXPECT_DOUBLE_EQ(edit->GetValue(), -3.5);

    // A string edit value reads through the editor's own parser.
    edit->SetEditValue(Variant(AnsiString("0,00004")));
    EXPECT_DOUBLE_EQ(edit->GetValue(), 0.00004);
    edit->SetEditValue(Variant(AnsiString("no amount")));
    EXPECT_EQ(edit->GetValue(), 0);
}

TEST_F(CurrencyEditTest, EmptyTextIsNullOrZeroAndNullShowsTheNullTextUnfocused)
{
    // Exists only to take the focus away later, as leaving the editor is what turns its text into
    // a value. It is created first so that it is on the form when MakeFocusedEdit shows it.
    auto* other = new TcxCurrencyEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 40, 120, 21);
    TcxCurrencyEdit* edit = MakeFocusedEdit();
    edit->GetProperties()->SetNullString("нет"_cp);
    edit->SetText("12");
    edit->SelectAll();
    // One Backspace empties the field because the whole text is selected.
    test_driver::PressKey(VK_BACK);
    other->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(VarIsNull(edit->GetEditValue()));
    EXPECT_EQ(edit->GetText(), "нет"_cp);

    edit->GetProperties()->SetNullable(false);
    Variant value;
    // Called directly, so the change to not nullable can be checked without another round of
    // typing and leaving.
    edit->PrepareEditValue(Variant(AnsiString()), value, true);
    EXPECT_FALSE(VarIsNull(value));
    EXPECT_EQ(value.AsDouble(), 0);
}

TEST_F(CurrencyEditTest, UnfocusedAmountsShowInTheCurrencyFormat)
{
    // The controller builds its currency format from the locale: rebuilt for the test, and again
    // once the locale is restored.
    struct RefreshOnExit
    {
        ~RefreshOnExit() { GetFormatController()->Refresh(); }
    } refreshOnExit;
    // The fixture's scope is already in force, so this copy brings the decimal comma and the space
    // for thousands along. Formats 3 and 8 put the symbol behind the amount after a space, as in
    // "1 234,50 р." and "-7,00 р.".
    TFormatSettings roubles = FormatSettings();
    roubles.CurrencyString = "р."_cp;
    roubles.CurrencyFormat = 3;
    roubles.NegCurrFormat = 8;
    FormatSettingsScope locale(roubles);
    GetFormatController()->Refresh();

    Form->SetBounds(0, 0, 300, 200);
    struct Case
    {
        Variant Value;
        bool Nullable;
        AnsiString Shown;
    };
    // The two null rows differ only in Nullable: a nullable editor shows its null text, one that
    // is not shows a formatted zero and ignores the null text.
    const Case cases[] = {
        {Variant(1234.5), true, "1 234,50 р."_cp},
        {Variant(-7.0), true, "-7,00 р."_cp},
        {Null(), true, "нет"_cp},
        {Null(), false, "0,00 р."_cp},
    };
    std::vector<TcxCurrencyEdit*> edits;
    for (const Case& c : cases) {
        auto* edit = new TcxCurrencyEdit(Form);
        edit->SetParent(Form);
        // The four editors stand at 10, 40, 70 and 100, which leaves 130 free for the fifth one
        // below.
        edit->SetBounds(10, 10 + int(edits.size()) * 30, 160, 21);
        edit->GetProperties()->SetNullString("нет"_cp);
        edit->GetProperties()->SetNullable(c.Nullable);
        edit->SetEditValue(c.Value);
        edits.push_back(edit);
    }
    auto* typed = new TcxCurrencyEdit(Form);
    typed->SetParent(Form);
    typed->SetBounds(10, 130, 160, 21);
    typed->SetValue(1234.5);
    ShowForm();
    for (std::size_t i = 0; i < edits.size(); ++i)
        EXPECT_EQ(edits[i]->GetText(), cases[i].Shown) << i;

    typed->SetFocus();
    test_driver::PumpUntilIdle();
    // The focus removes the space for thousands and the padding zero along with the symbol: "1
    // 234,50 р." becomes "1234,5".
    EXPECT_EQ(typed->GetText(), "1234,5") << "focused, the amount is plain text";
    test_driver::PressKey(VK_END);
    test_driver::TypeText("7");
    // The picture is written to the build folder and not compared with anything; the check is that
    // it could be taken.
    EXPECT_TRUE(test_driver::Screenshot(BuildFolderPath("currency_edits.png")));
}

TEST_F(CurrencyEditTest, ValidationRefusesWhatDoesNotConvertAndWhatLiesOutOfBounds)
{
    TcxCurrencyEdit* edit = MakeFocusedEdit();
    TcxCurrencyEditProperties* properties = edit->GetProperties();
    properties->SetMinValue(10);
    properties->SetMaxValue(100);
    struct Case
    {
        const char* Text;
        bool Error;
        AnsiString ErrorText;
    };
    // The accepted row expects a message as well: the general text is filled in even when nothing
    // is wrong, so the error flag alone tells whether a text was refused. "1e309" overflows and "
    // " is no number, which keep the general message; "5" and "100,01" convert but lie outside 10
    // to 100 and get the message about limits.
    const Case cases[] = {
        {"12,5", false, "Недопустимое значение. Нажмите Esc, чтобы отменить изменения"_cp},
        {"1e309", true, "Недопустимое значение. Нажмите Esc, чтобы отменить изменения"_cp},
        {"  ", true, "Недопустимое значение. Нажмите Esc, чтобы отменить изменения"_cp},
        {"5", true, "Значение вне допустимых пределов"_cp},
        {"100,01", true, "Значение вне допустимых пределов"_cp},
    };
    for (const Case& c : cases) {
        // Fresh variables on each turn keep a message or flag of the row before from passing for
        // this row's.
        Variant display = Variant(AnsiString(c.Text));
        TCaption errorText;
        bool error = false;
        properties->ValidateDisplayValue(display, errorText, error, edit);
        EXPECT_EQ(error, c.Error) << c.Text;
        EXPECT_EQ(errorText, c.ErrorText) << c.Text;
    }
}

// A form class with a name of its own, which the description below can give as the class of its
// root object.
class TCurrencyRoot : public TForm
{
    DECLARE_CLASS(TCurrencyRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// An explicit specialisation must stand in a namespace that encloses its template, so the unnamed
// namespace is closed for these two lines and opened again after them. The empty body adds no
// properties to the form's own.
template <> void ClassDescription<TCurrencyRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TCurrencyRoot)

namespace {

TEST_F(CurrencyEditTest, TheKindIsRegisteredAndSettingsRoundTripThroughAFormDescription)
{
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("CurrencyEdit"), ClassOf<TcxCurrencyEditProperties>());
    EXPECT_EQ(TcxCurrencyEditProperties(nullptr).GetEditControlClass(), ClassOf<TcxCurrencyEdit>());

    TCurrencyRoot root(nullptr);
    // Money sets its properties away from their defaults and Plain sets none, so one written text
    // shows both what is stored and what is left out.
    ReadComponentText(&root, "object Root: TCurrencyRoot\n"
                             "  object Money: TcxCurrencyEdit\n"
                             "    Properties.DecimalPlaces = 3\n"
                             "    Properties.UseThousandSeparator = True\n"
                             "    Properties.Nullable = False\n"
                             "    EditValue = 12.5\n"
                             "  end\n"
                             "  object Plain: TcxCurrencyEdit\n"
                             "  end\n"
                             "end\n");
    auto* money = dynamic_cast<TcxCurrencyEdit*>(root.FindComponent("Money"));
    auto* plain = dynamic_cast<TcxCurrencyEdit*>(root.FindComponent("Plain"));
    ASSERT_NE(money, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(money->GetProperties()->GetDecimalPlaces(), 3);
    EXPECT_DOUBLE_EQ(money->GetValue(), 12.5);

    // The search starts at Plain because Money, written before it, rightly contains these names.
    // "Value" also matches inside "EditValue", so the loop proves that a null edit value is not
    // written either.
    const AnsiString text = WriteComponentText(&root);
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos) << text;
    for (const char* name : {"DecimalPlaces", "UseThousandSeparator", "Nullable", "ValidateOnEnter", "Value"})
        EXPECT_EQ(text.find(name, plainAt), AnsiString::npos) << name << " is stored at its default\n" << text;

    // A second, empty root is filled from the written text alone, so nothing can be left over from
    // the first reading.
    TCurrencyRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxCurrencyEdit*>(again.FindComponent("Money"));
    ASSERT_NE(reread, nullptr) << text;
    EXPECT_TRUE(reread->GetProperties()->IsDecimalPlacesStored());
    EXPECT_EQ(reread->GetProperties()->GetDecimalPlaces(), 3);
    EXPECT_TRUE(reread->GetProperties()->GetUseThousandSeparator());
    EXPECT_FALSE(reread->GetProperties()->GetNullable());
    EXPECT_DOUBLE_EQ(reread->GetValue(), 12.5);
}

} // namespace
