#pragma once

#include "controls/bars/bar_item_links.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_bar_painter.h"
#include "controls/ribbon/ribbon_dock_controls.h"

#include <memory>

class TBitmap;
class TComponentList;
class TdxCustomRibbon;
class TdxRibbonQuickAccessPopupBarControl;
class TdxRibbonQuickAccessPopupSubItem;

// The painter of the quick-access toolbar: no border, the strip of the ribbon (or the form
// caption) behind the items, and the mark as a small odd-width button at the right end with a gap
// before it.
class TdxRibbonQuickAccessPainter : public TdxRibbonBarPainter
{
    DECLARE_CLASS(TdxRibbonQuickAccessPainter, TdxRibbonBarPainter)

public:
    explicit TdxRibbonQuickAccessPainter(TdxCustomRibbon* ribbon);

    // --- Own operations, in slot order ------------------------------------------------------------
    // The face of a group button on the toolbar, with the control's glyph inside its borders.
    virtual void DrawGroupButton(TdxBarItemControl* control, HDC dc, const TRect& r, int state);
    // (H + 2) div 2 with the lowest bit set, H the height of the quick-access bar window.
    virtual int GetMarkButtonWidth();
    // The gap before the mark: 12 above the ribbon, 5 below it.
    virtual int GetMarkSpacing();

    // --- Overrides --------------------------------------------------------------------------------
    void DrawBarControlBackground(TCustomdxBarControl* barControl) override;
    void DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH brush, const TRect& r) override;
    void DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r) override;
    void GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                          bool hasScrollArrows) override;
    void CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r) override;
    void CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r) override;
    int GetMarkSize() override;
};

// The painter of the overflow popup: the skin's popup background, no mark.
class TdxRibbonQuickAccessPopupPainter : public TdxRibbonQuickAccessPainter
{
    DECLARE_CLASS(TdxRibbonQuickAccessPopupPainter, TdxRibbonQuickAccessPainter)

public:
    using TdxRibbonQuickAccessPainter::TdxRibbonQuickAccessPainter;
    // The customize button at the popup's end: a button face in any state but 0, then the mark
    // arrow (state 3 drawn as 2).
    virtual void DrawSubItemButton(HDC dc, const TRect& r, int state);

    void DrawBarControlBackground(TCustomdxBarControl* barControl) override;
    int GetMarkSize() override { return 0; }
    int GetMarkSpacing() override { return 0; }
};

// The ribbon's own dock site of the quick-access toolbar: a child of the ribbon placed by the
// ribbon's view info, showing its one toolbar in a quick-access bar window that fills it.
class TdxRibbonQuickAccessDockControl : public TdxCustomRibbonDockControl
{
    DECLARE_CLASS(TdxRibbonQuickAccessDockControl, TdxCustomRibbonDockControl)

public:
    explicit TdxRibbonQuickAccessDockControl(TdxCustomRibbon* ribbon);
    ~TdxRibbonQuickAccessDockControl() override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    // The ribbon lays itself out first (which places this site), then the window fills the site.
    void AlignRows() override;
    // The site's size is the ribbon's business.
    void UpdateSize() override {}
    TdxBarPainter* GetPainter() override;
    TClass GetBarControlClass() override;
    TdxBarControl* CreateBarControl(TdxBar* bar) override;

protected:
    void WndProc(TMessage& message) override;

private:
    std::unique_ptr<TdxRibbonQuickAccessPainter> FPainter;
    TdxCustomRibbon* FRibbon;  // link; the ribbon owns the quick-access settings that own this site
};

// The view info of a quick-access bar window: no separators, and the last placed control known.
class TdxRibbonQuickAccessBarControlViewInfo : public TdxBarControlViewInfo
{
    DECLARE_CLASS(TdxRibbonQuickAccessBarControlViewInfo, TdxBarControlViewInfo)

public:
    using TdxBarControlViewInfo::TdxBarControlViewInfo;
    bool CanHaveSeparators() override { return false; }
    // Set by the layout on the last control it placed.
    virtual bool IsLastControl(TdxBarItemControl* control);
};

// The window of the quick-access toolbar: one row without border, items at their most compact
// view level, commands without an image showing the skin's default glyph, the mark at the right
// end. Links that do not fit are hidden; the mark then opens the overflow popup with them and the
// customize button, else the customize menu directly.
class TdxRibbonQuickAccessBarControl : public TdxRibbonCustomBarControl
{
    DECLARE_CLASS(TdxRibbonQuickAccessBarControl, TdxRibbonCustomBarControl)

public:
    TdxRibbonQuickAccessBarControl(TComponent* owner, TdxBar* bar);
    ~TdxRibbonQuickAccessBarControl() override;

    // --- Own operations, in slot order ------------------------------------------------------------
    virtual void GetContentMargins(TRect& r) { r = {}; }
    virtual void DrawDefaultGlyph(TBitmap* bitmap);
    // The room a separator takes before a link: none on the quick-access toolbar.
    virtual int GetSeparatorWidth(TdxBarItemLink*, bool /*first*/) { return 0; }
    // The ribbon of the quick-access dock site that holds the window (nil elsewhere).
    TdxCustomRibbon* GetRibbon() override;

    // The size the links need within maxWidth: the mark, then every showable link that still fits.
    TSize CalcContentSize(int maxWidth);
    // Every showable link is shown and has a place.
    bool AllItemsFit();
    bool HasHiddenItems() const { return FHiddenItems; }
    int GetMarkAreaWidth();
    // The control of the last link the layout reached.
    TdxBarItemControl* GetLastControl() const { return FLastControl; }
    // The overflow popup while it is open (its window may be invisible when everything fits).
    TdxRibbonQuickAccessPopupBarControl* GetQuickPopup() const { return FQuickPopup; }
    void QuickPopupClosed(TdxRibbonQuickAccessPopupBarControl* popup);
    // The release of the press now under way clicks nothing (the press closed a popup).
    void IgnoreNextButtonUp() { FIgnoreNextButtonUp = true; }
    // The press now under way opened or closed a control's popup: the window lets the mouse go
    // and its release clicks nothing.
    void EndPressOnOpenedPopup();
    // Items made for the customize menu; the list owns them.
    TComponentList* GetTemporaryItems() const { return FTemporaryItems.get(); }

    // --- Filling the overflow popup and the customize menu -------------------------------------
    // The links that got no place, copied into links.
    void AddHiddenLinks(TdxBarItemLinks* links);
    // The customize sub item as the last link of links.
    virtual void AddQuickCustomizeItem(TdxBarItemLinks* links);
    // A caption line and one check button per present link, then the ribbon's own commands.
    virtual void AddQuickCustomizeItems(TdxBarItemLinks* links);

    // --- Overrides --------------------------------------------------------------------------------
    void CalcLayout() override;
    TBitmap* GetDefaultGlyph() override { return FDefaultGlyph.get(); }
    int GetItemViewLevel(TdxBarItemControl* control) override;
    TClass GetViewInfoClass() override;
    bool IsMarkVisible() override { return true; }
    void SetMarkState(int value) override;
    // The dock site's painter while docked in one.
    TdxBarPainter* GetPainter() override;
    bool IsQuickAccessBar() override { return true; }
    int CalcVertSize(TdxBarDockingStyle) override { return 0; }
    int CalcHorzSize(TdxBarDockingStyle style) override;
    void CalcSize(TdxBarDockingStyle style, int width, TSize& size) override;

protected:
    void CreateWnd() override;
    void WndProc(TMessage& message) override;
    virtual TdxRibbonQuickAccessPopupBarControl* CreateQuickPopup();
    // The sub item's OnPopup: the customize menu is built afresh at every opening.
    void CustomizeMenuPopup(TObject* sender);
    void ClearTemporaryItems();

    std::unique_ptr<TBitmap> FDefaultGlyph;
    bool FCreatingWindow = false;
    bool FHiddenItems = false;
    TdxBarItemControl* FLastControl = nullptr;
    std::unique_ptr<TComponentList> FTemporaryItems;
    TdxRibbonQuickAccessPopupBarControl* FQuickPopup = nullptr;  // owned while open
};

// The overflow popup of the mark: a borderless top-level strip below the mark that shows the
// hidden links and the customize button. When everything fits it stays invisible and opens the
// customize menu under the mark at once.
class TdxRibbonQuickAccessPopupBarControl : public TdxRibbonQuickAccessBarControl, public IdxBarLinksOwner
{
    DECLARE_CLASS(TdxRibbonQuickAccessPopupBarControl, TdxRibbonQuickAccessBarControl)

public:
    TdxRibbonQuickAccessPopupBarControl(TdxRibbonQuickAccessBarControl* opener, TdxBar* bar);
    ~TdxRibbonQuickAccessPopupBarControl() override;

    TdxRibbonQuickAccessBarControl* GetQuickAccessBarControl() const { return FOpener; }
    // The customize sub item: the last of the popup's links.
    TdxRibbonQuickAccessPopupSubItem* GetSubItem() const;
    // The popup's own links: the hidden links and the customize sub item.
    TdxBarItemLinks* GetPopupLinks() const { return FLinks.get(); }
    void GetPopupSize(TSize& size);
    // Shows the popup with its top left at the bottom left of r (screen coordinates).
    void ShowAtRect(const TRect& r);
    // Whether the popup shows (false while it only carries the customize menu).
    bool IsShownAsStrip() const { return FShownAsStrip; }
    bool IsOpen() const { return FOpen; }
    void ClosePopup();

    TdxBarPainter* GetPainter() override;
    bool HasShadow() override;
    bool IsPopupWindow() override { return true; }
    bool IsMarkVisible() override { return false; }
    TdxCustomRibbon* GetRibbon() override;
    void GetContentMargins(TRect& r) override { r = {3, 3, 3, 3}; }
    void SetMarkState(int) override {}
    void DoHide() override;
    // While the popup takes its own links the bar's controls (the opener's) are left alone.
    void DestroyItemControls() override;
    // The popup is active while it shows; losing that (a click elsewhere, a command run) closes it.
    void DoSetIsActive(bool value) override;

    // --- Links owner ---------------------------------------------------------------------------
    bool CanContainItem(TdxBarItem*, AnsiString&) override { return true; }
    TObject* GetLinksOwnerObject() override { return this; }

protected:
    void CreateParams(TCreateParams& params) override;
    void PaintNonClient(HDC) override {}

private:
    TdxRibbonQuickAccessBarControl* FOpener;  // link; the opener frees the popup
    std::unique_ptr<TdxRibbonQuickAccessPopupPainter> FPainter;
    std::unique_ptr<TdxBarItemLinks> FLinks;
    bool FShownAsStrip = false;
    bool FOpen = false;
    bool FClosing = false;
    bool FAdoptingLinks = false;
};

// The quick-access bar window a window belongs to: the opener of an overflow popup, else the
// bar's own window when it is one.
TdxRibbonQuickAccessBarControl* QuickAccessBarControlOf(TCustomdxBarControl* barControl);
