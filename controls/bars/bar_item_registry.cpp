/*
 * Keeps the table that maps an item class to the control class showing its links, and creates
 * those controls. The free functions share one list, made by the first call of GetBarItemList and
 * deleted by FreeBarItemList; control lookups and unregistering do not create it. Each record also
 * keeps its item class known to form streaming, and RemoveRecordAt withdraws the class together
 * with its last record. Control lookups run from the front, so the oldest record of a class
 * decides.
 */
#include "controls/bars/bar_item_registry.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_link.h"
#include "platform/classes/class_cast.h"
#include "platform/classes/class_registry.h"

#include <algorithm>

namespace
{
TdxBarItemList* gItemList = nullptr;

void RegisterForStreaming(TClass cls)
{
    // A class registered twice, or one whose name is already taken, is left alone here.
    if (GetClass(cls->Name) == nullptr)
        RegisterClass(cls);
}

void UnregisterFromStreaming(TClass cls)
{
    // Withdraws the name only while it still stands for this very class; another class registered
    // under the same name stays.
    if (GetClass(cls->Name) == cls)
        UnRegisterClass(cls);
}
} // namespace

TdxBarItemList::~TdxBarItemList()
{
    // From the end, so that no erase has to move the records behind it.
    for (int i = Count() - 1; i >= 0; --i)
        RemoveRecordAt(i);
}

void TdxBarItemList::AddItemClass(TClass itemClass, TClass controlClass, bool visible)
{
    FRecords.push_back({itemClass, controlClass, visible});
    RegisterForStreaming(itemClass);
}

void TdxBarItemList::RemoveItemClass(TClass itemClass)
{
    for (int i = 0; i < Count(); ++i)
        if (FRecords[std::size_t(i)].ItemClass == itemClass) {
            RemoveRecordAt(i);
            return;
        }
}

void TdxBarItemList::RemoveRecordAt(int index)
{
    // Copied out first, as the erase destroys the record.
    const TClass itemClass = FRecords[std::size_t(index)].ItemClass;
    FRecords.erase(FRecords.begin() + index);
    // Another record of the class keeps it streamable.
    const bool stillRegistered =
        std::any_of(FRecords.begin(), FRecords.end(), [&](const TRegItemRecord& r) { return r.ItemClass == itemClass; });
    if (!stillRegistered)
        UnregisterFromStreaming(itemClass);
}

int TdxBarItemList::CountOfferedClasses() const
{
    return int(std::count_if(FRecords.begin(), FRecords.end(), [](const TRegItemRecord& r) { return r.Visible; }));
}

TClass TdxBarItemList::OfferedClassAt(int index) const
{
    // Only visible records count the index down: with the flags true, false, true, index 1 gives
    // the third record.
    for (const TRegItemRecord& record : FRecords)
        if (record.Visible && index-- == 0)
            return record.ItemClass;
    return nullptr;
}

TClass TdxBarItemList::ControlClassOf(TClass itemClass) const
{
    return ControlClassOf(itemClass, false);
}

TClass TdxBarItemList::ControlClassOf(TClass itemClass, bool vertical) const
{
    for (const TRegItemRecord& record : FRecords)
        if (record.ItemClass == itemClass)
            return vertical && record.VerticalControlClass != nullptr ? record.VerticalControlClass
                                                                      : record.ItemControlClass;
    return nullptr;
}

void TdxBarItemList::SetVerticalControlClass(TClass itemClass, TClass controlClass)
{
    for (TRegItemRecord& record : FRecords)
        if (record.ItemClass == itemClass) {
            record.VerticalControlClass = controlClass;
            return;
        }
}

TdxBarItemList* GetBarItemList()
{
    if (gItemList == nullptr)
        gItemList = new TdxBarItemList;
    return gItemList;
}

void FreeBarItemList()
{
    delete gItemList;
    // Cleared so that a later registration starts a new list and a later unregistration finds
    // nothing to do.
    gItemList = nullptr;
}

void RegisterBarItemClass(TClass itemClass, TClass controlClass, bool visible)
{
    GetBarItemList()->AddItemClass(itemClass, controlClass, visible);
}

void UnregisterBarItemClass(TClass itemClass)
{
    if (gItemList != nullptr)
        gItemList->RemoveItemClass(itemClass);
}

void RegisterBarItemVerticalControlClass(TClass itemClass, TClass controlClass)
{
    GetBarItemList()->SetVerticalControlClass(itemClass, controlClass);
}

TClass GetItemControlClass(const TdxBarItem* item)
{
    return GetItemControlClass(item, false);
}

TClass GetItemControlClass(const TdxBarItem* item, bool vertical)
{
    if (item == nullptr || gItemList == nullptr)
        return nullptr;
    return gItemList->ControlClassOf(item->ClassType(), vertical);
}

TdxBarItemControl* CreateItemControlFor(TdxBarItemLink* link)
{
    TCustomdxBarControl* bar = link->GetBarControl();
    // A link on no bar control is treated as horizontal.
    const TClass controlClass = GetItemControlClass(link->GetItem(), bar != nullptr && bar->IsVertical());
    if (controlClass == nullptr)
        return nullptr;
    auto* control = ClassCast<TdxBarItemControl>(CreateObject(controlClass, link));
    if (control != nullptr)
        control->Initialize();
    return control;
}
