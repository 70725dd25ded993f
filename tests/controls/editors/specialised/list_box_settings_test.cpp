// The list box's settings through a form description, and the list-box messages its container
// window passes on to the inner list.
#include "controls/editors/specialised/list_box.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/user/list_box_control.h"
#include "tests/controls/editors/specialised/list_box_test_support.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <string>

namespace {

// The object line of the description names this class as the root, so reader and writer work on a
// form type that belongs to the test. It inherits the constructors of TForm and adds no settings.
class TListBoxRoot : public TForm
{
    DECLARE_CLASS(TListBoxRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// Left empty because the root publishes nothing beyond what TForm has.
template <> void ClassDescription<TListBoxRoot>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TListBoxRoot)

namespace {

using ListBoxSettingsTest = ListBoxFormTest;

// The loop below looks for these names in both halves of the written text. A name added here
// therefore needs a value in the Cities block that differs from the default.
const char* const kListBoxSettings[] = {"AutoComplete",   "AutoCompleteDelay", "Columns",   "ExtendedSelect",
                                        "IntegralHeight", "ItemHeight",        "ListStyle", "MultiSelect",
                                        "ReadOnly",       "ScrollWidth",       "Sorted",    "TabWidth",
                                        "Items"};

TEST_F(ListBoxSettingsTest, SettingsRoundTripThroughAFormDescriptionWrittenOnlyWhereTheyDiffer)
{
    // The reader finds component classes by name, so the list box class is registered before the
    // text that names it is read.
    RegisterClasses({ClassOf<TcxListBox>()});
    TListBoxRoot root(nullptr);
    // The numbers after # are character codes: the two items spell Псков and Тверь. They are
    // already in alphabetical order, so Sorted = True leaves their indexes as written.
    ReadComponentText(&root, "object Root: TListBoxRoot\n"
                             "  object Cities: TcxListBox\n"
                             "    AutoComplete = False\n"
                             "    AutoCompleteDelay = 250\n"
                             "    Columns = 2\n"
                             "    ExtendedSelect = False\n"
                             "    IntegralHeight = True\n"
                             "    ItemHeight = 20\n"
                             "    ListStyle = lbOwnerDrawFixed\n"
                             "    MultiSelect = True\n"
                             "    ReadOnly = True\n"
                             "    ScrollWidth = 300\n"
                             "    Sorted = True\n"
                             "    TabWidth = 8\n"
                             "    Items.Strings = (\n"
                             "      #1055#1089#1082#1086#1074\n"
                             "      #1058#1074#1077#1088#1100)\n"
                             "  end\n"
                             "  object Plain: TcxListBox\n"
                             "  end\n"
                             "end\n");
    const AnsiString text = WriteComponentText(&root);
    // Cities is written before Plain, so this offset splits the text: set values before it, an
    // untouched list box after it.
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos) << text;
    for (const char* name : kListBoxSettings) {
        EXPECT_NE(text.substr(0, plainAt).find(name), AnsiString::npos) << name << " was set\n" << text;
        EXPECT_EQ(text.find(name, plainAt), AnsiString::npos) << name << " is stored at its default\n"
                                                              << text;
    }

    // A fresh root is filled from the written text alone, so the values checked below must have
    // passed through the writer.
    TListBoxRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* list = dynamic_cast<TcxListBox*>(again.FindComponent("Cities"));
    ASSERT_NE(list, nullptr) << text;
    EXPECT_FALSE(list->GetAutoComplete());
    EXPECT_EQ(list->GetAutoCompleteDelay(), 250u);
    EXPECT_EQ(list->GetColumns(), 2);
    EXPECT_FALSE(list->GetExtendedSelect());
    EXPECT_TRUE(list->GetIntegralHeight());
    EXPECT_EQ(list->GetItemHeight(), 20);
    EXPECT_EQ(list->GetListStyle(), lbOwnerDrawFixed);
    EXPECT_TRUE(list->GetMultiSelect());
    EXPECT_TRUE(list->GetReadOnly());
    EXPECT_EQ(list->GetScrollWidth(), 300);
    EXPECT_TRUE(list->GetSorted());
    EXPECT_EQ(list->GetTabWidth(), 8);
    ASSERT_EQ(list->GetItems()->Count(), 2);
    EXPECT_EQ(list->GetItems()->Strings(0), "Псков"_cp);
    EXPECT_EQ(list->GetItems()->Strings(1), "Тверь"_cp);
    EXPECT_EQ(WriteComponentText(&again), text) << "a second round changes nothing";
}

TEST_F(ListBoxSettingsTest, ListBoxMessagesSentToTheContainerAreAnsweredByTheInnerList)
{
    TcxListBox* list = Build();
    // The table keeps bare c_str() pointers inside LPARAM values, so both strings need names that
    // live until the loop has sent the messages.
    const AnsiString tver = "Тверь"_cp, novgorod = "Новгород"_cp;
    // The rows run in order on one list and build on each other. Index 2 is selected and read
    // back, Мурманск at index 1 has 8 characters, and Тверь is found at 2 when the search starts
    // from -1, which covers the whole list. The added fifth item gets index 4, and deleting the
    // first leaves 4.
    const struct
    {
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        LRESULT Expected;
    } cases[] = {
        {LB_SETCURSEL, 2, 0, 2},
        {LB_GETCURSEL, 0, 0, 2},
        {LB_GETTEXTLEN, 1, 0, 8},
        {LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(tver.c_str()), 2},
        {LB_ADDSTRING, 0, LPARAM(novgorod.c_str()), 4},
        {LB_DELETESTRING, 0, 0, 4},
        {LB_GETCOUNT, 0, 0, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendMessage(list->GetHandle(), c.Msg, c.WParam, c.LParam), c.Expected) << std::hex << c.Msg;
    // The messages changed the list itself, not a copy of its state.
    EXPECT_EQ(list->GetItemIndex(), 1) << "the selection moved up with the deleted first item";
    ASSERT_EQ(list->GetCount(), 4);
    // Novgorod was added at index 4 and moved to 3 when the first item was deleted.
    EXPECT_EQ(list->GetItems()->Strings(3), novgorod);
    // LB_GETTEXT is given no buffer size, so the buffer must hold the text and its terminator: 8
    // characters plus one here.
    char buffer[32] = {};
    ASSERT_EQ(SendMessage(list->GetHandle(), LB_GETTEXT, 0, LPARAM(buffer)), 8);
    EXPECT_EQ(AnsiString(buffer), "Мурманск"_cp);
}

} // namespace
