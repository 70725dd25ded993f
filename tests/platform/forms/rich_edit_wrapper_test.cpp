/*
 * Drives a rich edit inside its own form and checks its streaming of RTF and plain text, its
 * default text attributes, and the events it raises. The fixture builds the form and the edit for
 * each test and counts selection changes in a field the handler shares with the tests.
 * Expectations are read back through the wrapper where it has a method for them, and through
 * window messages or the clipboard where the effect lies outside it.
 */
#include "forms_app_test_support.h"

#include "platform/forms/std_rich_edit.h"
#include "platform/rtl/streams.h"
#include "platform/user/clipboard.h"
#include "platform/user/rich_edit.h"

#include <utility>
#include <vector>

namespace
{

class RichEditWrapperTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        FForm = std::make_unique<TForm>(nullptr);
        // The form is the edit's owner, so this plain pointer is good only as long as FForm holds
        // the form.
        FRich = new TRichEdit(FForm.get());
        FRich->SetParent(FForm.get());
        FRich->OnSelectionChange = [this](TObject*) { ++FSelectionChanges; };
    }

    void TearDown() override
    {
        // The form goes before the base class takes down what SetUp started first. Resetting again
        // is harmless when a test has already dropped the form.
        FForm.reset();
        FormsAppTest::TearDown();
    }

    std::unique_ptr<TForm> FForm;
    TRichEdit* FRich = nullptr;
    int FSelectionChanges = 0;
};

TEST_F(RichEditWrapperTest, LinesLoadAndSaveRtfOrPlainText)
{
    // The hex escapes are the CP1251 bytes of "Привет", \b to \b0 makes that word bold, and \par
    // ends the first line, hence two lines.
    TStringStream source("{\\rtf1\\ansi\\ansicpg1251 \\b \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\b0\\par world}");
    FRich->GetLines()->LoadFromStream(&source);
    EXPECT_EQ(FRich->GetLines()->Count(), 2);
    EXPECT_EQ(FRich->GetLines()->Strings(0), "Привет"_cp);
    TStringStream saved("");
    FRich->GetLines()->SaveToStream(&saved);
    // A search from position 0 with rfind can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(saved.DataString().rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(saved.DataString().find("\\b "), std::string::npos);

    // From here the same stream calls carry bare text: the bold is dropped, lines are joined by CR
    // LF, and input that begins like RTF is loaded letter for letter.
    FRich->SetPlainText(true);
    TStringStream plain("");
    FRich->GetLines()->SaveToStream(&plain);
    EXPECT_EQ(plain.DataString(), "Привет\r\nworld"_cp);
    TStringStream rtfAsText("{\\rtf1 x}");
    FRich->GetLines()->LoadFromStream(&rtfAsText);
    EXPECT_EQ(FRich->GetLines()->Strings(0), "{\\rtf1 x}");
}

TEST_F(RichEditWrapperTest, DefaultAttributesAndSelectionEvents)
{
    TTextAttributes* attributes = FRich->GetDefAttributes();
    attributes->SetName("Times New Roman");
    attributes->SetSize(14);
    attributes->SetStyle(TFontStyles{fsBold});
    attributes->SetColor(clRed);
    EXPECT_EQ(attributes->GetName(), "Times New Roman");
    EXPECT_EQ(attributes->GetSize(), 14);
    EXPECT_TRUE(attributes->GetStyle().Contains(fsBold));
    EXPECT_FALSE(attributes->GetStyle().Contains(fsItalic));
    EXPECT_EQ(ColorToRGB(attributes->GetColor()), ColorToRGB(clRed));

    FRich->SetText("some text");
    // Taken after SetText, so that changes raised by the new text are not counted for SetSelStart.
    const int before = FSelectionChanges;
    FRich->SetSelStart(4);
    EXPECT_GT(FSelectionChanges, before);
    // A rich edit reports selection changes only while this bit is in its event mask.
    EXPECT_EQ(SendMessage(FRich->GetHandle(), EM_GETEVENTMASK, 0, 0) & ENM_SELCHANGE, ENM_SELCHANGE);
}

// Protected text asks OnProtectChange, which refuses unless it says otherwise; a window that goes
// while the clipboard holds what it copied asks OnSaveClipboard, which keeps it unless told not to.
TEST_F(RichEditWrapperTest, ProtectedTextAndTheClipboardAskTheirEvents)
{
    FRich->SetText("open locked open");
    // The end is exclusive: "open " takes 0 to 4, so "locked" is 5 to 10.
    CHARRANGE locked{5, 11};
    SendMessage(FRich->GetHandle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&locked));
    CHARFORMAT protect;
    protect.dwMask = CFM_PROTECTED;
    protect.dwEffects = CFE_PROTECTED;
    SendMessage(FRich->GetHandle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&protect));

    std::vector<std::pair<Integer, Integer>> asked;
    bool allow = false;
    // The answer is captured by reference, so flipping the flag later changes what this same
    // handler replies.
    FRich->OnProtectChange = [&](TObject* sender, Integer start, Integer end, bool& allowChange) {
        EXPECT_EQ(sender, FRich);
        EXPECT_FALSE(allowChange) << "refused unless the handler allows";
        asked.push_back({start, end});
        allowChange = allow;
    };
    // Positions 6 and 7 are the "oc" of "locked". The refused attempt leaves them selected, so the
    // second one asks about the same range, 6 to 8, and yields "lXked".
    FRich->SetSelStart(6);
    FRich->SetSelLength(2);
    FRich->SetSelText("X");
    EXPECT_EQ(FRich->GetText(), "open locked open");
    allow = true;
    FRich->SetSelText("X");
    EXPECT_EQ(FRich->GetText(), "open lXked open");
    const std::vector<std::pair<Integer, Integer>> expected = {{6, 8}, {6, 8}};
    EXPECT_EQ(asked, expected);

    std::vector<Integer> offered;
    bool save = false;
    FRich->OnSaveClipboard = [&](TObject* sender, Integer objects, Integer chars, bool& saveClipboard) {
        EXPECT_EQ(sender, FRich);
        EXPECT_EQ(objects, 0);
        EXPECT_TRUE(saveClipboard) << "kept unless the handler says otherwise";
        offered.push_back(chars);
        saveClipboard = save;
    };
    FRich->SetSelStart(0);
    FRich->SetSelLength(4);
    FRich->CopyToClipboard();
    // Destroying the window here raises OnSaveClipboard while the locals its handler refers to
    // still exist; left to TearDown, it would run after they are gone.
    FForm.reset();  // the window goes with its form
    EXPECT_EQ(offered, std::vector<Integer>{4});
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "the handler let the copied text go";
}

}  // namespace
