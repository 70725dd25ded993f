#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/list.h"

#include <memory>

// A list of components that drops a component when it is freed elsewhere (through free
// notification), and frees the ones it still holds when it owns its objects.
class TComponentList : public TObjectList
{
public:
    TComponentList();
    explicit TComponentList(bool ownsObjects);
    ~TComponentList() override;

    Integer Add(TComponent* component) { return TObjectList::Add(component); }
    void Insert(Integer index, TComponent* component) { TObjectList::Insert(index, component); }
    Integer IndexOf(const TComponent* component) const { return TObjectList::IndexOf(component); }
    Integer Remove(TComponent* component) { return TObjectList::Remove(component); }
    TComponent* Items(Integer index) const { return static_cast<TComponent*>(TObjectList::Items(index)); }
    TComponent* operator[](Integer index) const { return Items(index); }

protected:
    void Notify(void* ptr, TListNotification action) override;

private:
    class Nexus;
    void HandleFreeNotify(TComponent* component);

    std::unique_ptr<Nexus> FNexus;  // receives the free notifications; created on first add
};
