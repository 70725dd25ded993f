#pragma once

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "platform/forms/control.h"
#include "platform/forms/custom_form.h"

#include <memory>

class TdxBarControlContainerControl;

inline constexpr std::string_view SControlPlaceText = "The place for the ";
inline constexpr std::string_view SControlAlreadyContained =
    "You cannot assign the same control to more than one TdxBarControlContainerItem";

// The borderless form a container item moves its control into; a child of the bar window over the
// item's rectangle. Its background is the bar's, drawn as the bar window draws it there.
class TPlaceForm : public TCustomForm
{
    DECLARE_CLASS(TPlaceForm, TCustomForm)

public:
    explicit TPlaceForm(TComponent* owner);
    TdxBarControlContainerControl* ContainerControl = nullptr;  // link; the control that placed it

protected:
    void WndProc(TMessage& message) override;
};

// Puts a control of the form onto a toolbar. The control is hooked so that a change of its size
// lays the bars out again (a move does not); without a control, or while designing, the item
// shows a hatched placeholder naming the control.
class TdxBarControlContainerItem : public TdxBarItem
{
    DECLARE_CLASS(TdxBarControlContainerItem, TdxBarItem)

public:
    explicit TdxBarControlContainerItem(TComponent* owner);
    ~TdxBarControlContainerItem() override;

    TControl* GetControl() const { return FControl; }
    // Refuses a control another container item of the manager already holds.
    void SetControl(TControl* value);
    TPlaceForm* GetPlaceForm() const { return FPlaceForm.get(); }

    bool IsClickable() const override { return false; }
    bool IsHiddenInCommandList() const override { return true; }
    bool CanUseAccel(TdxBarItemLink* link) const override;
    void SetName(const AnsiString& value) override;
    // Hides the place form when the given control shows it.
    void HideHostedControl(TdxBarItemControl* control);
    // Whether one of the item's link controls is placing the control now.
    bool IsPositioning() const;
    // Lays out again every bar window that shows the item.
    void UpdateBars();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void HookedWndProc(TMessage& message);

    TControl* FControl = nullptr;  // link; a control of the form
    std::unique_ptr<TPlaceForm> FPlaceForm;
    int FControlWidth = 0, FControlHeight = 0;
    TWndMethod FPrevWndProc;
};

class TdxBarControlContainerControl : public TdxBarItemControl
{
    DECLARE_CLASS(TdxBarControlContainerControl, TdxBarItemControl)

public:
    explicit TdxBarControlContainerControl(TdxBarItemLink* link) : TdxBarItemControl(link) {}
    ~TdxBarControlContainerControl() override;

    TdxBarControlContainerItem* GetContainerItem() const;
    TControl* GetHostedControl() const;
    // Not on the quick-customization window, with a control, and not designing.
    bool CanHost();
    bool IsPositioning() const { return FPositioning; }
    bool IsPlaced() const { return FPlaced; }

    bool CanClicked() override { return OnQuickCustomizing(); }
    bool CanSelectNonEdit() override { return OnQuickCustomizing(); }
    bool WantsDblClick() override { return OnQuickCustomizing(); }
    bool CanSelect() override;
    int GetHeight() override;
    int GetWidth() override;
    void ReleaseHostedWindow() override;
    // Once placed, the control shows while the menu's view holds this control and hides off it.
    void HostedControlChanged(bool visible) override;
    void DoPaint(const TRect& r, int paintType) override;

private:
    bool OnQuickCustomizing();
    bool Designing();
    void PlaceControl(const TRect& r);
    void DrawPlaceholder(const TRect& r);

    bool FPositioning = false;
    bool FPlaced = false;
};
