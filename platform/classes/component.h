#pragma once

#include "platform/classes/name_index.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/types.h"

#include <functional>
#include <new>
#include <string_view>
#include <vector>

enum TOperation
{
    opInsert,
    opRemove
};

enum TComponentStateItem
{
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

using TGetChildProc = std::function<void(TComponent* child)>;

// A named, owned object. An owner frees the components it owns; free notification keeps
// non-owning links valid. Created through a class reference with its owner (the virtual
// constructor), e.g. by the form description reader.
//
// Deleting a heap component first marks it and everything it owns csDestroying while the whole
// object still exists (BeforeDestruction), then runs the destructors: the destructor of every
// class can test csDestroying, as the system's code does.
class TComponent : public TPersistent
{
    DECLARE_CLASS(TComponent, TPersistent)

public:
    using TOwnerType = TComponent;

    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    static void* operator new(std::size_t size);
    void operator delete(TComponent* component, std::destroying_delete_t);
    void operator delete(void* memory);  // frees the memory when a constructor throws

    TComponent* Owner() const { return FOwner; }
    Integer ComponentCount() const { return Integer(FComponents.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TComponent* Components(Integer index) const;
    Integer ComponentIndex() const;
    void SetComponentIndex(Integer value);

    const AnsiString& Name() const { return FName; }
    // Validated: a name must be an identifier ("'%s' is not a valid component name") and unique
    // among the owner's components, ignoring case ("A component named %s already exists").
    virtual void SetName(const AnsiString& newName);
    Integer Tag() const { return FTag; }
    void SetTag(Integer value) { FTag = value; }

    TComponentState ComponentState() const { return FComponentState; }

    // The owned component of that name (case-insensitive), or nullptr.
    TComponent* FindComponent(std::string_view name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    void Destroying();

    // Asks for Notification(this, opRemove) on component when this one is freed, and the other
    // way round. Components of the same owner need not ask: the owner tells all of them.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    virtual TComponent* GetChildOwner();
    virtual TComponent* GetChildParent();
    virtual void SetChildOrder(TComponent* child, Integer order);
    virtual TComponent* GetParentComponent() const;
    virtual void SetParentComponent(TComponent* value);
    virtual bool HasParent() const;

    // Reading from a form description: ReadState reads this component's properties and
    // children from the reader; Loaded runs once everything of the description is in place.
    virtual void ReadState(TReader& reader);
    virtual void WriteState(TWriter& writer);
    virtual void Loaded();
    void Updating();
    void Updated();
    void SetDesigning(bool value, bool setChildren = true);

    AnsiString GetNamePath() override;
    TPersistent* GetOwner() override;

    // Loading helpers for the reader.
    void SetLoading();
    void SetReading(bool reading);
    void SetWriting(bool writing);

protected:
    // Tells this component, then the components it owns, that component joined (opInsert) or is
    // leaving (opRemove) this one. A removal reaches every owned component; an insert reaches
    // only the owned components that hear of inserts (see HearInserts), so that filling an owner
    // with n components costs n calls, not n²/2.
    virtual void Notification(TComponent* component, TOperation operation);
    // Asks to be told, through Notification(opInsert), of every component joining this one's
    // owner, as the owner is. Components that care only about removals need not ask.
    void HearInserts(bool value = true);
    virtual void ValidateRename(TComponent* component, std::string_view curName, std::string_view newName);
    virtual void ValidateInsert(TComponent* component);
    virtual void ValidateContainer(TComponent* component);
    // Called by SetName after validation; a control's caption follows its name here.
    virtual void ChangeName(const AnsiString& newName);
    virtual void BeforeDestruction();

    TComponentState FComponentState;

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void RemoveNotification(TComponent* component);
    // True when an insert told to this component must reach it: it asked, or one it owns does.
    bool HearsInserts() const { return FHearsInserts || FInsertAudience > 0; }
    void ChangeInsertAudience(Integer delta);

    TComponent* FOwner = nullptr;
    AnsiString FName;
    Integer FTag = 0;
    std::vector<TComponent*> FComponents;     // owned
    NameIndex FComponentNames;                 // FComponents' names, in the same order
    std::vector<TComponent*> FFreeNotifies;   // links, each told of our removal
    bool FHearsInserts = false;
    Integer FInsertAudience = 0;               // owned components for which HearsInserts()

    friend class TReader;
};

// True when name is an identifier: a letter or '_' then letters, digits or '_'.
bool IsValidIdent(std::string_view name);

// The hook that resolves "Form.Component" references: the application's forms and data modules
// by name. Unset (nullptr answers) until the forms library installs one.
using TFindGlobalComponent = TComponent* (*)(std::string_view name);
void SetFindGlobalComponent(TFindGlobalComponent hook);
TComponent* FindGlobalComponent(std::string_view name);

// Creates a component through a class reference; the class must descend from TComponent.
TComponent* CreateComponent(TClass cls, TComponent* owner);
