#pragma once

#include "platform/forms/action_links.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <vector>

class TToolBar;
class TToolButton;
class TPopupMenu;
class TMenuItem;

enum TToolButtonStyle
{
    tbsButton,
    tbsCheck,
    tbsDropDown,
    tbsSeparator,
    tbsDivider
};

enum TEdgeBorder
{
    ebLeft,
    ebTop,
    ebRight,
    ebBottom
};
using TEdgeBorders = TSet<TEdgeBorder>;

enum TEdgeStyle
{
    esNone,
    esRaised,
    esLowered
};

extern const TEnumInfo ToolButtonStyleInfo;
extern const TEnumInfo EdgeBorderInfo;
extern const TEnumInfo EdgeStyleInfo;

// The width of the arrow part a drop-down button has beside its face.
inline constexpr Integer kDropDownArrowWidth = 14;

// Copies the action's state into a tool button: besides the control's own properties, the
// image index and the checked state (a checked action holds its button down).
class TToolButtonActionLink : public TControlActionLink
{
    DECLARE_CLASS(TToolButtonActionLink, TControlActionLink)

public:
    explicit TToolButtonActionLink(TToolButton* client);

protected:
    void SetChecked(bool value) override;
    void SetImageIndex(Integer value) override;
};

// A button of a tool bar: a face with an image from the bar's image lists and, when the bar
// shows captions, its caption under the image. The bar places it; its style says what it is:
// a push button, a check button (down and up in turn; Grouped check buttons side by side let
// only one be down), a drop-down button with an arrow part that drops DropdownMenu under it, or
// a separator or divider that only keeps buttons apart.
class TToolButton : public TGraphicControl
{
    DECLARE_CLASS(TToolButton, TGraphicControl)

public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;

    TToolButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(TToolButtonStyle value);
    bool GetDown() const { return FDown; }
    // Going down lets the other buttons of its group up.
    void SetDown(bool value);
    bool GetGrouped() const { return FGrouped; }
    void SetGrouped(bool value);
    bool GetAllowAllUp() const { return FAllowAllUp; }
    // Shared by the buttons of a group.
    void SetAllowAllUp(bool value);
    bool GetMarked() const { return FMarked; }
    void SetMarked(bool value);
    bool GetIndeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool value);
    bool GetWrap() const { return FWrap; }
    // The next button starts a new row.
    void SetWrap(bool value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    TPopupMenu* GetDropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* value);
    // A menu item the button stands for: it takes the item's caption, state and image, and a
    // press shows the item's sub-menu under the button (or clicks an item without one).
    TMenuItem* GetMenuItem() const { return FMenuItem; }
    void SetMenuItem(TMenuItem* value);
    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* value);

    // The bar the button sits on (nullptr when its parent is not a tool bar).
    TToolBar* GetToolBar() const { return FToolBar; }
    // The button's place among the bar's buttons, -1 off a bar.
    Integer GetIndex() const;
    // Drops the button's menu under it when it has one that pops up on its own; false otherwise.
    bool CheckMenuDropdown();
    // Whether the button's menu is open now.
    bool IsMenuDropped() const { return FMenuDropped; }
    // Whether the pointer is over the button (a flat bar shows it raised).
    bool IsHot() const { return FMouseInControl; }
    // Whether a press is shown on the face.
    bool IsPressed() const { return FPressed; }

    // Toggles a check button, then runs OnClick or the action.
    void Click() override;

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;

    void CMMouseEnter(TCMMouseEnterLeave& message);
    void CMMouseLeave(TCMMouseEnterLeave& message);
    void CMEnabledChanged(TMessage& message);
    void CMTextChanged(TMessage& message);

private:
    friend class TToolBar;
    void DrawArrow(TCanvas* canvas, const TRect& part, bool enabled);
    void DrawFace(TCanvas* canvas, const TRect& part, bool sunken, bool raised, bool checked);
    // A press drops the menu rather than clicking: on the arrow part, or anywhere when the button
    // has nothing of its own to run (no OnClick and no action).
    bool PressDropsMenu(Integer x) const;
    void DropMenu(bool wholeButton);
    // The buttons of this one's group (itself alone when it is in none).
    std::vector<TToolButton*> GroupMembers() const;

    TToolBar* FToolBar = nullptr;  // the parent, when it is a tool bar; set by the bar
    TToolButtonStyle FStyle = tbsButton;
    bool FDown = false;
    bool FGrouped = false;
    bool FAllowAllUp = false;
    bool FMarked = false;
    bool FIndeterminate = false;
    bool FWrap = false;
    Integer FImageIndex = -1;
    TPopupMenu* FDropdownMenu = nullptr;  // link; cleared by free notification
    TMenuItem* FMenuItem = nullptr;       // link; cleared by free notification
    TOwnedActionLink<TToolButtonActionLink> FActionLink;
    bool FMouseInControl = false;
    bool FPressed = false;      // the left button went down on it and is still held over it
    bool FTracking = false;     // a left press is being tracked
    bool FMenuDropped = false;  // its menu is open
    bool FWholeDropped = false; // the open menu was dropped by the whole face, not the arrow
};

// A bar of tool buttons (and of other controls put on it), placed left to right from Indent in
// rows of ButtonHeight; a row ends after a button with Wrap, and, when Wrapable, where the next
// button would cross the bar's right side. Hidden buttons take no room. The bar draws its edges on
// the sides EdgeBorders names, a groove by default (EdgeOuter lowered, EdgeInner raised).
class TToolBar : public TCustomControl
{
    DECLARE_CLASS(TToolBar, TCustomControl)

public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    // The controls on the bar in their order.
    Integer ButtonCount() const { return Integer(FButtons.size()); }
    // The tool button at index (nullptr for another kind of control there, or out of range).
    TToolButton* Buttons(Integer index) const;
    // The number of rows the last arrangement made.
    Integer GetRowCount() const { return FRowCount; }

    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* value);
    TCustomImageList* GetHotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* value);
    bool GetShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    Integer GetButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer value);
    Integer GetButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(Integer value);
    Integer GetIndent() const { return FIndent; }
    void SetIndent(Integer value);
    bool GetWrapable() const { return FWrapable; }
    void SetWrapable(bool value);
    TEdgeBorders GetEdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders value);
    TEdgeStyle GetEdgeInner() const { return FEdgeInner; }
    void SetEdgeInner(TEdgeStyle value);
    TEdgeStyle GetEdgeOuter() const { return FEdgeOuter; }
    void SetEdgeOuter(TEdgeStyle value);

    // The size every push, check and drop-down button takes now: ButtonWidth by ButtonHeight,
    // grown to fit the captions and images when the bar shows captions.
    TSize EffectiveButtonSize();
    // Drops the button's menu (or its menu item's sub-menu) under it and runs the menu's loop;
    // false when the button has no menu.
    bool CheckMenuDropdown(TToolButton* button);

protected:
    void Paint() override;
    void AlignControls(TControl* control, TRect& rect) override;
    void AdjustClientRect(TRect& rect) override;
    bool CanAutoSize(Integer& newWidth, Integer& newHeight) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    void CMControlChange(TCMControlChange& message);
    void CMFontChanged(TMessage& message);

private:
    friend class TToolButton;
    void ImageListChange(TObject* sender);
    void SetImageList(TCustomImageList*& slot, TChangeLink& link, TCustomImageList* value);
    void ArrangeButtons();
    // The width a control takes in the row.
    Integer WidthInRow(TControl* control, const TSize& buttonSize) const;
    // The inset of one bordered side: a pixel per edge that is drawn.
    Integer EdgeWidth() const;

    std::vector<TControl*> FButtons;  // the controls on the bar, in placing order
    TCustomImageList* FImages = nullptr;          // link; change link below
    TCustomImageList* FDisabledImages = nullptr;  // link; change link below
    TCustomImageList* FHotImages = nullptr;       // link; change link below
    TChangeLink FImageChangeLink;
    TChangeLink FDisabledImageChangeLink;
    TChangeLink FHotImageChangeLink;
    bool FFlat = false;
    bool FShowCaptions = false;
    bool FWrapable = true;
    Integer FButtonWidth = 23;
    Integer FButtonHeight = 22;
    Integer FIndent = 0;
    TEdgeBorders FEdgeBorders{ebTop};
    TEdgeStyle FEdgeInner = esRaised;
    TEdgeStyle FEdgeOuter = esLowered;
    Integer FRowCount = 0;
    Integer FFittingHeight = 0;  // what AutoSize makes the height, from the last arrangement
    bool FArranging = false;
};

// Registers the speed button, tool bar and tool button classes for form descriptions, and takes
// them out again.
void RegisterToolBarClasses();
void UnregisterToolBarClasses();
