#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/classes/component.h"
#include "platform/classes/component_list.h"
#include "platform/rtl/delegate.h"

#include <vector>

class TdxObjectList;

// The selection a designer or the run-time customizing form works on: commands, groups, bars and
// links answer it. The base answers are the neutral ones of a plain component.
class IdxBarSelectableItem
{
public:
    virtual ~IdxBarSelectableItem() = default;
    virtual bool CanDeleteSelection(bool flag) = 0;
    // Frees the object when CanDeleteSelection allows; answers whether it went.
    virtual bool DeleteSelection(bool flag) { (void)flag; return false; }
    virtual void ExecuteCustomizingAction(int) {}
    virtual TdxBarManager* GetBarManager() const = 0;
    virtual TObject* GetInstance() = 0;
    // The objects that own this one (a link's bar and item, a bar's form).
    virtual void AddOwnerObjects(TdxObjectList& list) { (void)list; }
    virtual IdxBarSelectableItem* GetNextSelectableItem() { return nullptr; }
    virtual TObject* GetSelectableParent() { return nullptr; }
    virtual int GetSelectionStatus();
    virtual TdxBarCustomizingActions GetSupportedActions() = 0;
    virtual void Invalidate() {}
    virtual bool IsComplex() { return false; }
    virtual bool IsSelected();
    virtual void SelectComponent(int operation);
    virtual bool SelectParentComponent() { return false; }
    virtual void SelectionChanged() {}
};

// The designer a manager forwards its selection questions to: a form designer, or the
// customizing dialog's run-time selection. Status 1 means selected.
class IdxBarDesigner
{
public:
    virtual ~IdxBarDesigner() = default;
    virtual bool CanDeleteComponent(TComponent* component) = 0;
    virtual void GetSelectionList(std::vector<TObject*>& list) = 0;
    virtual int GetSelectionStatus(TObject* object) = 0;
    virtual bool IsComponentSelected(TObject* object) { return GetSelectionStatus(object) == 1; }
    // operation: 0 adds, 1 removes a selected object (adds another), 2 selects only the object.
    virtual void SelectComponent(TObject* object, int operation) = 0;
    virtual void Modified(int) {}
    virtual void ItemChanged(TdxBarItem*) {}
    virtual void GetUniqueName(const AnsiString&, AnsiString&) {}
};

// Base of every non-visual bar component (items, groups): knows its manager and the component
// lists that hold it, so that a change of the component reaches each of them.
class TdxBarComponent : public TComponent, public IdxBarSelectableItem
{
    DECLARE_CLASS(TdxBarComponent, TComponent)

public:
    explicit TdxBarComponent(TComponent* owner);
    ~TdxBarComponent() override;

    TdxBarManager* GetBarManager() const override { return FBarManager; }
    void SetBarManager(TdxBarManager* manager) { FBarManager = manager; }
    // Every list holding the component reports it changed (with nullptr when whole).
    void NotifyListsChanged(bool whole);

    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual void SetVisible(TdxBarItemVisible value) = 0;

    bool CanDeleteSelection(bool flag) override;
    bool DeleteSelection(bool flag) override;
    void AddOwnerObjects(TdxObjectList& list) override;
    TObject* GetSelectableParent() override { return Owner(); }
    TObject* GetInstance() override { return this; }
    TdxBarCustomizingActions GetSupportedActions() override { return kCustomizingActionDelete; }

protected:
    friend class TdxBarComponentList;
    TdxBarManager* FBarManager = nullptr;           // link; the manager frees its components
    std::vector<TdxBarComponentList*> FLists;       // links; each list drops us when we go
};

// A non-owning object list that refuses duplicates and nil on AddUnique.
class TdxObjectList
{
public:
    bool AddUnique(TObject* object);
    bool Contains(const TObject* object) const;
    Integer Count() const { return Integer(FItems.size()); }
    TObject* GetItem(Integer index) const;
    void Remove(TObject* object);
    void Clear() { FItems.clear(); }

private:
    std::vector<TObject*> FItems;
};

// Handlers other units register with a manager; a handler is kept once whatever the number of
// Add calls with it.
using TdxEventHandler = TDelegate<void(TObject* sender, const void* eventArgs)>;
class TdxEventHandlerCollection
{
public:
    void Add(const TdxEventHandler& handler);
    void Remove(const TdxEventHandler& handler);
    void CallHandlers(TObject* sender, const void* eventArgs);
    Integer Count() const { return Integer(FHandlers.size()); }

private:
    std::vector<TdxEventHandler> FHandlers;
};

// Change kinds a component list reports.
enum TdxComponentListChangeKind : unsigned char
{
    clckAdded = 0,
    clckChanged = 1,
    clckExtracted = 3,
    clckDeleted = 4
};

using TdxComponentListChangedEvent =
    TDelegate<void(TObject* sender, TComponent* component, TdxComponentListChangeKind kind)>;

// A component list that reports additions, changes, extractions and deletions, and refuses
// objects of a foreign class.
class TdxComponentList : public TComponentList
{
public:
    TdxComponentList() = default;
    explicit TdxComponentList(bool ownsObjects) : TComponentList(ownsObjects) {}
    ~TdxComponentList() override;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate(bool notify = true);
    void Changed(TComponent* component, TdxComponentListChangeKind kind);
    virtual TClass GetItemClass() const { return ClassOf<TComponent>(); }

    TdxComponentListChangedEvent OnComponentListChanged;

protected:
    void Notify(void* ptr, TListNotification action) override;

    Integer FUpdateCount = 0;
};

// The list kind that holds bar components and keeps each member's list of holding lists.
class TdxBarComponentList : public TdxComponentList
{
public:
    using TdxComponentList::TdxComponentList;
    ~TdxBarComponentList() override;
    TClass GetItemClass() const override { return ClassOf<TdxBarComponent>(); }
    TdxBarComponent* Get(Integer index) const { return static_cast<TdxBarComponent*>(Items(index)); }
    // Reordering counts as a change too; the list's own reorderings are hidden so that they do.
    void Move(Integer curIndex, Integer newIndex);
    void Exchange(Integer index1, Integer index2);
    void Sort(TListSortCompare compare);
    void SetItem(Integer index, TObject* object);
    // Counts every change of members or of their order, whether or not it is reported (an
    // update in progress mutes the reports): what is worked out from the members is kept while
    // this stays the same.
    unsigned Changes() const { return FChanges; }

protected:
    void Notify(void* ptr, TListNotification action) override;

private:
    unsigned FChanges = 0;
};

// A group switches the enabled state and visibility of its member commands and groups at once.
class TdxBarGroup : public TdxBarComponent
{
    DECLARE_CLASS(TdxBarGroup, TdxBarComponent)

public:
    explicit TdxBarGroup(TComponent* owner);
    ~TdxBarGroup() override;

    // Raises "You cannot create recursive groups" for this group or a group containing it.
    void AddMember(TdxBarComponent* component);
    Integer IndexOfMember(TdxBarComponent* component) const;
    void RemoveMember(TdxBarComponent* component);
    Integer GetMemberCount() const;
    TdxBarComponent* GetMember(Integer index) const;
    // The member's component name; empty out of range.
    AnsiString GetMemberName(Integer index) const;
    // Same member names in the same order.
    bool IsSameMembers(const TdxBarGroup* other) const;
    // The group's place in its manager's group list (-1 without a manager); setting it moves the
    // group there (clamped to the list).
    Integer GetGroupIndex() const;
    void SetGroupIndex(Integer value);
    bool ContainsGroup(const TdxBarGroup* group) const;

    bool GetEnabled() const override { return FEnabled; }
    void SetEnabled(bool value) override;
    TdxBarItemVisible GetVisible() const { return FVisible; }
    void SetVisible(TdxBarItemVisible value) override;

    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    void SetParentComponent(TComponent* value) override;
    void SetName(const AnsiString& value) override;
    void Loaded() override;

protected:
    void DefineProperties(TFiler& filer) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Inside one update of the manager unless bracketed is false or the group loads or goes.
    template <typename Apply>
    void ApplyToMembers(Apply apply, bool bracketed = true);
    // Written unless the group inherited from a form has the same member names.
    bool WritesItems(const TdxBarGroup* ancestor) const;
    void ReadItems(TReader& reader);
    void WriteItems(TWriter& writer);

    bool FEnabled = true;
    TdxBarItemVisible FVisible = ivAlways;
    TdxBarComponentList FMembers;
    std::vector<AnsiString> FLoadedNames;
};
