#include "map/map_surface.h"

#include "map/map.h"
#include "map/map_strings.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/int_text.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

IMPLEMENT_CLASS(ThsMapSurface)

namespace {

// Pixel coordinates are kept well inside the range the drawing layer handles, whatever the zoom.
constexpr double kPixelLimit = 1 << 28;

int ToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::nearbyint(std::clamp(value, -kPixelLimit, kPixelLimit)));
}

// Deletes a font created for one text primitive after putting the DC's own font back, on every
// path out.
class SelectedMapFont
{
public:
    SelectedMapFont(HDC dc, HFONT font) : FDC(dc), FFont(font), FOld(SelectObject(dc, font)) {}
    ~SelectedMapFont()
    {
        SelectObject(FDC, FOld);
        DeleteObject(FFont);
    }
    SelectedMapFont(const SelectedMapFont&) = delete;
    SelectedMapFont& operator=(const SelectedMapFont&) = delete;

private:
    HDC FDC;
    HFONT FFont;
    HGDIOBJ FOld;
};

TSize TextSize(HDC dc, const AnsiString& text)
{
    TSize size{};
    GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
    return size;
}

// A point's text (or sign) in the selected font, transparent, centred on p by its extent.
void TextOutCentred(HDC dc, const TPoint& p, const AnsiString& text, const TSize& extent, TColor color)
{
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, ColorToRGB(color));
    TextOut(dc, p.X - (extent.cx / 2 + 1), p.Y - (extent.cy / 2 + 1), text.data(), int(text.size()));
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

} // namespace

// ---- history -------------------------------------------------------------------------------------

void ThsSurfaceParamsHistory::Pop(ThsSurfaceParams& view)
{
    if (FItems.empty())
        throw EListError("ThsSurfaceParamsHistory.Pop: " + AnsiString(SViewNoHistory));
    view = FItems.back();
    FItems.pop_back();
}

AnsiString ScaleTextFor(Extended denominator)
{
    if (denominator == 0 || !std::isfinite(double(denominator)))
        return AnsiString(SViewScaleUnknown);
    const double n = std::fabs(double(denominator));
    const double metres = std::nearbyint(n / 100);
    if (metres >= 2)
        return "1 см : "_cp + IntToStr(Int64(std::min(metres, 1e15))) + " м"_cp;
    // Below 150 a centimetre of screen stands for less than two metres: say it in centimetres.
    const double centimetres = std::max(1.0, std::nearbyint(n));
    return "1 см : "_cp + IntToStr(Int64(centimetres)) + " см"_cp;
}

// ---- creation and attachment ---------------------------------------------------------------------

ThsMapSurface::ThsMapSurface(TComponent* owner) : ThsMapSurface(owner, 185, 41)
{
}

ThsMapSurface::ThsMapSurface(TComponent* owner, Integer width, Integer height)
    : TCustomPanel(owner), FFont(DefaultLabelFont()), FBitmap(std::make_unique<TBitmap>())
{
    SetBevelOuter(bvLowered);
    SetParentFont(false);
    SetColor(clWindow);
    SetFullRepaint(false);
    SetBounds(GetLeft(), GetTop(), std::max(0, width), std::max(0, height));
    FBitmap->SetSize(GetWidth(), GetHeight());
    DefaultView();
    ApplyPen();
    ApplyBrush();
}

ThsMapSurface::~ThsMapSurface()
{
    if (FMap != nullptr)
        FMap->UnegisterSurface(this);
    if (FSignFont.Font != nullptr)
        DeleteObject(FSignFont.Font);
}

void ThsMapSurface::DefaultView()
{
    // No map is drawn while this view is in effect; it only has to be a valid view.
    FView = ThsSurfaceParams{1.0f, 2.0f, {0, 0, Single(GetWidth()), Single(GetHeight())}};
}

void ThsMapSurface::SetMap(ThsMap* map)
{
    if (map == FMap)
        return;
    if (FMap != nullptr)
        FMap->UnegisterSurface(this);
    FMap = map;
    FHistory.Clear();
    if (FMap == nullptr) {
        DefaultView();
        return;
    }
    FMap->RegisterSurface(this);
    // A view that never had a window (hidden since its form was read) heard of no size since its
    // construction: its picture takes the client size now, or the whole-map scales below would be
    // those of the picture it was made with.
    if (GetParent() != nullptr)
        FitBitmapToClient();
    // The map's bounds are shown even when they happen to equal the view from before the map,
    // and that earlier view is no view of this map: undo must not lead back to it.
    TFloatRect bounds = FMap->GetBounds();
    NormalizeFloatRect(bounds);
    FView.Window = bounds;
    CalcScale();
    // The whole-map scales are set before drawing: a drawing that fails (a broken grid cell) must
    // not leave an absolute zoom without a scale to start from.
    TFloatRect whole;
    WholeMapWindow(bounds, whole, FFullXScale, FFullYScale);
    UpdateView(true);
}

bool ThsMapSurface::WholeMapWindow(const TFloatRect& b, TFloatRect& w, Single& xScale, Single& yScale) const
{
    const double bw = FBitmap->GetWidth();
    const double bh = FBitmap->GetHeight();
    double h = double(b.Bottom) - b.Top;
    const double aspect = bh == 0 ? 0.0 : bw / bh;
    // The map's height fills the view and its width follows from the view's aspect; a plan wider
    // than that fills the view's width instead, centred north to south, so no part is cut off.
    double width = aspect * double(MapYXRatio) * h;
    const double mapWidth = double(b.Right) - b.Left;
    double top = b.Top;
    if (width != 0 && mapWidth > width) {
        const double taller = h * mapWidth / width;
        top -= (taller - h) / 2;
        h = taller;
        width = mapWidth;
    }
    w.Left = b.Left;
    w.Top = Single(top);
    w.Bottom = Single(top + h);
    w.Right = Single(width + b.Left);
    if (width == 0 || h == 0)
        return false;
    xScale = Single(bw / width);
    yScale = Single(bh / h);
    return true;
}

void ThsMapSurface::MapDestroyed(ThsMap* map)
{
    if (map != FMap)
        return;
    FMap = nullptr;
    FHistory.Clear();
    DefaultView();
}

void ThsMapSurface::CallResize()
{
    if (!GetEnabled() || !FBitmap)
        return;
    if (!FitBitmapToClient() && FUnseenPlacement != UnseenPlacement::WholeMap)
        return;
    if (FView.XScale == 0 || FView.YScale == 0)
        return;
    PlaceForNewSize();
    UpdateView(true);
}

bool ThsMapSurface::FitBitmapToClient()
{
    TRect client = GetClientRect();
    AdjustClientRect(client);
    const Integer width = std::max(0, client.Right - client.Left);
    const Integer height = std::max(0, client.Bottom - client.Top);
    if (FBitmap->GetWidth() == width && FBitmap->GetHeight() == height)
        return false;
    FBitmap->SetSize(width, height);
    return true;
}

void ThsMapSurface::PlaceForNewSize()
{
    switch (FUnseenPlacement) {
    case UnseenPlacement::WholeMap:
        if (FMap != nullptr && FitWholeMap())
            return;
        break;
    case UnseenPlacement::Centred: {
        const TFloatPoint centre = GetCenter();
        CalcWindow();
        const TFloatPoint moved = GetCenter();
        FView.Window = OffsetFloatRect(FView.Window, centre.X - moved.X, centre.Y - moved.Y);
        return;
    }
    case UnseenPlacement::None: break;
    }
    // A view the user has seen keeps its lower-left corner, as the map's origin is there.
    CalcWindow();
}

void ThsMapSurface::NotePlacement(UnseenPlacement kind)
{
    FUnseenPlacement = DrawsLater() ? kind : UnseenPlacement::None;
}

void ThsMapSurface::Resize()
{
    if (GetParent() != nullptr)
        CallResize();
    TCustomPanel::Resize();
}

void ThsMapSurface::Invalidate()
{
    ++FInvalidateCount;
    TCustomPanel::Invalidate();
}

void ThsMapSurface::Paint()
{
    if (GetParent() == nullptr || !GetEnabled()) {
        TCustomPanel::Paint();
        return;
    }
    // From here on the view is as the user saw it.
    FUnseenPlacement = UnseenPlacement::None;
    TCanvas* canvas = TCustomControl::GetCanvas();
    TRect rect = GetClientRect();
    const auto bevel = [&](TPanelBevel cut) {
        if (cut == bvNone)
            return;
        const bool lowered = cut == bvLowered;
        Frame3D(canvas, rect, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                GetBevelWidth());
    };
    bevel(GetBevelOuter());
    Frame3D(canvas, rect, GetColor(), GetColor(), GetBorderWidth());
    bevel(GetBevelInner());
    // A layer that fails to draw is reported once the picture is on screen, as a view change
    // reports it once the picture is finished.
    std::exception_ptr drawingError;
    try {
        DrawStalePicture();
    } catch (...) {
        drawingError = std::current_exception();
    }
    if (!FBitmap || FBitmap->GetWidth() == 0 || FBitmap->GetHeight() == 0) {
        canvas->GetBrush()->SetColor(GetColor());
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->FillRect(rect);
    } else {
        canvas->Draw(rect.Left, rect.Top, FBitmap.get());
    }
    if (Focused())
        canvas->DrawFocusRect(rect);
    if (drawingError)
        std::rethrow_exception(drawingError);
}

TCanvas* ThsMapSurface::PictureCanvas() const
{
    return FBitmap->GetCanvas();
}

TCanvas* ThsMapSurface::GetCanvas()
{
    DrawStalePicture();
    return PictureCanvas();
}

TBitmap* ThsMapSurface::GetBitmap()
{
    DrawStalePicture();
    return FBitmap.get();
}

TFloatPoint ThsMapSurface::GetCenter() const
{
    const TFloatRect& w = FView.Window;
    return {w.Left + (w.Right - w.Left) / 2, w.Top + (w.Bottom - w.Top) / 2};
}

// ---- coordinates ---------------------------------------------------------------------------------

int ThsMapSurface::PixelX(Single x) const
{
    return ToPixel((double(x) - FView.Window.Left) * FView.XScale);
}

int ThsMapSurface::PixelY(Single y) const
{
    return ToPixel((double(FView.Window.Bottom) - y) * FView.YScale);
}

TPoint ThsMapSurface::MapPointToWindowPoint(const TFloatPoint& point) const
{
    return TPoint{PixelX(point.X), PixelY(point.Y)};
}

TFloatPoint ThsMapSurface::WindowPointToMapPoint(const TPoint& pixel) const
{
    if (FView.XScale == 0 || FView.YScale == 0)
        RaiseMapError(this, "WindowPointToMapPoint", SViewZeroScaleConvert);
    return {Single(pixel.X / double(FView.XScale) + FView.Window.Left),
            Single(FView.Window.Bottom - pixel.Y / double(FView.YScale))};
}

TPoints ThsMapSurface::MapPointsToWindowPoints(const TFloatPoints& points) const
{
    TPoints result;
    result.reserve(points.size());
    for (const TFloatPoint& p : points)
        result.push_back(MapPointToWindowPoint(p));
    return result;
}

TRect ThsMapSurface::MapRectToWindowRect(const TFloatRect& rect) const
{
    const TPoint a = MapPointToWindowPoint(rect.TopLeft());
    const TPoint b = MapPointToWindowPoint(rect.BottomRight());
    return TRect{a.X, a.Y, b.X, b.Y};
}

void ThsMapSurface::ToPixels(const TFloatPoints& points)
{
    FPixels.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        FPixels[i] = MapPointToWindowPoint(points[i]);
}

// ---- view changes --------------------------------------------------------------------------------

void ThsMapSurface::SetWindow(TFloatRect rect)
{
    NormalizeFloatRect(rect);
    if (FloatRectsEqual(rect, FView.Window))
        return;
    PushView();
    FView.Window = rect;
    CalcScale();
    NotePlacement(UnseenPlacement::Centred);
    UpdateView(true);
}

void ThsMapSurface::ScaleMap(const TFloatPoint& point, Byte mode, Single factor)
{
    if (!GetEnabled())
        return;
    if (factor == 0)
        RaiseMapError(this, "ScaleMap", SViewScaleFactorZero);
    const bool relative = mode == 1 || mode == 2;
    if (factor == 1 && relative)
        return;
    Single xScale = relative ? FView.XScale * factor : FFullXScale * factor;
    Single yScale = relative ? FView.YScale * factor : FFullYScale * factor;
    if (xScale < FFullXScale) {
        xScale = FFullXScale;
        yScale = FFullYScale;
    }
    // Checked before anything changes: a zero or broken scale never becomes the view.
    if (xScale == 0 || !std::isfinite(xScale))
        RaiseMapError(this, "ScaleMap", SViewXScaleZero);
    if (yScale == 0 || !std::isfinite(yScale))
        RaiseMapError(this, "ScaleMap", SViewYScaleZero);
    PushView();
    FView.XScale = xScale;
    FView.YScale = yScale;
    TFloatRect& w = FView.Window;
    w.Right = Single(FBitmap->GetWidth() / double(xScale) + w.Left);
    w.Bottom = Single(FBitmap->GetHeight() / double(yScale) + w.Top);
    const TFloatPoint centre = GetCenter();
    w = OffsetFloatRect(w, point.X - centre.X, point.Y - centre.Y);
    NotePlacement(UnseenPlacement::Centred);
    UpdateView(true);
}

void ThsMapSurface::CenterOn(const TFloatPoint& point)
{
    const TFloatPoint centre = GetCenter();
    if (FloatPointsEqual(point, centre))
        return;
    PushView();
    FView.Window = OffsetFloatRect(FView.Window, point.X - centre.X, point.Y - centre.Y);
    NotePlacement(UnseenPlacement::Centred);
    UpdateView(true);
}

void ThsMapSurface::ScrollBy(const TFloatPoint& delta)
{
    if (!GetEnabled())
        return;
    if (FloatIsZero(delta.X) && FloatIsZero(delta.Y))
        return;
    PushView();
    FView.Window = OffsetFloatRect(FView.Window, delta.X, delta.Y);
    NotePlacement(UnseenPlacement::Centred);
    UpdateView(true);
}

void ThsMapSurface::ScrollByPixels(const TPoint& delta)
{
    if (!GetEnabled() || FView.XScale == 0 || FView.YScale == 0)
        return;
    ScrollBy({Single(delta.X / double(FView.XScale)), Single(delta.Y / double(FView.YScale))});
}

void ThsMapSurface::ShowAllMap()
{
    // A view switched off (its page not in use) is not placed now; it shows the whole map when it
    // is next laid out, rather than the view of a map it showed before.
    if (!GetEnabled()) {
        if (FMap != nullptr)
            FUnseenPlacement = UnseenPlacement::WholeMap;
        return;
    }
    if (FMap == nullptr)
        RaiseMapError(this, "ShowAllMap", SViewNoMap);
    PushView();
    if (FitWholeMap()) {
        NotePlacement(UnseenPlacement::WholeMap);
        UpdateView(true);
    }
}

bool ThsMapSurface::FitWholeMap()
{
    if (!WholeMapWindow(FMap->GetBounds(), FView.Window, FView.XScale, FView.YScale))
        return false;
    FFullXScale = FView.XScale;
    FFullYScale = FView.YScale;
    return true;
}

void ThsMapSurface::UndoView()
{
    if (!GetEnabled() || FHistory.GetCount() == 0)
        return;
    FHistory.Pop(FView);
    FitWindowToPicture();
    NotePlacement(UnseenPlacement::Centred);
    UpdateView(true);
}

void ThsMapSurface::FitWindowToPicture()
{
    // A view kept before the window was resized covers a picture of the old size. It comes back at
    // its scale with its upper left corner where it was (the picture is drawn from there), over the
    // picture of today, so that the scale text, the centre and the mini map read the window that
    // is really shown. A window within half a pixel of the picture is left exactly as kept.
    if (FView.XScale == 0 || FView.YScale == 0)
        return;
    TFloatRect& w = FView.Window;
    const double width = FBitmap->GetWidth() / double(FView.XScale);
    const double height = FBitmap->GetHeight() / double(FView.YScale);
    if (std::abs(double(w.Right) - w.Left - width) * FView.XScale > 0.5)
        w.Right = Single(w.Left + width);
    if (std::abs(double(w.Bottom) - w.Top - height) * FView.YScale > 0.5)
        w.Top = Single(w.Bottom - height);
}

// ---- scales --------------------------------------------------------------------------------------

void ThsMapSurface::CalcScale()
{
    if (FMap == nullptr)
        return;
    const double width = double(FView.Window.Right) - FView.Window.Left;
    const double height = double(FView.Window.Bottom) - FView.Window.Top;
    FView.XScale = width != 0 && height != 0 ? Single(FBitmap->GetWidth() / width) : 1.0f;
    FView.YScale = Single(double(MapYXRatio) * FView.XScale);
}

void ThsMapSurface::CalcWindow()
{
    if (FView.XScale == 0)
        RaiseMapError(this, "CalcWindow", SViewXScaleZero);
    if (FView.YScale == 0)
        RaiseMapError(this, "CalcWindow", SViewYScaleZero);
    FView.Window.Right = Single(FBitmap->GetWidth() / double(FView.XScale) + FView.Window.Left);
    FView.Window.Bottom = Single(FBitmap->GetHeight() / double(FView.YScale) + FView.Window.Top);
}

Extended ThsMapSurface::GetScale()
{
    if (FCachedScale != -1)
        return FCachedScale;
    HDC dc = PictureCanvas()->GetHandle();
    const double millimetres = GetDeviceCaps(dc, HORZSIZE);
    const double screenPixels = GetDeviceCaps(dc, HORZRES);
    const double bitmapMillimetres =
        screenPixels == 0 ? 0.0 : double(FBitmap->GetWidth()) / FPixelRatio * millimetres / screenPixels;
    const TFloatRect& w = FView.Window;
    if (bitmapMillimetres == 0)
        FCachedScale = 0;
    else
        FCachedScale = Extended(DistanceKm({w.Left, w.Top}, {w.Right, w.Top})) * 1000000 / bitmapMillimetres;
    return FCachedScale;
}

AnsiString ThsMapSurface::GetScaleText()
{
    return ScaleTextFor(GetScale());
}

Integer ThsMapSurface::PictureSize(Integer screenPixels) const
{
    // Sizes come from the map file unchecked: a huge one stays the largest there is.
    return Integer(std::clamp<Int64>(Int64(screenPixels) * FPixelRatio, std::numeric_limits<Integer>::min(),
                                     std::numeric_limits<Integer>::max()));
}

void ThsMapSurface::SetPixelRatio(Integer ratio)
{
    ratio = std::max(ratio, 1);
    if (ratio == FPixelRatio)
        return;
    FPixelRatio = ratio;
    FCachedScale = -1;
    ApplyPen();
}

// ---- redrawing -----------------------------------------------------------------------------------

void ThsMapSurface::UpdateView(bool redraw)
{
    if (FMap == nullptr)
        return;
    if (!GetEnabled()) {
        // A switched-off view changes nothing, but a map that changed under it (a layer added or
        // removed) must not leave the old picture on screen once the view is back on.
        if (redraw)
            FPictureStale = true;
        return;
    }
    FCachedScale = -1;
    if (redraw) {
        if (DrawsLater()) {
            FPictureStale = true;
            Invalidate();
        } else {
            ClearBitmap();
            DrawPicture();
        }
    }
    if (FPaintLock > 0)
        return;
    Invalidate();
    UpdateScrollBars();
    DoChange();
}

bool ThsMapSurface::DrawsLater()
{
    // A view without a parent is a drawing surface of its own (printing): its caller wants the
    // picture, and the drawing's errors, at once.
    if (GetParent() == nullptr)
        return false;
    return !HandleAllocated() || !IsWindowVisible(GetHandle());
}

void ThsMapSurface::DrawPicture()
{
    FPictureStale = false;
    FMap->DrawOn(this);
}

void ThsMapSurface::DrawStalePicture()
{
    if (!FPictureStale)
        return;
    if (FMap == nullptr) {
        FPictureStale = false;
        return;
    }
    // A map in the middle of an update draws nothing: the older picture stays until it can.
    if (FMap->IsUpdating())
        return;
    // The view change was announced when it was made: this drawing only brings the picture up to
    // date, so the paint lock keeps it from announcing or invalidating again.
    FillBackground();
    BeginPaint();
    try {
        DrawPicture();
    } catch (...) {
        EndPaint();
        throw;
    }
    EndPaint();
}

void ThsMapSurface::FillBackground()
{
    TCanvas* canvas = PictureCanvas();
    canvas->GetBrush()->SetColor(clWindow);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(TRect{0, 0, FBitmap->GetWidth(), FBitmap->GetHeight()});
    // The canvas brush is the layer's again for the next drawing.
    ApplyBrush();
}

void ThsMapSurface::ClearBitmap()
{
    FillBackground();
    Invalidate();
}


// ---- style ---------------------------------------------------------------------------------------

void ThsMapSurface::ApplyPen()
{
    TPen* pen = PictureCanvas()->GetPen();
    pen->SetColor(FPen.Color);
    // A width of 0 draws one pixel: on a larger picture it is that line made larger too.
    pen->SetWidth(FPixelRatio == 1 ? FPen.Width : PictureSize(std::max(FPen.Width, 1)));
    pen->SetStyle(TPenStyle(std::min<Byte>(FPen.Style, 6)));
}

void ThsMapSurface::ApplyBrush()
{
    TBrush* brush = PictureCanvas()->GetBrush();
    brush->SetColor(FBrush.Color);
    brush->SetStyle(TBrushStyle(std::min<Byte>(FBrush.Style, 7)));
}

void ThsMapSurface::SetPen(const ThsPenData& pen)
{
    if (PenDataEquals(pen, FPen))
        return;
    FPen = pen;
    ApplyPen();
}

void ThsMapSurface::SetBrush(const ThsBrushData& brush)
{
    if (BrushDataEquals(brush, FBrush))
        return;
    FBrush = brush;
    ApplyBrush();
}

void ThsMapSurface::SetFont(const ThsFontData& font)
{
    if (!FontDataEquals(font, FFont))
        FFont = font;
}

TColor ThsMapSurface::GetControlFontColor() const
{
    return GetFont()->GetColor();
}

Integer ThsMapSurface::GetControlFontSize() const
{
    return GetFont()->GetSize();
}

// ---- primitives ----------------------------------------------------------------------------------

HFONT ThsMapSurface::SignFontFor(const ThsFontData& font, Integer height)
{
    if (FSignFont.Font != nullptr && FSignFont.Height == height && FontDataEquals(FSignFont.Data, font))
        return FSignFont.Font;
    if (FSignFont.Font != nullptr)
        DeleteObject(FSignFont.Font);
    FSignFont = SignFont{CreateMapFont(font, height), font, height};
    return FSignFont.Font;
}

TSize ThsMapSurface::SignExtent(HDC dc, Integer sign, const AnsiString& shown)
{
    if (FSignFont.Sign != sign) {
        FSignFont.Extent = TextSize(dc, shown);
        FSignFont.Sign = sign;
    }
    return FSignFont.Extent;
}

void ThsMapSurface::DrawPointSign(const TFloatPoint& point, Integer sign, const AnsiString& text,
                                  const ThsFontData& font, TColor color, Integer size)
{
    const TPoint p = MapPointToWindowPoint(point);
    TCanvas* canvas = GetCanvas();
    const Integer half = PictureSize(1);
    size = PictureSize(size);
    if (sign < 0) {
        canvas->Rectangle(p.X - half, p.Y - half, p.X + half, p.Y + half);
    } else {
        HDC dc = canvas->GetHandle();
        if (text.empty()) {
            const AnsiString shown(1, char(Byte(sign)));
            const HGDIOBJ oldFont = SelectObject(dc, SignFontFor(font, size));
            TextOutCentred(dc, p, shown, SignExtent(dc, sign, shown), color);
            SelectObject(dc, oldFont);
        } else {
            SelectedMapFont selected(dc, CreateMapFont(font, size));
            TextOutCentred(dc, p, text, TextSize(dc, text), color);
        }
    }
    UpdateView(false);
}

void ThsMapSurface::DrawLine(const TFloatPoint& a, const TFloatPoint& b)
{
    TCanvas* canvas = GetCanvas();
    canvas->MoveTo(PixelX(a.X), PixelY(a.Y));
    canvas->LineTo(PixelX(b.X), PixelY(b.Y));
    UpdateView(false);
}

void ThsMapSurface::DrawPolyline(const TFloatPoints& points)
{
    ToPixels(points);
    GetCanvas()->Polyline(FPixels);
    UpdateView(false);
}

void ThsMapSurface::DrawRegion(const ThsPolyPoints& parts)
{
    if (parts.empty())
        return;
    BeginPaint();
    FPixels.clear();
    FCounts.clear();
    for (const TFloatPoints& part : parts) {
        for (const TFloatPoint& p : part)
            FPixels.push_back(MapPointToWindowPoint(p));
        FCounts.push_back(int(part.size()));
    }
    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();
    // Alternate filling of all rings at once is the exclusive-or of the rings: holes and islands.
    // The fill is drawn without an outline; the rings are outlined as open lines afterwards.
    // A ring of fewer than three points encloses nothing; it is left out of the fill.
    const TPoint* fillPoints = FPixels.data();
    const int* fillCounts = FCounts.data();
    int fillRings = int(FCounts.size());
    if (std::any_of(FCounts.begin(), FCounts.end(), [](int count) { return count < 3; })) {
        FFillPixels.clear();
        FFillCounts.clear();
        std::size_t at = 0;
        for (int count : FCounts) {
            if (count >= 3) {
                FFillPixels.insert(FFillPixels.end(), FPixels.begin() + std::ptrdiff_t(at),
                                   FPixels.begin() + std::ptrdiff_t(at) + count);
                FFillCounts.push_back(count);
            }
            at += std::size_t(count);
        }
        fillPoints = FFillPixels.data();
        fillCounts = FFillCounts.data();
        fillRings = int(FFillCounts.size());
    }
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int oldMode = SetPolyFillMode(dc, ALTERNATE);
    if (FBrush.Style > bsClear && FBrush.BackColor != clNone && FBrush.BackColor != 0xFFFFFF) {
        HBRUSH back = CreateSolidBrush(ColorToRGB(FBrush.BackColor));
        const HGDIOBJ oldBrush = SelectObject(dc, back);
        if (fillRings > 0)
            PolyPolygon(dc, fillPoints, fillCounts, fillRings);
        SelectObject(dc, oldBrush);
        DeleteObject(back);
    }
    if (FBrush.Style != bsClear && fillRings > 0)
        PolyPolygon(dc, fillPoints, fillCounts, fillRings);
    SetPolyFillMode(dc, oldMode);
    SelectObject(dc, oldPen);
    std::size_t start = 0;
    for (int count : FCounts) {
        canvas->Polyline(std::span<const TPoint>(FPixels.data() + start, std::size_t(count)));
        start += std::size_t(count);
    }
    EndPaint();
    UpdateView(false);
}

void ThsMapSurface::DrawArc(const TFloatRect& rect, Single startAngle, Single endAngle)
{
    const TRect r = MapRectToWindowRect(rect);
    const double cx = r.Left + (double(r.Right) - r.Left) / 2;
    const double cy = r.Top + (double(r.Bottom) - r.Top) / 2;
    const double d = (r.Right - cx) * 2;
    const auto endPoint = [&](double angle) {
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        return TPoint{ToPixel(r.Right - d * s * s), ToPixel(cy - d * s * c)};
    };
    const TPoint start = endPoint(startAngle);
    const TPoint end = endPoint(endAngle);
    GetCanvas()->Arc(r.Left, r.Top, r.Right, r.Bottom, start.X, start.Y, end.X, end.Y);
    UpdateView(false);
}

Integer LayoutTextLines(HDC dc, const ThsFontData& font, TRect box, TLines& lines, const AnsiString& text)
{
    lines.clear();
    if (text.empty())
        return -1;
    NormalizeRect(box);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            continue;
        lines.push_back(TLineInfo{text.substr(start, i - start)});
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(TLineInfo{text.substr(start)});
    if (lines.empty())
        return -1;
    const int n = int(lines.size());
    const int lineHeight = (box.Bottom - box.Top) / n;
    const double angle = std::isfinite(font.Angle) ? std::clamp(double(font.Angle), -1e6, 1e6) : 0.0;
    const bool square = Int64(std::nearbyint(angle)) % 90 == 0;
    const Integer fontHeight = Integer(std::nearbyint(lineHeight * (square ? 0.9 : 0.8)));

    SelectedMapFont selected(dc, CreateMapFont(font, fontHeight));
    const Extended theta = -angle * std::numbers::pi / 180;
    const auto rotate = [&](double x, double y, double cx, double cy) {
        const TFloatPoints turned = RotatePoints({Single(cx), Single(cy)}, {{Single(x), Single(y)}}, theta);
        return TPoint{ToPixel(turned[0].X), ToPixel(turned[0].Y)};
    };
    for (int i = 0; i < n; ++i) {
        TLineInfo& line = lines[std::size_t(i)];
        const TSize size = TextSize(dc, line.Text);
        const int w = size.cx;
        const int h = size.cy;
        TPoint at{0, 0};
        if (i == 0) {
            switch (font.Alignment) {
            case 0:
                at = TPoint{box.Left, box.Top};
                break;
            case 1:
                at = rotate(box.Right - w, box.Top, box.Left, box.Top);
                break;
            case 2:
                at = rotate((box.Left + box.Right) / 2 - w / 2, box.Top, box.Left, box.Top);
                break;
            default:
                break;
            }
        } else {
            const TLineInfo& prev = lines[std::size_t(i - 1)];
            switch (font.Alignment) {
            case 0:
                at = rotate(prev.X, prev.Y + h, prev.X, prev.Y);
                break;
            case 1:
                at = rotate(prev.X + prev.Width - w, prev.Y + h, prev.X, prev.Y);
                break;
            case 2:
                at = rotate(prev.X + prev.Width / 2 - w / 2, prev.Y + h, prev.X, prev.Y);
                break;
            default:
                break;
            }
        }
        line.X = at.X;
        line.Y = at.Y;
        line.Width = w;
        line.Height = h;
    }
    return fontHeight;
}

Integer ThsMapSurface::ReadableTextLayout(HDC dc, const TFloatRect& rect, const AnsiString& text, TLines& lines)
{
    TRect box = MapRectToWindowRect(rect);
    NormalizeRect(box);
    // No line can get a font taller than nine tenths of the whole box, so a box that small holds
    // only texts too small to read: they are left out before any font is made or text measured.
    const Integer readable = PictureSize(kMinReadableTextHeight);
    if (std::nearbyint((box.Bottom - box.Top) * 0.9) < readable)
        return 0;
    const Integer height = LayoutTextLines(dc != nullptr ? dc : GetCanvas()->GetHandle(), FFont, box, lines, text);
    // Texts too small to read are left out: a street name of a few pixels is a smudge, not a name.
    return height < readable ? 0 : height;
}

bool ThsMapSurface::ShowsTextBlock(const TFloatRect& rect, const AnsiString& text)
{
    // Measured on the picture as it stands: asking must not draw a stale picture.
    TLines lines;
    return ReadableTextLayout(PictureCanvas()->GetHandle(), rect, text, lines) != 0;
}

void ThsMapSurface::DrawTextBlock(const TFloatRect& rect, const AnsiString& text)
{
    TLines lines;
    const Integer height = ReadableTextLayout(nullptr, rect, text, lines);
    if (height == 0)
        return;
    HDC dc = GetCanvas()->GetHandle();
    SelectedMapFont selected(dc, CreateMapFont(FFont, height));
    const bool transparent = FFont.BackColor == clNone;
    const int oldMode = SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
    const COLORREF oldBack = SetBkColor(dc, transparent ? 0xFFFFFF : ColorToRGB(FFont.BackColor));
    const COLORREF oldColor = SetTextColor(dc, ColorToRGB(FFont.Color));
    for (const TLineInfo& line : lines)
        TextOut(dc, line.X, line.Y, line.Text.data(), int(line.Text.size()));
    SetTextColor(dc, oldColor);
    SetBkColor(dc, oldBack);
    SetBkMode(dc, oldMode);
    UpdateView(false);
}

void ThsMapSurface::DrawRect(const TFloatRect& rect)
{
    TRect r = MapRectToWindowRect(rect);
    NormalizeRect(r);
    GetCanvas()->Rectangle(r);
    UpdateView(false);
}

void ThsMapSurface::DrawRoundRect(const TFloatRect& rect, Single corner)
{
    TRect r = MapRectToWindowRect(rect);
    NormalizeRect(r);
    const int c = ToPixel(corner);
    GetCanvas()->RoundRect(r.Left, r.Top, r.Right, r.Bottom, c, c);
    UpdateView(false);
}

void ThsMapSurface::DrawEllipse(const TFloatRect& rect)
{
    TRect r = MapRectToWindowRect(rect);
    NormalizeRect(r);
    GetCanvas()->Ellipse(r);
    UpdateView(false);
}

// ---- inverting outlines --------------------------------------------------------------------------

namespace {

// Puts the control canvas's pen and brush back on every path out.
class SavedPenAndBrush
{
public:
    explicit SavedPenAndBrush(TCanvas* canvas) : FCanvas(canvas)
    {
        FPen.Assign(canvas->GetPen());
        FBrush.Assign(canvas->GetBrush());
    }
    ~SavedPenAndBrush()
    {
        FCanvas->GetPen()->Assign(&FPen);
        FCanvas->GetBrush()->Assign(&FBrush);
    }
    SavedPenAndBrush(const SavedPenAndBrush&) = delete;
    SavedPenAndBrush& operator=(const SavedPenAndBrush&) = delete;

private:
    TCanvas* FCanvas;
    TPen FPen;
    TBrush FBrush;
};

} // namespace

void ThsMapSurface::DrawXorRect(const TFloatRect& rect)
{
    TCanvas* canvas = TCustomControl::GetCanvas();
    SavedPenAndBrush saved(canvas);
    canvas->GetPen()->SetColor(0xFF0000);
    canvas->GetPen()->SetWidth(1);
    canvas->GetPen()->SetStyle(psDot);
    canvas->GetPen()->SetMode(pmNot);
    canvas->GetBrush()->SetStyle(bsClear);
    TRect r = MapRectToWindowRect(rect);
    NormalizeRect(r);
    canvas->Rectangle(r);
}

void ThsMapSurface::DrawXorEllipse(const TFloatRect& rect)
{
    TCanvas* canvas = TCustomControl::GetCanvas();
    SavedPenAndBrush saved(canvas);
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetPen()->SetWidth(1);
    canvas->GetPen()->SetMode(pmNot);
    canvas->GetBrush()->SetStyle(bsClear);
    TRect r = MapRectToWindowRect(rect);
    NormalizeRect(r);
    canvas->Ellipse(r);
}

void ThsMapSurface::DrawXorArrow(const TFloatRect& rect)
{
    TCanvas* canvas = TCustomControl::GetCanvas();
    SavedPenAndBrush saved(canvas);
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetPen()->SetWidth(1);
    canvas->GetPen()->SetMode(pmNot);
    const TPoint a = MapPointToWindowPoint(rect.TopLeft());
    const TPoint b = MapPointToWindowPoint(rect.BottomRight());
    canvas->MoveTo(a.X, a.Y);
    if (a.X == b.X && a.Y == b.Y) {
        // A line leaves out its last pixel: one pixel long, it inverts just the point.
        canvas->LineTo(a.X + 1, a.Y);
        return;
    }
    canvas->LineTo(b.X, b.Y);
    const TFloatPoint u = UnitVector(a, b);
    const double turn = 10 * std::numbers::pi / 180;
    for (const double angle : {turn, -turn}) {
        const double rx = u.X * std::cos(angle) - u.Y * std::sin(angle);
        const double ry = u.X * std::sin(angle) + u.Y * std::cos(angle);
        canvas->MoveTo(ToPixel(b.X - 15 * rx), ToPixel(b.Y - 15 * ry));
        canvas->LineTo(b.X, b.Y);
    }
}
