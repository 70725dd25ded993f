#pragma once

#include "map/map_layers.h"
#include "platform/rtl/object.h"

#include <memory>
#include <vector>

class TFileStream;
class TWinControl;
class ThsMapSurface;

// Program-wide counters and the view ratio; see map_objects.h for NextMapObjectId.
extern Integer NextMapLayerId;
extern Extended MapYXRatio; // YScale / XScale of every view; set by the region loader

// Progress stages the map reports to its views.
inline constexpr Integer kProgressDone = 0;
inline constexpr Integer kProgressLoading = 1;
inline constexpr Integer kProgressSearching = 2;
inline constexpr Integer kProgressDrawing = 3;

using ThsMapLayers = std::vector<ThsMapCustomLayer*>;
using ThsMapSurfaces = std::vector<ThsMapSurface*>;

// The map of one region: layers drawn first to last, the views that show it, and the map file
// kept open so grid layers can read their cells when first drawn.
class ThsMap : public TObject
{
    DECLARE_CLASS(ThsMap, TObject)

public:
    ThsMap();
    ~ThsMap() override;

    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    void Changed();
    void UpdateBounds();
    const TFloatRect& GetBounds() const { return FBounds; }
    const AnsiString& GetFileName() const { return FFileName; }

    // Loads a map file once per name. A corrupt or truncated file raises EhsMapError naming it and
    // leaves the map empty with no file name; a file that cannot be opened raises the file error.
    void LoadFromFile(const AnsiString& fileName);
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream);
    // Writes the whole file first in memory, then replaces the file in one step.
    void SaveToFile(const AnsiString& fileName);
    // The open map file for grid cells; opened on first request.
    TStream* GetStream();

    Integer GetLayerCount() const { return Integer(FLayers.size()); }
    Integer IndexOfLayerId(Integer id) const;
    ThsMapCustomLayer* GetLayerById(Integer id) const;
    ThsMapCustomLayer* GetLayerByIndex(Integer index) const;
    void AddLayer(ThsMapCustomLayer* layer); // the map owns it from here
    // Takes the layer out of the map without freeing it: the caller owns it from here.
    ThsMapCustomLayer* ExtractLayer(Integer index);
    void RemoveLayerOrdered(Integer index);
    void RemoveLayerById(Integer id);
    void ExchangeLayers(Integer i, Integer j);
    void MoveLayerToTop(Integer index);
    void MoveLayerToBottom(Integer index);
    void MoveLayer(Integer from, Integer to);

    void RegisterSurface(ThsMapSurface* surface);
    void UnegisterSurface(ThsMapSurface* surface);
    Integer GetSurfaceCount() const { return Integer(FSurfaces.size()); }
    Integer IndexOfSurface(ThsMapSurface* surface) const;
    void Draw(Integer surfaceIndex);
    void DrawOn(ThsMapSurface* surface) { Draw(IndexOfSurface(surface)); }
    void NotifyProgress(Integer stage, Integer min, Integer position, Integer max);

    void FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point, ThsMapObjectList* results);

    // Shows the layer manager for this map, inside owner when one is given, without waiting for
    // it to close. Refused while the map is updating.
    void LayerDlg(TWinControl* owner);

private:
    void CheckLayerIndex(Integer index, std::string_view method) const;
    void ReadLayers(MapReader& reader, std::vector<std::unique_ptr<ThsMapCustomLayer>>& layers);

    ThsMapLayers FLayers; // owned
    ThsMapSurfaces FSurfaces;
    TFloatRect FBounds;
    Integer FUpdateCount = 0;
    AnsiString FFileName;
    std::unique_ptr<TFileStream> FMapFile;
};
