#pragma once

#include "controls/bars/bar_hint_window.h"
#include "controls/ribbon/ribbon_groups_site.h"
#include "platform/rtl/object.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TComponent;
class TdxCustomRibbon;
class TdxRibbonTab;
class TTimer;

// Turns the ribbon's mouse and keyboard input into actions: hot tracking of tab headers and
// caption parts, tab switching by click and wheel, minimising by double click, the application
// menu, auto-repeating scroll buttons, the help and MDI buttons and the parts' hints. Part codes
// are the view info's hit codes (0 none, 1 tab, 2 application button, 3/4 tab-row scroll buttons,
// 5/6 groups scroll buttons, 7 help, 8/9/10 MDI minimise, restore, close).
class TdxRibbonController : public TObject, public IdxBarHintSource
{
    DECLARE_CLASS(TdxRibbonController, TObject)

public:
    // The scroll buttons: the first step on the press, then one step per repeat.
    static constexpr int kTabScrollFirstStep = 14;
    static constexpr int kTabScrollRepeatStep = 3;
    static constexpr unsigned kRepeatDelay = 400;
    static constexpr unsigned kRepeatInterval = 20;

    explicit TdxRibbonController(TdxCustomRibbon* ribbon);
    ~TdxRibbonController() override;
    TdxRibbonController(const TdxRibbonController&) = delete;
    TdxRibbonController& operator=(const TdxRibbonController&) = delete;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }

    virtual void CancelMode();
    virtual void HideHint();
    virtual bool IsHintPart(int part) const;
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseLeave();
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // True when the wheel activated a tab.
    virtual bool MouseWheelDown(TShiftState shift, const TPoint& mousePos);
    virtual bool MouseWheelUp(TShiftState shift, const TPoint& mousePos);
    // True when the mouse should only move the application button's look: no manager, designing,
    // a button repeating, the form not active, or another bar menu open.
    virtual bool IgnoreMouseMove(TShiftState shift, const TPoint& p);

    int GetHotPart() const { return FHotPart; }
    int GetPressedPart() const { return FPressedPart; }
    int GetRepeatingPart() const { return FRepeatingPart; }
    int GetHintPart() const { return FHintPart; }
    TTimer* GetRepeatTimer() const { return FRepeatTimer.get(); }

    // The hint of a part: false when the part has none. The application button's screen tip
    // header while its menu is closed, the help button's screen tip header, the MDI buttons'
    // own texts.
    bool GetHintText(AnsiString& text, AnsiString& shortCut) const;

    // --- The bar manager's hint window asks these of the hint part --------------------------------
    bool GetHintText(bool& hideWhenNone, AnsiString& hint, AnsiString& shortCut) override;
    TObject* CreateHintViewInfo(const AnsiString& hint, const AnsiString& shortCut) override;
    bool IsHintEnabled() override { return true; }
    void GetHintPosition(const TPoint& cursorPos, int hintHeight, TPoint& position) override;
    // Where the hint of the hint part goes, for a hint AHeight pixels high.
    TPoint GetHintPosition(const TPoint& cursorPos, int height) const;
    // The part under the mouse whose hint is asked for; nothing while the ribbon is locked or has
    // no bar manager.
    void SetHintPart(int part);
    // Whether a hint of the hint part is due: set when the mouse reaches a part with a hint,
    // cleared by HideHint. The hint window itself belongs to the bar manager's hint service.
    bool IsHintDue() const { return FHintDue; }

protected:
    void SetHotPart(int part);
    void SetPressedPart(int part);
    void InvalidatePart(int part);
    void TabClick(TdxRibbonTab* tab, TMouseButton button, TShiftState shift);
    void ClickPart(int x, int y);
    void StartRepeat(int part);
    void StopRepeat();
    void Scroll(bool repeat);

private:
    void RepeatTimerTick(TObject* sender);
    bool ActivateWheelNeighbour(bool forward);

    TdxCustomRibbon* FRibbon;
    int FHotPart = 0;
    int FPressedPart = 0;
    int FRepeatingPart = 0;
    std::unique_ptr<TTimer> FRepeatTimer;
    int FHintPart = 0;
    bool FHintDue = false;
};
