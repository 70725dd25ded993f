/*
 * Keeps two kinds of class list. The first pairs item classes with registered classes and resolves
 * a class through inheritance: AddPair uses the same Find as the lookup to choose its insertion
 * point, which is what keeps ancestors ahead of descendants. The second is a flat list of classes
 * with descriptions, unique by class, held in order of arrival or, once sorting is on, by
 * description.
 */
#include "controls/foundation/registered_classes.h"

#include "controls/foundation/cx_routines.h"
#include "platform/classes/class_registry.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/list.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <numeric>

TClass TcxRegisteredClassList::FindRegisteredClass(TClass itemClass)
{
    // When Find fails, index may still point at a descendant's entry, so the result and not the
    // index decides.
    Integer index = -1;
    return Find(itemClass, index) ? FItems[std::size_t(index)].RegisteredClass : nullptr;
}

bool TcxRegisteredClassList::Find(TClass cls, Integer& index)
{
    for (Integer i = GetCount() - 1; i >= 0; --i) {
        const TClass entryClass = FItems[std::size_t(i)].ItemClass;
        if (InheritsFrom(cls, entryClass)) {
            index = i;
            return true;
        }
        // No ancestor so far: remember the descendant. The scan runs downwards, so the lowest one
        // remains, and AddPair must insert before it.
        if (InheritsFrom(entryClass, cls))
            index = i;
    }
    return false;
}

void TcxRegisteredClassList::AddPair(TClass itemClass, TClass registeredClass)
{
    const TcxRegisteredClassListItemData pair{itemClass, registeredClass};
    // With TObject and TButton listed, TControl finds TObject at 0 and goes in at 1, ahead of
    // TButton. An item class added twice lands after its earlier pair, so the newer pair wins the
    // lookup until it is removed.
    Integer index = -1;
    if (Find(itemClass, index))
        FItems.insert(FItems.begin() + index + 1, pair);
    else if (index == -1)
        FItems.push_back(pair);
    else
        FItems.insert(FItems.begin() + index, pair);
}

void TcxRegisteredClassList::RemovePair(TClass itemClass, TClass registeredClass)
{
    std::erase_if(FItems, [&](const TcxRegisteredClassListItemData& pair) {
        return pair.ItemClass == itemClass && pair.RegisteredClass == registeredClass;
    });
}

const TcxRegisteredClassListItemData& TcxRegisteredClassList::GetItemData(Integer index) const
{
    if (index < 0 || index >= GetCount())
        TList::Error(SListIndexError, index);
    return FItems[std::size_t(index)];
}

void TcxRegisteredClasses::Register(TClass cls, const AnsiString& description)
{
    if (IndexOfClass(cls) >= 0)
        return;
    FItems.push_back({description, cls});
    if (FSorted)
        Sort();
    if (FRegisterClasses)
        RegisterClass(cls);
}

void TcxRegisteredClasses::Unregister(TClass cls)
{
    const Integer index = IndexOfClass(cls);
    // Erasing keeps the order of the rest, so a sorted list stays sorted.
    if (index >= 0)
        FItems.erase(FItems.begin() + index);
}

const TcxRegisteredClasses::Entry& TcxRegisteredClasses::At(Integer index) const
{
    if (index < 0 || index >= GetCount())
        TList::Error(SListIndexError, index);
    return FItems[std::size_t(index)];
}

TClass TcxRegisteredClasses::GetItem(Integer index) const
{
    return At(index).Class;
}

AnsiString TcxRegisteredClasses::GetDescription(Integer index) const
{
    return TextBeforeBar(At(index).Text);
}

TClass TcxRegisteredClasses::FindByClassName(std::string_view name) const
{
    for (const Entry& entry : FItems)
        if (ClassNameOf(entry.Class) == name)
            return entry.Class;
    return nullptr;
}

TClass TcxRegisteredClasses::FindByDescription(std::string_view description) const
{
    for (Integer i = 0; i < GetCount(); ++i)
        if (GetDescription(i) == description)
            return FItems[std::size_t(i)].Class;
    return nullptr;
}

Integer TcxRegisteredClasses::IndexOfClass(TClass cls) const
{
    const auto found = std::find_if(FItems.begin(), FItems.end(), [cls](const Entry& e) { return e.Class == cls; });
    return found == FItems.end() ? -1 : Integer(found - FItems.begin());
}

void TcxRegisteredClasses::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    // Switching off leaves the present order; classes added later then go to the end.
    FSorted = value;
    if (FSorted)
        Sort();
}

int TcxRegisteredClasses::CompareItems(Integer index1, Integer index2) const
{
    return AnsiCompareText(GetDescription(index1), GetDescription(index2));
}

void TcxRegisteredClasses::Sort()
{
    // CompareItems speaks in indexes, so order a permutation and then rebuild the list from it.
    std::vector<Integer> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so equal descriptions keep their earlier order: "b", "A", "a" gives 1, 2, 0.
    // CompareItems reads FItems by index, so the list must stay untouched until the sort is over.
    std::stable_sort(order.begin(), order.end(), [this](Integer a, Integer b) { return CompareItems(a, b) < 0; });
    std::vector<Entry> sorted;
    sorted.reserve(FItems.size());
    for (Integer index : order)
        sorted.push_back(FItems[std::size_t(index)]);
    FItems = std::move(sorted);
}
