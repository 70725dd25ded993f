#pragma once

#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_quick_cust_items.h"
#include "controls/bars/bar_toolbar_control.h"

#include <memory>

// The quick customization popup of a toolbar's more-buttons mark: a small toolbar window of its
// own that shows the links which did not fit, then, when the bar allows it, "Добавить или удалить
// кнопки", whose menu has a check entry per link of the toolbar, the reset entry and the
// customize command. It cannot be moved, sized or customized, and a right click inside does
// nothing. While it shows it is the active bar window; losing that (a click elsewhere, a command
// run) closes it.
class TdxBarQuickControl : public TdxBarControl, public IdxBarLinksOwner
{
    DECLARE_CLASS(TdxBarQuickControl, TdxBarControl)

public:
    TdxBarQuickControl(TdxBarControl* parentBar, const TRect& markRect);
    ~TdxBarQuickControl() override;

    // The toolbar whose mark opened the popup; nil once it went.
    TdxBarControl* GetParentBar() const;
    bool IsOpenedFrom(const TdxBarControl* toolbar) const { return toolbar == FParentBar; }
    const TRect& GetMarkRect() const { return FMarkRect; }
    // Shows the popup for the mark's screen rectangle: below it (beside it when the toolbar stands
    // on a left or right site), inside the work area.
    void PopupAt(const TRect& markRect);
    // Keeps the open popup hanging from the mark when its toolbar moved or resized.
    void FollowMark(const TRect& markRect);
    // The window size: the content laid out in one line, and the popup's frame.
    void GetPopupSize(TSize& size);
    bool IsOpen() const { return FOpen; }
    // Hides the popup and tells the design controller, which frees it at the next chance.
    void ClosePopup();
    void StartCloseTimer();
    bool IsCloseTimerRunning() const { return FCloseTimer; }
    // The timer's tick: the popup closes when the selection went to a control outside it.
    void CloseTimerFired();

    bool IsQuickControl() override { return true; }
    bool IsPopupWindow() override { return true; }
    bool CanCustomizeLinks() override { return false; }
    bool CanBeActiveInKeyboardMode() override { return false; }
    bool AllowCustomizing() override { return false; }
    bool IsMarkVisible() override { return false; }
    void SetMarkState(int) override {}
    int GetKind() override { return kBarKindQuickCustomizing; }
    void DoRightClick(TdxBarItemControl*) override {}
    void MouseLeave() override;
    void DoHide() override;
    void DoSetIsActive(bool value) override;

    // --- Links owner -------------------------------------------------------------------------------
    bool CanContainItem(TdxBarItem*, AnsiString&) override { return true; }
    TObject* GetLinksOwnerObject() override { return this; }

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
    void PaintNonClient(HDC dc) override;

private:
    TPoint PlaceFor(const TRect& markRect, const TSize& size);

    TdxBarControl* FParentBar;  // checked against the live bar windows before use
    TRect FMarkRect;
    std::unique_ptr<TdxBarItemLinks> FLinks;
    bool FCloseTimer = false;
    bool FOpen = false;
    bool FClosing = false;
};

// Fills the popup's links for a toolbar window (the hidden links, then the entry).
void FillQuickCustomizingPopup(TdxBarControl* toolbar, TdxBarItemLinks* links);
// Fills the entry's menu: a check entry per link of the toolbar, the reset and customize entries.
void FillQuickCustomizingMenu(TdxBarControl* toolbar, TdxBarItemLinks* links);
// Registers the popup's item classes with their controls (the library's start-up).
void RegisterQuickCustomizationItems();
