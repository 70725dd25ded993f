#pragma once

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_options.h"
#include "controls/bars/bars_fwd.h"
#include "platform/classes/collection.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <utility>
#include <vector>

// What owns a collection of links: a bar, a sub-item, a popup menu, a ribbon part.
class IdxBarLinksOwner
{
public:
    virtual ~IdxBarLinksOwner() = default;
    virtual bool CanContainItem(TdxBarItem* item, AnsiString& errorText) = 0;
    virtual TObject* GetLinksOwnerObject() = 0;
    // Whether the owner is being loaded (its links then keep their read values pending).
    virtual bool IsOwnerLoading() const { return false; }
    // The value of a menu option that neither the links nor a menu they were opened from assign:
    // for the owner's links themselves, or (forOpenedMenus) for the menus opened from them.
    virtual bool GetDefaultOptionValue(TdxBarItemOption option, bool forOpenedMenus) const;
};

// The links of one owner with their derived lists: present (item visible in the current mode),
// showable (and the link visible) and shown (all showable, or the recent subset), the recent
// order, and the keyboard searches.
class TdxBarItemLinks : public TCollection
{
    DECLARE_CLASS(TdxBarItemLinks, TCollection)

public:
    TdxBarItemLinks(TdxBarManager* manager, IdxBarLinksOwner* owner);
    ~TdxBarItemLinks() override;

    TdxBarManager* GetBarManager() const { return FBarManager; }
    // The manager is gone (its items, and so these links' items, went before it).
    void ForgetBarManager() { FBarManager = nullptr; }
    // Frees every link while the manager goes: the derived lists and the recent order are emptied
    // first, so no link is looked for in them as it leaves.
    void ClearAsManagerGoes();
    IdxBarLinksOwner* GetLinksOwner() const { return FOwner; }
    TdxBarItemLink* GetLink(Integer index) const { return static_cast<TdxBarItemLink*>(Items(index)); }
    TdxBarItemLink* AddLink() { return static_cast<TdxBarItemLink*>(Add()); }
    TdxBarItemLink* AddItem(TdxBarItem* item);
    TdxBarItemLink* AddNewItem(TClass itemClass);
    Integer IndexOf(const TdxBarItemLink* link) const;
    Integer IndexOfItemName(std::string_view name) const;
    void MoveLink(Integer from, Integer to);
    void ResolveLoadedItemNames();
    bool IsLoading() const;

    // Derived lists.
    void RebuildLists();
    Integer GetPresentLinkCount() const { return Integer(FPresent.size()); }
    TdxBarItemLink* GetPresentLink(Integer index) const { return FPresent[std::size_t(index)]; }
    Integer GetShowableLinkCount() const { return Integer(FShowable.size()); }
    TdxBarItemLink* GetShowableLink(Integer index) const { return FShowable[std::size_t(index)]; }
    Integer GetShownLinkCount() const { return Integer(FShown.size()); }
    TdxBarItemLink* GetShownLink(Integer index) const { return FShown[std::size_t(index)]; }
    Integer ShowableIndexOf(const TdxBarItemLink* link) const;
    Integer ShownIndexOf(const TdxBarItemLink* link) const;
    // Whether the shown link at `shown` starts a group: by its own flag, or by one on a link hidden
    // between it and the shown link before it. `from` is the list index just after that previous
    // shown link and comes back as the index just after this one, so that a walk along the shown
    // links reads the list once.
    bool ShownLinkBeginsGroup(Integer shown, Integer& from) const;

    // Recent-use bookkeeping.
    bool GetUseRecentItems() const { return FUseRecentItems; }
    void SetUseRecentItems(bool value);
    bool UsesRecentItems() const;
    Integer GetRecentLinkCount() const { return FRecentLinkCount; }
    void SetRecentLinkCount(Integer count);
    void RestoreRecentLinkCount();
    Integer CalcRecentLinkCount() const;
    Integer RecentIndexOf(const TdxBarItemLink* link) const;
    // Every link's place in the recent order, for asking many links theirs: RecentPlaceIn answers
    // what RecentIndexOf does without walking the order each time.
    std::vector<std::pair<const TdxBarItemLink*, Integer>> RecentPlaces() const;
    static Integer RecentPlaceIn(const std::vector<std::pair<const TdxBarItemLink*, Integer>>& places,
                                 const TdxBarItemLink* link);
    TdxBarItemLink* GetRecentLink(Integer index) const { return FRecentOrder[std::size_t(index)]; }
    void ResetRecentState(TdxBarItemLink* link);
    void BringToTopInRecentList(TdxBarItemLink* link, bool countUse);
    void MoveInRecentList(TdxBarItemLink* link, Integer index);
    void MoveToEndOfRecentList(TdxBarItemLink* link);
    void ApplyLoadedRecentData(bool applyVisible);
    // ResetRecentOrder for every link with an item, the last first, without rebuilding the lists.
    void ResetLoadedRecentOrder();
    void CompactRecentOrder();

    // Keyboard searches.
    bool IsShortCut(TShortCut shortCut);
    TdxBarItemLink* FindLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* startLink);
    // The accelerator of a caption matches key and shift on the current keyboard layouts.
    static bool MatchesAccel(const AnsiString& caption, Word key, TShiftState shift);
    void UpdateActions();

    // Menu options: the own value when assigned, else the value of the menu these links' window
    // was opened from, else the owner's default.
    bool GetOptionValue(TdxBarItemOption option) const { return GetOptionValueSeenBy(option, false); }
    void AssignOption(TdxBarItemOption option, bool value);
    bool HasAssignedOption(TdxBarItemOption option) const { return (FAssignedOptions >> option) & 1u; }
    // The own value: the assigned one, else this collection's default.
    bool GetOwnOptionValue(TdxBarItemOption option) const;
    void SetOwnOption(TdxBarItemOption option, bool value, bool assigned);
    // Takes another collection's assigned options (a collection made anew for another manager
    // keeps what the old one had).
    void CopyOptions(const TdxBarItemLinks& other);
    TdxBarItemOptions* GetItemOptions() const { return FItemOptions.get(); }
    void SetItemOptions(TdxBarItemOptions* value);

    bool IsAssigning() const { return FAssigning; }
    // Internal links (menus the system fills for itself) change without telling the owner, so the
    // designer sees no modification and the layout is not marked as changed.
    bool IsInternal() const { return FInternal; }
    void SetInternal(bool value) { FInternal = value; }
    void Assign(TPersistent* source) override;
    TNotifyEvent OnChange;
    // The bar window that shows the collection (nil when none); the window sets it.
    TCustomdxBarControl* BarControl = nullptr;
    // Frees the item controls and clears their rectangles.
    void ClearItemRects();
    // The menu this collection belongs to was opened from; its use propagates there.
    TdxBarItemLink* ParentLink = nullptr;

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;
    void Update(TCollectionItem* item) override;

private:
    // The option as these links, or (openedMenu) a menu opened from them, see it.
    bool GetOptionValueSeenBy(TdxBarItemOption option, bool openedMenu) const;
    bool GetDefaultOptionValue(TdxBarItemOption option, bool forOpenedMenus) const;
    // The links of the menu window these links' window was opened from; nil when none.
    const TdxBarItemLinks* GetParentMenuLinks() const;
    // The recent-order moves without rebuilding the derived lists.
    void MoveInRecentOrder(TdxBarItemLink* link, Integer index);
    void ResetRecentOrder(TdxBarItemLink* link);

    TdxBarManager* FBarManager;      // link; the manager outlives its bars
    IdxBarLinksOwner* FOwner;        // link; the owner frees the collection
    std::vector<TdxBarItemLink*> FPresent, FShowable, FShown, FRecentOrder;
    Integer FRecentLinkCount = -1;
    Integer FPrevRecentLinkCount = -1;
    bool FUseRecentItems = true;
    bool FAssigning = false;
    bool FInternal = false;
    unsigned FAssignedOptions = 0;
    bool FOptionValues[3] = {false, true, false};
    std::unique_ptr<TdxBarItemOptions> FItemOptions;
};
