/*
 * Checks that repository items carry the properties class of their kind, lend their settings to an
 * editor and can be found by class name, and that the unit registers its item classes in a fixed
 * order. The first test works with one repository and one check box on the shared form. The second
 * takes the class registry apart: it remembers the registered classes, removes them, lets
 * InitializeRepositoryItemsUnit run into a foreign class under each name in turn, and at the end
 * registers the real ones again so that the registry is as it was.
 */
#include "controls/editors/specialised/repository_items.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/specialised/check_box.h"
#include "platform/classes/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <cstddef>
#include <iterator>

namespace {

using RepositoryItemsTest = SpecialisedFormTest;

TEST_F(RepositoryItemsTest, EachItemKeepsItsKindsSettingsAndIsKnownByName)
{
    TcxEditRepository repository(nullptr);
    // CreateItem is told which class to make, so the cast to that same class holds.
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
    // The kind registry is searched by description and yields the properties class, not the item
    // class.
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("CheckBox"), ClassOf<TcxCheckBoxProperties>());
}

// The base item, then the kinds in the order of their table.
const char* const kRegistrationOrder[] = {"TcxEditRepositoryItem",
                                          "TcxEditRepositoryTextItem",
                                          "TcxEditRepositoryButtonItem",
                                          "TcxEditRepositoryImageItem",
                                          "TcxEditRepositoryComboBoxItem",
                                          "TcxEditRepositoryMaskItem",
                                          "TcxEditRepositoryPopupItem",
                                          "TcxEditRepositoryCalcItem",
                                          "TcxEditRepositoryDateItem",
                                          "TcxEditRepositoryCurrencyItem",
                                          "TcxEditRepositorySpinItem",
                                          "TcxEditRepositoryMemoItem",
                                          "TcxEditRepositoryImageComboBoxItem",
                                          "TcxEditRepositoryBlobItem",
                                          "TcxEditRepositoryCheckBoxItem",
                                          "TcxEditRepositoryTimeItem",
                                          "TcxEditRepositoryMRUItem",
                                          "TcxEditRepositoryHyperLinkItem",
                                          "TcxEditRepositoryRadioGroupItem"};

// The registry keeps no order one could read, but a registration stops at the first name another
// class holds: a stranger under each name in turn shows which classes came before it.
TEST_F(RepositoryItemsTest, TheItemClassesRegisterInTheOrderOfTheTable)
{
    TClass registered[std::size(kRegistrationOrder)];
    for (std::size_t i = 0; i < std::size(kRegistrationOrder); ++i) {
        // A missing class ends the test here, while the registry is still untouched.
        registered[i] = GetClass(kRegistrationOrder[i]);
        ASSERT_NE(registered[i], nullptr) << kRegistrationOrder[i];
    }
    const auto unregisterAll = [&] {
        for (TClass cls : registered)
            UnRegisterClass(cls);
    };
    for (std::size_t blocked = 0; blocked < std::size(kRegistrationOrder); ++blocked) {
        unregisterAll();
        // It shares only the name with the real item class. It lives on the stack for one pass, so
        // it has to be unregistered before the pass ends, or the registry would be left with a
        // pointer to a dead object.
        const TMetaClass stranger{kRegistrationOrder[blocked], ClassOf<TObject>(), nullptr, nullptr};
        RegisterClass(&stranger);
        EXPECT_THROW(InitializeRepositoryItemsUnit(), EFilerError) << kRegistrationOrder[blocked];
        // With blocked = 2, the names at 0 and 1 must be found and those from 3 on must not. Index
        // 2 itself is left out because the stranger answers to that name.
        for (std::size_t i = 0; i < std::size(kRegistrationOrder); ++i)
            if (i != blocked) {
                EXPECT_EQ(GetClass(kRegistrationOrder[i]) != nullptr, i < blocked)
                    << kRegistrationOrder[i] << " with " << kRegistrationOrder[blocked] << " taken";
            }
        UnRegisterClass(&stranger);
    }
    // The last pass leaves every class but the last one registered, so the registry is emptied
    // once more before the full registration. The loop after it checks that each name leads to the
    // very class it led to at the start.
    unregisterAll();
    InitializeRepositoryItemsUnit();
    for (std::size_t i = 0; i < std::size(kRegistrationOrder); ++i)
        EXPECT_EQ(GetClass(kRegistrationOrder[i]), registered[i]);
}

} // namespace
