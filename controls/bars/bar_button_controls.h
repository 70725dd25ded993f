#pragma once

#include "controls/bars/bar_item_control.h"

class TdxBarButton;

// Labels: drawn by the painter's static operation, never clicked, selectable only while customizing.
class TdxBarCustomStaticControl : public TdxBarItemControl
{
    DECLARE_CLASS(TdxBarCustomStaticControl, TdxBarItemControl)

public:
    explicit TdxBarCustomStaticControl(TdxBarItemLink* link) : TdxBarItemControl(link) {}
    bool CanClicked() override { return false; }
    bool CanSelect() override;
    unsigned char GetPaintParts() override;
    void DoPaint(const TRect& r, int paintType) override;
    std::unique_ptr<TdxBarItemControlDrawParams> CreateDrawParams() override;
    // The content of a static kind (the static items of the extra kinds draw theirs).
    virtual void DrawContent(const TRect& r);
};

class TdxBarSeparatorControl : public TdxBarCustomStaticControl
{
    DECLARE_CLASS(TdxBarSeparatorControl, TdxBarCustomStaticControl)

public:
    explicit TdxBarSeparatorControl(TdxBarItemLink* link) : TdxBarCustomStaticControl(link) {}
    void CalcDrawParams(bool full) override;
    unsigned char GetPaintParts() override;
    int GetSubMenuHeight() override;
    int GetMinHeight() override;
    int GetHorzHeight() override;
    int GetHorzWidth() override;
    void GetCaptionOffsets(TRect& r) override;
    int GetGlyphAreaWidth() override { return 0; }
    int GetMenuItemSize() override { return 0; }
    void DoPaint(const TRect& r, int paintType) override;
    std::unique_ptr<TdxBarItemControlDrawParams> CreateDrawParams() override;
};

// The base of every control that can be pressed and can open a menu: activation with the
// process-wide 400 ms open and close delay, the drop-down state, the arrow part, keyboard opening.
class TdxBarButtonLikeControl : public TdxBarItemControl
{
    DECLARE_CLASS(TdxBarButtonLikeControl, TdxBarItemControl)

public:
    explicit TdxBarButtonLikeControl(TdxBarItemLink* link) : TdxBarItemControl(link) {}
    ~TdxBarButtonLikeControl() override;

    virtual int GetArrowWidth();
    virtual bool CanPress();
    virtual void DropDownByKey();
    virtual TCustomdxBarControl* GetDropDownMenuControl() { return nullptr; }
    virtual void CloseUp(bool hadMenu);
    virtual void DropDown(bool byMouse) = 0;

    bool IsButtonLike() override { return true; }
    void CalcDrawParams(bool full) override;
    void ControlActivate(bool immediate) override;
    void ControlInactivate(bool immediate) override;
    bool WantsKey(Word key) override;
    void KeyDown(Word& key) override;
    void DoMouseUp(bool byMouse) override;
    void DoPaint(const TRect& r, int paintType) override;
    std::unique_ptr<TdxBarItemControlDrawParams> CreateDrawParams() override;
    bool GetDropDownByKey() const { return FDropDownByKey; }

    // The pending delayed activation or deactivation (one for the whole process).
    static TdxBarButtonLikeControl* PendingDelayControl();
    static bool IsDelayPending();
    // Runs the pending delay now, as its timer would (tests and shutdown).
    static void FireDelay();
    // Drops a pending delay without running it (the library's shutdown).
    static void CancelPendingDelay();

protected:
    void StartDelay(bool activate);
    void CancelDelay();
    unsigned char FDropDownByKey = 0;
};

// Buttons: checked toggling, paint styles, the pressed look and the item's drop-down menu.
class TdxBarButtonControl : public TdxBarButtonLikeControl
{
    DECLARE_CLASS(TdxBarButtonControl, TdxBarButtonLikeControl)

public:
    explicit TdxBarButtonControl(TdxBarItemLink* link) : TdxBarButtonLikeControl(link) {}

    virtual TdxBarPaintStyle GetPaintStyle();
    virtual void GetDefaultPaintStyle(TdxBarPaintStyle& style);

    TdxBarButton* GetButton() const;
    void CalcDrawParams(bool full) override;
    unsigned char GetPaintParts() override;
    int GetPartCount() override { return IsDropDown() ? 2 : 1; }
    void CalcParts() override;
    int GetHorzHeight() override;
    int GetHorzWidth() override;
    int GetDefaultSmallHeight() override;
    bool IsSelected() override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    void DoMouseUp(bool byMouse) override;
    void ControlClick(bool byMouse) override;
    void DropDown(bool byMouse) override;
    void DropDownByKey() override;
    TCustomdxBarControl* GetDropDownMenuControl() override;
    void CloseUp(bool hadMenu) override;
    bool IsDropDown() override;
    bool IsDroppedDown() override;
    bool WantsDblClick() override { return !FDroppedDown; }
    bool CanSelectNonEdit() override;
    void PaintStyleChanged() override;
    bool GetDroppedDown() const { return FDroppedDown; }
    // Whether the button is drawn pressed now.
    bool IsPressedLook();

    // Called with the button and the anchor point in screen coordinates when the item's menu is to
    // drop down; the popup menus answer whether one opened.
    static inline bool (*DropDownMenuHook)(TdxBarButtonControl* control, const TPoint& anchor, bool byMouse) = nullptr;

private:
    bool FDroppedDown = false;
};
