// The repository item of each editor kind: it only fixes the class of the settings it keeps.
#include "controls/editors/specialised/repository_items.h"

#include "controls/editors/editors_strings.h"
#include "platform/classes/class_registry.h"
#include "platform/rtl/exceptions.h"

// Reads an item's settings as their own class, describes each item class and registers them all.
// The typed getter tests the object's class at run time, and the description publishes that getter
// and its setter under the name Properties, so reading the property goes through the same test.
// The unit's initialisation hands the described classes to the class registry, with the base item
// class at their head.
template <class Properties>
Properties* TcxTypedEditRepositoryItem<Properties>::GetTypedProperties() const
{
    // A null pointer fails this test as a settings object of another class does, since
    // dynamic_cast yields null for both; a caller that gets a result back need not test it.
    auto* properties = dynamic_cast<Properties*>(GetProperties());
    if (properties == nullptr)
        throw EInvalidCast(AnsiString(SInvalidClassTypecast));
    return properties;
}

// Taking the address of GetTypedProperties instantiates the template body, which is defined in
// this source file and not in the header. An item class described elsewhere would find the
// declaration but not the body.
#define CX_IMPLEMENT_REPOSITORY_ITEM(Item)                                                             \
    template <> void ClassDescription<Item>::Describe(TClassTables& t)                                 \
    {                                                                                                  \
        t.Property("Properties", &Item::GetTypedProperties, &Item::SetTypedProperties);                \
    }                                                                                                  \
    IMPLEMENT_CLASS(Item)

// An item class declared in the header needs its line here, which supplies its Describe and its
// class implementation. The order of these lines has no effect on the registration below.
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryTextItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryButtonItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryComboBoxItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryMaskItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryPopupItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryCalcItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryMemoItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryImageComboBoxItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryCheckBoxItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositorySpinItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryCurrencyItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryMRUItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryHyperLinkItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryRadioGroupItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryImageItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryBlobItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryTimeItem)
CX_IMPLEMENT_REPOSITORY_ITEM(TcxEditRepositoryDateItem)

#undef CX_IMPLEMENT_REPOSITORY_ITEM

void InitializeRepositoryItemsUnit()
{
    // The list is written out by hand: a class with a description but no entry here compiles all
    // the same, yet is not registered by name.
    RegisterClasses({ClassOf<TcxEditRepositoryItem>(), ClassOf<TcxEditRepositoryTextItem>(),
                     ClassOf<TcxEditRepositoryButtonItem>(), ClassOf<TcxEditRepositoryImageItem>(),
                     ClassOf<TcxEditRepositoryComboBoxItem>(), ClassOf<TcxEditRepositoryMaskItem>(),
                     ClassOf<TcxEditRepositoryPopupItem>(), ClassOf<TcxEditRepositoryCalcItem>(),
                     ClassOf<TcxEditRepositoryDateItem>(), ClassOf<TcxEditRepositoryCurrencyItem>(),
                     ClassOf<TcxEditRepositorySpinItem>(), ClassOf<TcxEditRepositoryMemoItem>(),
                     ClassOf<TcxEditRepositoryImageComboBoxItem>(), ClassOf<TcxEditRepositoryBlobItem>(),
                     ClassOf<TcxEditRepositoryCheckBoxItem>(), ClassOf<TcxEditRepositoryTimeItem>(),
                     ClassOf<TcxEditRepositoryMRUItem>(), ClassOf<TcxEditRepositoryHyperLinkItem>(),
                     ClassOf<TcxEditRepositoryRadioGroupItem>()});
}
