#pragma once

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/rtl/string_list.h"

#include <memory>
#include <vector>

class TCanvas;

using TdxBarPaintSubMenuBarEvent = TDelegate<void(TObject* sender, TCanvas* canvas, const TRect& r)>;

// Items that own links of their own and open a menu of them.
class TCustomdxBarSubItem : public TdxBarItem, public IdxBarLinksOwner, public IdxBarSubMenuOwner
{
    DECLARE_CLASS(TCustomdxBarSubItem, TdxBarItem)

public:
    explicit TCustomdxBarSubItem(TComponent* owner);
    ~TCustomdxBarSubItem() override;

    TdxBarItemLinks* GetItemLinks() const { return FItemLinks.get(); }
    void SetItemLinks(TdxBarItemLinks* value);
    TdxBarItemOptions* GetItemOptions() const { return FItemLinks->GetItemOptions(); }
    void SetItemOptions(TdxBarItemOptions* value) { FItemLinks->SetItemOptions(value); }
    int GetSubItemBarSize() const { return FBarSize; }
    void SetBarSize(int value) { FBarSize = value < 0 ? 0 : value; }
    bool GetDetachable() const { return FDetachable; }
    void SetDetachable(bool value) { FDetachable = value; }
    // The index of the bar this menu detaches into, -1 for none.
    int GetDetachingBar() const;
    void SetDetachingBar(int value);
    TdxBar* GetDetachingBarObject() const { return FDetachingBar; }
    bool ItemsEditorMade = false;

    // --- Item overrides ---
    void BarManagerChanged() override;
    bool IsClickable() const override { return false; }
    TdxBarItemLinks* GetChildLinks() const override { return FItemLinks.get(); }
    bool HintFollowsCaption() const override { return false; }

    // --- Own virtual operations, in slot order ---
    virtual bool IsUserSubItem() { return true; }
    virtual TdxBarSubMenuControl* CreateBarControl();
    virtual void PaintBar(TCanvas* canvas, const TRect& r) override;
    virtual void CloseUp();
    virtual void Detaching();
    virtual void Popup();
    // The click the opening of the menu raises (the list item raises none while one of its links
    // is active).
    virtual void OpeningClick() { DirectClick(); }

    // Opens the menu from the first link shown on a visible toolbar, as from the keyboard.
    void OpenMenu();

    // --- Links owner and menu owner ---
    bool CanContainItem(TdxBarItem* item, AnsiString& errorText) override;
    TObject* GetLinksOwnerObject() override { return this; }
    int GetBarSize() override { return FBarSize; }
    bool IsDetachable() override { return FDetachable; }
    bool IsEditorMade() override { return ItemsEditorMade; }

    TNotifyEvent OnCloseUp, OnDetaching, OnPopup;
    TdxBarPaintSubMenuBarEvent OnPaintBar;

protected:
    std::unique_ptr<TdxBarItemLinks> FItemLinks;

private:
    int FBarSize = 0;
    bool FDetachable = false;
    TdxBar* FDetachingBar = nullptr;  // link; a bar of the manager
};

class TdxBarSubItem : public TCustomdxBarSubItem
{
    DECLARE_CLASS(TdxBarSubItem, TCustomdxBarSubItem)

public:
    explicit TdxBarSubItem(TComponent* owner) : TCustomdxBarSubItem(owner) {}
    AnsiString GetNewItemCaption() const override;
    bool IsUserSubItem() override { return !ItemsEditorMade; }
    bool AllowsCustomizing() override { return AllowCustomizing; }
    bool AllowCustomizing = true;
};

// A group of links listed in place of the item when its menu opens.
class TCustomdxBarContainerItem : public TCustomdxBarSubItem
{
    DECLARE_CLASS(TCustomdxBarContainerItem, TCustomdxBarSubItem)

public:
    explicit TCustomdxBarContainerItem(TComponent* owner) : TCustomdxBarSubItem(owner) {}

    bool HasContent() const override { return bool(OnGetData); }
    virtual void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData);
    virtual void DeleteListedItemLinks(TdxBarItemLinks* links, int index) = 0;
    virtual void ReleaseListedItems() { FListedStale = false; }
    virtual bool HidesOwnLink() { return true; }
    virtual void ItemsChanged();
    bool IsGettingData() const { return FGettingData; }
    void MarkListedItemsStale() { FListedStale = true; }
    bool AreListedItemsStale() const { return FListedStale; }

    TNotifyEvent OnGetData;

protected:
    bool FGettingData = false;
    bool FListedStale = false;
};

class TdxBarContainerItem : public TCustomdxBarContainerItem
{
    DECLARE_CLASS(TdxBarContainerItem, TCustomdxBarContainerItem)

public:
    explicit TdxBarContainerItem(TComponent* owner) : TCustomdxBarContainerItem(owner) {}
    bool HasVisibleLinks() const;
    bool HasContent() const override { return TCustomdxBarContainerItem::HasContent() || HasVisibleLinks(); }
    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData) override;
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override;
};

// One generated button per string; "-" strings start a new group.
class TdxBarListItem : public TCustomdxBarContainerItem
{
    DECLARE_CLASS(TdxBarListItem, TCustomdxBarContainerItem)

public:
    explicit TdxBarListItem(TComponent* owner);
    ~TdxBarListItem() override;

    TStringList* GetItems() const { return FItems.get(); }
    void SetItems(const TStrings& value) { FItems->SetStrings(value); }
    TStrings* GetItemsStrings() const { return FItems.get(); }
    void SetItemsStrings(TStrings* value);
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value) { FItemIndex = value; }
    int GetDataIndex() const;
    void SetDataIndex(int value);
    bool ShowCheck = false;
    bool ShowNumbers = true;

    virtual void GetItemHint(const AnsiString& text, AnsiString& hint);
    virtual void GetDisplayText(const AnsiString& text, AnsiString& displayText);

    bool HasContent() const override { return TCustomdxBarContainerItem::HasContent() || FItems->Count() > 0; }
    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData) override;
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override;
    void ReleaseListedItems() override;
    void OpeningClick() override;
    int GeneratedItemCount() const { return int(FGenerated.size()); }
    TdxBarItem* GeneratedItem(int index) const { return FGenerated[std::size_t(index)]; }
    // The caption of the n-th listed entry (from 0): "&1 " to "&9 ", then letters.
    static AnsiString NumberedCaption(int n, const AnsiString& text);

protected:
    // A generated item freed by its owner (the form) leaves the list.
    void Notification(TComponent* component, TOperation operation) override;
    // The entries' count (strings other than "-").
    int EntryCount() const;
    void FreeGenerated();
    std::vector<TdxBarItem*> FGenerated;  // owned through the form; freed here
    TComponent* FGeneratedOwner = nullptr;  // link; the form that owns the generated items

private:
    void EntryClick(TObject* sender);
    std::unique_ptr<TStringList> FItems;
    int FItemIndex = -1;
};

// A list of file paths with a caption line, shown by file name.
class TdxBarExtraPaneListItem : public TdxBarListItem
{
    DECLARE_CLASS(TdxBarExtraPaneListItem, TdxBarListItem)

public:
    explicit TdxBarExtraPaneListItem(TComponent* owner) : TdxBarListItem(owner) {}
    void GetItemHint(const AnsiString& text, AnsiString& hint) override { hint = text; }
    void GetDisplayText(const AnsiString& text, AnsiString& displayText) override;
    bool HasContent() const override { return TdxBarListItem::HasContent() || !GetCaption().empty(); }
    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData) override;
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override;
};
