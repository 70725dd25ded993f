/*
 * Checks how an editor works with a repository item that lends it properties: which items it
 * takes, whose properties and handlers apply while one is attached, and what it falls back to when
 * the item is deleted. The fixture puts one editor on a shown form, and the items are created with
 * that form as owner. The last test needs no item; it looks at what the form writer puts out for
 * the editor's size.
 */
#include "controls/editors/custom_edit.h"

#include "controls/editors/edit_repository.h"
#include "platform/classes/form_writer.h"
#include "tests/controls/editors/custom_edit_test_support.h"

namespace {

// An item whose properties are the test kind's.
class TTestRepositoryItem : public TcxEditRepositoryItem
{
    DECLARE_CLASS(TTestRepositoryItem, TcxEditRepositoryItem)

public:
    using TcxEditRepositoryItem::TcxEditRepositoryItem;
    // The base item, which lacks this override, serves below as the foreign one.
    TClass GetPropertiesClass() const override { return ClassOf<TTestEditProperties>(); }
};

class CustomEditRepositoryTest : public EditFormTest
{
public:
    void SetUp() override
    {
        EditFormTest::SetUp();
        Edit = AddEdit(20, 20);
        ShowForm();
    }
    TTestEdit* Edit = nullptr;
};

} // namespace

IMPLEMENT_CLASS(TTestRepositoryItem)

TEST_F(CustomEditRepositoryTest, AnItemOfAForeignPropertiesClassIsRefused)
{
    auto* accepted = new TTestRepositoryItem(Form);
    auto* foreign = new TcxEditRepositoryItem(Form);
    Edit->SetRepositoryItem(accepted);
    try {
        Edit->SetRepositoryItem(foreign);
        FAIL() << "a foreign item was taken";
    } catch (const EcxEditError& e) {
        EXPECT_EQ(e.Message(), "The repository item is not acceptable");
    }
    // A refused item must leave the earlier one attached.
    EXPECT_EQ(Edit->GetRepositoryItem(), accepted);
}

TEST_F(CustomEditRepositoryTest, TheEditorFollowsItsItemUntilTheItemGoes)
{
    auto* item = new TTestRepositoryItem(Form);
    std::vector<std::string> events;
    Edit->GetProperties()->OnChange = [&](TObject*) { events.push_back("own"); };
    item->GetProperties()->OnChange = [&](TObject*) { events.push_back("item"); };
    Edit->SetRepositoryItem(item);
    EXPECT_EQ(Edit->GetActiveProperties(), item->GetProperties());
    // The item's properties are in force now, so the flag is cleared on them and not on the
    // editor's own; while it is true, SetEditValue raises no OnChange.
    static_cast<TTestEditProperties*>(item->GetProperties())->OwnChangeNotification = false;
    Edit->SetEditValue(Variant("a"_cp));
    EXPECT_EQ(events, (std::vector<std::string>{"own", "item"})) << "own handler first, then the item's";

    item->GetProperties()->SetReadOnly(true);
    EXPECT_FALSE(Edit->DoEditing()) << "a change of the item's properties reaches the editor";

    // Deleted while still attached: the editor must let go of it and return to its own properties,
    // which were never read-only, so editing is allowed again.
    delete item;
    EXPECT_EQ(Edit->GetRepositoryItem(), nullptr);
    EXPECT_EQ(Edit->GetActiveProperties(), Edit->GetProperties());
    EXPECT_TRUE(Edit->DoEditing());
}

TEST_F(CustomEditRepositoryTest, HeightIsStoredOnlyWithoutAutoSize)
{
    struct Case
    {
        bool AutoSize;
        bool HeightStored;
    };
    // The width is written in both cases; only the height depends on the flag.
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        Edit->SetAutoSize(c.AutoSize);
        const AnsiString text = WriteComponentText(Edit);
        EXPECT_EQ(text.find("Height = ") != AnsiString::npos, c.HeightStored) << text;
        EXPECT_NE(text.find("Width = "), AnsiString::npos) << text;
        EXPECT_EQ(text.find("TTestInnerEdit"), AnsiString::npos) << "the inner edit is not a stored child";
    }
}
