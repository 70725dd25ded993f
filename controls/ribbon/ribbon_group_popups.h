#pragma once

#include "controls/foundation/container_popup.h"
#include "controls/ribbon/ribbon_bar_controls.h"

#include <memory>

// The content of a collapsed group, shown in a popup window: a group window of a bar of its own
// that holds copies of the collapsed group's links and caption buttons, laid out at full size.
class TdxRibbonCollapsedGroupPopupBarControl : public TdxRibbonGroupBarControl
{
    DECLARE_CLASS(TdxRibbonCollapsedGroupPopupBarControl, TdxRibbonGroupBarControl)

public:
    explicit TdxRibbonCollapsedGroupPopupBarControl(TdxRibbonGroupBarControl* parentGroup);
    ~TdxRibbonCollapsedGroupPopupBarControl() override;

    // Frees a popup and then the bar made for it, which the window uses to its end.
    static void FreePopup(std::unique_ptr<TdxRibbonCollapsedGroupPopupBarControl>& popup);

    // The group whose content the popup shows.
    TdxBar* GetParentBar() const { return FGroupBar; }
    // The collapsed group window that opened the popup; nil when another window opened it.
    TdxRibbonGroupBarControl* GetParentGroup() const { return FParentGroup; }
    // The full size of the uncollapsed group.
    TSize CalcPopupSize();

    bool IsPopupWindow() override { return true; }
    void RecalcViewInfo() override;
    // Not the floating toolbar's sizing: the popup keeps the full group's size.
    void DoRebuildBar(bool recreateControls) override;
    bool CanCollapse() override { return false; }
    // The popup's own bar cannot take the group's caption: captions are unique among a manager's bars.
    AnsiString GetGroupCaption() override;
    // A press on no item leaves the popup open.
    void ControlClicked(TdxBarItemControl* control) override;

    // The popup is active while it shows: losing that (a press outside it, a command run, the
    // bars' menus closing) closes it.
    void DoSetIsActive(bool value) override;

protected:
    // The content of groupBar opened from another bar window (opener, the parent in the chain of
    // active bar windows) of ribbon.
    TdxRibbonCollapsedGroupPopupBarControl(TCustomdxBarControl* opener, TdxCustomRibbon* ribbon, TdxBar* groupBar);
    // Whoever opened the popup frees it once the message being handled is done.
    virtual void RequestClose();
    // Set from the start of the destructor: nothing asks to close the popup any more.
    bool IsBeingFreed() const { return FBeingFreed; }
    void BeginFree();

    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;
    void DoPaint() override;

private:
    TdxRibbonGroupBarControl* FParentGroup = nullptr;  // link; the group owns its popup
    TdxBar* FGroupBar;  // link; the group's toolbar
    bool FBeingFreed = false;
};

class TdxBarShadow;

// The popup of a minimised ribbon: the active tab's groups shown below the tab row (above it when
// the screen has no room below) in a window with rounded corners and a shadow. The ribbon's groups
// site moves into it while it is open and goes back when it closes.
class TdxRibbonTabGroupsPopupWindow : public TcxCustomPopupWindow
{
    DECLARE_CLASS(TdxRibbonTabGroupsPopupWindow, TcxCustomPopupWindow)

public:
    explicit TdxRibbonTabGroupsPopupWindow(TdxCustomRibbon* ribbon);
    ~TdxRibbonTabGroupsPopupWindow() override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TdxBarShadow* GetShadow() const { return FShadow.get(); }
    // The popup's screen bounds: under the tab row, as high as the groups area.
    TRect CalcBounds();

    void CalculatePosition(TPoint& pos) override;
    void CalculateSize() override;
    void CorrectBoundsToWorkArea(TPoint&) override {}
    bool ClaimsClosingClick(UINT message, TShiftState shift, Integer x, Integer y) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Resize() override;
    void DoShowing() override;
    void DoShowed() override;
    void DoClosed() override;
    void KeyDown(Word& key, TShiftState shift) override;

private:
    TdxCustomRibbon* FRibbon;  // link; the ribbon owns its popup
    std::unique_ptr<TdxBarShadow> FShadow;
};
