#pragma once

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/region.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeviceContext;
class RealizedFont;

// The colour answer of a failed colour query (GetPixel outside the clip, a bad DC).
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// ROP2 mixes of pen and brush with the destination.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Stretch modes.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Mapping modes; only MM_TEXT changes nothing, and it is the only one drawing honours.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Arc directions.
inline constexpr int AD_COUNTERCLOCKWISE = 1;
inline constexpr int AD_CLOCKWISE = 2;

// GetCurrentObject kinds are the OBJ_ values of gdi_object.h.

// One line of text offered to a device that keeps text as text (a PDF page) before its glyphs
// are painted as pixels.
struct TextRun
{
    const RealizedFont* Font = nullptr;
    std::string_view Text{};         // CP1251, or symbol codes for a symbol font
    const int* Advances = nullptr;   // one per character, device pixels
    double OriginX = 0;              // the first glyph's origin on the baseline, device pixels
    double OriginY = 0;
    COLORREF Color = 0;
    TRect Limit{};                   // the ETO_CLIPPED rectangle, or far beyond any page
    const Region* Clip = nullptr;    // the DC's clip in device pixels; nullptr for none
    // What the pixel path paints around the glyphs, for a device that draws no pixels of its own.
    const TRect* Opaque = nullptr;   // the ETO_OPAQUE rectangle in device pixels
    COLORREF BkColor = 0;
    bool Background = false;         // OPAQUE mode: the text's cells in the background colour
    int PrefixIndex = -1;            // the character underlined as the keyboard prefix
    bool PrefixOnly = false;         // only the prefix underline shows, not the glyphs
};

// Where a DC draws when no bitmap is selected into it: a window's client area, the virtual
// screen, a printer page. platform/user plugs its window surfaces in through this interface.
// BeginDraw answers the pixels of the device area: (0, 0) is the DC's device origin and the view's
// size is the device area's size (a window surface answers a view into its client area). Every
// BeginDraw is paired with EndDraw(changed).
class DrawingTarget
{
public:
    virtual ~DrawingTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual PixelView BeginDraw() = 0;
    virtual void EndDraw(bool changed) = 0;
    // The part of the device area that may be drawn on (a window overlapped by others), in device
    // coordinates; nullptr means all of it.
    virtual const Region* VisibleRegion() const { return nullptr; }
    virtual int BitsPerPixel() const { return 32; }
    // A device with its own answers to GetDeviceCaps (a printer page) sets value and answers true;
    // otherwise the virtual screen answers.
    virtual bool QueryDeviceCaps(int /*index*/, int& /*value*/) const { return false; }
    // A device that keeps text as text draws the run's glyphs itself and answers true; the glyph
    // pixels are then left out (backgrounds, underlines and strike-outs are still painted when
    // the device offers pixels). It is offered the run before BeginDraw, so a device that keeps
    // no pixels at all (a PDF page without its raster twin) still receives every line.
    virtual bool DrawTextRun(const TextRun& /*run*/) { return false; }
};

// One call kept by a recording DC. Add fills the snapshot of the DC's state (selected objects,
// colours, modes) so that replay draws with what was selected at the time.
struct RecordedCall
{
    // Every member has an initialiser so that designated initialisers may name only some of them.
    std::string Function{};       // the public function's name, "LineTo", "TextOut", ...
    std::vector<TPoint> Points{}; // logical coordinates as passed
    TRect Rect{};                 // logical rectangle, when the call has one
    AnsiString Text{};            // text of text output calls
    std::vector<long> Values{};   // the other arguments in order (flags, counts, colours, ...)
    bool IsTextOutput = false;    // numbered among the text records when true
    // Calls the same public function on the target DC; the state snapshot is selected first.
    std::function<void(HDC)> Replay{};

    // Filled by RecordingDevice::Add; objects the caller sets (FillRect's brush) are kept.
    int TextIndex = -1;           // 0, 1, 2 ... over the text output records of one recording
    HGDIOBJ Pen = nullptr;
    HGDIOBJ Brush = nullptr;
    HGDIOBJ Font = nullptr;
    COLORREF TextColor = 0;
    COLORREF BkColor = 0;
    int BkMode = 0;
    int Rop2 = 0;
    UINT TextAlign = 0;
    int PolyFillMode = 0;
    int StretchMode = 0;
    int ArcDirection = 0;
    int CharacterExtra = 0;
    int JustificationExtra = 0;
    int JustificationBreaks = 0;
    TPoint CurrentPosition{};
    TPoint BrushOrigin{};
    TPoint Offset{};              // viewport origin minus window origin at the time
    std::optional<Region> Clip{}; // the recording DC's clip at the time, in its device pixels
};

// Pens, brushes and fonts a recording names stay alive while any copy of it does, even when the
// caller deletes them after drawing; they go when the last copy goes.
class RecordingHolds
{
public:
    RecordingHolds() = default;
    ~RecordingHolds();
    RecordingHolds(const RecordingHolds&) = delete;
    RecordingHolds& operator=(const RecordingHolds&) = delete;
    void Hold(HGDIOBJ object);

private:
    std::vector<HGDIOBJ> FObjects;
};

struct Recording
{
    std::vector<RecordedCall> Calls;
    // Shared: copies of one recording replay the same objects.
    std::shared_ptr<RecordingHolds> Holds;
};

// Keeps the calls made on one DC. It holds its own references to the pens, brushes and fonts
// the calls name, so deleting them after drawing does not spoil the replay.
class RecordingDevice
{
public:
    explicit RecordingDevice(DeviceContext& owner) : FOwner(owner) {}
    ~RecordingDevice();
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    void Add(RecordedCall call);
    const Recording& Calls() const { return FRecording; }
    Recording Take();

private:
    DeviceContext& FOwner;
    Recording FRecording;
    int FTextCount = 0;
};

// The drawing state SaveDC keeps and RestoreDC brings back. Handles selected here count as
// selected (SelectionCount), so an object kept only by a saved state is not deleted under it.
struct DcState
{
    HGDIOBJ Pen = nullptr;
    HGDIOBJ Brush = nullptr;
    HGDIOBJ Font = nullptr;
    HGDIOBJ Bitmap = nullptr;
    HGDIOBJ Palette = nullptr;

    COLORREF TextColor = 0x000000;
    COLORREF BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    UINT TextAlign = 0;
    int Rop2 = R2_COPYPEN;
    int StretchMode = BLACKONWHITE;
    int PolyFillMode = ALTERNATE;
    int MapMode = MM_TEXT;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    TPoint BrushOrigin{};
    TPoint CurrentPosition{};      // logical
    int CharacterExtra = 0;        // pixels added after each glyph
    int JustificationExtra = 0;    // pixels spread over the break characters
    int JustificationBreaks = 0;
    TPoint WindowOrigin{};
    TPoint ViewportOrigin{};
    std::optional<Region> Clip;    // device coordinates; none means the whole target
};

// A device context. The drawing files reach it by FindDC(hdc); its state is plain data they read
// and write, the selection and saved-state bookkeeping go through its functions.
class DeviceContext
{
public:
    enum class Kind
    {
        Memory,      // draws on its selected bitmap
        Surface,     // draws on a DrawingTarget: window, screen, printer page
        Recording,   // draws nothing, keeps the calls
    };

    DeviceContext(Kind kind, DrawingTarget* surface);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind GetKind() const { return FKind; }
    HDC Handle() const { return FHandle; }
    // Given by the DC table as the DC is added to it.
    void SetHandle(HDC handle) { FHandle = handle; }

    DcState State;
    // Clips kept by SaveClip for RestoreClip, apart from the states SaveDC keeps: the first
    // SavedClipDepth entries. The entries past them keep their lists' storage for the next save,
    // so that saving and restoring a clip around a piece of drawing allocates nothing.
    struct SavedClip
    {
        bool HasClip = false;
        Region Clip;
    };
    std::vector<SavedClip> SavedClips;
    std::size_t SavedClipDepth = 0;

    // Where drawing goes: the surface, or the selected bitmap of a memory DC; nullptr for a
    // recording DC and for a memory DC whose bitmap is gone.
    DrawingTarget* Target();
    BitmapObject* SelectedBitmap() const;
    // The target's size as a device rectangle {0, 0, w, h}; empty without a target.
    TRect TargetBounds();
    // Where drawing may reach, in device pixels: the target within the clip and the target's
    // visible region. The same pixels ForEachClipRect visits, as one region for point lookups.
    Region DrawableRegion();

    // Logical to device: MM_TEXT, so only the two origins move points. Results are held within
    // +-2^29 so that the pixel code can take widths and add pen widths without overflow.
    TPoint LogicalToDevice(const TPoint& point) const
    {
        return {ClampCoordinate(static_cast<long long>(point.X) - State.WindowOrigin.X + State.ViewportOrigin.X),
                ClampCoordinate(static_cast<long long>(point.Y) - State.WindowOrigin.Y + State.ViewportOrigin.Y)};
    }
    static int ClampCoordinate(long long value)
    {
        constexpr long long kLimit = 1LL << 29;
        return static_cast<int>(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
    }
    TRect LogicalToDeviceRect(const TRect& rect) const
    {
        const TPoint a = LogicalToDevice(rect.TopLeft());
        const TPoint b = LogicalToDevice(rect.BottomRight());
        return {a.X, a.Y, b.X, b.Y};
    }
    TPoint DeviceToLogical(const TPoint& point) const
    {
        return {ClampCoordinate(static_cast<long long>(point.X) + State.WindowOrigin.X - State.ViewportOrigin.X),
                ClampCoordinate(static_cast<long long>(point.Y) + State.WindowOrigin.Y - State.ViewportOrigin.Y)};
    }

    // Selects a handle into the state slot of its kind, keeping the selection counts right;
    // answers the handle it replaced.
    HGDIOBJ Select(HGDIOBJ& slot, HGDIOBJ handle);

    // SaveDC / RestoreDC. Levels count from 1; RestoreDC(-1) is the latest save.
    int Save();
    bool Restore(int level);
    int SaveLevel() const { return static_cast<int>(FSaved.size()); }

    // The recorder of a recording DC, or one attached to a drawing DC by tests.
    RecordingDevice* Recorder() const { return FRecorder.get(); }
    bool IsRecordingOnly() const { return FKind == Kind::Recording; }
    void AttachRecorder();

    // A path under construction (BeginPath .. EndPath): figures of device points.
    struct PathData
    {
        bool IsOpen = false;       // between BeginPath and EndPath
        bool IsDone = false;       // EndPath reached, ready for PathToRegion / StrokePath
        std::vector<std::vector<TPoint>> Figures;
        std::vector<bool> Closed;  // one per figure
    };
    PathData Path;

private:
    void AddReferences(const DcState& state);
    void DropReferences(const DcState& state);

    Kind FKind;
    HDC FHandle = nullptr;
    DrawingTarget* FSurface = nullptr;
    std::vector<DcState> FSaved;
    std::unique_ptr<RecordingDevice> FRecorder;

    // Makes the selected bitmap look like a target.
    class BitmapTarget : public DrawingTarget
    {
    public:
        BitmapObject* Bitmap = nullptr;
        int Width() const override { return Bitmap->Width(); }
        int Height() const override { return Bitmap->Height(); }
        PixelView BeginDraw() override { return Bitmap->BeginDraw(); }
        void EndDraw(bool changed) override { Bitmap->EndDraw(changed); }
        int BitsPerPixel() const override { return Bitmap->BitsPerPixel(); }
    };
    BitmapTarget FBitmapTarget;
    HGDIOBJ FTargetBitmapHandle = nullptr;  // the handle FBitmapTarget.Bitmap was found for
};

// nullptr for a stale or foreign handle.
DeviceContext* FindDC(HDC dc);

// Sets the thread's last error (GetLastError) for a failing Windows-shaped call; never throws.
inline constexpr DWORD kGdiErrorInvalidHandle = 6;
inline constexpr DWORD kGdiErrorInvalidParameter = 87;
void SetGdiLastError(DWORD error);

// FindDC for the Windows-shaped functions: a bad handle also sets the last error.
DeviceContext* FindDCOrFail(HDC dc);

// Calls fn(const TRect&) with each device rectangle where deviceRect may be drawn: deviceRect
// intersected with the clip, the target's visible region and the target's bounds, top to bottom,
// left to right. Every pixel writer goes through here.
template <typename F>
void ForEachClipRect(DeviceContext& dc, const TRect& deviceRect, F fn)
{
    DrawingTarget* target = dc.Target();
    if (!target)
        return;
    TRect area;
    if (!IntersectRect(area, deviceRect, TRect{0, 0, target->Width(), target->Height()}))
        return;
    const Region* visible = target->VisibleRegion();
    auto withVisible = [&](const TRect& rect) {
        if (!visible) {
            fn(rect);
            return;
        }
        for (const TRect& v : visible->Rects()) {
            TRect piece;
            if (IntersectRect(piece, rect, v))
                fn(piece);
        }
    };
    if (!dc.State.Clip) {
        withVisible(area);
        return;
    }
    for (const TRect& c : dc.State.Clip->Rects()) {
        if (c.Top >= area.Bottom)
            break;
        TRect piece;
        if (IntersectRect(piece, area, c))
            withVisible(piece);
    }
}

// Pairs the target's BeginDraw/EndDraw for one drawing call. IsValid is false without a target.
// The pixels count as changed only after MarkChanged.
class DrawScope
{
public:
    explicit DrawScope(DeviceContext& dc) : FTarget(dc.Target())
    {
        if (FTarget)
            FView = FTarget->BeginDraw();
    }
    ~DrawScope()
    {
        if (FTarget)
            FTarget->EndDraw(FChanged);
    }
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

    bool IsValid() const { return FTarget != nullptr && FView.Pixels != nullptr; }
    const PixelView& View() const { return FView; }
    void MarkChanged() { FChanged = true; }

private:
    DrawingTarget* FTarget;
    PixelView FView;
    bool FChanged = false;
};

// Creation and deletion. CreateCompatibleDC(nullptr) and CreateCompatibleDC(dc) both answer a
// memory DC with the stock 1x1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A DC over a surface owned by the caller (platform/user's windows); the surface must outlive it.
HDC CreateSurfaceDC(DrawingTarget* surface);
// GetDC(nullptr) and CreateDC("DISPLAY") answer a DC over the virtual screen. GetScreenDC makes a
// new one at every call, which its caller frees with DeleteDC.
HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData);
HDC GetScreenDC();
DrawingTarget& VirtualScreenSurface();

// Recording.
HDC CreateRecordingDC();
Recording TakeRecording(HDC dc);
const Recording* PeekRecording(HDC dc);
BOOL IsRecordingDC(HDC dc);
BOOL AttachRecorder(HDC dc);
// Replays each call on target with its state snapshot selected and its clip (moved by the
// target's origins) added to the target's; the target's own state is restored afterwards.
BOOL PlayRecording(HDC target, const Recording& recording);

// Objects.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC);

// Colours, modes and text state.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
int SetArcDirection(HDC dc, int direction);
int GetArcDirection(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount);

// Origins.
BOOL SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous);
BOOL GetWindowOrgEx(HDC dc, TPoint* origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous);
BOOL GetViewportOrgEx(HDC dc, TPoint* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous);
BOOL SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous);
BOOL GetBrushOrgEx(HDC dc, TPoint* origin);
BOOL GetCurrentPositionEx(HDC dc, TPoint* position);
BOOL LPtoDP(HDC dc, TPoint* points, int count);
BOOL DPtoLP(HDC dc, TPoint* points, int count);
