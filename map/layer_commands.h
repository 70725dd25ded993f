#pragma once

#include "map/map_types.h"

#include <functional>

class ThsMap;
class ThsMapCustomLayer;
class TGridLayer;

// The commands of the layer manager and the layer properties dialog, free of any form, each over
// a map and a grid row. Row R (R >= 1) of the layer list shows layer R - 1: row 1 is drawn first,
// the last row last.

// The layers the application itself keeps (found organisations, the search area, the notes).
bool IsReservedLayerId(Integer id);

// What the move commands may do on row (with count layers); false on an empty list.
bool CanMoveLayerUp(const ThsMap& map, Integer row);   // towards the last row, drawn later
bool CanMoveLayerDown(const ThsMap& map, Integer row); // towards row 1, drawn earlier
// Remove is refused for impossible rows and for the reserved layers.
bool CanRemoveLayer(const ThsMap& map, Integer row);

// Each move answers the row the moved layer's neighbour selection should go to: Up and Down
// follow the layer, To top and To bottom leave the current row where it is. A move that is not
// possible changes nothing and answers row.
Integer MoveLayerRowToTop(ThsMap& map, Integer row);
Integer MoveLayerRowUp(ThsMap& map, Integer row);
Integer MoveLayerRowDown(ThsMap& map, Integer row);
Integer MoveLayerRowToBottom(ThsMap& map, Integer row);
// Dragging row from onto row to swaps their layers.
void ExchangeLayerRows(ThsMap& map, Integer from, Integer to);

// Toggles the Visible (column 2) or Selectable (column 3) flag of a row's layer.
void ToggleLayerRowFlag(ThsMap& map, Integer row, Byte bit);

// Frees the row's layer. A reserved layer is refused with EhsMapError before anything changes.
void RemoveLayerRow(ThsMap& map, Integer row);

// Redraws every view of the map with the changes made in the list.
void ApplyLayerChanges(ThsMap& map);

// Converts the row's object layer into a grid layer named "<name> (копия)" placed directly above
// it. The grid is built first: when that fails (objects of no width or height) the error reaches
// the caller and the map is as it was. On success the source is hidden and left empty in its
// place. Answers nullptr, changing nothing, when the row's layer is not an object layer.
TGridLayer* ConvertLayerRowToGrid(ThsMap& map, Integer row);

// Reads a layer file (*.lr) into a new layer with the next layer id on top of the map. A missing
// or locked file raises the platform's file error, a broken one EhsMapError; the map then is as
// it was.
ThsMapCustomLayer* LoadLayerFile(ThsMap& map, const AnsiString& fileName);

// Writes the row's layer as a layer file. A grid layer reads all its cells first and is written as
// a plain object layer with the same settings, so the file reads back as any other layer file.
void SaveLayerFile(ThsMapCustomLayer* layer, const AnsiString& fileName);

// Loads a map file into the map. Its layers are appended, or replace the map's own layers when
// the map has some and confirmReplace answers true; the reserved layers are never replaced: they
// stay, above the loaded ones. A map file that holds grid layers is refused
// with EhsMapError before anything changes: their cells would be read later from the map's own
// file, not from this one. A broken file raises EhsMapError and changes nothing.
void LoadMapFile(ThsMap& map, const AnsiString& fileName, const std::function<bool()>& confirmReplace);

// Writes the whole map as a map file.
void SaveMapFile(ThsMap& map, const AnsiString& fileName);

// Every setting the layer properties dialog edits, as its controls hold them.
struct LayerSettings
{
    AnsiString Name;
    AnsiString Number; // the layer id as typed; must be an integer
    bool Visible = true;
    bool Selectable = true;
    bool Editable = false;
    bool UseScale = false;
    Extended ScaleMin = 0;
    Extended ScaleMax = 0;
    Integer SignIndex = -1; // sign code - 33; -1 when no sign is chosen
    TColor SignColor = 0;
    Extended SignSize = 8;
    TColor LineColor = 0;
    Integer LineStyle = 0; // the style lists' indexes; -1 for a style no item names
    Extended LineWidth = 1;
    bool DoubleLine = false;
    TColor Line2Color = 0;
    Integer Line2Style = 0;
    Extended Line2Width = 1;
    bool LineScalable = false;
    Extended LineMetricWidth = 0;
    TColor AreaColor = 0;
    TColor AreaBackColor = clNone;
    Integer AreaFillStyle = 0;
    AnsiString FontName;
    TColor FontColor = 0;
    TColor FontBackColor = clNone;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    Integer Alignment = 0; // 0 left, 1 right, 2 centre
    Integer Spacing = 0;   // 0 single, 1 one and a half, 2 double
    Integer LabelLineStyle = 0;
};

// The items of the dialog's style lists: solid to clear, solid to diagonal cross, none to arrow.
inline constexpr Integer kLineStyleCount = 6;
inline constexpr Integer kFillStyleCount = 8;
inline constexpr Integer kLabelLineStyleCount = 3;

inline constexpr Integer kFirstSignCode = 33;
inline constexpr Integer kLastSignCode = 255;

LayerSettings ReadLayerSettings(ThsMapCustomLayer* layer);
// Writes the settings back. A number that is not an integer raises EConvertError before anything
// is written; with no sign chosen the layer keeps its sign, and likewise its pen, fill and label
// line styles for an index of -1 and its font name for an empty one.
void ApplyLayerSettings(ThsMapCustomLayer* layer, const LayerSettings& settings);
