/*
 * Checks how the most-recently-used editor keeps its list: entered or picked texts move to the
 * front, and surplus items drop off the end. Build creates a focused editor with given items and a
 * limit, Enter types a text and confirms it, and ItemsOf turns the list into one string for
 * comparison. Removed indexes gather in Deleted through a handler, so a test clears it before the
 * step it wants to observe. The remaining tests cover the ellipsis button and the settings in a
 * form description.
 */
#include "controls/editors/specialised/mru_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/variant_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>
#include <vector>

namespace {

// Joins the items with commas, so one comparison checks content, order and count together. An
// empty list gives an empty string.
std::string ItemsOf(TcxCustomMRUEditProperties* properties)
{
    std::string s;
    TStrings* items = properties->GetLookupItems();
    for (Integer i = 0; i < items->Count(); ++i)
        s += (i == 0 ? "" : ",") + std::string(items->Strings(i));
    return s;
}

class MRUEditFormTest : public SpecialisedFormTest
{
protected:
    // A maxItemCount of 0 means no limit. The form owns the editor, and the focus is set after the
    // form is shown so that keys typed by a test arrive here.
    TcxMRUEdit* Build(const std::vector<const char*>& items, Integer maxItemCount)
    {
        auto* edit = new TcxMRUEdit(Form);
        edit->SetParent(Form);
        edit->SetBounds(10, 10, 180, 21);
        for (const char* item : items)
            edit->GetProperties()->GetLookupItems()->Add(item);
        edit->GetProperties()->SetMaxItemCount(maxItemCount);
        // The handler is attached after the limit is set, so trimming during the setup is not
        // recorded.
        edit->GetProperties()->OnDeleteLookupItem = [this](TcxCustomMRUEditProperties*, Integer index) {
            Deleted.push_back(index);
        };
        ShowForm();
        edit->SetFocus();
        test_driver::PumpUntilIdle();
        return edit;
    }
    void Enter(TcxMRUEdit* edit, const char* text)
    {
        // With the old text selected, typing replaces it instead of adding to it.
        edit->SelectAll();
        form_test_driver::TypeText(text);
        form_test_driver::PressKey(VK_RETURN);
    }
    // Indexes as OnDeleteLookupItem reported them, in the order of removal.
    std::vector<Integer> Deleted;
};

TEST_F(MRUEditFormTest, EnteredTextsGoFirstAndTheListIsTrimmedFromTheEnd)
{
    TcxMRUEdit* edit = Build({"A", "B", "C"}, 3);
    std::vector<std::string> added;
    edit->GetProperties()->OnNewLookupDisplayText = [&](TObject*, const AnsiString& text) {
        added.push_back(std::string(text));
    };
    // Typed is entered, Items is the list afterwards, Deleted the reported indexes and Announced
    // the texts passed to OnNewLookupDisplayText.
    struct Step
    {
        const char* Typed;
        const char* Items;
        std::vector<Integer> Deleted;
        std::vector<std::string> Announced;
    };
    // In the first step the list grows to D,A,B,C before it is cut to 3, so the dropped C is
    // reported at index 3.
    const Step steps[] = {
        {"D", "D,A,B", {3}, {"D"}},      // new: announced, inserted, the last one dropped
        {"B", "B,D,A", {}, {}},          // listed: only moved up
        {"B", "B,D,A", {}, {}},          // already first
        {"", "B,D,A", {}, {}},           // an empty text adds nothing
    };
    for (const Step& s : steps) {
        Deleted.clear();
        added.clear();
        Enter(edit, s.Typed);
        EXPECT_EQ(ItemsOf(edit->GetProperties()), s.Items) << s.Typed;
        EXPECT_EQ(Deleted, s.Deleted) << s.Typed;
        EXPECT_EQ(added, s.Announced) << s.Typed;
    }
    // Lowering the limit trims at once; a negative limit means none.
    Deleted.clear();
    edit->GetProperties()->SetMaxItemCount(1);
    EXPECT_EQ(ItemsOf(edit->GetProperties()), "B");
    // Trimming B,D,A to one item works from the end: A goes at index 2, then D at index 1.
    EXPECT_EQ(Deleted, (std::vector<Integer>{2, 1}));
    edit->GetProperties()->SetMaxItemCount(-4);
    EXPECT_EQ(edit->GetProperties()->GetMaxItemCount(), 0);
    // With the limit gone both texts stay, newest first, ahead of the B that survived the
    // trimming.
    Enter(edit, "E");
    Enter(edit, "F");
    EXPECT_EQ(ItemsOf(edit->GetProperties()), "F,E,B");
}

TEST_F(MRUEditFormTest, EnterOnAPickedListItemTakesTheItemNotTheTypedText)
{
    TcxMRUEdit* edit = Build({"Alpha", "Beta", "Gamma"}, 0);
    // The text is set by code and matches no item, so it would show up in the list if Enter took
    // it.
    edit->SetEditValue(Variant(AnsiString("typed")));
    form_test_driver::PressKey(VK_F4);
    ASSERT_TRUE(edit->GetDroppedDown());
    // The first Down reaches Alpha and the second Beta.
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_RETURN);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetText(), "Beta");
    EXPECT_EQ(ItemsOf(edit->GetProperties()), "Beta,Alpha,Gamma") << "the picked item moves up; 'typed' is not added";
    // Enter on the closed editor adds its text.
    form_test_driver::PressKey(VK_RETURN);
    // Beta is already first, so confirming it again changes nothing.
    EXPECT_EQ(ItemsOf(edit->GetProperties()), "Beta,Alpha,Gamma");
    edit->SetEditValue(Variant(AnsiString("Delta")));
    form_test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(ItemsOf(edit->GetProperties()), "Delta,Beta,Alpha,Gamma");
}

TEST_F(MRUEditFormTest, TheEllipsisButtonRaisesOnButtonClickAndCanBeHidden)
{
    TcxMRUEdit* edit = Build({}, 0);
    int clicks = 0;
    edit->GetProperties()->OnButtonClick = [&](TObject*) { ++clicks; };
    // Button 0 opens the list and button 1 is the ellipsis; the checks below use these positions.
    ASSERT_EQ(edit->GetProperties()->GetButtons()->Count(), 2);
    EXPECT_EQ(edit->GetProperties()->GetButtons()->GetItem(1)->GetKind(), bkEllipsis);
    EXPECT_TRUE(edit->GetProperties()->GetButtons()->GetItem(1)->GetDefault());
    // The click key presses the default button: the ellipsis.
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(clicks, 1);
    edit->SetEditValue(Variant("Последний поиск"_cp));
    test_driver::PumpUntilIdle();
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(200, 40);
    Form->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    SaveScreenshot(picture, "mru_edit");
    edit->GetProperties()->SetShowEllipsis(false);
    // Hiding changes the button's visibility and keeps it in the collection, so the index of the
    // drop-down button stays the same.
    EXPECT_FALSE(edit->GetProperties()->GetButtons()->GetItem(1)->GetVisible());
    EXPECT_EQ(edit->GetProperties()->GetButtons()->GetItem(0)->GetKind(), bkDown);
}

} // namespace

namespace {

// Root type for the description below. It takes its constructors from TForm and publishes nothing
// new.
class TMRURoot : public TForm
{
    DECLARE_CLASS(TMRURoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

template <> void ClassDescription<TMRURoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TMRURoot)

namespace {

TEST_F(MRUEditFormTest, SettingsRoundTripThroughFormDescriptions)
{
    RegisterClasses({ClassOf<TcxMRUEdit>()});
    TMRURoot root(nullptr);
    // The items are published as Properties.Items, and the check below reads them through
    // GetLookupItems.
    ReadComponentText(&root, "object Root: TMRURoot\n"
                             "  object Recent: TcxMRUEdit\n"
                             "    Properties.MaxItemCount = 5\n"
                             "    Properties.ShowEllipsis = False\n"
                             "    Properties.Items.Strings = (\n"
                             "      'first'\n"
                             "      'second')\n"
                             "  end\n"
                             "end\n");
    auto* recent = dynamic_cast<TcxMRUEdit*>(root.FindComponent("Recent"));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetProperties()->GetMaxItemCount(), 5);
    EXPECT_FALSE(recent->GetProperties()->GetShowEllipsis());
    EXPECT_EQ(ItemsOf(recent->GetProperties()), "first,second");
    const AnsiString text = WriteComponentText(&root);
    for (const char* line : {"Properties.MaxItemCount = 5", "Properties.ShowEllipsis = False", "'second'"})
        EXPECT_NE(text.find(line), AnsiString::npos) << line << "\n" << text;
    // This setting was never given a value, so the writer has to leave it out.
    EXPECT_EQ(text.find("DropDownListStyle"), AnsiString::npos) << text;
}

} // namespace
