#include "controls/editors/specialised/repository_items.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/specialised/check_box.h"
#include "platform/classes/class_registry.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

namespace {

using RepositoryItemsTest = SpecialisedFormTest;

TEST_F(RepositoryItemsTest, EachItemKeepsItsKindsSettingsAndIsKnownByName)
{
    TcxEditRepository repository(nullptr);
    auto* text = static_cast<TcxEditRepositoryTextItem*>(repository.CreateItem(ClassOf<TcxEditRepositoryTextItem>()));
    EXPECT_EQ(text->GetProperties()->ClassType(), ClassOf<TcxTextEditProperties>());
    text->GetTypedProperties()->SetMaxLength(12);
    EXPECT_EQ(text->GetTypedProperties()->GetMaxLength(), 12);

    auto* check =
        static_cast<TcxEditRepositoryCheckBoxItem*>(repository.CreateItem(ClassOf<TcxEditRepositoryCheckBoxItem>()));
    TcxCheckBoxProperties settings(nullptr);
    settings.SetAllowGrayed(true);
    check->SetTypedProperties(&settings);
    EXPECT_TRUE(check->GetTypedProperties()->GetAllowGrayed());

    // An editor takes the item's settings.
    auto* box = new TcxCheckBox(Form);
    box->SetRepositoryItem(check);
    EXPECT_TRUE(box->GetActiveCheckProperties()->GetAllowGrayed());

    for (const char* name : {"TcxEditRepositoryItem", "TcxEditRepositoryTextItem", "TcxEditRepositoryButtonItem",
                             "TcxEditRepositoryComboBoxItem", "TcxEditRepositoryMaskItem", "TcxEditRepositoryPopupItem",
                             "TcxEditRepositoryMemoItem", "TcxEditRepositoryImageComboBoxItem",
                             "TcxEditRepositoryCheckBoxItem"})
        EXPECT_NE(GetClass(name), nullptr) << name;
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("CheckBox"), ClassOf<TcxCheckBoxProperties>());
}

} // namespace
