#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/object.h"

#include <memory>
#include <vector>

// One record of the item-class registry: which control class shows the links of an item class on
// bars and menus, and whether users who add commands are offered the class.
struct TRegItemRecord
{
    TClass ItemClass = nullptr;
    TClass ItemControlClass = nullptr;
    bool Visible = false;
    // What shows the class on vertical bars instead; nil: the same control class as elsewhere.
    TClass VerticalControlClass = nullptr;
};

// The process-wide registry of item classes, in registration order. A class may be registered
// more than once; lookups take the first record of exactly the item's class.
class TdxBarItemList
{
public:
    ~TdxBarItemList();
    // Appends a record and registers the item class for form streaming.
    void AddItemClass(TClass itemClass, TClass controlClass, bool visible);
    // Removes the first record of the item class.
    void RemoveItemClass(TClass itemClass);
    void RemoveRecordAt(int index);
    int Count() const { return int(FRecords.size()); }
    const TRegItemRecord& GetRecord(int index) const { return FRecords[std::size_t(index)]; }
    TClass ItemClassAt(int index) const { return GetRecord(index).ItemClass; }
    int CountOfferedClasses() const;
    // The item class of the index-th visible record; nil when there is none.
    TClass OfferedClassAt(int index) const;
    // The control class of the first record of exactly itemClass; nil when none.
    TClass ControlClassOf(TClass itemClass) const;
    // The control class of the first record of exactly itemClass on a bar of that orientation.
    TClass ControlClassOf(TClass itemClass, bool vertical) const;
    // Gives the first record of itemClass a control class for vertical bars (nil clears it).
    void SetVerticalControlClass(TClass itemClass, TClass controlClass);

private:
    std::vector<TRegItemRecord> FRecords;
};

// The registry, created on first use; freed by the library's shutdown.
TdxBarItemList* GetBarItemList();
void FreeBarItemList();
void RegisterBarItemClass(TClass itemClass, TClass controlClass, bool visible);
void UnregisterBarItemClass(TClass itemClass);
// Items whose links are shown by another control on vertical bars name it here, after registering
// the item class; unregistering the item class drops it.
void RegisterBarItemVerticalControlClass(TClass itemClass, TClass controlClass);
// The control class for an item (exact class, no inheritance); nil when none is registered.
TClass GetItemControlClass(const TdxBarItem* item);
TClass GetItemControlClass(const TdxBarItem* item, bool vertical);
// Creates and sets up the control of a link for its bar's orientation; nil when the item's class
// has no control class.
TdxBarItemControl* CreateItemControlFor(TdxBarItemLink* link);

// The library's drag and sizing cursors, drawn in code.
inline constexpr int crdxBarDrag = 1041;
inline constexpr int crdxBarDragCopy = 1042;
inline constexpr int crdxBarDragNoDrop = 1043;
inline constexpr int crdxBarEditSizing = 1044;
