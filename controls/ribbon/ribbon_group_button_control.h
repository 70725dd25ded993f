#pragma once

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/ribbon/ribbon_group_popups.h"

#include <memory>

class TdxRibbonQuickAccessGroupButton;
class TdxRibbonQuickAccessGroupButtonPopupBarControl;

// A group button on the quick-access toolbar: the group's glyph on the toolbar's button face,
// never its caption; pressing it drops the whole group down in a popup below it.
class TdxRibbonQuickAccessGroupButtonControl : public TdxBarButtonLikeControl
{
    DECLARE_CLASS(TdxRibbonQuickAccessGroupButtonControl, TdxBarButtonLikeControl)

public:
    explicit TdxRibbonQuickAccessGroupButtonControl(TdxBarItemLink* link) : TdxBarButtonLikeControl(link) {}
    ~TdxRibbonQuickAccessGroupButtonControl() override;

    TdxRibbonQuickAccessGroupButton* GetGroupButton() const;
    // The open popup, nil while closed.
    TdxRibbonQuickAccessGroupButtonPopupBarControl* GetPopup() const;
    // Frees the popup now (the popup asks for it through its opener window, never from inside
    // one of its own messages).
    void FreePopup();

    void CalcDrawParams(bool full) override;
    void ControlActivate(bool immediate) override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    unsigned char GetRealPaintParts() override;
    AnsiString GetHint() override;
    bool GetImageData(int iconSize, bool enabled, TBitmap*& glyph, TCustomImageList*& images, int& index) override;
    // A press on the button neither closes open menus nor counts as a use of the link.
    bool CanSelectNonEdit() override { return false; }
    bool IsDropDown() override { return true; }
    void DoPaint(const TRect& r, int paintType) override;
    bool IsDroppedDown() override { return FPopup != nullptr; }
    // A key opens the popup as a click does.
    void DropDownByKey() override;
    void CloseUp(bool hadMenu) override;
    void DropDown(bool byMouse) override;

private:
    std::unique_ptr<TdxRibbonCollapsedGroupPopupBarControl> FPopup;  // the popup and, through it, its bar
    bool FOpenedByPress = false;  // opened while the press now under way selected the button
};

// The popup of a group button: the group's content laid out and drawn as a collapsed group's
// popup, opened from the quick-access window and active from the moment its window exists.
class TdxRibbonQuickAccessGroupButtonPopupBarControl : public TdxRibbonCollapsedGroupPopupBarControl
{
    DECLARE_CLASS(TdxRibbonQuickAccessGroupButtonPopupBarControl, TdxRibbonCollapsedGroupPopupBarControl)

public:
    explicit TdxRibbonQuickAccessGroupButtonPopupBarControl(TdxRibbonQuickAccessGroupButtonControl* groupButtonControl);
    ~TdxRibbonQuickAccessGroupButtonPopupBarControl() override;

    TdxRibbonQuickAccessGroupButtonControl* GetGroupButtonControl() const { return FGroupButtonControl; }
    // Shows the popup below r (screen coordinates), above it when the work area has no room below,
    // and makes it the active bar window.
    void ShowAtRect(const TRect& r);
    // Hidden and waiting to be freed.
    bool IsClosed() const { return FClosed; }
    // Hides the popup; the quick-access window frees it once the message being handled is done.
    void ClosePopup() { RequestClose(); }

    bool CanActivate() override;
    void ControlClicked(TdxBarItemControl* control) override;
    // Hiding alone gives the keyboard selection back to the group button.
    void HideAlone() override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    // Hides the popup and asks the quick-access window to free it.
    void RequestClose() override;

private:
    TdxRibbonQuickAccessGroupButtonControl* FGroupButtonControl;  // link; the control owns the popup
    bool FClicking = false;
    bool FClosed = false;
};

// The design-time command "Add Gro&upButton": a new group button without a toolbar, linked where
// the design menu was opened.
class TdxAddGroupButtonEditor : public TdxAddSubItemEditor
{
    DECLARE_CLASS(TdxAddGroupButtonEditor, TdxAddSubItemEditor)

public:
    TClass GetItemClass(const AnsiString& caption) override;
    AnsiString GetCaption() override { return "Add Gro&upButton"; }
};

// Posted to a quick-access bar window: the group-button popups of its controls that closed go.
inline constexpr UINT kFreeGroupButtonPopupsMessage = WM_USER + 41;
// Frees the closed popups of the group buttons that barControl shows.
void FreeClosedGroupButtonPopups(TCustomdxBarControl* barControl);

// The item class and its control, registered with the ribbon unit; not offered in the lists of
// commands to add.
void InitializeRibbonGroupButtonUnit();
void FinalizeRibbonGroupButtonUnit();
