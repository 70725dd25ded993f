#pragma once

#include "controls/navbar/navbar_collection.h"
#include "platform/classes/collection.h"
#include "platform/forms/action_links.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

class TdxNavBarGroupControl;
class TdxNavBarItemLinks;

// What groups and items share: caption, hint, the two image indexes and the click handler.
class TdxNavBarCustomItem : public TdxNavBarComponentCollectionItem
{
    DECLARE_CLASS(TdxNavBarCustomItem, TdxNavBarComponentCollectionItem)

public:
    explicit TdxNavBarCustomItem(TComponent* owner) : TdxNavBarComponentCollectionItem(owner) {}

    const AnsiString& GetCaption() const { return FCaption; }
    virtual void SetCaption(const AnsiString& value);
    const AnsiString& GetHint() const { return FHint; }
    virtual void SetHint(const AnsiString& value) { FHint = value; }
    Integer GetLargeImageIndex() const { return FLargeImageIndex; }
    virtual void SetLargeImageIndex(Integer value);
    Integer GetSmallImageIndex() const { return FSmallImageIndex; }
    virtual void SetSmallImageIndex(Integer value);
    // A caption that equalled the old name follows a new name.
    void SetName(const AnsiString& newName) override;

    TNotifyEvent OnClick;

protected:
    AnsiString FCaption;
    AnsiString FHint;
    Integer FLargeImageIndex = -1;
    Integer FSmallImageIndex = -1;
};

class TdxNavBarCustomItems : public TdxNavBarComponentCollection
{
    DECLARE_CLASS(TdxNavBarCustomItems, TdxNavBarComponentCollection)

public:
    using TdxNavBarComponentCollection::TdxNavBarComponentCollection;
    // The first item whose Caption is exactly caption, or nullptr.
    TdxNavBarCustomItem* ItemByCaption(const AnsiString& caption) const;
};

class TdxNavBarItemActionLink;

// One item: what a link shows and what a click on it runs.
class TdxNavBarItem : public TdxNavBarCustomItem
{
    DECLARE_CLASS(TdxNavBarItem, TdxNavBarCustomItem)

public:
    explicit TdxNavBarItem(TComponent* owner);
    ~TdxNavBarItem() override;

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* value);
    TdxNavBarItemActionLink* GetActionLink() const { return FActionLink.get(); }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    TdxNavBarStyleItem* GetStyle() const { return FStyles[0]; }
    void SetStyle(TdxNavBarStyleItem* value) { SetStyleAt(0, value); }
    TdxNavBarStyleItem* GetStyleDisabled() const { return FStyles[1]; }
    void SetStyleDisabled(TdxNavBarStyleItem* value) { SetStyleAt(1, value); }
    TdxNavBarStyleItem* GetStyleHotTracked() const { return FStyles[2]; }
    void SetStyleHotTracked(TdxNavBarStyleItem* value) { SetStyleAt(2, value); }
    TdxNavBarStyleItem* GetStylePressed() const { return FStyles[3]; }
    void SetStylePressed(TdxNavBarStyleItem* value) { SetStyleAt(3, value); }

    // Takes the action's values; with checkDefaults only those the item still has at default.
    void ActionChange(TBasicAction* sender, bool checkDefaults);

protected:
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    // While the whole item still exists its links leave every group of its bar.
    void BeforeDestruction() override;

private:
    friend struct ClassDescription<TdxNavBarItem>;
    void SetStyleAt(int index, TdxNavBarStyleItem* value);
    bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsVisibleStored() const;

    std::unique_ptr<TdxNavBarItemActionLink> FActionLink;
    bool FEnabled = true;
    TdxNavBarStyleItem* FStyles[4] = {};
    bool FVisible = true;
};

class TdxNavBarItems : public TdxNavBarCustomItems
{
    DECLARE_CLASS(TdxNavBarItems, TdxNavBarCustomItems)

public:
    TdxNavBarItems(TComponent* parent, TClass itemClass) : TdxNavBarCustomItems(parent, itemClass) {}
    TdxNavBarItem* Add() { return static_cast<TdxNavBarItem*>(TcxComponentCollection::Add()); }
    TdxNavBarItem* Items(Integer index) const { return static_cast<TdxNavBarItem*>(GetItem(index)); }
};

// One link of a group to an item.
class TdxNavBarItemLink : public TCollectionItem
{
    DECLARE_CLASS(TdxNavBarItemLink, TCollectionItem)

public:
    explicit TdxNavBarItemLink(TCollection* collection) : TCollectionItem(collection) {}
    ~TdxNavBarItemLink() override;

    TdxNavBarItem* GetItem() const { return FItem; }
    void SetItem(TdxNavBarItem* value);
    // The group whose links hold this one, or nullptr.
    TdxNavBarGroup* GetGroup() const;
    bool IsSelected() const;
    void SetSelected(bool value);

private:
    TdxNavBarItem* FItem = nullptr;
};

class TdxNavBarItemLinks : public TCollection
{
    DECLARE_CLASS(TdxNavBarItemLinks, TCollection)

public:
    explicit TdxNavBarItemLinks(TdxNavBarGroup* group);
    TdxNavBarGroup* GetGroup() const { return FGroup; }
    TdxNavBarItemLink* Links(Integer index) const { return static_cast<TdxNavBarItemLink*>(Items(index)); }

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    TdxNavBarGroup* FGroup;
};

// One group: a caption and the links it lists, or a hosted panel.
class TdxNavBarGroup : public TdxNavBarCustomItem
{
    DECLARE_CLASS(TdxNavBarGroup, TdxNavBarCustomItem)

public:
    explicit TdxNavBarGroup(TComponent* owner);
    ~TdxNavBarGroup() override;

    Integer LinkCount() const;
    TdxNavBarItemLink* Links(Integer index) const;
    TdxNavBarItemLinks* GetLinks() const { return FLinks.get(); }
    TdxNavBarItemLink* CreateLink(TdxNavBarItem* item);
    void RemoveLink(Integer index);
    void RemoveLinksOfItem(const TComponent* item);
    void ClearLinks();
    // Makes the links those of items, in order. A link already at its place keeps its item
    // untouched, so a layout loaded back into the bar that wrote it makes and frees no link.
    // The selection is cleared without notice, as when the links are freed.
    void SetLinkedItems(const std::vector<TdxNavBarItem*>& items);
    // A link was created or destroyed: the bar hears of it and the top link is clamped again.
    void LinkChanged(TdxNavBarItemLink* link);

    void CreateControl();
    void DestroyControl();
    void AttachControl(TdxNavBarGroupControl* control);
    void DetachControl();
    TdxNavBarGroupControl* GetControl() const { return FControl; }

    bool GetExpandable() const { return FExpandable; }
    void SetExpandable(bool value) { FExpandable = value; }
    bool GetExpanded() const { return FExpanded; }
    void SetExpanded(bool value);
    bool GetLinksUseSmallImages() const { return FLinksUseSmallImages; }
    void SetLinksUseSmallImages(bool value);
    Integer GetSelectedLinkIndex() const;
    void SetSelectedLinkIndex(Integer value);
    TdxNavBarItemLink* GetSelectedLink() const { return FSelectedLink; }
    bool GetShowAsIconView() const { return FShowAsIconView; }
    void SetShowAsIconView(bool value);
    bool GetShowControl() const { return FShowControl; }
    void SetShowControl(bool value);
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    bool GetShowExpandButton() const { return FShowExpandButton; }
    void SetShowExpandButton(bool value);
    Integer GetTopVisibleLinkIndex() const { return FTopVisibleLinkIndex; }
    void SetTopVisibleLinkIndex(Integer value);
    bool GetUseControl() const { return FUseControl; }
    void SetUseControl(bool value);
    bool GetUseSmallImages() const { return FUseSmallImages; }
    void SetUseSmallImages(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

    enum StyleSlot
    {
        ssBackground,
        ssControl,
        ssHeader,
        ssHeaderActive,
        ssHeaderActiveHotTracked,
        ssHeaderActivePressed,
        ssHeaderHotTracked,
        ssHeaderPressed
    };
    TdxNavBarStyleItem* GetStyleAt(StyleSlot slot) const { return FStyles[slot]; }
    void SetStyleAt(StyleSlot slot, TdxNavBarStyleItem* value);
    TdxNavBarStyleItem* GetStyleBackground() const { return FStyles[ssBackground]; }
    void SetStyleBackground(TdxNavBarStyleItem* value) { SetStyleAt(ssBackground, value); }
    TdxNavBarStyleItem* GetStyleControl() const { return FStyles[ssControl]; }
    void SetStyleControl(TdxNavBarStyleItem* value) { SetStyleAt(ssControl, value); }
    TdxNavBarStyleItem* GetStyleHeader() const { return FStyles[ssHeader]; }
    void SetStyleHeader(TdxNavBarStyleItem* value) { SetStyleAt(ssHeader, value); }
    TdxNavBarStyleItem* GetStyleHeaderActive() const { return FStyles[ssHeaderActive]; }
    void SetStyleHeaderActive(TdxNavBarStyleItem* value) { SetStyleAt(ssHeaderActive, value); }
    TdxNavBarStyleItem* GetStyleHeaderActiveHotTracked() const { return FStyles[ssHeaderActiveHotTracked]; }
    void SetStyleHeaderActiveHotTracked(TdxNavBarStyleItem* value) { SetStyleAt(ssHeaderActiveHotTracked, value); }
    TdxNavBarStyleItem* GetStyleHeaderActivePressed() const { return FStyles[ssHeaderActivePressed]; }
    void SetStyleHeaderActivePressed(TdxNavBarStyleItem* value) { SetStyleAt(ssHeaderActivePressed, value); }
    TdxNavBarStyleItem* GetStyleHeaderHotTracked() const { return FStyles[ssHeaderHotTracked]; }
    void SetStyleHeaderHotTracked(TdxNavBarStyleItem* value) { SetStyleAt(ssHeaderHotTracked, value); }
    TdxNavBarStyleItem* GetStyleHeaderPressed() const { return FStyles[ssHeaderPressed]; }
    void SetStyleHeaderPressed(TdxNavBarStyleItem* value) { SetStyleAt(ssHeaderPressed, value); }

    void RefreshActions() override;
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent OnCollapsed;
    TNotifyEvent OnExpanded;
    TNotifyEvent OnSelectedLinkChanged;
    TNotifyEvent OnTopVisibleLinkChanged;

protected:
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    // While the whole group still exists the bar forgets its links.
    void BeforeDestruction() override;

private:
    friend class TdxNavBarGroupControl;
    friend class TdxNavBarItemLink;
    bool Reading() const;

    TdxNavBarGroupControl* FControl = nullptr;
    bool FExpandable = true;
    bool FExpanded = true;
    std::unique_ptr<TdxNavBarItemLinks> FLinks;
    bool FLinksUseSmallImages = true;
    Integer FStoredSelectedLinkIndex = -1;
    TdxNavBarItemLink* FSelectedLink = nullptr;
    bool FShowAsIconView = false;
    bool FShowControl = false;
    bool FShowCaption = true;
    bool FShowExpandButton = true;
    TdxNavBarStyleItem* FStyles[8] = {};
    Integer FTopVisibleLinkIndex = 0;
    bool FUseControl = false;
    bool FUseSmallImages = true;
    bool FVisible = true;
};

class TdxNavBarGroups : public TdxNavBarCustomItems
{
    DECLARE_CLASS(TdxNavBarGroups, TdxNavBarCustomItems)

public:
    TdxNavBarGroups(TComponent* parent, TClass itemClass) : TdxNavBarCustomItems(parent, itemClass) {}
    TdxNavBarGroup* Add() { return static_cast<TdxNavBarGroup*>(TcxComponentCollection::Add()); }
    TdxNavBarGroup* Items(Integer index) const { return static_cast<TdxNavBarGroup*>(GetItem(index)); }

    // Tells the bar that a group's links changed (not while the collection is in an update).
    TDelegate<void(TdxNavBarGroup* group, TdxNavBarItemLink* link)> OnLinksChange;
};

// An item's binding to an action: copies the action's caption, enabled state, hint, visibility and
// image index into the item while they are linked.
class TdxNavBarItemActionLink : public TActionLink
{
    DECLARE_CLASS(TdxNavBarItemActionLink, TActionLink)

public:
    explicit TdxNavBarItemActionLink(TdxNavBarItem* client) : TActionLink(client) {}

    bool IsCaptionLinked() const;
    bool IsEnabledLinked() const;
    bool IsHintLinked() const;
    bool IsImageIndexLinked() const;
    bool IsVisibleLinked() const;
    // Set while the item points the link at an action: the item applies that action itself.
    bool Linking = false;

protected:
    void Change() override;

private:
    TdxNavBarItem* Item() const { return static_cast<TdxNavBarItem*>(FClient); }
    TCustomAction* CustomAction() const;
};
