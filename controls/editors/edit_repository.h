#pragma once

#include "platform/classes/component.h"
#include "platform/classes/interfaces.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

class TcxCustomEditProperties;
class TcxEditRepository;
class TcxEditRepositoryItem;

// What an editor that uses a repository item hears from it.
class IcxRepositoryItemListener : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{4E27D642-022B-4CB4-A8B0-9B3C4D1E7F21}");
    virtual void ItemRemoved(TcxEditRepositoryItem* item) = 0;
    virtual void ItemPropertiesChanged(TcxEditRepositoryItem* item) = 0;

protected:
    ~IcxRepositoryItemListener() = default;
};

// A component that owns one properties object, so that several editors share its settings.
// Listeners hear of changes and of the item's end, the last added first.
class TcxEditRepositoryItem : public TComponent
{
    DECLARE_CLASS(TcxEditRepositoryItem, TComponent)

public:
    explicit TcxEditRepositoryItem(TComponent* owner);
    ~TcxEditRepositoryItem() override;

    virtual void PropertiesChanged(TObject* sender);
    virtual void AddListener(IcxRepositoryItemListener* listener);
    // The class of the item's properties; each item class of an editor kind answers its own.
    virtual TClass GetPropertiesClass() const;
    // The base of a new item's name: the repository's name and the class name after
    // "TcxEditRepository" ("RepoTextItem"), or the repository's name alone.
    virtual AnsiString GetBaseName() const;
    virtual void RemoveListener(IcxRepositoryItemListener* listener);

    // Made on first use, so that the item class's GetPropertiesClass answers.
    TcxCustomEditProperties* GetProperties() const;
    // Copies the given settings into the item's own properties object.
    void SetProperties(TcxCustomEditProperties* value);
    TcxEditRepository* GetRepository() const { return FRepository; }
    void SetRepository(TcxEditRepository* value);
    Integer GetListenerCount() const { return Integer(FListeners.size()); }

    TComponent* GetParentComponent() const override;
    bool HasParent() const override;
    void SetParentComponent(TComponent* value) override;
    void ReadState(TReader& reader) override;

    // Shown by the designer beside the properties' events; never fired.
    TNotifyEvent PropertiesEvents;

private:
    void NotifyItemRemoved();

    std::vector<IcxRepositoryItemListener*> FListeners; // links; a listener removes itself when it goes
    mutable std::unique_ptr<TcxCustomEditProperties> FProperties;
    TcxEditRepository* FRepository = nullptr; // link; the repository frees its items or is told
};

using TcxEditRepositoryItemClass = TClass;

// Lists repository items. The items belong to their owner (usually the form); the repository
// frees those still listed when it is cleared or freed.
class TcxEditRepository : public TComponent
{
    DECLARE_CLASS(TcxEditRepository, TComponent)

public:
    explicit TcxEditRepository(TComponent* owner);
    ~TcxEditRepository() override;

    virtual TcxEditRepositoryItem* CreateItem(TcxEditRepositoryItemClass itemClass);
    virtual TcxEditRepositoryItem* CreateItemEx(TcxEditRepositoryItemClass itemClass, TComponent* owner);

    void Clear();
    Integer GetCount() const { return Integer(FItems.size()); }
    TcxEditRepositoryItem* GetItem(Integer index) const;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

private:
    friend class TcxEditRepositoryItem;
    void AddItem(TcxEditRepositoryItem* item);
    void RemoveItem(TcxEditRepositoryItem* item);

    std::vector<TcxEditRepositoryItem*> FItems; // links; see Clear
};
