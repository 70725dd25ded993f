#pragma once

#include "controls/pagecontrol/pc_types.h"
#include "platform/forms/colors.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/rtl/object.h"

#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class TBitmap;
class TCanvas;
class TFont;
class TControl;
class TcxCanvas;
class TcxRegion;
class TcxTab;
class TcxTabSlants;
class TcxLookAndFeel;
class TcxCustomTabControl;

// What a painter may read of its control, instead of touching the control.
class TcxPCPainterParentInfo
{
public:
    explicit TcxPCPainterParentInfo(TcxCustomTabControl* control) : FControl(control) {}

    TControl* ActivePage() const;
    TcxCanvas* Canvas() const;
    TFont* Font() const;
    TColor Color() const;
    TRect FarTabArea() const;
    TRect NearTabArea() const;
    int Width() const;
    int Height() const;
    bool HideTabs() const;
    int ImageBorder() const;
    int MainVisibleIndex() const;
    bool MultiLine() const;
    TcxPCNavigatorButtons ShownButtons() const;
    TcxPCNavigatorButtonState ButtonState(TcxPCNavigatorButton button) const;
    TcxPCNavigatorPosition NavigatorPosition() const;
    TcxPCOptions Options() const;
    TColor PageColor(int visibleIndex) const;
    TControl* PageOfTab(int visibleIndex) const;
    bool RaggedRight() const;
    TColor TabColor(int visibleIndex) const;
    TcxTabSlants* TabSlants() const;
    bool Rotate() const;
    int RowCount() const;
    bool ScrollOpposite() const;
    bool ShowFrame() const;
    int TabHeight() const;
    int TabWidth() const;
    TcxTabPosition TabPosition() const;
    int NearRowCount() const;
    TcxTab* VisibleTab(int visibleIndex) const;
    bool HasOppositeRows() const;

private:
    TcxCustomTabControl* FControl;  // link
};

// The painter of a tab control: answers every question about sizes and draws tabs, frame, page
// background and navigator buttons. Each concrete style is a descendant registered by style id
// with TcxPCPaintersFactory. The class-level answers (AllowRotate, GetStyleID, ...) are asked of
// the class's one stateless instance (see PainterClassInfo), which has no control.
class TcxPCCustomPainter : public TObject
{
    DECLARE_CLASS(TcxPCCustomPainter, TObject)

public:
    using TOwnerType = TcxCustomTabControl;
    explicit TcxPCCustomPainter(TcxCustomTabControl* control);
    ~TcxPCCustomPainter() override;
    TcxPCCustomPainter(const TcxPCCustomPainter&) = delete;
    TcxPCCustomPainter& operator=(const TcxPCCustomPainter&) = delete;

    // --- Virtual operations, in slot order ---------------------------------------------------
    virtual bool AllowRotate() { return true; }  // class
    virtual int CalculateTabNormalWidth(TcxTab* tab);
    virtual void GetTabCorrection(int visibleIndex, TabRectAdjust& adjust);
    virtual void DrawTabContent(int visibleIndex);
    virtual void FillPageClientArea();
    virtual int GetNavigatorButtonsDistance(TcxPCNavigatorButton, TcxPCNavigatorButton) { return 0; }
    virtual int GetNavigatorTabsGap() { return 0; }
    virtual int GetNavigatorEdgeOffset() { return 0; }
    virtual int GetNavigatorSideOffset() { return 0; }
    virtual TColor GetPageClientAreaColor();
    virtual void GetPageClientMargins(TabMargins& margins);
    virtual void GetFrameMargins(TabMargins& margins);
    virtual void GetTabImageMargins(int visibleIndex, TabMargins& margins);
    virtual void GetTabImageOnlyOffsets(int visibleIndex, DistancePair& offsets);
    virtual void GetTabTextMargins(int visibleIndex, TabMargins& margins);
    virtual int GetFrameWidth() { return 0; }
    virtual void DoDrawTabEx(int visibleIndex);
    // Takes a piece of a rectangular tab's content out of the clip (ExcludeTabContentFromClip).
    virtual void CutTabContentFromClip(const TRect& r);
    virtual bool UsePageColorForTab() { return false; }
    virtual void GetGoDialogPosition(TSize size, TPoint& point);
    virtual int GetImageTextDistance(int visibleIndex);
    virtual int GetMinTabNormalWidth(int visibleIndex);
    virtual void GetReservedDistances(DistancePair& pair);
    virtual TColor GetTabColor(int visibleIndex);
    virtual TColor GetTabDefinedColor(int visibleIndex);
    virtual std::unique_ptr<TcxRegion> GetTabClipRegion(int visibleIndex);
    // The tab's clip when it is a plain rectangle, answered without building a region; false
    // when the style shapes it, and GetTabClipRegion must be asked.
    virtual bool GetTabClipRect(int visibleIndex, TRect& r);
    virtual int GetTabClipOperation(int) { return 3; }
    virtual void GetTabContentOffsets(int visibleIndex, DistancePair& offsets);
    virtual void GetTabThemeParts(int, int& part, int& state) { part = 0; state = 0; }
    virtual TRect GetReservedRect() { return {}; }
    virtual void GetTabsDistance(DistancePair& distance) { distance = {}; }
    virtual void CalculateTabsRegion(TcxPCNavigatorButtons buttons, TcxPCNavigatorLayout& layout);
    virtual TColor GetTabTextColor(int visibleIndex);
    virtual void GetTabContentOffsetsNarrow(int visibleIndex, DistancePair& offsets);
    virtual void PrepareLayout() {}
    virtual void PaintContent();
    virtual void StoreTabContentRects(int visibleIndex, const TRect& imageRect, const TRect& textRect);
    virtual void InvalidateTab(int visibleIndex);
    virtual bool IsHotTrackAlways() { return IsNativePainter(); }
    virtual bool IsNativePainter() { return false; }
    virtual bool GetNavigatorButtonAt(int x, int y, TcxPCNavigatorButton& button);
    virtual bool IsTabHit(int, int, int) { return true; }
    virtual bool IsTabPressed(int visibleIndex);
    virtual bool IsTabTransparent(int) { return false; }
    virtual bool NeedsRedrawOnResize() { return IsNativePainter(); }
    virtual bool IsFrameVisible();
    virtual void Paint()
    {
        const TabRectsKept kept(this);
        PaintContent();
    }
    virtual void PaintNavigatorButtons();
    virtual void PaintFrame();
    virtual void DrawFrameBorder();
    virtual void PaintTabs();
    virtual void PrepareTabTextBitmap(TBitmap*, const TabContentRects&, int) {}
    // True when PrepareTabTextBitmap paints every pixel of a shown tab's caption bitmap, so the
    // plain fill before it can be left out.
    virtual bool CoversTabTextBitmap() { return false; }
    // Paints the background of a horizontal caption straight onto the control at r, the pixels
    // PrepareTabTextBitmap would give its bitmap, so that the caption needs no bitmap of its own;
    // false when the style cannot.
    virtual bool PaintTabTextBackground(const TRect&, int) { return false; }
    // True when the caption of the tab being drawn (its content rectangles worked out) is left to
    // be drawn later, over a background filled under it, instead of now on one of its own.
    virtual bool LeavesCaptionToBackground(int) { return false; }
    virtual void InvalidateNavigatorButton(TcxPCNavigatorButton, TcxPCNavigatorButtonState) {}
    virtual void InvalidateNavigatorRegion() {}
    virtual void RepaintTab(int, TcxPCTabChangeKind) {}
    virtual int CalculateTabNormalHeight();
    virtual void GetGoDialogButtonBounds(TRect& bounds);
    virtual TcxPCStandardStyle GetStandardStyle() { return tsTabs; }        // class
    virtual TcxPCStyleID GetStyleID() { return -1; }                        // class
    virtual AnsiString GetStyleName() { return {}; }                        // class
    virtual bool HasLookAndFeel(TcxLookAndFeel*) { return false; }         // class
    virtual bool IsNativeStyleFor(TcxLookAndFeel*) { return false; }       // class
    virtual bool TabsJoinPage() { return true; }                            // class
    virtual bool AllowsMultiSelect() { return false; }                      // class
    virtual bool ReservedClassAnswer() { return false; }                    // class
    virtual bool ShiftsPressedContent() { return false; }                   // class

    // --- Content layout and drawing of a tab -------------------------------------------------
    // Works out the tab's content rectangles in its font. fontPrepared false says the canvas does
    // not hold the tab's font yet, which must then be the control's (no font event assigned): a
    // caption measured before takes its kept extent with no font, and the font is prepared only
    // for a measure or, later, for drawing the caption.
    void CalculateTabContentRects(int visibleIndex, bool fontPrepared = true);
    void DrawCaption(const AnsiString& caption, const TRect& r, bool enabled, TColor background);
    void DrawRotatedCaption(const AnsiString& caption, const TRect& r, bool enabled, TColor background);
    // A horizontal caption's text straight onto the control, over a background already there.
    void DrawCaptionOnControl(const AnsiString& caption, const TRect& r, bool enabled);
    // So for the captions of several tabs, each in its tab's font.
    void DrawCaptionsOnControl(std::span<const TabContentRects> captions);

    // A tab's rectangle, the part of it shown and its colour (GetTabColor). A repaint asks for
    // each several times a tab; while it runs (TabRectsKept) they are worked out once and kept.
    TRect TabRectOf(int visibleIndex);
    TRect ShownRectOf(int visibleIndex);
    TColor TabColorOf(int visibleIndex);

    // --- Routines for descendants ------------------------------------------------------------
    void SaveClipRegion();
    void RestoreClipRegion();
    int SavedClipRegionCount() const { return int(FSavedClipDCs.size()); }
    bool SetClipRect(const TRect& r, bool intersect);
    void ExcludeTabContentFromClip(int visibleIndex);
    // The bounds of the tab's clip when that is one rectangle.
    bool RectangularTabClip(int visibleIndex, TRect& box);
    bool DrawTabByEvent(int visibleIndex);
    bool IsOwnerDrawEnabled();
    bool HasImages();
    bool TabHasImage(int visibleIndex);
    TSize GetImageSize();
    TSize GetRotatedImageSize();
    int GetMaxCaptionHeight();
    int GetThemeTabState(int visibleIndex);
    TColor GetHotTrackColor();
    void CreateRotatedCaptionCache(int visibleIndex);
    TBitmap* GetRotatedCaptionCache(int visibleIndex);
    void InvalidateRect(const TRect& r);
    void InvalidateTabArea(int visibleIndex);
    void PrepareTabFont(TcxTab* tab, TcxCanvas* canvas);
    void DrawPolyline(const TPoint* points, int count, TcxCanvas* canvas, TColor color);
    void DrawTransformedPolyline(const TRect& r, const TPoint* points, int count, TColor color, int transform);
    static TPoint TransformPoint(const TRect& r, TPoint p, int transform);
    TRect GetDisplayRect();
    TRect GetPageFrameRect();
    static constexpr TColor kDisabledTextHighlightColor = clBtnHighlight;
    static constexpr TColor kDisabledTextShadowColor = clBtnShadow;
    static constexpr TColor kSelectionColor = clHighlight;

    TcxPCPainterParentInfo* GetParentInfo() const { return FParentInfo.get(); }
    TcxCustomTabControl* GetParentControl() const { return FParentControl; }
    const TabContentRects& GetContentRects() const { return FContentRects; }

protected:
    TcxCanvas* Canvas() const;
    TcxTab* VisibleTab(int visibleIndex) const;

    // Keeps the visible tabs, their rectangles and colours and the canvas's DC from its
    // construction to its end, a repaint, which changes none of them.
    // An inner one leaves the outer one's in place; a control with a drawing event (OnDrawTab,
    // OnDrawTabEx) keeps none, as its handlers may change what they depend on.
    class TabRectsKept
    {
    public:
        explicit TabRectsKept(TcxPCCustomPainter* painter);
        ~TabRectsKept();
        TabRectsKept(const TabRectsKept&) = delete;
        TabRectsKept& operator=(const TabRectsKept&) = delete;

    private:
        TcxPCCustomPainter* FPainter = nullptr;  // null when an outer one keeps them
    };

    std::unique_ptr<TcxPCPainterParentInfo> FParentInfo;
    TcxCustomTabControl* FParentControl;  // link; the control painted
    std::vector<HDC> FSavedClipDCs;  // the DC of each clip saved, which keeps the clip itself
    TabContentRects FContentRects;
    // The visible index whose content rectangles were just worked out, in its font, which is
    // still the canvas's, for the next DrawTabContent, which then takes both as they are; -1 for
    // none.
    int FContentRectsReadyFor = -1;
    // The canvas holds the font of the tab whose content rectangles were worked out last.
    bool FContentFontPrepared = true;
    // The last DrawTabContent left the caption of FContentRects to be drawn later: its text
    // rectangle stays in the clip.
    bool FCaptionLeftToBackground = false;
    // The caption bitmaps by size, reused by the next caption of that size: a repaint draws
    // captions of a few sizes over and over, and resizing one bitmap for each was a good part of it.
    std::map<std::pair<int, int>, std::unique_ptr<TBitmap>> FCaptionBitmaps;

private:
    // Captions measured in one font, by text. A text's extent depends on the font, the character
    // spacing and the fonts installed, not on the DC, so they outlive the DC of one WM_PAINT (each
    // repaint gets a new one); another font, spacing or font set lets them all go.
    struct CaptionExtents
    {
        RealizedFontStamp Fonts;
        LOGFONT Font{};
        int CharacterExtra = 0;
        std::unordered_map<AnsiString, TSize> Sizes;
    };
    CaptionExtents FCaptionExtents;
    // The caption's extent in the font of the tab whose content rectangles are being worked out,
    // looked up by that font's description before the font is given to the canvas.
    TSize CaptionExtent(int visibleIndex, const AnsiString& caption);
    // Gives the canvas that tab's font if it does not hold it yet.
    void PrepareContentFont(int visibleIndex);

    struct KeptTabRects
    {
        TcxTab* Object = nullptr;
        std::optional<TRect> Tab, Shown;
        std::optional<TColor> Color;
    };
    // One entry a visible tab while a TabRectsKept is alive, filled on the first question (most
    // tabs of a long row are scrolled away and never asked about); empty otherwise.
    mutable std::vector<KeptTabRects> FKeptTabRects;
    bool FKeepingTabRects = false;
    HDC FKeptDC = nullptr;  // the canvas's DC, which a repaint does not change, while kept if it has one
    // The kept value of a visible tab, computed on the first question; computed every time when
    // nothing is kept.
    template <typename T, typename Compute>
    T KeptOf(int visibleIndex, std::optional<T> KeptTabRects::*value, Compute compute);

    std::unique_ptr<TBitmap> RenderRotatedCaption(const AnsiString& caption, const TRect& r, bool enabled,
                                                  TColor background);
    void RenderCaption(TBitmap* bitmap, const AnsiString& caption, const TRect& r, bool enabled, TColor background);
    // The caption's text on target in textRect, embossed when disabled, through the theme when the
    // painter draws through it.
    void DrawCaptionText(TCanvas* target, const AnsiString& caption, TRect textRect, bool enabled);
    void AdjustAcrossMargins(int visibleIndex, int& top, int& bottom);
    void AdjustAlongPair(int visibleIndex, DistancePair& pair);
};

using TcxPCPainterClass = TClass;

// The class-level answers of a painter class (its stateless instance).
TcxPCCustomPainter* PainterClassInfo(TcxPCPainterClass painterClass);

// Whether the system offers a hot-light colour (Windows 98, Me and NT 5.0 on).
bool SystemHasHotLightColor();
