#pragma once

#include "map/map_objects.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/object.h"

#include <functional>
#include <vector>

class MapReader;
class MapWriter;
class TStream;
class ThsMapSurface;

using TMapObjects = std::vector<ThsGenericMapObject*>;
using ThsMapListEvent = TDelegate<void(TObject* sender, Integer id, Byte reason)>;

// Objects of one layer or one grid cell. The list owns what it holds (Add with own), except the
// result lists of picking, which only reference the objects of their layers.
class ThsMapObjectList : public TObject
{
    DECLARE_CLASS(ThsMapObjectList, TObject)

public:
    explicit ThsMapObjectList(bool trackBounds = false);
    ~ThsMapObjectList() override;

    Integer GetCount() const { return FCount; }
    Integer GetCapacity() const { return Integer(FItems.size()); }
    ThsGenericMapObject* GetItem(Integer index) const;
    Integer IndexOfId(Integer id) const;
    void SetCount(Integer count);
    void Add(ThsGenericMapObject* object, bool own);
    void DeleteById(Integer id);
    // With freeObjects, frees the objects this list owns; objects it only references (a reused
    // result list of picking) stay alive with their layers.
    void Clear(bool freeObjects);
    // Whether the list took the object with ownership: an owned object reports its changes here.
    bool Owns(const ThsGenericMapObject* object) const;
    // Takes the last object out without freeing it (the grid moves objects into its cells).
    ThsGenericMapObject* ExtractLast();

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    void UpdateBounds();
    const TFloatRect& GetBounds() const { return FBounds; }
    bool GetTrackBounds() const { return FTrackBounds; }
    bool GetSorted() const { return FSorted; }
    void Sort();
    Integer GetAllocSize();

    ThsMapListEvent OnChange;

    virtual void ObjectChanged(TObject* sender, Integer id, Byte reason);
    virtual void Changed(Integer id, Byte reason);
    virtual void SaveToStream(MapWriter& writer);
    virtual void LoadFromStream(MapReader& reader);
    virtual void Draw(ThsMapSurface* surface);

    void SaveToStream(TStream* stream);
    void LoadFromStream(TStream* stream);

    // The last index a drawing of window needs to visit: with the list sorted by Left, no object
    // after it can reach into the window.
    Integer LastCandidate(const TFloatRect& window);

private:
    TMapObjects FItems; // its size is the capacity
    Integer FCount = 0;
    Integer FUpdateCount = 0;
    TFloatRect FBounds;
    bool FTrackBounds = false;
    bool FSorted = true;
};

// Flag bits of a layer.
inline constexpr Byte kLayerVisible = 0;
inline constexpr Byte kLayerSelectable = 1;
inline constexpr Byte kLayerEditable = 2;

// Reserved layer ids of the application.
inline constexpr Integer kFoundLayerId = 2010;
inline constexpr Integer kSearchAreaLayerId = 2020;
inline constexpr Integer kNotesLayerId = 2030;

// The class index written before a layer in a map file.
inline constexpr Integer kLayerKindObjects = 0;
inline constexpr Integer kLayerKindGrid = 1;

// Hands out the open map file to layers that read parts of it later (grid cells).
using ThsMapStreamProvider = std::function<TStream*()>;

class ThsMapCustomLayer : public TObject
{
    DECLARE_CLASS(ThsMapCustomLayer, TObject)

public:
    ThsMapCustomLayer();

    Integer GetId() const { return FId; }
    void SetId(Integer id) { FId = id; }
    const AnsiString& GetName() const { return FName; }
    void SetName(const AnsiString& name) { FName = name; }
    bool GetUseScale() const { return FUseScale; }
    void SetUseScale(bool value) { FUseScale = value; }
    Single GetScaleMin() const { return FScaleMin; }
    void SetScaleMin(Single value) { FScaleMin = value; }
    Single GetScaleMax() const { return FScaleMax; }
    void SetScaleMax(Single value) { FScaleMax = value; }
    const ThsPenData& GetPen() const { return FPen; }
    void SetPen(const ThsPenData& pen) { FPen = pen; }
    const ThsPenData& GetPen2() const { return FPen2; }
    void SetPen2(const ThsPenData& pen) { FPen2 = pen; }
    bool GetDoubleLine() const { return FDoubleLine; }
    void SetDoubleLine(bool value) { FDoubleLine = value; }
    bool GetLineScalable() const { return FLineScalable; }
    void SetLineScalable(bool value) { FLineScalable = value; }
    Single GetLineMetricWidth() const { return FLineMetricWidth; }
    void SetLineMetricWidth(Single value) { FLineMetricWidth = value; }
    const ThsBrushData& GetBrush() const { return FBrush; }
    void SetBrush(const ThsBrushData& brush) { FBrush = brush; }
    const ThsFontData& GetFont() const { return FFont; }
    void SetFont(const ThsFontData& font);
    Integer GetLabelLineStyle() const { return FLabelLineStyle; }
    void SetLabelLineStyle(Integer value) { FLabelLineStyle = value; }
    Integer GetSignType() const { return FSignType; }
    void SetSignType(Integer value);
    Integer GetSignColor() const { return FSignColor; }
    void SetSignColor(Integer value);
    Integer GetSignSize() const { return FSignSize; }
    void SetSignSize(Integer value);
    Byte GetFlags() const { return FFlags; }
    bool GetFlag(Byte bit) const { return bit < 8 && (FFlags >> bit & 1) != 0; }
    void SetFlag(Byte bit, bool value);
    void ToggleFlag(Byte bit);
    bool IsVisible() const { return GetFlag(kLayerVisible); }
    bool IsSelectable() const { return GetFlag(kLayerSelectable); }

    void SetStreamProvider(ThsMapStreamProvider provider) { FStreamProvider = std::move(provider); }

    virtual Integer GetObjectCount() = 0;
    virtual TFloatRect GetBounds() = 0;
    // Whether the layer has objects, in memory or still in the map file: what makes its bounds
    // count in the map's.
    virtual bool HoldsObjects() { return GetObjectCount() > 0; }
    virtual bool IsUpdating() = 0;
    virtual Integer GetAllocSize() = 0;
    virtual void StyleChanged() {}
    virtual void DrawObjects(ThsMapSurface* surface) = 0;
    virtual Integer GetLayerKind() = 0;
    virtual void LoadAllObjects() {}
    virtual void SaveToStream(MapWriter& writer);   // the header
    virtual void LoadFromStream(MapReader& reader); // the header
    virtual void FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point,
                               ThsMapObjectList* results) = 0;

    void SaveToStream(TStream* stream);
    void LoadFromStream(TStream* stream);

protected:
    TStream* RequestStream() const { return FStreamProvider ? FStreamProvider() : nullptr; }

private:
    Integer FId = 0;
    AnsiString FName;
    bool FUseScale = false;
    Single FScaleMin = 0;
    Single FScaleMax = 0;
    ThsPenData FPen = kDefaultPen;
    ThsPenData FPen2 = kDefaultPen;
    bool FDoubleLine = false;
    bool FLineScalable = false;
    Single FLineMetricWidth = 0;
    ThsBrushData FBrush = kDefaultBrush;
    ThsFontData FFont;
    Integer FLabelLineStyle = 0;
    Integer FSignType = -1;
    Integer FSignColor = 0;
    Integer FSignSize = 8;
    Byte FFlags = 0b011; // visible and selectable
    ThsMapStreamProvider FStreamProvider;
};

class ThsMapLayer : public ThsMapCustomLayer
{
    DECLARE_CLASS(ThsMapLayer, ThsMapCustomLayer)

public:
    ThsMapLayer();
    ~ThsMapLayer() override;

    ThsMapObjectList* GetObjects() const { return FObjects.get(); }

    Integer GetObjectCount() override { return FObjects->GetCount(); }
    TFloatRect GetBounds() override { return FObjects->GetBounds(); }
    bool IsUpdating() override { return FObjects->IsUpdating(); }
    Integer GetAllocSize() override { return FObjects->GetAllocSize(); }
    void DrawObjects(ThsMapSurface* surface) override;
    Integer GetLayerKind() override { return kLayerKindObjects; }
    void SaveToStream(MapWriter& writer) override;
    void LoadFromStream(MapReader& reader) override;
    void FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point, ThsMapObjectList* results) override;
    using ThsMapCustomLayer::LoadFromStream;
    using ThsMapCustomLayer::SaveToStream;

    // A layer file (*.lr): one layer stream, no class index in front. A missing file leaves the
    // layer as it is; a corrupt one raises EhsMapError naming the file and leaves the layer empty.
    void SaveToFile(const AnsiString& fileName);
    void LoadFromFile(const AnsiString& fileName);

private:
    std::unique_ptr<ThsMapObjectList> FObjects;
};

// Draws one layer with its style and scale range on a view.
void DrawLayer(ThsMapCustomLayer* layer, ThsMapSurface* surface);
// Whether the layer's scale range lets it show at the view's scale (always without a range).
bool LayerShownAtScale(ThsMapCustomLayer* layer, ThsMapSurface* surface);
