#pragma once

#include "controls/foundation/interfaced_persistent.h"
#include "controls/ribbon/ribbon_form_interfaces.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control.h"
#include "platform/forms/timer.h"

#include <array>
#include <memory>

class TCustomControl;

// Caption buttons by index, as the form's border icons number them.
inline constexpr int kCaptionButtonClose = 0;
inline constexpr int kCaptionButtonMinimize = 1;
inline constexpr int kCaptionButtonMaximize = 2;
inline constexpr int kCaptionButtonHelp = 3;
// ButtonRect's index of the window icon.
inline constexpr int kCaptionWindowIcon = 4;

// The frame widths of a maximised window (left, top, right, bottom), measured by asking the
// default window procedure for the client rectangle of a 500 x 500 window.
void GetMaximizedFrameBorders(HWND wnd, TRect& borders);

// Sits between a ribbon and the ribbon form under it. The ribbon makes one for itself; the form
// binds to it and asks it, through IdxRibbonNonClientHelper, to paint, measure and hit-test the
// caption and frame; the helper asks the ribbon (IdxRibbonFormNonClientPainter) to draw them with
// its skin. It owns the caption geometry, the caption buttons' hot and pressed states (with a
// 20 ms hot-tracking timer), the window menu, and subclasses the ribbon's window procedure while
// it lives. All of it runs on the GUI thread.
class TdxRibbonFormCaptionHelper : public TcxInterfacedPersistent, public IdxRibbonNonClientHelper
{
    DECLARE_CLASS(TdxRibbonFormCaptionHelper, TcxInterfacedPersistent)

public:
    // ribbon: the control whose window procedure is subclassed; it should answer
    // IdxRibbonFormNonClientPainter (without it the helper measures but cannot draw).
    explicit TdxRibbonFormCaptionHelper(TCustomControl* ribbon);
    ~TdxRibbonFormCaptionHelper() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }

    // --- IdxRibbonNonClientHelper -----------------------------------------------------------
    void Activate(bool active) override;
    void CancelMode() override;
    void UpdateDocumentName() override;
    void DrawCaption(const AnsiString& text, bool active, bool zoomed) override;
    void DrawBorders(TcxCanvas* canvas, const TRect& rect, bool active) override;
    void GetWindowBorders(TRect& borders) override;
    void HitTest(TWMNCHitTest& message) override;
    TColor GetCaptionAreaColor() override;
    void GetMinSize(TSize& size) override;
    HRGN CreateWindowRegion() override;
    int GetCaptionHeight() override;
    void SetBorderIcons(TBorderIcons icons) override;
    bool IsInCaption(int x, int y) override;
    bool MouseDown(const TPoint& screenPoint, TMouseButton button) override;
    bool MouseUp(const TPoint& screenPoint, TMouseButton button) override;
    void UpdateNonClientArea() override;
    void InvalidateButtons() override;

    // --- What the ribbon calls ---------------------------------------------------------------
    // Rebuilds regions, rectangles and the buffer after a layout change.
    void Calculate();
    // From the ribbon's paint: the form's caption text (empty off a form), buffered onto canvas
    // when one is given, else through DrawCaption.
    void PaintCaption(TcxCanvas* canvas);

    // --- Geometry, in ribbon client coordinates ------------------------------------------------
    TRect GetCaptionRect() const { return FCaptionRect; }
    TRect GetButtonsBounds() const { return FButtonsBounds; }
    TRect GetSystemMenuBounds() const { return FSystemMenuBounds; }
    // Index 0-3 a caption button (empty when not shown), kCaptionWindowIcon the window icon.
    TRect GetButtonRect(int index) const { return FButtonRects[std::size_t(index)]; }
    // The caption between the icon and the buttons, for the ribbon's caption layout.
    TRect GetTextBounds() const { return FTextBounds; }
    // Where the shown caption buttons start as the form stands now (the buttons' right end when
    // none shows): what lies in the caption must end there. Worked out on each call, so that a
    // layout running before this helper has heard of a new size gets it right.
    int GetCaptionButtonsLeft() const;
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    // 0 none, else the button index + 1.
    int GetHotButton() const { return FHotButton; }
    int GetPressedButton() const { return FPressedButton; }
    bool IsHotTracking() const { return FTimer && FTimer->GetEnabled(); }
    bool GetActive() const { return FActive; }
    // The state the painter gets for a caption button: active 0 normal, 1 hot, 2 pressed;
    // inactive 3 normal, 4 hot.
    int GetButtonState(int index) const;
    // The glyph the painter gets for a caption button (maximise shows the restore glyph when zoomed).
    int GetButtonGlyph(int index) const;
    // The WM_SYSCOMMAND a click on the button posts.
    WPARAM GetButtonCommand(int index) const;
    TCustomControl* GetRibbon() const { return FRibbon; }
    TCustomForm* GetForm() const;

protected:
    virtual void CalculateCaptionButtons();
    virtual void CalculateSystemMenu();
    virtual void SaveLayout();
    virtual HRGN GetApplicationButtonRegion();
    virtual void GetCaptionRectInWindow(TRect& rect);
    virtual HRGN CreateCaptionRegion();
    virtual void WndProc(TMessage& message);

private:
    HWND GetFormHandle() const;
    int GetButtonSide() const;
    // The caption buttons' right end: the form's client width (the ribbon's without a form).
    int GetButtonsRight() const;
    bool CanPaint() const;
    TPoint ScreenToRibbon(const TPoint& screen) const;
    bool IsInButtonsBounds(const TPoint& clientPoint) const;
    // The shown button whose rectangle holds the point, or -1.
    int ButtonAt(const TPoint& clientPoint) const;
    void CalculateRegions();
    void FreeRegions();
    void DrawCaptionBuffered(TcxCanvas* canvas, const AnsiString& text, bool active, bool zoomed);
    void DrawCaptionButtons(TcxCanvas* canvas);
    void ExcludeCaptionFromClip(TcxCanvas* canvas);
    void RepaintButtons();
    void StartHotTracking();
    void HotTrackTimer(TObject* sender);
    void ShowSystemMenu(const TPoint& screenPoint);

    TBitmap FBuffer;
    TBorderIcons FBorderIcons;
    TRect FButtonsBounds{};
    TRect FCaptionRect{};
    HRGN FCaptionRegion = nullptr;
    HRGN FClientCaptionRegion = nullptr;
    HRGN FHitRegion = nullptr;
    int FHotButton = 0;
    bool FPainting = false;
    bool FActive = false;
    bool FZoomed = false;
    std::unique_ptr<TTimer> FTimer;
    TWndMethod FSavedWindowProc;
    TCustomControl* FRibbon;
    int FPressedButton = 0;
    TRect FSystemMenuBounds{};
    bool FCapturing = false;
    InterfacePtr<IdxRibbonFormNonClientPainter> FPainter;
    std::array<TRect, 5> FButtonRects{};
    TRect FTextBounds{};
};
