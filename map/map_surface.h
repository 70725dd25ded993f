#pragma once

#include "map/map_types.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/grids.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;
class TFont;
class TProgressBar;
class ThsMap;
struct TWMScroll;
struct TWMSize;
struct TWMMouse;
struct TWMKey;
struct TWMEraseBkgnd;
struct TWMNoParams;

// One view: scales in pixels per map unit and the visible map rectangle (normalised; its Bottom,
// the larger Y, is the top pixel row).
struct ThsSurfaceParams
{
    Single XScale = 1;
    Single YScale = 2;
    TFloatRect Window;
};

// The undo stack of earlier views; unbounded.
class ThsSurfaceParamsHistory
{
public:
    void Push(const ThsSurfaceParams& view) { FItems.push_back(view); }
    // Raises EListError "ThsSurfaceParamsHistory.Pop: ..." when empty.
    void Pop(ThsSurfaceParams& view);
    void Clear() { FItems.clear(); }
    Integer GetCount() const { return Integer(FItems.size()); }

private:
    std::vector<ThsSurfaceParams> FItems;
};

// The scale text of a denominator N ("1 см : 250 м"); "не определён" for 0.
AnsiString ScaleTextFor(Extended denominator);

// A text block laid out in pixels (see LayoutTextLines).
struct TLineInfo
{
    AnsiString Text;
    Integer Y = 0;
    Integer X = 0;
    Integer Width = 0;
    Integer Height = 0;
};
using TLines = std::vector<TLineInfo>;

// Splits text into lines and places them in box for a font turned by font.Angle; the result is the
// font height, -1 for an empty text.
Integer LayoutTextLines(HDC dc, const ThsFontData& font, TRect box, TLines& lines, const AnsiString& text);

// The smallest font height, in pixels, a map text is drawn at; smaller texts are left out.
inline constexpr int kMinReadableTextHeight = 8;

using ThsSurfaceProgressEvent =
    TDelegate<void(TObject* sender, Integer stage, Integer min, Integer position, Integer max)>;

// The panel that shows a map. It keeps the view and its history and an off-screen bitmap of its
// client size on which the map draws itself through the primitives below; painting only copies
// that bitmap inside the panel's bevels. A view placed in a window that is not on screen (hidden
// itself, or on a hidden page) does not draw on a view change or resize: its picture is marked
// stale and drawn once when it is painted or read (GetBitmap, GetCanvas, the primitives).
class ThsMapSurface : public TCustomPanel
{
    DECLARE_CLASS(ThsMapSurface, TCustomPanel)

public:
    explicit ThsMapSurface(TComponent* owner);
    // A view of the given size whose bitmap has that size from the start (printing, tests).
    ThsMapSurface(TComponent* owner, Integer width, Integer height);
    ~ThsMapSurface() override;

    // Attaching and resizing.
    ThsMap* GetMap() const { return FMap; }
    void SetMap(ThsMap* map);
    void MapDestroyed(ThsMap* map); // the map is going: forget it without unregistering
    // Lays the view out again: the bitmap takes the client size, the window follows, the map is
    // redrawn (or marked stale when not on screen). Runs on every resize of a parented, enabled view;
    // the whole map asked for while it was switched off is placed even at an unchanged size.
    void CallResize();
    void Invalidate() override;

    // View queries.
    const ThsSurfaceParams& GetView() const { return FView; }
    const TFloatRect& GetWindow() const { return FView.Window; }
    TFloatPoint GetCenter() const;
    TFloatPoint GetScales() const { return {FView.XScale, FView.YScale}; }
    Single GetXScale() const { return FView.XScale; }
    Single GetYScale() const { return FView.YScale; }
    Single GetFullXScale() const { return FFullXScale; }
    Single GetFullYScale() const { return FFullYScale; }
    // The bitmap and its canvas (the control's own canvas is TCustomControl::GetCanvas), the
    // picture brought up to date first.
    TCanvas* GetCanvas();
    TBitmap* GetBitmap();
    const ThsSurfaceParamsHistory& GetHistory() const { return FHistory; }
    void ClearHistory() { FHistory.Clear(); }

    // Coordinates.
    TPoint MapPointToWindowPoint(const TFloatPoint& point) const;
    TFloatPoint WindowPointToMapPoint(const TPoint& pixel) const;
    TPoints MapPointsToWindowPoints(const TFloatPoints& points) const;
    TRect MapRectToWindowRect(const TFloatRect& rect) const;

    // View changes; each pushes the view it replaces.
    void SetWindow(TFloatRect rect);
    void ScaleMap(const TFloatPoint& point, Byte mode, Single factor);
    void CenterOn(const TFloatPoint& point);
    void ScrollBy(const TFloatPoint& delta);
    void ScrollByPixels(const TPoint& delta);
    void ShowAllMap();
    void UndoView(); // with an empty history: nothing

    // Scales.
    void CalcScale();
    void CalcWindow();
    Extended GetScale();
    AnsiString GetScaleText();
    // Picture pixels per screen pixel, 1 on screen. A view drawn larger than it is shown (a print
    // map drawn at twice its size on the page) draws what has a size in pixels, point signs and
    // their names, pen widths and the smallest text worth drawing, that many times larger, and
    // reckons its scale, and so each layer's scale range, as the screen does: shrunk onto the page,
    // the picture reads as the screen view, house numbers included.
    void SetPixelRatio(Integer ratio);
    Integer GetPixelRatio() const { return FPixelRatio; }

    // Redrawing. UpdateView(true) draws the map now when the view is on screen or has no parent,
    // and otherwise marks the picture stale; the change is announced (OnChange) either way.
    void UpdateView(bool redraw);
    void ClearBitmap();
    void BeginPaint() { ++FPaintLock; }
    void EndPaint()
    {
        if (FPaintLock > 0)
            --FPaintLock;
    }
    Integer GetPaintLock() const { return FPaintLock; }
    // Counts the times the picture was offered to the screen (stands in for invalidating).
    Integer GetInvalidateCount() const { return FInvalidateCount; }
    // Shows the map's loading and drawing stages (0, 1, 3) on the progress bar; searching (2) is
    // not shown. OnProgress hears every stage.
    void ShowSurfaceProgress(Integer stage, Integer min, Integer position, Integer max);

    // Scroll bars over the whole map, measured in the view's pixels with the view at position 0.
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    void UpdateScrollBars();
    // Runs a scroll request (SB_ code and thumb position) of the horizontal or the vertical bar.
    void ScrollByCode(const TWMScroll& message, bool horizontal);
    // The progress bar is a link: the view forgets it when it is freed.
    TProgressBar* GetProgressBar() const { return FProgressBar; }
    void SetProgressBar(TProgressBar* value);
    void DoChange();
    // Puts a picture of the current view (the bitmap) on the clipboard.
    void CopyToClipboard();

    // Drawing primitives in map coordinates, on the bitmap.
    const ThsPenData& GetPen() const { return FPen; }
    void SetPen(const ThsPenData& pen);
    const ThsBrushData& GetBrush() const { return FBrush; }
    void SetBrush(const ThsBrushData& brush);
    const ThsFontData& GetCurrentFont() const { return FFont; }
    void SetFont(const ThsFontData& font);
    TColor GetControlFontColor() const;
    Integer GetControlFontSize() const;

    void DrawPointSign(const TFloatPoint& point, Integer sign, const AnsiString& text,
                       const ThsFontData& font, TColor color, Integer size);
    void DrawLine(const TFloatPoint& a, const TFloatPoint& b);
    void DrawPolyline(const TFloatPoints& points);
    void DrawRegion(const ThsPolyPoints& parts);
    void DrawArc(const TFloatRect& rect, Single startAngle, Single endAngle);
    void DrawTextBlock(const TFloatRect& rect, const AnsiString& text);
    // Whether DrawTextBlock draws this text with the current font at the current scale (a text
    // too small to read is left out).
    bool ShowsTextBlock(const TFloatRect& rect, const AnsiString& text);
    void DrawRect(const TFloatRect& rect);
    void DrawRoundRect(const TFloatRect& rect, Single corner);
    void DrawEllipse(const TFloatRect& rect);

    // Inverting outlines on the control itself (never on the bitmap): drawing one twice removes
    // it. A rectangle in dotted blue, an ellipse and an arrow from (Left, Top) to (Right, Bottom).
    void DrawXorRect(const TFloatRect& rect);
    void DrawXorEllipse(const TFloatRect& rect);
    void DrawXorArrow(const TFloatRect& rect);

    TNotifyEvent OnChange;
    ThsSurfaceProgressEvent OnProgress;

protected:
    void Paint() override;
    void Resize() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The window and scales that show the whole of bounds b; false when b has no height or the
    // bitmap no size, leaving the scales alone.
    bool WholeMapWindow(const TFloatRect& b, TFloatRect& w, Single& xScale, Single& yScale) const;
    bool HasBar(bool horizontal) const;
    void TakeFocusIfTabStop();
    // Message handlers.
    void WMHScroll(TWMScroll& message);
    void WMVScroll(TWMScroll& message);
    void CNHScroll(TWMScroll& message);
    void CNVScroll(TWMScroll& message);
    void WMSize(TWMSize& message);
    void WMEraseBkgnd(TWMEraseBkgnd& message);
    void CMEnter(TWMNoParams& message);
    void CMExit(TWMNoParams& message);
    void WMLButtonDown(TWMMouse& message);
    void WMCopy(TMessage& message);
    void WMGetDlgCode(TMessage& message);
    void CMDialogKey(TWMKey& message);
    void EMCanUndo(TMessage& message);
    void EMUndo(TMessage& message);

    void PushView() { FHistory.Push(FView); }
    // A view placed while it cannot be seen is placed for the size it has then, which is seldom
    // the size it shows at: a hidden page or a hidden view is not laid out. Until it is first
    // painted, a resize places it again for its new size: the whole map fitted anew, or the same
    // centre at the same scale. A view the user has seen keeps its lower-left corner instead. The
    // whole map asked for while the view is switched off is shown when it is next laid out.
    enum class UnseenPlacement
    {
        None,
        WholeMap,
        Centred
    };
    void NotePlacement(UnseenPlacement kind);
    void PlaceForNewSize();
    // Gives the picture the client size inside the bevels; false when it had it already.
    bool FitBitmapToClient();
    // The whole map at the view's size, its scales becoming the whole-map scales; false (scales
    // left alone) when the map's bounds or the view have no height.
    bool FitWholeMap();
    // A parented view whose window is not on screen leaves its drawing until the picture is needed.
    bool DrawsLater();
    void DrawPicture();
    void DrawStalePicture();
    void FillBackground();
    TCanvas* PictureCanvas() const;
    // Sizes a window taken back from the history to the picture it is drawn on now.
    void FitWindowToPicture();
    // The lines of a text block as drawn on dc and their font height, or 0 for a text too small
    // to read.
    Integer ReadableTextLayout(HDC dc, const TFloatRect& rect, const AnsiString& text, TLines& lines);
    void DefaultView();
    void ApplyPen();
    void ApplyBrush();
    // A size in screen pixels as drawn on the picture (see SetPixelRatio).
    Integer PictureSize(Integer screenPixels) const;
    int PixelX(Single x) const;
    int PixelY(Single y) const;
    void ToPixels(const TFloatPoints& points); // into FPixels

    // The font of the point signs drawn last, and the extent of the last sign, kept for the next
    // point: a layer of many points draws one sign in one font, and making, measuring and freeing a
    // font for each point cost about as much as drawing its glyph. Freed with the view.
    struct SignFont
    {
        HFONT Font = nullptr;
        ThsFontData Data;
        Integer Height = 0;
        Integer Sign = -1; // the sign Extent was measured for
        TSize Extent{};
    };
    HFONT SignFontFor(const ThsFontData& font, Integer height);
    TSize SignExtent(HDC dc, Integer sign, const AnsiString& shown);

    ThsSurfaceParams FView;
    ThsSurfaceParamsHistory FHistory;
    SignFont FSignFont;
    ThsPenData FPen = kDefaultPen;
    ThsBrushData FBrush = kDefaultBrush;
    ThsFontData FFont;
    Single FFullXScale = 0;
    Single FFullYScale = 0;
    Extended FCachedScale = -1;
    Integer FPixelRatio = 1;
    ThsMap* FMap = nullptr; // link; the map tells us when it goes (MapDestroyed)
    std::unique_ptr<TBitmap> FBitmap;
    Integer FPaintLock = 0;
    Integer FInvalidateCount = 0;
    bool FPictureStale = false;
    UnseenPlacement FUnseenPlacement = UnseenPlacement::None;
    TScrollStyle FScrollBars = ssBoth;
    bool FScrollGuard = false; // set while the bars change, so that their own messages are ignored
    TProgressBar* FProgressBar = nullptr; // link; SetProgressBar asks for its free notification
    // Scratch for pixel conversions; reused so that drawing allocates nothing per object.
    std::vector<TPoint> FPixels;
    std::vector<int> FCounts;
    std::vector<TPoint> FFillPixels;
    std::vector<int> FFillCounts;
};

// The view's message table and published properties live with its input handling.
template <>
void ClassDescription<ThsMapSurface>::Describe(TClassTables& t);
