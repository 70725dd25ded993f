#pragma once

#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/classes/collection.h"

#include <memory>
#include <vector>

class TdxBarApplicationMenu;
class TdxBarApplicationMenuControl;

// One string of the application menu's extra pane.
class TdxBarExtraPaneItem : public TCollectionItem
{
    DECLARE_CLASS(TdxBarExtraPaneItem, TCollectionItem)

public:
    explicit TdxBarExtraPaneItem(TCollection* collection) : TCollectionItem(collection) {}
    const AnsiString& GetText() const { return FText; }
    // A different text tells the collection.
    void SetText(const AnsiString& value);
    void Assign(TPersistent* source) override;

private:
    AnsiString FText;
};

class TdxBarExtraPaneItems : public TOwnedCollection
{
    DECLARE_CLASS(TdxBarExtraPaneItems, TOwnedCollection)

public:
    explicit TdxBarExtraPaneItems(TPersistent* menu) : TOwnedCollection(menu, ClassOf<TdxBarExtraPaneItem>()) {}
    TdxBarExtraPaneItem* Add() { return static_cast<TdxBarExtraPaneItem*>(TCollection::Add()); }
    TdxBarExtraPaneItem* GetItem(Integer index) const { return static_cast<TdxBarExtraPaneItem*>(Items(index)); }
};

using TdxBarExtraPaneNotifyEvent = TDelegate<void(TObject* sender, int index)>;

// The popup menu behind the ribbon's application button: its own links in a left column of large
// items, and an extra pane on the right with a header ("Recent Documents") over a clickable list of
// strings. Menus opened from the left column cover the extra pane; keyboard accelerators are
// searched across both columns.
class TdxBarApplicationMenu : public TdxBarCustomPopupMenu
{
    DECLARE_CLASS(TdxBarApplicationMenu, TdxBarCustomPopupMenu)

public:
    static constexpr double kDefaultExtraPaneWidthRatio = 2.5;

    explicit TdxBarApplicationMenu(TComponent* owner);
    ~TdxBarApplicationMenu() override;

    TClass GetControlClass() override;
    TdxBarSubMenuControl* CreateBarControl() override;
    // The menu's own links are large, without descriptions or shortcuts; the menus opened from
    // them show descriptions. Only values assigned against these are stored.
    bool GetDefaultOptionValue(TdxBarItemOption option, bool forOpenedMenus) const override;

    double GetExtraPaneWidthRatio() const { return FExtraPaneWidthRatio; }
    void SetExtraPaneWidthRatio(double value) { FExtraPaneWidthRatio = value; }
    bool IsExtraPaneWidthRatioStored() const { return FExtraPaneWidthRatio != kDefaultExtraPaneWidthRatio; }
    // The extra pane's width in units of the minimum item height; 0 takes the ratio instead.
    int GetExtraPaneSize() const { return FExtraPaneSize; }
    void SetExtraPaneSize(int value) { FExtraPaneSize = value; }
    TdxBarExtraPaneItems* GetExtraPaneItems() const { return FExtraPaneItems.get(); }
    void SetExtraPaneItems(TdxBarExtraPaneItems* value) { FExtraPaneItems->Assign(value); }
    TdxBarExtraPaneListItem* GetExtraPaneListItem() const { return FExtraPaneListItem; }
    // The header is the list item's caption, stored only when it differs from the default.
    AnsiString GetExtraPaneHeader() const;
    void SetExtraPaneHeader(const AnsiString& value);
    bool IsExtraPaneHeaderStored() const;

    // Fills the list item with the strings of the extra pane (in one update) and answers it.
    TdxBarExtraPaneListItem* PrepareExtraPaneItem();
    // The list item's click: fires OnExtraPaneItemClick with the clicked string's index.
    void DoExtraPaneItemClick(TObject* sender);

    TdxBarExtraPaneNotifyEvent OnExtraPaneItemClick;
    // The painter the menu windows draw with (the ribbon gives its skinned painter); nil: the
    // manager's.
    TdxBarPainter* Painter = nullptr;

protected:
    // The list item belongs to the form's components: the menu forgets it when it goes first.
    void Notification(TComponent* component, TOperation operation) override;

private:
    double FExtraPaneWidthRatio = kDefaultExtraPaneWidthRatio;
    int FExtraPaneSize = 0;
    std::unique_ptr<TdxBarExtraPaneItems> FExtraPaneItems;
    TdxBarExtraPaneListItem* FExtraPaneListItem = nullptr;  // owned; made through the manager, watched
    TComponent* FExtraPaneListItemOwner = nullptr;          // the component that holds it (the form)
};

// The extra pane's dock site: users cannot dock into it, and its one bar window fills it.
class TdxExtraMenuDockControl : public TdxBarDockControl
{
    DECLARE_CLASS(TdxExtraMenuDockControl, TdxBarDockControl)

public:
    TdxExtraMenuDockControl(TComponent* owner, TdxBarApplicationMenuControl* ownerMenu);
    void AlignRows() override;
    void UpdateSize() override;
    // The bar docked here shows in the pane's own window kind, which belongs to the menu.
    TClass GetBarControlClass() override;
    TdxBarControl* CreateBarControl(TdxBar* bar) override;

private:
    TdxBarApplicationMenuControl* FOwnerMenu;  // link; the menu owns this site
};

// The extra pane's view: its links one below the other, and the separator of a link that begins a
// group in the band just above the link.
class TdxBarExtraMenuControlViewInfo : public TdxBarControlViewInfo
{
    DECLARE_CLASS(TdxBarExtraMenuControlViewInfo, TdxBarControlViewInfo)

public:
    using TdxBarControlViewInfo::TdxBarControlViewInfo;

protected:
    void CalcSeparatorRect(TdxBarItemControl* control, const TRect& r, int rowHeight) override;
};

// The window of the extra pane's internal toolbar: its links (the list item's strings) in a column
// from the top, drawn on the pane's background; most behaviour belongs to the menu it sits in.
class TdxBarExtraMenuControl : public TdxBarControl
{
    DECLARE_CLASS(TdxBarExtraMenuControl, TdxBarControl)

public:
    TdxBarExtraMenuControl(TComponent* owner, TdxBar* bar, TdxBarApplicationMenuControl* ownerMenu);

    TdxBarApplicationMenuControl* GetOwnerMenu() const { return FOwnerMenu; }
    bool IsCreatingControls() const { return FCreatingControls; }

    void CalcLayout() override;
    void CalcItemsArea() override;
    void PostUpdate() override {}
    bool IsInActiveChain() override;
    bool IsClickMouseEvent(bool) override { return false; }
    // As in menus, the list item's strings are listed in place of its link while the controls
    // exist (outside customizing), and taken away with them.
    void CreateItemControls() override;
    void DestroyItemControls() override;
    void DoHide() override;
    TdxBarItemLink* GetLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from, bool& notUnique) override;
    void SelectAndEnter(TdxBarItemControl* control, bool selectOnly) override;
    TdxBarBehaviorOptions GetBehaviorOptions() override;
    TdxBarPainter* GetPainter() override;
    void HideAlone() override;
    bool CanMove() override { return false; }
    TClass GetAccessibilityHelperClass() override;
    TClass GetViewInfoClass() override;

protected:
    void WndProc(TMessage& message) override;
    void Paint() override;

private:
    TdxBarApplicationMenuControl* FOwnerMenu;  // link; the menu owns this window
    bool FCreatingControls = false;
    std::vector<TdxExpandedContainer> FExpanded;  // the container items listed now
};

// The application menu's window: a menu window with the extra pane beside its items.
class TdxBarApplicationMenuControl : public TdxBarSubMenuControl
{
    DECLARE_CLASS(TdxBarApplicationMenuControl, TdxBarSubMenuControl)

public:
    TdxBarApplicationMenuControl(TComponent* owner, TdxBarApplicationMenu* menu);
    ~TdxBarApplicationMenuControl() override;

    TdxBarApplicationMenu* GetMenu() const { return FMenu; }
    // The extra pane exists only while the manager is not customizing.
    bool HasExtraPane() const { return FExtraPaneDock != nullptr; }
    TdxBar* GetExtraPaneBar() const { return FExtraPaneBar; }
    TdxExtraMenuDockControl* GetExtraPaneDock() const { return FExtraPaneDock; }
    // The window of the pane's bar while the bar shows (the bar owns it); nil before.
    TdxBarExtraMenuControl* GetExtraPaneControl() const;
    const TRect& GetExtraPaneRect() const { return FExtraPaneRect; }
    int GetExtraPaneWidth() const { return FExtraPaneWidth; }
    TdxBarItemLinks* GetAllLinks() const { return FAllLinks.get(); }

    void CalcItemsArea() override;
    bool GetChildMenuBounds(TRect& bounds) override;
    void CalcContentSize(TSize& size) override;
    void DrawBorder(HDC dc, const TRect& windowRect) override;
    void ShowMenuWindow() override;
    void DrawContent() override;
    void GetContentMargins(TRect& margins) override;
    TdxBarItemLink* FindLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from) override;
    TdxBarItemLink* GetLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from, bool& notUnique) override;
    TdxBarBehaviorOptions GetBehaviorOptions() override { return 158; }
    // A control of either column: keyboard navigation moves its selection there from wherever it
    // is, and unless selectOnly the control's own window gets Enter.
    void SelectAndEnter(TdxBarItemControl* control, bool selectOnly) override;
    TClass GetAccessibilityHelperClass() override;

private:
    void ShowExtraPane();
    // Copies of the menu's links, then of the extra pane's, each with its source.
    void RebuildAllLinks();

    TdxBarApplicationMenu* FMenu;                  // link; the menu outlives its window
    TdxBar* FExtraPaneBar = nullptr;                // owned: freed from the manager's bars
    TdxExtraMenuDockControl* FExtraPaneDock = nullptr;   // owned child window
    std::unique_ptr<TdxBarItemLinks> FAllLinks;
    std::vector<TdxBarItemLink*> FAllSources;  // the source of each link of FAllLinks
    TRect FExtraPaneRect{};
    int FExtraPaneWidth = 0;
};
