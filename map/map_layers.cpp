/*
 * Holds map objects in a list that can sort them by bounds and keep their union, and holds the
 * style settings shared by the layers. An object layer joins the two, and its stream is the style
 * header followed by the objects. An owned object reports its changes to its list, which then
 * drops its sorted mark and recomputes the union. DrawLayer puts the layer's style on the surface
 * and lets the layer draw its objects; the list uses the sorted order, when it holds, to stop at
 * the right edge of the window.
 */
#include "map/map_layers.h"

#include "map/map_stream.h"
#include "map/map_strings.h"
#include "map/map_surface.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/verify.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_CLASS(ThsMapObjectList)
IMPLEMENT_CLASS(ThsMapCustomLayer)
IMPLEMENT_CLASS(ThsMapLayer)

namespace {

// The smallest object body in a list stream: kind byte, id, empty part count and flag of a
// polyline. A count that could not fit at this size is refused before anything is allocated.
constexpr Int64 kMinObjectBytes = 10;

// Slots added beyond a requested count, so that a list filled one by one grows rarely.
constexpr Integer kCapacitySlack = 500;

// Sort keys: a NaN coordinate sorts after every number, so the order stays strict and weak.
Single SortKey(Single value)
{
    return std::isnan(value) ? std::numeric_limits<Single>::infinity() : value;
}

// Left decides first, and the binary search in LastCandidate relies on that; Right, Top and Bottom
// only break ties. Of two objects with Left 5, the one with Right 7 stands before the one with
// Right 9.
bool BoundsLess(const TFloatRect& a, const TFloatRect& b)
{
    const Single keysA[4] = {SortKey(a.Left), SortKey(a.Right), SortKey(a.Top), SortKey(a.Bottom)};
    const Single keysB[4] = {SortKey(b.Left), SortKey(b.Right), SortKey(b.Top), SortKey(b.Bottom)};
    for (int i = 0; i < 4; ++i) {
        if (keysA[i] < keysB[i])
            return true;
        if (keysA[i] > keysB[i])
            return false;
    }
    return false;
}

} // namespace

// ---- object list ---------------------------------------------------------------------------------

ThsMapObjectList::ThsMapObjectList(bool trackBounds) : FTrackBounds(trackBounds)
{
}

ThsMapObjectList::~ThsMapObjectList()
{
    Clear(true);
}

ThsGenericMapObject* ThsMapObjectList::GetItem(Integer index) const
{
    // Checked against FCount, not the size of FItems, because the slots past FCount are spare. An
    // index in range can still give null for a slot that SetCount opened and nobody has filled.
    if (index < 0 || index >= FCount)
        throw EListError(Format(SListIndexError, {index}));
    return FItems[std::size_t(index)];
}

Integer ThsMapObjectList::IndexOfId(Integer id) const
{
    for (Integer i = 0; i < FCount; ++i)
        if (FItems[std::size_t(i)] != nullptr && FItems[std::size_t(i)]->GetId() == id)
            return i;
    return -1;
}

// Changes the number of slots in use without deleting objects: those past a smaller count are only
// dropped from the list, so they must already be freed or held elsewhere. New slots are null until
// filled.
void ThsMapObjectList::SetCount(Integer count)
{
    Verify(count >= 0);
    if (count == FCount)
        return;
    if (count == 0) {
        FItems = TMapObjects();
        FCount = 0;
        return;
    }
    // Growing an empty list to 1000 allocates 1500 slots, so the next 500 calls of Add need no new
    // memory.
    if (Integer(FItems.size()) < count)
        FItems.resize(std::size_t(count) + kCapacitySlack, nullptr);
    // Slots from FCount on are kept null, so that a later, larger count exposes empty slots and
    // not old pointers.
    for (Integer i = count; i < FCount; ++i)
        FItems[std::size_t(i)] = nullptr;
    FCount = count;
}

void ThsMapObjectList::Add(ThsGenericMapObject* object, bool own)
{
    // Grows by half, but by at least 500 slots: 0, 500, 1000, 1500, 2250.
    if (FCount == Integer(FItems.size()))
        FItems.resize(FItems.size() + std::max<std::size_t>(FItems.size() / 2, kCapacitySlack), nullptr);
    FItems[std::size_t(FCount++)] = object;
    // Without own the object keeps its owner and its change handler, so a list of search results
    // can hold objects that still belong to a layer.
    if (own) {
        object->OnChange = ThsMapObjectEvent(this, &ThsMapObjectList::ObjectChanged);
        object->SetOwnerList(this);
    }
    // The object went to the end whatever its bounds, so LastCandidate must offer the whole list
    // until the next Sort.
    FSorted = false;
    if (FTrackBounds && !IsUpdating()) {
        // One more object only widens the union; no need to walk the others again.
        const TFloatRect b = object->GetBounds();
        // The first object replaces the reset value, which must not be merged into the union.
        // During an update this is skipped, and EndUpdate recomputes everything.
        if (FCount == 1) {
            FBounds = b;
        } else {
            FBounds.Left = std::min(FBounds.Left, std::min(b.Left, b.Right));
            FBounds.Right = std::max(FBounds.Right, std::max(b.Left, b.Right));
            FBounds.Top = std::min(FBounds.Top, std::min(b.Top, b.Bottom));
            FBounds.Bottom = std::max(FBounds.Bottom, std::max(b.Top, b.Bottom));
        }
        NormalizeFloatRect(FBounds);
    }
}

void ThsMapObjectList::DeleteById(Integer id)
{
    const Integer index = IndexOfId(id);
    if (index < 0)
        return;
    delete FItems[std::size_t(index)];
    // Closing the gap by shifting keeps the order of the rest, so a sorted list stays sorted and
    // FSorted need not change.
    std::move(FItems.begin() + index + 1, FItems.begin() + FCount, FItems.begin() + index);
    FItems[std::size_t(--FCount)] = nullptr;
    UpdateBounds();
}

// Ownership is recorded in the object, not in the list, so an object can stand in several lists
// while only one of them frees it.
bool ThsMapObjectList::Owns(const ThsGenericMapObject* object) const
{
    return object != nullptr && object->OwnerList() == this;
}

void ThsMapObjectList::Clear(bool freeObjects)
{
    // Objects that belong to another list, such as search results, are left alone even when
    // freeObjects is true.
    if (freeObjects)
        for (Integer i = FCount - 1; i >= 0; --i)
            if (Owns(FItems[std::size_t(i)]))
                delete FItems[std::size_t(i)];
    FItems = TMapObjects();
    FCount = 0;
    FSorted = true;
    UpdateBounds();
}

ThsGenericMapObject* ThsMapObjectList::ExtractLast()
{
    Verify(FCount > 0);
    ThsGenericMapObject* object = FItems[std::size_t(--FCount)];
    FItems[std::size_t(FCount)] = nullptr;
    return object;
}

void ThsMapObjectList::BeginUpdate()
{
    ++FUpdateCount;
}

void ThsMapObjectList::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    // Does nothing while an outer update is still open, so nested updates compute the union once,
    // at the outermost end.
    UpdateBounds();
}

void ThsMapObjectList::UpdateBounds()
{
    if (IsUpdating() || !FTrackBounds)
        return;
    FBounds = {};
    bool first = true;
    for (Integer i = 0; i < FCount; ++i) {
        ThsGenericMapObject* object = FItems[std::size_t(i)];
        if (object == nullptr)
            continue;
        TFloatRect b = object->GetBounds();
        NormalizeFloatRect(b);
        if (first) {
            FBounds = b;
            first = false;
            continue;
        }
        FBounds.Left = std::min(FBounds.Left, b.Left);
        FBounds.Top = std::min(FBounds.Top, b.Top);
        FBounds.Right = std::max(FBounds.Right, b.Right);
        FBounds.Bottom = std::max(FBounds.Bottom, b.Bottom);
    }
}

void ThsMapObjectList::Sort()
{
    if (FCount == 0 || FSorted)
        return;
    // Stable, so that sorting a saved list again keeps the order it was written in.
    std::stable_sort(FItems.begin(), FItems.begin() + FCount,
                     [](ThsGenericMapObject* a, ThsGenericMapObject* b) {
                         // Both pointers are dereferenced, so each slot below FCount must be
                         // filled before sorting.
                         return BoundsLess(a->GetBounds(), b->GetBounds());
                     });
    FSorted = true;
}

// Counts four bytes per slot, spare ones included, plus four, plus the data of each object: 500
// slots without objects give 2004. The sum is kept in 64 bits and capped, so that a huge list does
// not turn negative.
Integer ThsMapObjectList::GetAllocSize()
{
    Int64 size = 4 * Int64(FItems.size()) + 4;
    for (Integer i = 0; i < FCount; ++i)
        if (FItems[std::size_t(i)] != nullptr)
            size += FItems[std::size_t(i)]->GetDataSize();
    return Integer(std::min<Int64>(size, std::numeric_limits<Integer>::max()));
}

void ThsMapObjectList::ObjectChanged(TObject*, Integer id, Byte reason)
{
    if (reason == kObjectChanged) {
        // A moved object may no longer stand where the sorted order says: drawing must not rely on
        // that order to cut the list off, and the union must follow the object.
        FSorted = false;
        UpdateBounds();
    }
    Changed(id, reason);
}

// Notifications raised during an update are dropped, not stored: EndUpdate recomputes the bounds
// but does not call OnChange.
void ThsMapObjectList::Changed(Integer id, Byte reason)
{
    if (OnChange && !IsUpdating())
        OnChange(this, id, reason);
}

void ThsMapObjectList::SaveToStream(MapWriter& writer)
{
    // Sorts the list itself, not a copy, so an index obtained before saving may name another
    // object afterwards.
    Sort();
    writer.WriteI32(FCount);
    for (Integer i = 0; i < FCount; ++i) {
        ThsGenericMapObject* object = FItems[std::size_t(i)];
        // The kind byte goes ahead of the body because the reader needs it to create the right
        // class before that object can read itself.
        writer.WriteU8(object->GetKind());
        object->WriteToStream(writer);
    }
}

void ThsMapObjectList::LoadFromStream(MapReader& reader)
{
    BeginUpdate();
    try {
        const Integer count = reader.ReadI32();
        reader.RequireCount(count, kMinObjectBytes, SMapBadObjectCount);
        SetCount(count);
        for (Integer i = 0; i < count; ++i) {
            const Byte kind = reader.ReadU8();
            std::unique_ptr<ThsGenericMapObject> object = CreateMapObject(kind, -1);
            if (!object)
                reader.Fail(AnsiString(SMapUnknownObjectKind) + IntToStr(kind));
            object->ReadFromStream(reader);
            object->OnChange = ThsMapObjectEvent(this, &ThsMapObjectList::ObjectChanged);
            object->SetOwnerList(this);
            // Ownership passes to the slot only after the object has read itself; until then the
            // unique_ptr frees it if reading fails.
            FItems[std::size_t(i)] = object.release();
        }
    } catch (...) {
        // Never keep a half-read list: the slots not yet filled are empty.
        for (Integer i = FCount - 1; i >= 0; --i)
            delete FItems[std::size_t(i)];
        FItems = TMapObjects();
        FCount = 0;
        // Undoes the BeginUpdate above; otherwise the emptied list would stay silent and never
        // draw again.
        FUpdateCount = std::max(0, FUpdateCount - 1);
        FSorted = true;
        UpdateBounds();
        throw;
    }
    EndUpdate();
    // The order in the stream is not assumed to be sorted, so drawing tests every object until
    // Sort has run.
    FSorted = false;
    UpdateBounds();
}

void ThsMapObjectList::SaveToStream(TStream* stream)
{
    MapWriter writer(*stream);
    SaveToStream(writer);
    writer.Flush();
}

void ThsMapObjectList::LoadFromStream(TStream* stream)
{
    MapReader reader(*stream, ClassName() + ".LoadFromStream");
    LoadFromStream(reader);
    reader.Finish();
}

// Gives the last index worth testing against the window. An unsorted list offers all its objects,
// and an empty one gives -1, so the loop in Draw does not run.
Integer ThsMapObjectList::LastCandidate(const TFloatRect& window)
{
    if (!FSorted)
        return FCount - 1;
    TFloatRect w = window;
    NormalizeFloatRect(w);
    // First object whose Left lies right of the window; everything before it is a candidate.
    Integer low = 0;
    Integer high = FCount;
    // With Lefts 1, 4, 8, 12 and a window ending at 9, mid 2 moves low to 3, mid 3 moves high to
    // 3, and the result is index 2. A NaN Left fails the comparison, which agrees with its place
    // at the end.
    while (low < high) {
        const Integer mid = low + (high - low) / 2;
        if (FItems[std::size_t(mid)]->GetBounds().Left <= w.Right)
            low = mid + 1;
        else
            high = mid;
    }
    return low - 1;
}

void ThsMapObjectList::Draw(ThsMapSurface* surface)
{
    if (IsUpdating())
        return;
    const TFloatRect window = surface->GetWindow();
    const Integer last = LastCandidate(window);
    for (Integer i = 0; i <= last; ++i) {
        ThsGenericMapObject* object = FItems[std::size_t(i)];
        // The search only rules out objects that start right of the window; those that end left of
        // it, or lie above or below, are dropped here.
        if (ObjectIntersectsRect(object, window))
            object->Draw(surface);
    }
}

// ---- custom layer --------------------------------------------------------------------------------

ThsMapCustomLayer::ThsMapCustomLayer() : FFont(DefaultLabelFont())
{
}

void ThsMapCustomLayer::SetFont(const ThsFontData& font)
{
    // An equal value ends here, so StyleChanged runs for real changes only; the sign setters below
    // follow the same rule.
    if (FontDataEquals(font, FFont))
        return;
    FFont = font;
    StyleChanged();
}

void ThsMapCustomLayer::SetSignType(Integer value)
{
    if (value == FSignType)
        return;
    FSignType = value;
    StyleChanged();
}

void ThsMapCustomLayer::SetSignColor(Integer value)
{
    if (value == FSignColor)
        return;
    FSignColor = value;
    StyleChanged();
}

void ThsMapCustomLayer::SetSignSize(Integer value)
{
    if (value == FSignSize)
        return;
    FSignSize = value;
    StyleChanged();
}

// Here bit is a position from 0 to 7, not a mask: setting bit 3 turns 0x01 into 0x09. Higher
// positions are ignored, as the flags fill a single byte.
void ThsMapCustomLayer::SetFlag(Byte bit, bool value)
{
    if (bit > 7)
        return;
    if (value)
        FFlags = Byte(FFlags | (1u << bit));
    else
        FFlags = Byte(FFlags & ~(1u << bit));
}

void ThsMapCustomLayer::ToggleFlag(Byte bit)
{
    if (bit > 7)
        return;
    SetFlag(bit, !GetFlag(bit));
}

// The order of the fields is the format: nothing marks where one begins, and LoadFromStream reads
// the same sequence. A field added or moved here must change there too, and files already written
// will no longer match. The smallest layer size in map.cpp also depends on this header.
void ThsMapCustomLayer::SaveToStream(MapWriter& writer)
{
    writer.WriteI32(FId);
    writer.WriteString(FName);
    writer.WriteBool(FUseScale);
    writer.WriteSingle(FScaleMin);
    writer.WriteSingle(FScaleMax);
    writer.WritePen(FPen);
    writer.WriteBool(FDoubleLine);
    writer.WritePen(FPen2);
    writer.WriteBool(FLineScalable);
    writer.WriteSingle(FLineMetricWidth);
    writer.WriteBrush(FBrush);
    writer.WriteFont(FFont);
    writer.WriteI32(FLabelLineStyle);
    writer.WriteI32(FSignType);
    writer.WriteI32(FSignColor);
    writer.WriteI32(FSignSize);
    writer.WriteU8(FFlags);
}

// Assigns the fields directly and not through the setters, so loading does not call StyleChanged
// for each value. Numbers are taken as stored, which is why DrawLayer limits the pen widths it
// computes.
void ThsMapCustomLayer::LoadFromStream(MapReader& reader)
{
    FId = reader.ReadI32();
    FName = reader.ReadString();
    FUseScale = reader.ReadBool();
    FScaleMin = reader.ReadSingle();
    FScaleMax = reader.ReadSingle();
    FPen = reader.ReadPen();
    FDoubleLine = reader.ReadBool();
    FPen2 = reader.ReadPen();
    FLineScalable = reader.ReadBool();
    FLineMetricWidth = reader.ReadSingle();
    FBrush = reader.ReadBrush();
    FFont = reader.ReadFont();
    FLabelLineStyle = reader.ReadI32();
    FSignType = reader.ReadI32();
    FSignColor = reader.ReadI32();
    FSignSize = reader.ReadI32();
    FFlags = reader.ReadU8();
}

void ThsMapCustomLayer::SaveToStream(TStream* stream)
{
    MapWriter writer(*stream);
    SaveToStream(writer);
    writer.Flush();
}

void ThsMapCustomLayer::LoadFromStream(TStream* stream)
{
    MapReader reader(*stream, ClassName() + ".LoadFromStream");
    LoadFromStream(reader);
    reader.Finish();
}

// ---- object layer --------------------------------------------------------------------------------

ThsMapLayer::ThsMapLayer() : FObjects(std::make_unique<ThsMapObjectList>(true))
{
}

ThsMapLayer::~ThsMapLayer() = default;

void ThsMapLayer::DrawObjects(ThsMapSurface* surface)
{
    FObjects->Draw(surface);
}

void ThsMapLayer::SaveToStream(MapWriter& writer)
{
    ThsMapCustomLayer::SaveToStream(writer);
    FObjects->SaveToStream(writer);
}

void ThsMapLayer::LoadFromStream(MapReader& reader)
{
    // Starts from a new list because loading writes into the slots without freeing what they held.
    // The objects of the former list are deleted with it.
    FObjects = std::make_unique<ThsMapObjectList>(true);
    ThsMapCustomLayer::LoadFromStream(reader);
    FObjects->LoadFromStream(reader);
}

void ThsMapLayer::FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point, ThsMapObjectList* results)
{
    for (Integer i = 0; i < FObjects->GetCount(); ++i) {
        ThsGenericMapObject* object = FObjects->GetItem(i);
        // Hits are added without ownership: the layer's own list still frees them, and results
        // must not be used after the layer is gone.
        if (object->HitTest(surface, point))
            results->Add(object, false);
    }
}

void ThsMapLayer::SaveToFile(const AnsiString& fileName)
{
    // The whole stream is built first, so a failure never leaves a half-written file.
    TMemoryStream memory;
    SaveToStream(&memory);
    WriteFileAtomically(
        fileName, std::string_view(static_cast<const char*>(memory.Memory()), std::size_t(memory.Size())));
}

void ThsMapLayer::LoadFromFile(const AnsiString& fileName)
{
    // A file that does not exist is no error: the layer simply stays as it is.
    if (!FileExists(fileName))
        return;
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    try {
        MapReader reader(file, ClassName() + ".LoadFromStream");
        LoadFromStream(reader);
    } catch (const EhsMapError& error) {
        // A damaged file leaves the layer without objects, and the error is raised again with the
        // file name in its text.
        FObjects = std::make_unique<ThsMapObjectList>(true);
        RaiseMapError(this, "LoadFromFile",
                      AnsiString(SMapBadLayerFile) + fileName + " (" + error.Message() + ")");
    }
}

// ---- drawing a layer -----------------------------------------------------------------------------

namespace {

constexpr double kPenWidthLimit = 1e6;

Integer ClampPenWidth(double value)
{
    // Clamping to a million either way keeps the conversion to Integer in range. Ties go to the
    // even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The value must not be
    // NaN, which clamp lets through.
    return Integer(std::nearbyint(std::clamp(value, -kPenWidthLimit, kPenWidthLimit)));
}

Integer ScaledPenWidth(Single metricWidth, Extended scale, Integer width)
{
    // A metric width of 0.5 at scale 25 with pen width 3 gives 0.5 / 25 * 100 * 3 = 6. A result
    // that is infinite or NaN falls back to the unscaled width.
    const double value = double(metricWidth) / double(scale) * 100.0 * width;
    if (!std::isfinite(value))
        return width;
    return ClampPenWidth(value);
}

} // namespace

bool LayerShownAtScale(ThsMapCustomLayer* layer, ThsMapSurface* surface)
{
    if (!layer->GetUseScale())
        return true;
    // The limits are compared with a hundredth of the surface scale, both ends included: a scale
    // of 5000 gives 50, so a layer with a maximum of 50 is still shown. Picking asks the same
    // question, so hidden layers cannot be hit.
    const Extended s = surface->GetScale() / 100;
    return layer->GetScaleMin() <= s && s <= layer->GetScaleMax();
}

void DrawLayer(ThsMapCustomLayer* layer, ThsMapSurface* surface)
{
    if (!layer->IsVisible() || layer->IsUpdating())
        return;
    if (layer->GetId() == kNotesLayerId && layer->GetObjectCount() == 0)
        return;
    if (!LayerShownAtScale(layer, surface))
        return;
    // A copy, so that scaling does not touch the stored width and the next drawing starts from the
    // layer's own value again.
    ThsPenData pen = layer->GetPen();
    // ScaledPenWidth divides by the scale, so a scale of zero or below keeps the plain widths.
    const bool scalable = layer->GetLineScalable() && surface->GetScale() > 0;
    if (scalable)
        pen.Width = ScaledPenWidth(layer->GetLineMetricWidth(), surface->GetScale(), pen.Width);
    surface->SetPen(pen);
    surface->SetBrush(layer->GetBrush());
    surface->SetFont(layer->GetFont());
    layer->DrawObjects(surface);
    if (layer->GetDoubleLine()) {
        ThsPenData second = layer->GetPen2();
        // The second line keeps its unscaled difference from the first: with stored widths 5 and 3
        // and a first line scaled to 10, it becomes 10 - (5 - 3) = 8.
        if (scalable)
            // The widths come from the layer header unchecked: their difference may not fit 32 bits.
            second.Width = ClampPenWidth(double(Int64(pen.Width) - (Int64(layer->GetPen().Width) - layer->GetPen2().Width)));
        surface->SetPen(second);
        // The second pass goes over the first, so the objects are drawn twice; only the pen is set
        // again between the passes.
        layer->DrawObjects(surface);
    }
}
