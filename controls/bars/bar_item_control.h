#pragma once

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bars_fwd.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/object.h"

#include <memory>
#include <vector>

class TBitmap;
class TCustomImageList;
class TcxCanvas;
class TCustomdxBarControl;
class TdxBarItemControl;
class TdxBarButtonLikeControlDrawParams;

// The view level a bar asks of a control when it does not negotiate one.
inline constexpr int ivlDefault = 4;
// The hot part index inside the item rectangle but in no part.
inline constexpr int kHotPartNone = -1;
inline constexpr int kHotPartInside = 100;

// How an item control describes its state to every painter operation; painters only read it.
class TdxBarItemControlDrawParams
{
public:
    explicit TdxBarItemControlDrawParams(TdxBarItemControl* control) : Control(control) {}
    virtual ~TdxBarItemControlDrawParams() = default;
    // The button-like kinds' parameters, nullptr for the others. The painters ask it for every
    // row they draw, where a run-time cast would cost more than the rest of the question.
    virtual TdxBarButtonLikeControlDrawParams* AsButtonLike() { return nullptr; }

    TdxBarItemControl* Control;
    TcxCanvas* Canvas = nullptr;
    AnsiString Caption;
    AnsiString Description;
    AnsiString ShortCutText;
    int Orientation = kBarOrientationHorizontal;
    unsigned char PaintParts = 0;
    int IconSize = 0;  // 0 small, 1 the manager's large icons, 2 the large view level
    bool Enabled = true;
    bool CanSelect = true;
    bool Selected = false;
    bool DroppedDown = false;
    bool DropDown = false;
    int HotPartIndex = kHotPartNone;
    bool Customizing = false;
    bool Pressed = false;
    bool KeyboardSelected = false;
    TSize ButtonSize{};
};

// What the button-like kinds add: down, the flat dropped-down look, the arrow and group states.
class TdxBarButtonLikeControlDrawParams : public TdxBarItemControlDrawParams
{
public:
    using TdxBarItemControlDrawParams::TdxBarItemControlDrawParams;
    TdxBarButtonLikeControlDrawParams* AsButtonLike() override { return this; }
    bool Down = false;
    bool FlatDroppedDownLook = false;
    bool IsButton = false;
    bool DropDownEnabled = true;
    bool GlyphShadow = false;
    bool NoGlyphShadow = true;
    bool GrayGlyph = false;
    bool Lowered = false;
    bool OnMainMenu = false;
    int ArrowWidth = 0;
    unsigned char ButtonGroupState = 0;
};

// The border a static-like control draws round its content.
enum TdxBarStaticBorderStyle : unsigned char
{
    sbsNone,
    sbsLowered,
    sbsRaised,
    sbsEtched,
    sbsBump
};

class TdxBarStaticLikeControlDrawParams : public TdxBarItemControlDrawParams
{
public:
    using TdxBarItemControlDrawParams::TdxBarItemControlDrawParams;
    TdxBarStaticBorderStyle BorderStyle = sbsNone;
    int BorderWidth = 0;
    int Alignment = 0;  // 0 left, 1 right, 2 centre
};

class TdxBarSeparatorControlDrawParams : public TdxBarStaticLikeControlDrawParams
{
public:
    using TdxBarStaticLikeControlDrawParams::TdxBarStaticLikeControlDrawParams;
    bool IsFirst = false;
};

// Through this the toolbar and ribbon layouts ask a control for its width at each view level and
// hand back the level, bounds and button-group state they chose.
class IdxBarItemControlViewInfo
{
public:
    virtual ~IdxBarItemControlViewInfo() = default;
    virtual int GetAlign() = 0;
    virtual TdxBarItemViewLevels GetPossibleViewLevels() = 0;
    virtual TRect GetBounds() = 0;
    virtual TdxBarItemPosition GetPosition() = 0;
    virtual TdxBarButtonGroupPosition GetButtonGroupPosition() = 0;
    virtual unsigned char GetButtonGroupState() = 0;
    virtual int GetViewLevel() = 0;
    virtual int GetLastViewLevel() = 0;
    virtual int GetWidth(TdxBarItemViewLevel level) = 0;
    virtual bool GetBeginGroup() = 0;
    virtual void SetBounds(const TRect& value) = 0;
    virtual void SetButtonGroupState(unsigned char value) = 0;
    virtual void SetViewLevel(int value) = 0;
};

// Final: the bar's search of the control at a point reads each bounds without a virtual call.
class TdxBarItemControlViewInfo final : public IdxBarItemControlViewInfo
{
public:
    explicit TdxBarItemControlViewInfo(TdxBarItemControl* control);
    ~TdxBarItemControlViewInfo() override;

    int GetAlign() override;
    TdxBarItemViewLevels GetPossibleViewLevels() override { return FPossibleViewLevels; }
    TRect GetBounds() override { return FBounds; }
    TdxBarItemPosition GetPosition() override;
    TdxBarButtonGroupPosition GetButtonGroupPosition() override;
    unsigned char GetButtonGroupState() override { return FButtonGroupState; }
    int GetViewLevel() override { return FViewLevel; }
    int GetLastViewLevel() override { return FLastViewLevel; }
    // Measured once per level and cached; a level outside the possible set raises.
    int GetWidth(TdxBarItemViewLevel level) override;
    bool GetBeginGroup() override;
    void SetBounds(const TRect& value) override
    {
        if (value != FBounds)
            LayoutChanged();
        FBounds = value;
    }
    void SetButtonGroupState(unsigned char value) override { FButtonGroupState = value; }
    void SetViewLevel(int value) override { FViewLevel = value; }

    TdxBarItemControl* GetControl() const { return FControl; }
    int GetMostCompactLevel() const { return FMostCompactLevel; }
    void SetLastViewLevel(int value) { FLastViewLevel = value; }
    // Forgets the cached widths (the control's content changed).
    void ResetCachedValues();
    // Back to the state of a view info made for the control now (a kept control shown again).
    void Reset();
    // Counts every change of a control's bounds and of a bar's list of them, in any bar: what was
    // found at a point of a bar still lies there while the count stays.
    static unsigned LayoutGeneration() { return sLayoutGeneration; }
    static void LayoutChanged() { ++sLayoutGeneration; }

private:
    // The levels both the control and its link allow (the control's own when they share none).
    void CalcPossibleViewLevels();

    static inline unsigned sLayoutGeneration = 0;
    TdxBarItemControl* FControl;  // link; the control owns the view info
    TdxBarItemViewLevels FPossibleViewLevels;
    TRect FBounds{};
    int FMostCompactLevel = ivlSmallIconWithText;
    unsigned char FButtonGroupState = 0;
    int FViewLevel = ivlDefault;
    int FLastViewLevel = ivlDefault;
    struct CachedWidth
    {
        int Width = 0;
        bool Valid = false;
    } FWidths[4];
};

// The visual object of one shown link: no window of its own, it lives in its bar control's client
// area at the rectangle of its link, draws through the bar control's painter, answers size
// questions for the layout, tracks the hot part and turns clicks into the item's click chain.
class TdxBarItemControl : public TObject
{
    DECLARE_CLASS(TdxBarItemControl, TObject)

public:
    using TOwnerType = TdxBarItemLink;
    explicit TdxBarItemControl(TdxBarItemLink* link);
    ~TdxBarItemControl() override;
    // The second step of creation, run once the object is whole (its kind's operations answer):
    // draw parameters, view info, style, the view level the bar window asks for.
    void Initialize();

    // --- Notices from the item (virtual in the order of their slots) ----------------------------
    virtual bool GetEnabled();
    virtual void BeginGroupChanged();
    virtual void CaptionChanged();
    virtual void EnabledChanged();
    virtual void GlyphChanged();
    virtual void Refresh();
    virtual void PaintStyleChanged() {}
    virtual void ShowHostedWindow(bool) {}
    virtual void ReleaseHostedWindow() {}
    // Told by a menu at each drawing whether its view holds this control (a hosted window shows
    // or hides with it).
    virtual void HostedControlChanged(bool) {}
    virtual void RefreshIfShown();
    virtual void VisibleChanged();
    virtual void WidthChanged();
    // --- Drawing and parts -------------------------------------------------------------------
    virtual void CalcDrawParams(bool full);
    // The part of the draw parameters that follows the control's bounds; the rest of the partial
    // update does not change when only the bounds do.
    virtual void CalcBoundsDrawParams() {}
    virtual void CalcParts();
    virtual bool IsButtonLike() { return false; }
    virtual bool CanClicked() { return true; }
    virtual bool BelongsToManager();
    // Whether the selected control lets its bar window give up the keyboard activation for the
    // manager (in-place editors also compare managers).
    virtual bool CanBeDestroyed(TdxBarManager*) { return CanFocusEditor(); }
    // Whether a window is the control's: its bar window or a child of it (in-place editors add
    // their editor, combos their open drop-down).
    virtual bool HasWindow(HWND wnd);
    virtual bool CanFocusEditor() { return true; }
    virtual bool CanSelectByKeyboard() { return CanSelect(); }
    virtual bool CanSelect();
    virtual void MouseMoveAt(const TPoint& p);
    // The pointer moved to another part of the control: repainted whole. A control whose look
    // takes the part through pictures it compares itself may repaint less.
    virtual void HotPartChanged() { Repaint(); }
    virtual void MouseDownClick(bool byMouse, TShiftState shift);
    virtual void ControlActivate(bool immediate);
    virtual void ControlInactivate(bool immediate);
    virtual void DoMouseDown(bool byMouse, TShiftState shift);
    virtual void ControlClick(bool byMouse);
    virtual void DoMouseUp(bool byMouse);
    virtual bool IsSelected() { return GetSelected(); }
    virtual void MouseEnter(TShiftState, const TPoint& p) { MouseMoveAt(p); }
    virtual void MouseLeave() { MouseMoveAt({-1, -1}); }
    virtual void MouseMove(TShiftState, const TPoint& p) { MouseMoveAt(p); }
    virtual bool WantsKey(Word) { return false; }
    virtual TdxBarItemViewLevels GetPossibleViewLevels();
    virtual unsigned char GetRealPaintParts();
    virtual unsigned char GetPaintParts() { return 0; }
    virtual int GetIconSize();
    virtual int GetPartCount() { return 1; }
    virtual bool UseGrayScaleGlyph() { return false; }
    virtual void GetColors(HBRUSH& brush, TColor& textColor);
    // A reference: the draw parameters copy the caption only when it changed.
    virtual const AnsiString& GetCaption();
    virtual TBitmap* GetGlyph();
    virtual bool CanDrawGlyphEnabled();
    virtual int GetImageIndex();
    virtual TCustomImageList* GetImages(int iconSize, bool notMenu);
    virtual AnsiString GetHint();
    virtual TCustomImageList* GetHotImages();
    virtual TBitmap* GetLargeGlyph();
    virtual TCustomImageList* GetLargeImages();
    virtual int GetMenuItemSize();
    virtual TdxBarPainter* GetPainter();
    virtual TShortCut GetShortCut();
    virtual int GetExtraHeight();
    virtual void UpdateStyle() { CalcColors(); }
    virtual void CalcColors();
    virtual void Paint(const TRect& r, int paintType);
    virtual TCustomdxBarControl* GetSubMenuControl() { return nullptr; }
    virtual int GetCaptionWidth();
    virtual bool GetImageData(int iconSize, bool enabled, TBitmap*& glyph, TCustomImageList*& images, int& index);
    // GetImageData as the painters ask it: while the control paints, the answer for an icon size
    // and enabled state is looked up once (a row's glyph column asks for it several times).
    bool FindImageData(int iconSize, bool enabled, TBitmap*& glyph, TCustomImageList*& images, int& index);
    virtual TSize GetGlyphSize(int iconSize);
    virtual void GetCaptionOffsets(TRect& r);
    virtual int GetCaptionAreaWidth();
    virtual int GetControlAreaWidth() { return 0; }
    virtual int GetGlyphAreaWidth();
    virtual int GetTextIndent();
    virtual int GetHeight();
    virtual int GetWidth();
    virtual int GetDefaultWidth();
    virtual int GetDefaultLargeWidth();
    virtual int GetSubMenuHeight();
    virtual int GetSubMenuWidth();
    virtual int GetMinWidth() { return 1; }
    virtual int GetMinHeight() { return 1; }
    virtual int GetDefaultLargeHeight();
    virtual int GetDefaultSmallHeight();
    virtual int GetHorzHeight();
    virtual int GetHorzWidth();
    virtual bool CanActivate() { return CanSelect() || CanClicked(); }
    virtual bool CanSelectNonEdit() { return true; }
    virtual bool IsDropDown() { return false; }
    virtual bool IsSubMenuItem() { return false; }
    virtual bool IsOnMainMenu() { return false; }
    virtual bool IsVertical();
    virtual bool WantsDblClick() { return false; }
    virtual void DoPaint(const TRect&, int) {}
    virtual bool HasInPlaceWindow() { return false; }
    virtual bool IsDroppedDown() { return false; }
    virtual void Repaint();
    virtual void DblClick() {}
    virtual void KeyDown(Word&) {}
    // Where a large glyph stands beside the caption; large buttons keep their own.
    virtual TdxBarGlyphLayout GetGlyphLayout() { return glLeft; }
    // The large and hot images of the item changed (kinds with such images redraw).
    virtual void LargeGlyphChanged() { GlyphChanged(); }
    virtual void HotGlyphChanged() { LargeGlyphChanged(); }
    // Re-lays out and repaints the bar window that shows the control, whatever its kind.
    void RelayoutBar();
    // The class of the draw parameters this kind fills.
    virtual std::unique_ptr<TdxBarItemControlDrawParams> CreateDrawParams();

    // --- Public non-virtual operations -----------------------------------------------------------
    TdxBarItemLink* GetLink() const { return FLink; }
    TdxBarItem* GetItem() const;
    TdxBarManager* GetBarManager() const;
    TCustomdxBarControl* GetBarControl() const { return FBarControl; }
    TcxCanvas* GetCanvas() const;
    TRect GetItemRect() const;
    bool GetSelected();
    bool HasImage(int iconSize);
    int GetCurrentViewLevel() const { return FViewInfo->GetViewLevel(); }
    void SetViewLevel(int level) { FViewInfo->SetViewLevel(level); }
    int GetTextHeight();
    int GetTextWidth(const AnsiString& text);
    int GetSizeAcrossBar(const TSize& size);
    int GetSizeAlongBar(const TSize& size);
    bool IsPressedByMouse();
    void BoundsChanged();
    // As BoundsChanged, for bounds set right after CalcWidth brought the draw parameters up to
    // date: only what follows the bounds is worked out again.
    void SizedBoundsChanged();
    void SetHidden(bool value);
    bool GetHidden() const { return FHidden; }
    int GetPartAt(const TPoint& p) const;
    int CalcWidth();
    int CalcHeight();
    // CalcHeight as cx and CalcWidth as cy, with the draw parameters brought up to date once.
    TSize CalcSize();
    int GetHotPartIndex() const { return FHotPartIndex; }
    const std::vector<TRect>& GetParts() const { return FParts; }
    TdxBarItemControlDrawParams* GetDrawParams() const { return FDrawParams.get(); }
    TdxBarItemControlViewInfo* GetViewInfo() const { return FViewInfo.get(); }
    HBRUSH GetBackgroundBrush();
    bool HasOwnBrush() const { return FBackgroundBrush != nullptr; }
    HBRUSH GetItemBackgroundBrush();
    bool IsInNonPopupBar();
    bool GetActive() const { return FActive; }
    bool GetHotTracked() const { return FHotTracked; }
    void SetHotTracked(bool value) { FHotTracked = value; }
    // The current icon size of the view level: 2 large, 0 small, else GetIconSize.
    int GetCurrentIconSize();

    // Layout flags the bar windows own.
    bool RowBreak = false;
    bool RarelyUsedBoundary = false;
    bool RowEnd = false;
    bool RarelyUsed = false;

protected:
    void SetActive(bool value) { FActive = value; }
    // Whether the running paint of this control has worked out its full draw parameters: nothing
    // they are made from changes while the control draws itself.
    bool DrawParamsWorkedOutInPaint() const { return FPaintLookups != nullptr && FPaintLookups->DrawParamsWorkedOut; }
    std::vector<TRect> FParts;

private:
    friend class TdxBarItemLink;
    // The extents from the draw parameters as they stand.
    int WidthFromDrawParams();
    int HeightFromDrawParams();

    // What one paint has looked up already. Nothing the image or the icon size depends on (the
    // item, the manager's image options, the view level, the bar) changes while a control draws
    // itself, and the answers are forgotten when the paint ends.
    struct PaintLookups
    {
        int IconSize = -1;
        int ImageIconSize = -1;
        bool ImageEnabled = false;
        bool ImageFound = false;
        TBitmap* Glyph = nullptr;
        TCustomImageList* Images = nullptr;
        int ImageIndex = -1;
        int GlyphSizeIconSize = -1;  // the icon size GlyphSize was worked out for
        TSize GlyphSize{};
        bool DrawParamsWorkedOut = false;  // the full draw parameters, at the paint's start
    };
    class PaintScope;
    class StyleFontScope;
    TSize LookUpGlyphSize(int iconSize);
    // Keeping a closed menu's control for its next opening (see TdxBarItemLink::PutControlAside).
    // Only a plain button at rest is kept: every state it carries is then one Rebind starts again.
    bool CanBeKept();
    // Lets go of the closed bar window and of everything that pointed at the control there, as
    // freeing it would.
    void Unbind();
    // Shows the link on its bar window again, in the state of a control made there now.
    void Rebind();
    // What freeing the control and unbinding it both undo.
    void DetachFromBar();
    // Back to the defaults of new draw parameters, keeping their strings' buffers where it can.
    void ResetDrawParams();

    HBRUSH FBackgroundBrush = nullptr;  // owned
    bool FActive = false;
    TdxBarItemLink* FLink;                // link; the link frees the control
    TCustomdxBarControl* FBarControl;     // link; fixed at creation
    bool FHidden = false;                 // the click-in-progress flag
    bool FHotTracked = false;
    int FStyleTextHeight = 0;
    std::unique_ptr<TdxBarItemControlDrawParams> FDrawParams;
    int FHotPartIndex = kHotPartNone;
    std::unique_ptr<TdxBarItemControlViewInfo> FViewInfo;
    bool FInitialized = false;
    PaintLookups* FPaintLookups = nullptr;  // link to the running paint's; nullptr between paints
};

using TdxBarItemControlClass = TClass;
