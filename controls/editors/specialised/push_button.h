#pragma once

#include "controls/editors/specialised/button_glyph.h"
#include "controls/foundation/cx_control.h"
#include "controls/foundation/mouse_tracking.h"
#include "controls/foundation/painter.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_buttons.h"

#include <memory>

class TcxLookAndFeel;
class TcxCanvas;
class TControlCanvas;
class TcxCustomButton;

// A push button that paints itself through the look-and-feel painters: colours per state, a glyph
// beside its caption, hot tracking, and a drop-down menu opened by the whole button or by an arrow
// part at its right.

enum TcxButtonKind
{
    cxbkStandard,
    cxbkDropDown,        // the whole button opens the drop-down menu
    cxbkDropDownButton   // the arrow part at the right opens it
};
extern const TEnumInfo ButtonKindInfo;

using TcxButtonAssignedColors = TSet<TcxButtonState>;

// Posted to the button's own window: show the drop-down menu, and the menu has closed.
inline constexpr UINT CM_SHOWDROPDOWNMENU = 0x812C;
inline constexpr UINT CM_DROPDOWNMENUCLOSED = 0x812D;
// The width of the arrow part of a cxbkDropDownButton; the caption part loses 13 of it.
inline constexpr int kButtonArrowPartWidth = 15;

using TcxButtonDropDownMenuPopupEvent = TDelegate<void(TObject* sender, TPopupMenu*& popupMenu, bool& handled)>;
using TcxButtonGetDrawParamsEvent =
    TDelegate<void(TcxCustomButton* sender, TcxButtonState state, TColor& color, TFont* font)>;

// The face colours of the five states; clDefault leaves a state to the painter.
class TcxButtonColors : public TPersistent
{
    DECLARE_CLASS(TcxButtonColors, TPersistent)

public:
    explicit TcxButtonColors(TcxCustomButton* button);

    void Assign(TPersistent* source) override;

    TColor GetColor(TcxButtonState state) const { return FColors[state]; }
    // clNone and clDefault reset the state's colour.
    void SetColor(TcxButtonState state, TColor value);
    TcxButtonAssignedColors GetAssignedColors() const { return FAssignedColors; }
    // Only at design time: colours left out return to clDefault, unset colours leave the set.
    void SetAssignedColors(TcxButtonAssignedColors value);
    // The colour a state paints with: its own when assigned, else the default state's colour for
    // the normal state and the normal state's colour for every other.
    TColor PaintColor(TcxButtonState state) const;

    TColor GetDefault() const { return FColors[cxbsDefault]; }
    void SetDefault(TColor v) { SetColor(cxbsDefault, v); }
    TColor GetNormal() const { return FColors[cxbsNormal]; }
    void SetNormal(TColor v) { SetColor(cxbsNormal, v); }
    TColor GetHot() const { return FColors[cxbsHot]; }
    void SetHot(TColor v) { SetColor(cxbsHot, v); }
    TColor GetPressed() const { return FColors[cxbsPressed]; }
    void SetPressed(TColor v) { SetColor(cxbsPressed, v); }
    TColor GetDisabled() const { return FColors[cxbsDisabled]; }
    void SetDisabled(TColor v) { SetColor(cxbsDisabled, v); }
    bool IsColorStored(TcxButtonState state) const { return FAssignedColors.Contains(state); }
    bool IsDefaultStored() const { return IsColorStored(cxbsDefault); }
    bool IsNormalStored() const { return IsColorStored(cxbsNormal); }
    bool IsHotStored() const { return IsColorStored(cxbsHot); }
    bool IsPressedStored() const { return IsColorStored(cxbsPressed); }
    bool IsDisabledStored() const { return IsColorStored(cxbsDisabled); }

private:
    void Changed();

    TcxCustomButton* FButton;
    TColor FColors[5] = {clDefault, clDefault, clDefault, clDefault, clDefault};
    TcxButtonAssignedColors FAssignedColors;
};

class TcxCustomButton : public TButton, public IcxMouseTrackingCaller, public IcxLookAndFeelContainer
{
    DECLARE_CLASS(TcxCustomButton, TButton)

public:
    explicit TcxCustomButton(TComponent* owner);
    ~TcxCustomButton() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void MouseLeave() override;
    TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }

    TcxButtonColors* GetColors() const { return FColors.get(); }
    void SetColors(TcxButtonColors* value) { FColors->Assign(value); }
    TcxLookAndFeel* GetOwnLookAndFeel() const { return FLookAndFeel.get(); }
    void SetLookAndFeel(TcxLookAndFeel* value);
    TBitmap* GetGlyph() const { return FGlyph->GetGlyph(); }
    void SetGlyph(TBitmap* value);
    TcxButtonGlyph* GetButtonGlyph() const { return FGlyph.get(); }
    int GetNumGlyphs() const { return FGlyph->GetNumGlyphs(); }
    void SetNumGlyphs(int value);
    TcxButtonKind GetKind() const { return FKind; }
    void SetKind(TcxButtonKind value);
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    int GetMargin() const { return FMargin; }
    void SetMargin(int value);
    int GetSpacing() const { return FSpacing; }
    void SetSpacing(int value);
    TPopupAlignment GetPopupAlignment() const { return FPopupAlignment; }
    void SetPopupAlignment(TPopupAlignment value) { FPopupAlignment = value; }
    TPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* value);
    bool GetUseSystemPaint() const { return FUseSystemPaint; }
    void SetUseSystemPaint(bool value);
    bool GetAutoSizeEnabled() const { return FAutoSizeEnabled; }
    void SetAutoSizeEnabled(bool value);

    // Width of the caption plus three "R", height of "Wg" times 14/8, in the button's font.
    TSize GetOptimalSize();
    // The state the button paints in now.
    TcxButtonState CurrentState();
    bool IsColorsStored() const { return !FColors->GetAssignedColors().Empty(); }
    bool IsGlyphStored() const { return !FGlyph->GetGlyph()->Empty(); }
    bool IsHot() const { return FIsHot; }
    bool IsMenuShowing() const { return FIsMenuShowing; }
    bool IsArrowPressed() const { return FIsArrowPressed; }
    bool IsDefaultStyle() const { return FIsDefaultStyle; }
    void Click() override;

    TcxButtonDropDownMenuPopupEvent OnDropDownMenuPopup;
    TcxButtonGetDrawParamsEvent OnGetDrawParams;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    bool CanResize(Integer& newWidth, Integer& newHeight) override;
    void CreateHandle() override;
    void CreateParams(TCreateParams& params) override;
    void DestroyWindowHandle() override;
    void SetButtonStyle(bool isDefault) override;
    virtual bool DoDropDownMenuPopup(TPopupMenu*& menu);
    virtual TcxCustomLookAndFeelPainter* GetPainter();
    virtual bool PaintsAsSystemButton() { return false; }

    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;

    void Paint(TcxCanvas* canvas);

private:
    bool IsHotTrackAllowed();
    bool IsInArrowPart(int x, int y);
    void RequestDropDownMenu();
    void ShowDropDownMenu();
    void DropDownMenuClosed();
    void UpdateHot();
    void DrawItem(const DRAWITEMSTRUCT& item);
    void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed);
    void GlyphChanged(TObject*) { Invalidate(); }
    void ApplyOptimalSize();

    std::unique_ptr<TcxButtonGlyph> FGlyph;
    std::unique_ptr<TcxButtonColors> FColors;
    std::unique_ptr<TControlCanvas> FControlCanvas;
    std::unique_ptr<TcxCanvas> FCanvas;
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    TcxButtonKind FKind = cxbkStandard;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    TPopupAlignment FPopupAlignment = paLeft;
    TPopupMenu* FDropDownMenu = nullptr;
    bool FUseSystemPaint = false;
    bool FAutoSizeEnabled = false;
    bool FIsPressed = false;
    bool FIsFocused = false;
    bool FIsDefaultStyle = false;
    bool FIsHot = false;
    bool FIsArrowPressed = false;
    bool FIsMenuShowing = false;
    bool FIsClickAfterMenu = false;
};

class TcxButton : public TcxCustomButton
{
    DECLARE_CLASS(TcxButton, TcxCustomButton)

public:
    using TcxCustomButton::TcxCustomButton;
};
