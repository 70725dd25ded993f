/*
 * Keeps a component list free of dangling entries. Adding a component registers a private helper
 * for its free notification, other list changes withdraw it, and when the component is destroyed
 * elsewhere the helper makes the list let go of it. The helper is made on the first list change.
 */
#include "platform/classes/component_list.h"

class TComponentList::Nexus : public TComponent
{
public:
    explicit Nexus(TComponentList* list) : TComponent(nullptr), FList(list) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove && FList != nullptr)
            FList->HandleFreeNotify(component);
    }

private:
    TComponentList* FList;  // the list that owns this nexus
};

TComponentList::TComponentList() = default;

TComponentList::TComponentList(bool ownsObjects) : TObjectList(ownsObjects) {}

TComponentList::~TComponentList()
{
    Clear();  // while the nexus still exists, so that each removal unhooks it
    FNexus.reset();
}

void TComponentList::Notify(void* ptr, TListNotification action)
{
    if (!FNexus)
        FNexus = std::make_unique<Nexus>(this);
    auto* component = static_cast<TComponent*>(static_cast<TObject*>(ptr));
    if (component != nullptr) {
        if (action == lnAdded)
            component->FreeNotification(FNexus.get());
        else
            component->RemoveFreeNotification(FNexus.get());
    }
    TObjectList::Notify(ptr, action);
}

void TComponentList::HandleFreeNotify(TComponent* component)
{
    // Extract takes the entry out without freeing it, since the component is already being
    // destroyed.
    Extract(component);
}
