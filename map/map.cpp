/*
 * Keeps the stack of layers of one map, reads and writes it as a single stream, and drives the
 * registered views through drawing, progress and picking. Loading collects the layers in a
 * temporary list, and they join the map only once the whole stream has been read. Adding, removing
 * or reordering a layer ends in Changed, which recomputes the bounds and redraws the views. The
 * update counter gates all this: while it is above zero Changed and Draw do nothing, a search
 * finds nothing, and saving is refused with an error.
 */
#include "map/map.h"

#include "map/grid_layer.h"
#include "map/layer_dialog.h"
#include "map/map_stream.h"
#include "map/map_strings.h"
#include "map/map_surface.h"
#include "platform/rtl/atomic_file.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/int_text.h"

#include <algorithm>

Integer NextMapLayerId = 0;
Extended MapYXRatio = 1.0;

IMPLEMENT_CLASS(ThsMap)

namespace {

// The smallest layer in a map file: its class index and a header with an empty name and face.
constexpr Int64 kMinLayerBytes = 4 + 92;

// Turns the class index stored before a layer into a new, empty layer. Null means the index is
// unknown, which ReadLayers reports as a bad stream.
std::unique_ptr<ThsMapCustomLayer> CreateLayer(Integer kind)
{
    switch (kind) {
    case kLayerKindObjects:
        return std::make_unique<ThsMapLayer>();
    case kLayerKindGrid:
        return std::make_unique<TGridLayer>();
    default:
        return nullptr;
    }
}

} // namespace

ThsMap::ThsMap() = default;

ThsMap::~ThsMap()
{
    LayerDlgMapDestroyed(this);
    // The surface is off the list before MapDestroyed runs, so the list shrinks on every turn and
    // the loop ends. A call back to UnegisterSurface from there would raise, as the surface is no
    // longer found.
    while (!FSurfaces.empty()) {
        ThsMapSurface* surface = FSurfaces.front();
        UnegisterSurface(surface);
        surface->MapDestroyed(this);
    }
    for (ThsMapCustomLayer* layer : FLayers)
        delete layer;
}

void ThsMap::Clear()
{
    while (!FLayers.empty()) {
        delete FLayers.back();
        FLayers.pop_back();
    }
    FMapFile.reset();
    // LoadFromFile skips a name equal to this one, so dropping it lets the same file be read
    // again, also after a failed load.
    FFileName.clear();
}

// Ending the last update neither recomputes the bounds nor redraws; whoever changed something
// under it calls Changed afterwards. A surplus call is ignored, so the count cannot go negative.
void ThsMap::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
}

void ThsMap::Changed()
{
    if (IsUpdating())
        return;
    UpdateBounds();
    // A view may unregister while it redraws; walk a copy.
    const ThsMapSurfaces surfaces = FSurfaces;
    for (ThsMapSurface* surface : surfaces)
        surface->UpdateView(true);
}

// The first layer that holds objects sets the rectangle and the later ones widen it, so the reset
// value is never merged in: layers spanning 10 to 20 and 15 to 40 give 10 to 40. With no such
// layer the bounds stay at the reset value.
void ThsMap::UpdateBounds()
{
    if (IsUpdating())
        return;
    FBounds = {};
    bool first = true;
    for (ThsMapCustomLayer* layer : FLayers) {
        if (!layer->HoldsObjects())
            continue;
        TFloatRect b = layer->GetBounds();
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

// ---- files ---------------------------------------------------------------------------------------

void ThsMap::LoadFromFile(const AnsiString& fileName)
{
    if (fileName == FFileName)
        return;
    // The old layers go before the new file is opened, so a file that cannot be opened also leaves
    // the map without layers.
    Clear();
    {
        TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
        try {
            // The name must be in place before the load, whose last step shows the map on its
            // views: a grid layer drawn then can ask GetStream for cells, and GetStream opens the
            // file by this name.
            FFileName = fileName;
            LoadFromStream(&file);
        } catch (const EhsMapError& error) {
            // Never leave the map half-loaded or pointing at a file it could not read.
            Clear();
            RaiseMapError(this, "LoadFromFile",
                          AnsiString(SMapBadFile) + fileName + " (" + error.Message() + ")");
        } catch (...) {
            Clear();
            throw;
        }
    }
}

void ThsMap::ReadLayers(MapReader& reader, std::vector<std::unique_ptr<ThsMapCustomLayer>>& layers)
{
    const Integer count = reader.ReadI32();
    // Checked before reserve, so a damaged count is refused before memory is requested for it. At
    // 96 bytes for the smallest layer, a count of 1000 needs at least 96000 bytes.
    reader.RequireCount(count, kMinLayerBytes, SMapBadLayerCount);
    NotifyProgress(kProgressLoading, 0, 0, count);
    layers.reserve(std::size_t(count));
    for (Integer i = 0; i < count; ++i) {
        const Integer kind = reader.ReadI32();
        std::unique_ptr<ThsMapCustomLayer> layer = CreateLayer(kind);
        if (!layer)
            reader.Fail(AnsiString(SMapUnknownLayerClass) + IntToStr(kind));
        layer->LoadFromStream(reader);
        // The lambda holds a bare pointer to this map, so it may be called only while the map
        // lives; ExtractLayer removes it when a layer leaves.
        layer->SetStreamProvider([this] { return GetStream(); });
        layers.push_back(std::move(layer));
        NotifyProgress(kProgressLoading, 0, i, count);
    }
}

void ThsMap::LoadFromStream(TStream* stream)
{
    // Held until the new layers are in, so that the Changed inside each AddLayer does nothing and
    // the views are refreshed once, at the end.
    BeginUpdate();
    std::vector<std::unique_ptr<ThsMapCustomLayer>> layers;
    try {
        MapReader reader(*stream, ClassName() + ".LoadFromStream");
        ReadLayers(reader, layers);
        reader.Finish();
    } catch (...) {
        // Without this the map would count as updating forever and refuse to draw or save. The
        // layers read so far are freed by their unique_ptr, and FLayers has not been touched.
        EndUpdate();
        NotifyProgress(kProgressDone, 0, 0, 100);
        throw;
    }
    for (auto& layer : layers)
        AddLayer(layer.release());
    EndUpdate();
    // Starting from the counter itself means it never moves back: with the counter at 5, ids 3 and
    // 9 give 10, while ids 3 and 4 give 6. At INT32_MAX it stays put, since one more would
    // overflow.
    Integer largest = NextMapLayerId;
    for (ThsMapCustomLayer* layer : FLayers)
        largest = std::max(largest, layer->GetId());
    NextMapLayerId = largest == INT32_MAX ? largest : largest + 1;
    if (NextMapObjectId < INT32_MAX)
        ++NextMapObjectId;
    NotifyProgress(kProgressDone, 0, 0, 100);
    // When the caller has an update of its own open around the load, refreshing the bounds and the
    // views is left to the caller.
    if (!IsUpdating()) {
        UpdateBounds();
        const ThsMapSurfaces surfaces = FSurfaces;
        for (ThsMapSurface* surface : surfaces)
            surface->ShowAllMap();
    }
}

void ThsMap::SaveToStream(TStream* stream)
{
    if (IsUpdating())
        RaiseMapError(this, "SaveToStream", SMapStillUpdating);
    // Done for all layers before the first byte is written, so a layer that fails to load its
    // objects stops the save with the stream still untouched.
    for (ThsMapCustomLayer* layer : FLayers)
        layer->LoadAllObjects();
    MapWriter writer(*stream);
    writer.WriteI32(GetLayerCount());
    for (ThsMapCustomLayer* layer : FLayers) {
        writer.WriteI32(layer->GetLayerKind());
        layer->SaveToStream(writer);
    }
    writer.Flush();
}

void ThsMap::SaveToFile(const AnsiString& fileName)
{
    // Grid cells are addressed by file offsets, so the map is written from the start of a stream.
    TMemoryStream memory;
    SaveToStream(&memory);
    // Reached only when the whole map has been written to memory, so a failed save leaves an
    // existing file as it was.
    WriteFileAtomically(
        fileName, std::string_view(static_cast<const char*>(memory.Memory()), std::size_t(memory.Size())));
}

// The stream is opened once and kept until Clear. A map without a file name, such as one filled
// from a bare stream, gets null.
TStream* ThsMap::GetStream()
{
    if (!FMapFile && !FFileName.empty())
        FMapFile = std::make_unique<TFileStream>(FFileName, fmOpenRead | fmShareDenyWrite);
    return FMapFile.get();
}

// ---- layers --------------------------------------------------------------------------------------

Integer ThsMap::IndexOfLayerId(Integer id) const
{
    for (std::size_t i = 0; i < FLayers.size(); ++i)
        if (FLayers[i]->GetId() == id)
            return Integer(i);
    return -1;
}

ThsMapCustomLayer* ThsMap::GetLayerById(Integer id) const
{
    const Integer index = IndexOfLayerId(id);
    return index < 0 ? nullptr : FLayers[std::size_t(index)];
}

void ThsMap::CheckLayerIndex(Integer index, std::string_view method) const
{
    if (index < 0 || index >= GetLayerCount())
        RaiseMapError(this, method, method == "GetLayerByIndex" ? SMapNoLayerIndex : SMapNoLayerToRemove);
}

ThsMapCustomLayer* ThsMap::GetLayerByIndex(Integer index) const
{
    CheckLayerIndex(index, "GetLayerByIndex");
    return FLayers[std::size_t(index)];
}

void ThsMap::AddLayer(ThsMapCustomLayer* layer)
{
    if (layer == nullptr)
        RaiseMapError(this, "AddLayer", SMapNoLayer);
    FLayers.push_back(layer);
    Changed();
}

void ThsMap::RemoveLayerOrdered(Integer index)
{
    CheckLayerIndex(index, "RemoveLayerOrdered");
    delete FLayers[std::size_t(index)];
    FLayers.erase(FLayers.begin() + index);
    Changed();
}

ThsMapCustomLayer* ThsMap::ExtractLayer(Integer index)
{
    CheckLayerIndex(index, "ExtractLayer");
    ThsMapCustomLayer* layer = FLayers[std::size_t(index)];
    FLayers.erase(FLayers.begin() + index);
    // The provider points at this map; a layer that outlives the map would otherwise call into a
    // destroyed object.
    layer->SetStreamProvider(nullptr);
    Changed();
    return layer;
}

void ThsMap::RemoveLayerById(Integer id)
{
    // An unknown id gives -1, which the index check in RemoveLayerOrdered refuses with an error.
    RemoveLayerOrdered(IndexOfLayerId(id));
}

void ThsMap::ExchangeLayers(Integer i, Integer j)
{
    CheckLayerIndex(i, "ExchangeLayers");
    CheckLayerIndex(j, "ExchangeLayers");
    std::swap(FLayers[std::size_t(i)], FLayers[std::size_t(j)]);
    Changed();
}

void ThsMap::MoveLayerToTop(Integer index)
{
    CheckLayerIndex(index, "MoveLayerToTop");
    // The last layer is drawn last and so lies on top. Rotating keeps the order of the others: A B
    // C D with index 1 becomes A C D B.
    std::rotate(FLayers.begin() + index, FLayers.begin() + index + 1, FLayers.end());
    Changed();
}

void ThsMap::MoveLayerToBottom(Integer index)
{
    CheckLayerIndex(index, "MoveLayerToBottom");
    // The mirror case: A B C D with index 2 becomes C A B D.
    std::rotate(FLayers.begin(), FLayers.begin() + index, FLayers.begin() + index + 1);
    Changed();
}

void ThsMap::MoveLayer(Integer from, Integer to)
{
    const Integer count = GetLayerCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    if (to < from)
        std::rotate(FLayers.begin() + to + 1, FLayers.begin() + from, FLayers.begin() + from + 1);
    Changed();
}

// ---- views ---------------------------------------------------------------------------------------

void ThsMap::RegisterSurface(ThsMapSurface* surface)
{
    if (surface == nullptr || IndexOfSurface(surface) >= 0)
        RaiseMapError(this, "RegisterSurface", SMapSurfaceRegistered);
    FSurfaces.push_back(surface);
    surface->ClearBitmap();
}

void ThsMap::UnegisterSurface(ThsMapSurface* surface)
{
    const Integer index = IndexOfSurface(surface);
    if (index < 0)
        RaiseMapError(this, "UnegisterSurface", SMapSurfaceNotRegistered);
    // Surfaces behind the removed one move down by one, so an index kept from before may now name
    // another view; DrawOn looks it up anew.
    FSurfaces.erase(FSurfaces.begin() + index);
}

Integer ThsMap::IndexOfSurface(ThsMapSurface* surface) const
{
    const auto found = std::find(FSurfaces.begin(), FSurfaces.end(), surface);
    return found == FSurfaces.end() ? -1 : Integer(found - FSurfaces.begin());
}

void ThsMap::Draw(Integer surfaceIndex)
{
    if (surfaceIndex < 0 || surfaceIndex >= GetSurfaceCount())
        RaiseMapError(this, "Draw", SMapSurfaceNotRegistered);
    if (IsUpdating())
        return;
    ThsMapSurface* surface = FSurfaces[std::size_t(surfaceIndex)];
    const Integer count = GetLayerCount();
    surface->BeginPaint();
    // A layer that fails to draw (a broken grid cell) does not keep the layers above it from
    // drawing; the first failure is raised once the picture is finished and shown.
    std::unique_ptr<EhsMapError> firstError;
    try {
        NotifyProgress(kProgressDrawing, 0, 0, count);
        for (Integer i = 0; i < count; ++i) {
            try {
                DrawLayer(FLayers[std::size_t(i)], surface);
            } catch (const EhsMapError& error) {
                if (!firstError)
                    firstError = std::make_unique<EhsMapError>(error.Message());
            }
            NotifyProgress(kProgressDrawing, 0, i, count);
        }
    } catch (...) {
        surface->EndPaint();
        NotifyProgress(kProgressDone, 0, 0, 100);
        throw;
    }
    surface->EndPaint();
    NotifyProgress(kProgressDone, 0, 0, 100);
    surface->UpdateView(false);
    if (firstError)
        throw *firstError;
}

void ThsMap::NotifyProgress(Integer stage, Integer min, Integer position, Integer max)
{
    // Walks the live list, not a copy as Changed does, so ShowSurfaceProgress must not register or
    // unregister a surface.
    for (ThsMapSurface* surface : FSurfaces)
        surface->ShowSurfaceProgress(stage, min, position, max);
}

// ---- picking -------------------------------------------------------------------------------------

void ThsMap::FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point, ThsMapObjectList* results)
{
    if (results == nullptr)
        return;
    // Clear(true) deletes only objects that results itself owns, so hits of an earlier search that
    // belong to their layers survive. It runs before the update check, so a search during an
    // update gives an empty list, not old hits.
    results->Clear(true);
    if (IsUpdating())
        return;
    const Integer count = GetLayerCount();
    NotifyProgress(kProgressSearching, 0, 0, count);
    for (Integer i = 0; i < count; ++i) {
        ThsMapCustomLayer* layer = FLayers[std::size_t(i)];
        // A layer whose scale range hides it on this view is not there for the user to point at.
        if (layer->IsVisible() && layer->IsSelectable() &&
            (surface == nullptr || LayerShownAtScale(layer, surface)))
            layer->FindObjectsAt(surface, point, results);
        NotifyProgress(kProgressSearching, 0, i, count);
    }
    NotifyProgress(kProgressDone, 0, 0, 100);
}

void ThsMap::LayerDlg(TWinControl* owner)
{
    if (IsUpdating())
        RaiseMapError(this, "LayerDlg", SMapUpdating);
    ShowLayerDlg(this, owner);
}
