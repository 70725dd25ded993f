/*
 * Keeps the device contexts behind HDC handles: a table of DCs, the state each one carries, and
 * the calls that read or change it. Calls that change a DC look its handle up, set the last error
 * when it is unknown, and then work on the DC's State. Each pen, brush, font, bitmap and palette
 * slot in a current or saved state counts as one selection on its object, so slot changes go
 * through Select, Save and Restore, which keep the counts level. A recorder copies the state into
 * each recorded call, and PlayRecording puts it on another DC around each replay.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/clipping.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/stock_objects.h"
#include "platform/rtl/sync.h"

namespace
{

using DcTable = HandleTable<DeviceContext, GdiHandleIds>;

// The DC table: created on first use, freed by FinalizeGdi. A plain pointer that is never freed at
// exit, so no DC outlives the object table it refers to during static destruction.
DcTable* gDCs = nullptr;

DcTable& DCs()
{
    if (!gDCs)
        gDCs = new DcTable(TheGdiHandleIds());
    return *gDCs;
}

HDC AddDC(std::unique_ptr<DeviceContext> dc)
{
    // The object stays at its address when the unique_ptr moves into the table, so this reference
    // still holds afterwards. The handle can be set only then, because it is built from the id
    // that Add answers.
    DeviceContext& added = *dc;
    added.SetHandle(HandleFromId<HDC>(DCs().Add(std::move(dc))));
    return added.Handle();
}

// Counts one use by one state slot: a brush that is selected and also sits in two saved states has
// a count of 3. A handle that finds no object is passed over.
void AddReference(HGDIOBJ handle)
{
    if (GdiObject* object = FindGdiObject(handle))
        ++object->SelectionCount;
}

void DropReference(HGDIOBJ handle)
{
    if (GdiObject* object = FindGdiObject(handle))
        if (object->SelectionCount > 0)
            --object->SelectionCount;
}

// Runs fn on the DC's state, answering fallback (and setting the last error) for a bad handle.
template <typename R, typename F>
R WithDC(HDC handle, R fallback, F fn)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return fallback;
    }
    return fn(*dc);
}

template <typename T>
T Exchange(T& field, T value)
{
    T old = field;
    field = value;
    return old;
}

// Serves the window, viewport and brush origins through a pointer to member. The old value goes to
// previous, when given, before the field changes: offsetting (10, 5) by (3, -2) reports (10, 5)
// and stores (13, 3).
BOOL MoveOrigin(HDC handle, TPoint DcState::*origin, int x, int y, bool relative, TPoint* previous)
{
    return WithDC(handle, FALSE, [&](DeviceContext& dc) {
        TPoint& field = dc.State.*origin;
        if (previous)
            *previous = field;
        field = relative ? TPoint{field.X + x, field.Y + y} : TPoint{x, y};
        return TRUE;
    });
}

BOOL ReadOrigin(HDC handle, TPoint DcState::*origin, TPoint* result)
{
    return WithDC(handle, FALSE, [&](DeviceContext& dc) {
        // A null result fails without setting the last error; only a bad handle does that here.
        if (!result)
            return FALSE;
        *result = dc.State.*origin;
        return TRUE;
    });
}

}  // namespace

void SetGdiLastError(DWORD error)
{
    SetLastError(error);
}

std::size_t LiveDeviceContextCount()
{
    // Reads gDCs itself, since DCs() would create a table just to count it.
    return gDCs ? gDCs->Size() : 0;
}

// Deleting the table destroys the DCs in it, and their destructors look up objects to drop
// references, so this must run while the object table still exists. With gDCs null again, FindDC
// finds nothing until the next DC creates a new table.
void ClearDeviceContextTable()
{
    delete gDCs;
    gDCs = nullptr;
}

// ---- DeviceContext ------------------------------------------------------------------------------

DeviceContext::DeviceContext(Kind kind, DrawingTarget* surface)
    : FKind(kind), FSurface(surface)
{
    State.Pen = GetStockObject(BLACK_PEN);
    State.Brush = GetStockObject(WHITE_BRUSH);
    State.Font = GetStockObject(SYSTEM_FONT);
    State.Palette = GetStockObject(DEFAULT_PALETTE);
    // A memory DC starts on the stock bitmap, so Target has something to look up before the caller
    // selects a bitmap.
    if (kind == Kind::Memory)
        State.Bitmap = StockBitmap();
    // Must follow the slot assignments above: the destructor drops one reference for each slot,
    // and this is where they are first counted.
    AddReferences(State);
    if (kind == Kind::Recording)
        FRecorder = std::make_unique<RecordingDevice>(*this);
}

// Gives back what the constructor, Select and Save counted: one set of references for the current
// state and one for each save never restored. Without the loop, objects in leftover saves would
// still count as selected.
DeviceContext::~DeviceContext()
{
    FRecorder.reset();
    DropReferences(State);
    for (const DcState& saved : FSaved)
        DropReferences(saved);
}

void DeviceContext::AddReferences(const DcState& state)
{
    for (HGDIOBJ h : {state.Pen, state.Brush, state.Font, state.Bitmap, state.Palette})
        AddReference(h);
}

void DeviceContext::DropReferences(const DcState& state)
{
    for (HGDIOBJ h : {state.Pen, state.Brush, state.Font, state.Bitmap, state.Palette})
        DropReference(h);
}

BitmapObject* DeviceContext::SelectedBitmap() const
{
    return FKind == Kind::Memory ? FindGdiObjectOf<BitmapObject>(State.Bitmap) : nullptr;
}

DrawingTarget* DeviceContext::Target()
{
    switch (FKind) {
    case Kind::Surface:
        return FSurface;
    case Kind::Memory:
        // Handles are never reused and a selected bitmap cannot be deleted, so the object found
        // for the selected handle holds until another handle is selected: look it up only then.
        if (State.Bitmap != FTargetBitmapHandle) {
            FBitmapTarget.Bitmap = SelectedBitmap();
            // Remembered even when the lookup found nothing, so a null answer is cached for this
            // handle too. Restore may change State.Bitmap without going through Select; comparing
            // handles on each call catches that as well.
            FTargetBitmapHandle = State.Bitmap;
        }
        return FBitmapTarget.Bitmap ? &FBitmapTarget : nullptr;
    case Kind::Recording:
        return nullptr;
    }
    return nullptr;
}

TRect DeviceContext::TargetBounds()
{
    DrawingTarget* target = Target();
    // Without a target, as on a recording DC, the bounds are empty.
    return target ? TRect{0, 0, target->Width(), target->Height()} : TRect{};
}

// Starts from the whole target and narrows it by the clip, then by the target's visible region,
// when there are such. A clip of (50, 50)-(200, 200) on a 100 x 100 target leaves (50, 50)-(100,
// 100). Without a target the region is empty, so clipping.cpp handles recording DCs before it
// calls this.
Region DeviceContext::DrawableRegion()
{
    DrawingTarget* target = Target();
    if (!target)
        return {};
    Region area(TRect{0, 0, target->Width(), target->Height()});
    if (State.Clip)
        area = Region::Combine(area, *State.Clip, RGN_AND);
    if (const Region* visible = target->VisibleRegion())
        area = Region::Combine(area, *visible, RGN_AND);
    return area;
}

// Moves one selection count from the old object to the new one. Selecting the handle already in
// the slot changes nothing. Callers must have checked that the handle's type fits the slot,
// because nothing here does.
HGDIOBJ DeviceContext::Select(HGDIOBJ& slot, HGDIOBJ handle)
{
    const HGDIOBJ old = slot;
    if (old == handle)
        return old;
    AddReference(handle);
    DropReference(old);
    slot = handle;
    return old;
}

// The copy on the stack holds references of its own, so an object stays counted while a save names
// it, even after another is selected. The answer is the save's number, 1 for the first. The
// separate SavedClips stack of SaveClip is not part of this.
int DeviceContext::Save()
{
    FSaved.push_back(State);
    AddReferences(State);
    return static_cast<int>(FSaved.size());
}

// Goes back to one save and discards it along with the later ones. With three saves, level -1
// means save 3 and level 1 means save 1; 0, 4 and -4 fail and leave the state as it was.
bool DeviceContext::Restore(int level)
{
    const int count = static_cast<int>(FSaved.size());
    // Negative levels count back from the latest save; positive ones name the save's number.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return false;
    // The current state's references go before it is overwritten, since its handles are lost after
    // that.
    DropReferences(State);
    State = FSaved[target - 1];  // its references move with it
    // Saves above the restored one are thrown away, so their references are dropped. Restoring
    // save 1 of 3 drops those of saves 2 and 3, while save 1's now belong to State.
    for (int i = target; i < count; ++i)
        DropReferences(FSaved[i]);
    FSaved.resize(target - 1);
    return true;
}

void DeviceContext::AttachRecorder()
{
    // A second call keeps the recorder already there, together with the calls it has collected.
    if (!FRecorder)
        FRecorder = std::make_unique<RecordingDevice>(*this);
}

DeviceContext* FindDCOrFail(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        SetGdiLastError(kGdiErrorInvalidHandle);
    return dc;
}

// Leaves the last error alone, so callers that report a bad handle set it themselves or use
// FindDCOrFail. A missing table is the same as an unknown handle.
DeviceContext* FindDC(HDC handle)
{
    if (!handle || !gDCs)
        return nullptr;
    return gDCs->Find(IdFromHandle(handle));
}

// ---- Recording ----------------------------------------------------------------------------------

RecordingHolds::~RecordingHolds()
{
    for (HGDIOBJ object : FObjects)
        ReleaseGdiObject(object);
}

// Takes one hold per object however many calls use it, so the destructor's single release for each
// entry matches. Stock objects and handles that find nothing are not held.
void RecordingHolds::Hold(HGDIOBJ object)
{
    for (HGDIOBJ held : FObjects)
        if (held == object)
            return;
    GdiObject* found = FindGdiObject(object);
    if (!found || found->IsStock)
        return;
    HoldGdiObject(object);
    FObjects.push_back(object);
}

RecordingDevice::~RecordingDevice() = default;

// Completes a call with a snapshot of the owner's state at this moment, so later changes to the DC
// do not alter calls already recorded. Pen, brush and font are filled in only where the call left
// them null; colours, modes, positions and clip are overwritten.
void RecordingDevice::Add(RecordedCall call)
{
    const DcState& state = FOwner.State;
    // A call that names its own object (FillRect's brush) keeps it; the rest take the selection.
    if (!call.Pen)
        call.Pen = state.Pen;
    if (!call.Brush)
        call.Brush = state.Brush;
    if (!call.Font)
        call.Font = state.Font;
    call.TextColor = state.TextColor;
    call.BkColor = state.BkColor;
    call.BkMode = state.BkMode;
    call.Rop2 = state.Rop2;
    call.TextAlign = state.TextAlign;
    call.PolyFillMode = state.PolyFillMode;
    call.StretchMode = state.StretchMode;
    call.ArcDirection = state.ArcDirection;
    call.CharacterExtra = state.CharacterExtra;
    call.JustificationExtra = state.JustificationExtra;
    call.JustificationBreaks = state.JustificationBreaks;
    call.CurrentPosition = state.CurrentPosition;
    call.BrushOrigin = state.BrushOrigin;
    // Both origins are folded into one shift: viewport (30, 10) with window (10, 0) gives (20,
    // 10). PlayRecording adds it to the target's viewport origin.
    call.Offset = {state.ViewportOrigin.X - state.WindowOrigin.X, state.ViewportOrigin.Y - state.WindowOrigin.Y};
    call.Clip = state.Clip;
    // Text calls are numbered 0, 1, 2 in order of recording, and the others get -1. Take starts
    // the count again.
    call.TextIndex = call.IsTextOutput ? FTextCount++ : -1;
    // Made with the first call, and again for the first call after Take, so each recording taken
    // has holds of its own.
    if (!FRecording.Holds)
        FRecording.Holds = std::make_shared<RecordingHolds>();
    for (HGDIOBJ h : {call.Pen, call.Brush, call.Font})
        FRecording.Holds->Hold(h);
    FRecording.Calls.push_back(std::move(call));
}

// Hands over the calls with their holds and leaves the recorder empty but attached. The DC's state
// is not reset, so the next calls still record the current selections and colours.
Recording RecordingDevice::Take()
{
    Recording result = std::move(FRecording);
    FRecording = {};
    FTextCount = 0;
    return result;
}

HDC CreateRecordingDC()
{
    return AddDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Recording, nullptr));
}

Recording TakeRecording(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    // A DC that exists but has no recorder is reported as an invalid handle too.
    if (!dc || !dc->Recorder()) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return {};
    }
    return dc->Recorder()->Take();
}

// The recording still belongs to the DC: the pointer must not be used after the DC is deleted, and
// Take empties what it points to. Answers nullptr, without setting the last error, for a bad
// handle or a DC with no recorder.
const Recording* PeekRecording(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc && dc->Recorder() ? &dc->Recorder()->Calls() : nullptr;
}

BOOL IsRecordingDC(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc && dc->IsRecordingOnly() ? TRUE : FALSE;
}

BOOL AttachRecorder(HDC handle)
{
    return WithDC(handle, FALSE, [](DeviceContext& dc) {
        dc.AttachRecorder();
        return TRUE;
    });
}

// Replays the calls in order, each between its own Save and Restore, so no call's state reaches
// the next one or remains on the target. Calls without a Replay function are skipped.
BOOL PlayRecording(HDC target, const Recording& recording)
{
    DeviceContext* dc = FindDC(target);
    if (!dc) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    for (const RecordedCall& call : recording.Calls) {
        if (!call.Replay)
            continue;
        const int level = dc->Save();
        DcState& state = dc->State;
        // Goes through Select so that the selection counts stay right for the Restore below. A
        // handle that finds no object leaves the target's own selection in place.
        for (auto [slot, handle] : {std::pair{&state.Pen, call.Pen}, std::pair{&state.Brush, call.Brush},
                                    std::pair{&state.Font, call.Font}})
            if (FindGdiObject(handle))
                dc->Select(*slot, handle);
        state.TextColor = call.TextColor;
        state.BkColor = call.BkColor;
        state.BkMode = call.BkMode;
        state.Rop2 = call.Rop2;
        state.TextAlign = call.TextAlign;
        state.PolyFillMode = call.PolyFillMode;
        state.StretchMode = call.StretchMode;
        state.ArcDirection = call.ArcDirection;
        state.CharacterExtra = call.CharacterExtra;
        state.JustificationExtra = call.JustificationExtra;
        state.JustificationBreaks = call.JustificationBreaks;
        state.CurrentPosition = call.CurrentPosition;
        state.BrushOrigin = call.BrushOrigin;
        // The recorded clip is in the recorder's device coordinates, which already include
        // call.Offset, so it moves only by the target's own origins. This must come before the
        // offset is added to the viewport: with a recorded offset of 5 and a target origin of 100,
        // the drawing shifts by 105 but the clip by 100. It can only narrow a clip the target
        // already has.
        if (call.Clip) {
            Region clip = *call.Clip;
            clip.Offset(state.ViewportOrigin.X - state.WindowOrigin.X, state.ViewportOrigin.Y - state.WindowOrigin.Y);
            state.Clip = state.Clip ? Region::Combine(*state.Clip, clip, RGN_AND) : clip;
        }
        state.ViewportOrigin.X += call.Offset.X;
        state.ViewportOrigin.Y += call.Offset.Y;
        call.Replay(target);
        // FindDC again: a replayed call cannot delete the DC, but the table may have grown.
        if (DeviceContext* again = FindDC(target))
            again->Restore(level);
        else
            return FALSE;
    }
    return TRUE;
}

// ---- Creation -----------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC dc)
{
    // The argument is only checked, and null is accepted. Nothing is copied from that DC; the new
    // one starts with stock objects.
    if (dc && !FindDC(dc)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    return AddDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, nullptr));
}

// The DC keeps the bare pointer and does not delete the surface, so the surface must live as long
// as the DC does.
HDC CreateSurfaceDC(DrawingTarget* surface)
{
    if (!surface) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return AddDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Surface, surface));
}

BOOL DeleteDC(HDC handle)
{
    if (!FindDC(handle)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    // FindDC found the handle, so gDCs is known to exist here.
    gDCs->Take(IdFromHandle(handle));
    return TRUE;
}

HDC CreateDC(const char* driver, const char* /*device*/, const char* /*output*/, const void* /*initData*/)
{
    const std::string name = driver ? driver : "";
    // Only these two spellings are accepted; "Display" fails, and so does a null driver, which
    // counts as an empty name. The other arguments are ignored.
    if (name != "DISPLAY" && name != "display") {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return CreateSurfaceDC(&VirtualScreenSurface());
}

HDC GetScreenDC()
{
    // Each call makes a new DC with its own state, but they all draw on the same screen surface.
    // The caller ends each one with DeleteDC.
    return CreateSurfaceDC(&VirtualScreenSurface());
}

// ---- Objects and saved state --------------------------------------------------------------------

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    return WithDC(handle, HGDIOBJ(nullptr), [&](DeviceContext& dc) -> HGDIOBJ {
        switch (type) {
        case OBJ_PEN:
        case OBJ_EXTPEN: return dc.State.Pen;
        case OBJ_BRUSH: return dc.State.Brush;
        case OBJ_FONT: return dc.State.Font;
        case OBJ_BITMAP: return dc.State.Bitmap;
        case OBJ_PAL: return dc.State.Palette;
        }
        // The handle was good but the type names no slot, so this is a parameter error rather than
        // a handle error.
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    });
}

int SaveDC(HDC handle)
{
    return WithDC(handle, 0, [](DeviceContext& dc) { return dc.Save(); });
}

BOOL RestoreDC(HDC handle, int savedDC)
{
    return WithDC(handle, FALSE, [&](DeviceContext& dc) {
        if (dc.Restore(savedDC))
            return TRUE;
        SetGdiLastError(kGdiErrorInvalidParameter);
        return FALSE;
    });
}

// ---- Colours, modes and text state --------------------------------------------------------------

namespace
{

// Palette-relative and palette-index colours (high byte 1 or 2) are plain RGB on our device.
COLORREF PlainColor(COLORREF color)
{
    // Clears the high byte, so 0x02FF8040 is stored as 0x00FF8040. A stored colour therefore
    // cannot be mistaken for CLR_INVALID, the answer for a bad handle.
    return color & 0x00FFFFFF;
}

template <typename T>
T SetField(HDC handle, T DcState::*field, T value, T fallback)
{
    return WithDC(handle, fallback, [&](DeviceContext& dc) { return Exchange(dc.State.*field, value); });
}

template <typename T>
T GetField(HDC handle, T DcState::*field, T fallback)
{
    return WithDC(handle, fallback, [&](DeviceContext& dc) { return dc.State.*field; });
}

// Accepts low to high, both included, and answers the previous value, or 0 on failure. The range
// is checked before the handle, so a bad mode on a bad handle reports a parameter error.
template <typename T>
T SetChecked(HDC handle, T DcState::*field, T value, T low, T high)
{
    if (value < low || value > high) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return 0;
    }
    return SetField(handle, field, value, T(0));
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return SetField(dc, &DcState::TextColor, PlainColor(color), CLR_INVALID);
}

COLORREF GetTextColor(HDC dc)
{
    return GetField(dc, &DcState::TextColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return SetField(dc, &DcState::BkColor, PlainColor(color), CLR_INVALID);
}

COLORREF GetBkColor(HDC dc)
{
    return GetField(dc, &DcState::BkColor, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode)
{
    return SetChecked(dc, &DcState::BkMode, mode, TRANSPARENT, OPAQUE);
}

int GetBkMode(HDC dc)
{
    return GetField(dc, &DcState::BkMode, 0);
}

int SetROP2(HDC dc, int mode)
{
    return SetChecked(dc, &DcState::Rop2, mode, R2_BLACK, R2_WHITE);
}

int GetROP2(HDC dc)
{
    return GetField(dc, &DcState::Rop2, 0);
}

int SetStretchBltMode(HDC dc, int mode)
{
    return SetChecked(dc, &DcState::StretchMode, mode, BLACKONWHITE, HALFTONE);
}

int GetStretchBltMode(HDC dc)
{
    return GetField(dc, &DcState::StretchMode, 0);
}

int SetPolyFillMode(HDC dc, int mode)
{
    return SetChecked(dc, &DcState::PolyFillMode, mode, ALTERNATE, WINDING);
}

int GetPolyFillMode(HDC dc)
{
    return GetField(dc, &DcState::PolyFillMode, 0);
}

int SetMapMode(HDC dc, int mode)
{
    return SetChecked(dc, &DcState::MapMode, mode, MM_TEXT, MM_ANISOTROPIC);
}

int GetMapMode(HDC dc)
{
    return GetField(dc, &DcState::MapMode, 0);
}

int SetArcDirection(HDC dc, int direction)
{
    return SetChecked(dc, &DcState::ArcDirection, direction, AD_COUNTERCLOCKWISE, AD_CLOCKWISE);
}

int GetArcDirection(HDC dc)
{
    return GetField(dc, &DcState::ArcDirection, 0);
}

UINT SetTextAlign(HDC dc, UINT align)
{
    // The flags are stored unchecked. Failure is all bits set because 0 is a valid alignment.
    return SetField(dc, &DcState::TextAlign, align, UINT(0xFFFFFFFF));
}

UINT GetTextAlign(HDC dc)
{
    return GetField(dc, &DcState::TextAlign, UINT(0xFFFFFFFF));
}

int SetTextCharacterExtra(HDC dc, int extra)
{
    // Failure is the lowest int, since 0 and small negative spacings are values a caller may have
    // set.
    return SetField(dc, &DcState::CharacterExtra, extra, int(0x80000000));
}

int GetTextCharacterExtra(HDC dc)
{
    return GetField(dc, &DcState::CharacterExtra, int(0x80000000));
}

BOOL SetTextJustification(HDC handle, int breakExtra, int breakCount)
{
    return WithDC(handle, FALSE, [&](DeviceContext& dc) {
        // A zero count switches justification off, whatever the extra.
        dc.State.JustificationExtra = breakCount > 0 ? breakExtra : 0;
        // A negative count is treated as zero, so the stored extra is nonzero only together with a
        // positive break count.
        dc.State.JustificationBreaks = breakCount > 0 ? breakCount : 0;
        return TRUE;
    });
}

// ---- Origins ------------------------------------------------------------------------------------

BOOL SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    return MoveOrigin(dc, &DcState::WindowOrigin, x, y, false, previous);
}

BOOL GetWindowOrgEx(HDC dc, TPoint* origin)
{
    return ReadOrigin(dc, &DcState::WindowOrigin, origin);
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* previous)
{
    return MoveOrigin(dc, &DcState::WindowOrigin, dx, dy, true, previous);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    return MoveOrigin(dc, &DcState::ViewportOrigin, x, y, false, previous);
}

BOOL GetViewportOrgEx(HDC dc, TPoint* origin)
{
    return ReadOrigin(dc, &DcState::ViewportOrigin, origin);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous)
{
    return MoveOrigin(dc, &DcState::ViewportOrigin, dx, dy, true, previous);
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    return MoveOrigin(dc, &DcState::BrushOrigin, x, y, false, previous);
}

BOOL GetBrushOrgEx(HDC dc, TPoint* origin)
{
    return ReadOrigin(dc, &DcState::BrushOrigin, origin);
}

BOOL GetCurrentPositionEx(HDC dc, TPoint* position)
{
    return ReadOrigin(dc, &DcState::CurrentPosition, position);
}

BOOL LPtoDP(HDC handle, TPoint* points, int count)
{
    return WithDC(handle, FALSE, [&](DeviceContext& dc) {
        // A count of 0 succeeds even with null points. Bad arguments are refused before a point is
        // changed; good ones are converted in place.
        if (count < 0 || (count > 0 && !points))
            return FALSE;
        for (int i = 0; i < count; ++i)
            points[i] = dc.LogicalToDevice(points[i]);
        return TRUE;
    });
}

BOOL DPtoLP(HDC handle, TPoint* points, int count)
{
    return WithDC(handle, FALSE, [&](DeviceContext& dc) {
        if (count < 0 || (count > 0 && !points))
            return FALSE;
        for (int i = 0; i < count; ++i)
            points[i] = dc.DeviceToLogical(points[i]);
        return TRUE;
    });
}

// ---- SelectObject -------------------------------------------------------------------------------

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    DeviceContext* dc = FindDC(handle);
    GdiObject* found = FindGdiObject(object);
    if (!dc || !found) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    DcState& state = dc->State;
    switch (found->ObjectType()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->Select(state.Pen, object);
    case OBJ_BRUSH: return dc->Select(state.Brush, object);
    case OBJ_FONT: return dc->Select(state.Font, object);
    case OBJ_PAL: return dc->Select(state.Palette, object);
    case OBJ_BITMAP:
        // Only memory DCs hold bitmaps.
        if (dc->GetKind() != DeviceContext::Kind::Memory) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return nullptr;
        }
        return dc->Select(state.Bitmap, object);
    case OBJ_REGION: {
        // Selecting a region sets a copy of it as the clip and answers the clip's complexity.
        const int complexity = SelectClipRgn(handle, static_cast<HRGN>(object));
        // This is a number in a handle's type, not an object to select back later. The region
        // itself gets no selection count, since the DC keeps only a copy.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(complexity));
    }
    }
    SetGdiLastError(kGdiErrorInvalidParameter);
    return nullptr;
}
