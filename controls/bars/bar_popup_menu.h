#pragma once

#include "controls/bars/bar_component.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/foundation/control_routines.h"

#include <memory>

class TBitmap;
class TFont;
class TCustomControl;
class TdxBarItemControl;
class TdxBarButtonControl;
struct TWMKey;

// A context menu made of bar items: its links show in a menu window at a point, at the cursor or
// below an item, while the caller waits in a local message loop until the menu closes. Controls
// take it as their popup menu through the component-popup-menu interface.
class TdxBarCustomPopupMenu : public TdxBarComponent,
                              public IdxBarLinksOwner,
                              public IdxBarSubMenuOwner,
                              public IcxComponentPopupMenu
{
    DECLARE_CLASS(TdxBarCustomPopupMenu, TdxBarComponent)

public:
    explicit TdxBarCustomPopupMenu(TComponent* owner);
    ~TdxBarCustomPopupMenu() override;

    // --- Own virtual operations, in slot order ---
    virtual TClass GetControlClass();
    virtual TClass GetItemLinksClass();
    virtual TdxBarSubMenuControl* CreateBarControl();
    virtual void DoPaintBar(TCanvas* canvas, const TRect& r);

    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    void SetVisible(TdxBarItemVisible) override {}
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    void Popup(Integer x, Integer y) override;
    void PopupAtCursor();
    void PopupFromControl(int x, int y, int ownerWidth, int ownerHeight, bool animate, const TRect* dropDownRect,
                          bool waitForCloseUp, TCustomControl* ownerControl);
    bool IsShortCut(TShortCut shortCut);
    // The key message's shortcut: Shift and Ctrl from the key state, Alt from bit 29 of its data.
    bool IsShortCut(TWMKey& message) override;
    TdxBarSubMenuControl* GetBarControl() const;

    TdxBarItemLinks* GetItemLinks() const { return FItemLinks.get(); }
    void SetItemLinks(TdxBarItemLinks* value);
    int GetPopupBarSize() const { return FBarSize; }
    void SetBarSize(int value) { FBarSize = value < 0 ? 0 : value; }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value);
    bool GetUseOwnFont() const { return FUseOwnFont; }
    void SetUseOwnFont(bool value);
    bool GetUseRecentItems() const { return FItemLinks->GetUseRecentItems(); }
    void SetUseRecentItems(bool value) { FItemLinks->SetUseRecentItems(value); }
    void SetBarManager(TdxBarManager* manager);
    TdxBarManager* GetMenuBarManager() const { return GetBarManager(); }
    TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
    void SetBackgroundBitmap(TBitmap* value);
    TdxBarItemOptions* GetItemOptions() const { return FItemLinks->GetItemOptions(); }
    void SetItemOptions(TdxBarItemOptions* value) { FItemLinks->SetItemOptions(value); }
    // The manager's font changed: the menu follows it unless it has its own.
    void ManagerFontChanged();
    bool GetIsPoppedUp() const { return FIsPoppedUp; }

    // --- Component popup menu: not reference counted, the owner frees it ---
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxComponentPopupMenu, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    // --- Links owner and menu owner ---
    bool CanContainItem(TdxBarItem* item, AnsiString& errorText) override;
    TObject* GetLinksOwnerObject() override { return this; }
    bool IsOwnerLoading() const override { return ComponentState().Contains(csLoading); }
    int GetBarSize() override { return FBarSize; }
    void PaintBar(TCanvas* canvas, const TRect& r) override { DoPaintBar(canvas, r); }
    bool AllowsCustomizing() override { return true; }
    TFont* GetOwnFont() override { return FUseOwnFont ? FMenuFont.get() : nullptr; }
    TBitmap* GetOwnBackground() override;

    // The per-call settings PopupFromControl passes (defaults otherwise).
    bool Animate = true;
    bool WaitForCloseUp = true;
    int OwnerWidth = 0;
    int OwnerHeight = 0;
    TCustomControl* OwnerControl = nullptr;
    const TRect* DropDownRect = nullptr;
    TdxBarItemControl* DropDownControl = nullptr;

    TNotifyEvent OnCloseUp;
    TNotifyEvent OnPopup;
    TdxBarPaintSubMenuBarEvent OnPaintBar;

protected:
    virtual void DoCloseUp(TObject* sender);
    virtual void DoPopup(TObject* sender);

private:
    void FontChanged();
    void RefreshMenuFont();

    std::unique_ptr<TBitmap> FBackgroundBitmap;
    int FBarSize = 0;
    std::unique_ptr<TFont> FMenuFont;
    std::unique_ptr<TFont> FFont;
    bool FFontLock = false;
    std::unique_ptr<TdxBarItemLinks> FItemLinks;
    bool FIsPoppedUp = false;
    bool FUseOwnFont = false;
    bool FWaiting = false;
};

class TdxBarPopupMenu : public TdxBarCustomPopupMenu
{
    DECLARE_CLASS(TdxBarPopupMenu, TdxBarCustomPopupMenu)

public:
    explicit TdxBarPopupMenu(TComponent* owner) : TdxBarCustomPopupMenu(owner) {}
};

// Opens a button's drop-down menu; the library's start-up installs it as the buttons' hook.
bool DropDownButtonMenu(TdxBarButtonControl* control, const TPoint& anchor, bool byMouse);
