/*
 * Carries out the layer commands on a map: ordering, removing, converting, loading and saving
 * layers, and moving a layer's properties to and from a settings record. Rows come in counted from
 * 1 and are turned into layer indexes counted from 0 before the map is called. The Can functions
 * decide whether a row allows a move or a removal, and the single-row moves ask them before
 * changing anything. Conversions and loads build their result in an object of their own and hand
 * it to the map at the end. Layers made by a conversion or read from a layer file take their id
 * from one shared counter.
 */
#include "map/layer_commands.h"

#include "map/grid_layer.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_strings.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/format.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The class name handed to RaiseMapError with each refusal raised here.
constexpr std::string_view kCommandsClass = "TfmLayerDlg";

// Row 1 gives index 0. The row is not tested here, so it must already be known to hold a layer;
// CanRemoveLayer asks IsLayerRow first for that reason.
ThsMapCustomLayer* LayerOfRow(const ThsMap& map, Integer row)
{
    return map.GetLayerByIndex(row - 1);
}

// With 5 layers the rows 1 to 5 pass, while 0 (the list's header) and 6 fail. On an empty map no
// row passes.
bool IsLayerRow(const ThsMap& map, Integer row)
{
    return row >= 1 && row <= map.GetLayerCount();
}

// Everything a layer stream's header holds, from one layer to another.
void CopyLayerHeader(ThsMapCustomLayer& from, ThsMapCustomLayer& to)
{
    to.SetId(from.GetId());
    to.SetName(from.GetName());
    to.SetUseScale(from.GetUseScale());
    to.SetScaleMin(from.GetScaleMin());
    to.SetScaleMax(from.GetScaleMax());
    to.SetPen(from.GetPen());
    to.SetDoubleLine(from.GetDoubleLine());
    to.SetPen2(from.GetPen2());
    to.SetLineScalable(from.GetLineScalable());
    to.SetLineMetricWidth(from.GetLineMetricWidth());
    to.SetBrush(from.GetBrush());
    to.SetFont(from.GetFont());
    to.SetLabelLineStyle(from.GetLabelLineStyle());
    to.SetSignType(from.GetSignType());
    to.SetSignColor(from.GetSignColor());
    to.SetSignSize(from.GetSignSize());
    // Flags are reached by bit number, so all eight are copied one at a time, the visible,
    // selectable and editable ones among them.
    for (Byte bit = 0; bit < 8; ++bit)
        to.SetFlag(bit, from.GetFlag(bit));
}

// An object layer that only lends the objects of a grid for writing: its list must never free
// them.
class BorrowedObjectsLayer
{
public:
    BorrowedObjectsLayer() : FLayer(std::make_unique<ThsMapLayer>()) {}
    // A destructor's body runs before its members are destroyed, so the list is already empty when
    // FLayer goes. This also holds when saving throws and the stack unwinds, which keeps the
    // grid's objects alive in both cases.
    ~BorrowedObjectsLayer() { FLayer->GetObjects()->Clear(/*freeObjects=*/false); }
    BorrowedObjectsLayer(const BorrowedObjectsLayer&) = delete;
    BorrowedObjectsLayer& operator=(const BorrowedObjectsLayer&) = delete;
    ThsMapLayer& Layer() { return *FLayer; }

private:
    std::unique_ptr<ThsMapLayer> FLayer;
};

Integer TakeNextLayerId()
{
    const Integer id = NextMapLayerId;
    // The counter stops at INT32_MAX instead of overflowing; from then on each call answers that
    // same id.
    if (NextMapLayerId < INT32_MAX)
        ++NextMapLayerId;
    return id;
}

// The item of a style list that shows value, or -1 (no choice) for one the list does not name.
Integer ListIndex(Integer value, Integer count)
{
    // With a count of 6 the values 0 to 5 pass through and 6 gives -1.
    return value >= 0 && value < count ? value : -1;
}

// Rounds to the nearest integer; under the default rounding mode a half goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
Integer RoundToInteger(Extended value)
{
    // Infinity and NaN are refused along with magnitudes above 2e9. That bound lies below the
    // 32-bit limit of 2147483647, so the conversion below cannot overflow.
    if (!std::isfinite(double(value)) || std::fabs(double(value)) > 2e9)
        throw EConvertError(Format(SInvalidInteger, {FloatToStr(value)}));
    return Integer(std::nearbyint(double(value)));
}

} // namespace

bool IsReservedLayerId(Integer id)
{
    return id == kFoundLayerId || id == kSearchAreaLayerId || id == kNotesLayerId;
}

// With 5 layers this holds for rows 1 to 4: row 5 is already the last.
bool CanMoveLayerUp(const ThsMap& map, Integer row)
{
    return IsLayerRow(map, row) && row < map.GetLayerCount();
}

// With 5 layers this holds for rows 2 to 5: row 1 has no row before it.
bool CanMoveLayerDown(const ThsMap& map, Integer row)
{
    return IsLayerRow(map, row) && row > 1;
}

bool CanRemoveLayer(const ThsMap& map, Integer row)
{
    // The row test must come first: it keeps LayerOfRow from being asked for a layer that is not
    // there.
    return IsLayerRow(map, row) && !IsReservedLayerId(LayerOfRow(map, row)->GetId());
}

Integer MoveLayerRowToTop(ThsMap& map, Integer row)
{
    if (CanMoveLayerUp(map, row))
        map.MoveLayerToTop(row - 1);
    return row;
}

Integer MoveLayerRowUp(ThsMap& map, Integer row)
{
    if (!CanMoveLayerUp(map, row))
        return row;
    // The row's layer has index row - 1 and its later neighbour index row. For row 2 of 5, indexes
    // 2 and 1 are swapped and the answer is 3, where the layer now stands.
    map.ExchangeLayers(row, row - 1);
    return row + 1;
}

Integer MoveLayerRowDown(ThsMap& map, Integer row)
{
    if (!CanMoveLayerDown(map, row))
        return row;
    // The mirror of moving up: for row 3, indexes 1 and 2 are swapped and the answer is 2.
    map.ExchangeLayers(row - 2, row - 1);
    return row - 1;
}

Integer MoveLayerRowToBottom(ThsMap& map, Integer row)
{
    if (CanMoveLayerDown(map, row))
        map.MoveLayerToBottom(row - 1);
    return row;
}

// Only the two named layers change places and those between them stay. Dragging row 2 onto row 5
// swaps indexes 1 and 4. Both rows must be layer rows.
void ExchangeLayerRows(ThsMap& map, Integer from, Integer to)
{
    map.ExchangeLayers(from - 1, to - 1);
}

// Here bit is a flag number such as kLayerVisible, not a grid column; the dialog translates the
// column before it calls.
void ToggleLayerRowFlag(ThsMap& map, Integer row, Byte bit)
{
    LayerOfRow(map, row)->ToggleFlag(bit);
}

void RemoveLayerRow(ThsMap& map, Integer row)
{
    ThsMapCustomLayer* layer = LayerOfRow(map, row);
    // The refusal is repeated here, although CanRemoveLayer answers the same question, so that a
    // caller that did not ask still cannot remove a reserved layer.
    if (IsReservedLayerId(layer->GetId()))
        RaiseMapError(kCommandsClass, "RemoveLayer", AnsiString(SLayerReserved) + IntToStr(layer->GetId()));
    map.RemoveLayerOrdered(row - 1);
}

void ApplyLayerChanges(ThsMap& map)
{
    map.Changed();
}

TGridLayer* ConvertLayerRowToGrid(ThsMap& map, Integer row)
{
    auto* source = dynamic_cast<ThsMapLayer*>(LayerOfRow(map, row));
    if (source == nullptr)
        return nullptr;
    map.BeginUpdate();
    // Ends the update on every way out, exceptions included. It is declared before the grid, so a
    // grid that was not handed over is destroyed first and the update ends after it.
    struct UpdateGuard
    {
        ThsMap& Map;
        ~UpdateGuard() { Map.EndUpdate(); }
    } guard{map};
    auto grid = std::make_unique<TGridLayer>();
    grid->SetName(source->GetName() + " (копия)"_cp);
    grid->SetPen(source->GetPen());
    grid->SetBrush(source->GetBrush());
    grid->SetLabelLineStyle(source->GetLabelLineStyle());
    grid->SetUseScale(source->GetUseScale());
    grid->SetScaleMin(source->GetScaleMin());
    grid->SetScaleMax(source->GetScaleMax());
    // The grid is built before the source is touched: a refusal leaves the source as it was.
    grid->SetObjects(source->GetObjects());
    // The flag is toggled, not set, so a source that was already hidden must be passed over or it
    // would become visible.
    if (source->IsVisible())
        source->ToggleFlag(kLayerVisible);
    // The id is taken only after SetObjects has succeeded, so a failed conversion uses up no
    // number.
    grid->SetId(TakeNextLayerId());
    TGridLayer* result = grid.get();
    // Ownership passes to the map here, which is why the plain pointer for the answer was taken
    // beforehand.
    map.AddLayer(grid.release());
    // The new layer was added last and goes to the index the source held. With 5 layers and row 2
    // there are now 6, and the move is from index 5 to index 1.
    map.MoveLayer(map.GetLayerCount() - 1, row - 1);
    return result;
}

ThsMapCustomLayer* LoadLayerFile(ThsMap& map, const AnsiString& fileName)
{
    {
        // A missing or locked file is the platform's file error, not an empty layer.
        TFileStream probe(fileName, fmOpenRead | fmShareDenyWrite);
    }
    auto layer = std::make_unique<ThsMapLayer>();
    layer->LoadFromFile(fileName);
    // Replaces the id that came with the file, so loading the same file twice gives two different
    // ids. A file that fails to load throws before this and uses up no number.
    layer->SetId(TakeNextLayerId());
    ThsMapCustomLayer* result = layer.get();
    map.AddLayer(layer.release());
    return result;
}

// An object layer writes itself. For a grid layer a temporary object layer is filled with the
// grid's header and objects and written in its place; a layer of neither kind is refused.
void SaveLayerFile(ThsMapCustomLayer* layer, const AnsiString& fileName)
{
    if (auto* objects = dynamic_cast<ThsMapLayer*>(layer)) {
        objects->SaveToFile(fileName);
        return;
    }
    auto* grid = dynamic_cast<TGridLayer*>(layer);
    if (grid == nullptr)
        RaiseMapError(kCommandsClass, "SaveLayer", SMapNoLayer);
    grid->LoadAllObjects();
    BorrowedObjectsLayer plain;
    CopyLayerHeader(*grid, plain.Layer());
    ThsMapObjectList* list = plain.Layer().GetObjects();
    // Walks the cells column by column, which sets the order of the objects in the file. Cells
    // without a list are skipped, and own is false because the grid keeps its objects.
    for (Integer c = 0; c < grid->GetCols(); ++c)
        for (Integer r = 0; r < grid->GetRows(); ++r) {
            const TGridCell& cell = grid->GetCell(c, r);
            if (!cell.List)
                continue;
            for (Integer i = 0; i < cell.List->GetCount(); ++i)
                list->Add(cell.List->GetItem(i), /*own=*/false);
        }
    plain.Layer().SaveToFile(fileName);
}

namespace {

// The program's own layers (the found organisations, the search area, the user's notes) are no
// part of a map file: replacing the map's layers takes them out, to be put back on top.
std::vector<std::unique_ptr<ThsMapCustomLayer>> ExtractReservedLayers(ThsMap& map)
{
    std::vector<std::unique_ptr<ThsMapCustomLayer>> reserved;
    // The index advances only when a layer stays: after an extraction the next layer has moved
    // into index i. With reserved layers at 1 and 2, both are taken at i = 1.
    for (Integer i = 0; i < map.GetLayerCount();) {
        if (IsReservedLayerId(map.GetLayerByIndex(i)->GetId()))
            reserved.emplace_back(map.ExtractLayer(i));
        else
            ++i;
    }
    return reserved;
}

} // namespace

void LoadMapFile(ThsMap& map, const AnsiString& fileName, const std::function<bool()>& confirmReplace)
{
    // The file is read whole into a map of its own first, so that nothing changes when it is
    // broken or refused.
    ThsMap loaded;
    {
        TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
        loaded.LoadFromStream(&file);
    }
    for (Integer i = 0; i < loaded.GetLayerCount(); ++i)
        if (loaded.GetLayerByIndex(i)->GetLayerKind() == kLayerKindGrid)
            RaiseMapError(kCommandsClass, "LoadMap", AnsiString(SLayerMapHasGrids) + fileName);
    // From here the map itself changes, as one update that the guard closes even if a step throws.
    map.BeginUpdate();
    struct UpdateGuard
    {
        ThsMap& Map;
        ~UpdateGuard() { Map.EndUpdate(); }
    } guard{map};
    std::vector<std::unique_ptr<ThsMapCustomLayer>> reserved;
    // The question is put only when the map has layers to lose. An empty confirmReplace, like the
    // answer false, means the loaded layers are appended.
    if (map.GetLayerCount() > 0 && confirmReplace && confirmReplace()) {
        // This must come before Clear, so that the reserved layers are held by the vector when the
        // map is emptied.
        reserved = ExtractReservedLayers(map);
        map.Clear();
    }
    // Taking index 0 each time keeps the file's drawing order. Each extracted layer leaves the
    // temporary map, so it is not freed with it.
    while (loaded.GetLayerCount() > 0)
        map.AddLayer(loaded.ExtractLayer(0));
    for (auto& layer : reserved)
        map.AddLayer(layer.release());
}

void SaveMapFile(ThsMap& map, const AnsiString& fileName)
{
    map.SaveToFile(fileName);
}

LayerSettings ReadLayerSettings(ThsMapCustomLayer* layer)
{
    LayerSettings s;
    s.Name = layer->GetName();
    s.Number = IntToStr(layer->GetId());
    s.Visible = layer->GetFlag(kLayerVisible);
    s.Selectable = layer->GetFlag(kLayerSelectable);
    s.Editable = layer->GetFlag(kLayerEditable);
    s.UseScale = layer->GetUseScale();
    s.ScaleMin = layer->GetScaleMin();
    s.ScaleMax = layer->GetScaleMax();
    const Integer sign = layer->GetSignType();
    // Codes 33 to 255 become indexes 0 to 222, so code 65 gives 32; a code outside that range
    // shows no choice.
    s.SignIndex = sign >= kFirstSignCode && sign <= kLastSignCode ? sign - kFirstSignCode : -1;
    s.SignColor = layer->GetSignColor();
    s.SignSize = layer->GetSignSize();
    s.LineColor = layer->GetPen().Color;
    s.LineStyle = ListIndex(layer->GetPen().Style, kLineStyleCount);
    s.LineWidth = layer->GetPen().Width;
    s.DoubleLine = layer->GetDoubleLine();
    s.Line2Color = layer->GetPen2().Color;
    s.Line2Style = ListIndex(layer->GetPen2().Style, kLineStyleCount);
    s.Line2Width = layer->GetPen2().Width;
    s.LineScalable = layer->GetLineScalable();
    s.LineMetricWidth = layer->GetLineMetricWidth();
    s.AreaColor = layer->GetBrush().Color;
    s.AreaBackColor = layer->GetBrush().BackColor;
    s.AreaFillStyle = ListIndex(layer->GetBrush().Style, kFillStyleCount);
    const ThsFontData& font = layer->GetFont();
    s.FontName = font.Name;
    s.FontColor = font.Color;
    s.FontBackColor = font.BackColor;
    s.Bold = (font.Style & 1) != 0;
    s.Italic = (font.Style & 2) != 0;
    s.Underline = (font.Style & 4) != 0;
    s.Alignment = font.Alignment;
    s.Spacing = font.Spacing;
    s.LabelLineStyle = ListIndex(layer->GetLabelLineStyle(), kLabelLineStyleCount);
    return s;
}

void ApplyLayerSettings(ThsMapCustomLayer* layer, const LayerSettings& s)
{
    // Everything that can fail is checked before the first setting is written.
    Integer id = 0;
    if (!TryStrToInt(s.Number, id))
        throw EConvertError(Format(SInvalidInteger, {s.Number}));
    // The dialog's sizes and widths may have fractions while the layer stores integers. All three
    // are converted before the first setter runs, since each conversion can throw.
    const Integer signSize = RoundToInteger(s.SignSize);
    const Integer lineWidth = RoundToInteger(s.LineWidth);
    const Integer line2Width = RoundToInteger(s.Line2Width);

    layer->SetName(s.Name);
    layer->SetId(id);
    layer->SetFlag(kLayerVisible, s.Visible);
    layer->SetFlag(kLayerSelectable, s.Selectable);
    layer->SetFlag(kLayerEditable, s.Editable);
    layer->SetUseScale(s.UseScale);
    layer->SetScaleMin(Single(s.ScaleMin));
    layer->SetScaleMax(Single(s.ScaleMax));
    if (s.SignIndex >= 0)
        layer->SetSignType(s.SignIndex + kFirstSignCode);
    layer->SetSignColor(s.SignColor);
    layer->SetSignSize(signSize);
    // A style the lists do not name (a pen inside its frame, a file's own value) shows no choice
    // and stays as it was, as does a font the font list does not hold.
    const auto chosen = [](Integer index, Integer old) { return index >= 0 ? index : old; };
    // A pen is replaced as a whole, so the old style is read back from the layer when the list
    // shows no choice.
    layer->SetPen(ThsPenData{lineWidth, Byte(chosen(s.LineStyle, layer->GetPen().Style)), s.LineColor});
    layer->SetDoubleLine(s.DoubleLine);
    layer->SetPen2(ThsPenData{line2Width, Byte(chosen(s.Line2Style, layer->GetPen2().Style)), s.Line2Color});
    layer->SetLineScalable(s.LineScalable);
    layer->SetLineMetricWidth(Single(s.LineMetricWidth));
    layer->SetBrush(ThsBrushData{s.AreaColor, s.AreaBackColor,
                                 Byte(chosen(s.AreaFillStyle, layer->GetBrush().Style))});
    // Starts from the layer's present font, so whatever the settings do not carry is kept.
    ThsFontData font = layer->GetFont();
    if (!s.FontName.empty())
        font.Name = s.FontName;
    font.Color = s.FontColor;
    font.BackColor = s.FontBackColor;
    // Uses the same bits ReadLayerSettings tests: bold and underline together give 1 + 4 = 5.
    font.Style = (s.Bold ? 1 : 0) + (s.Italic ? 2 : 0) + (s.Underline ? 4 : 0);
    font.Alignment = Byte(s.Alignment);
    font.Spacing = s.Spacing;
    layer->SetFont(font);
    layer->SetLabelLineStyle(chosen(s.LabelLineStyle, layer->GetLabelLineStyle()));
}
