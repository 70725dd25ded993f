#pragma once

#include "map/map_layers.h"

#include <memory>
#include <vector>

// One cell of a grid layer: where its object list stands in the map file, and the list once read.
struct TGridCell
{
    Integer Position = -1; // absolute stream position of the cell's list; -1: no objects
    Integer End = -1;      // where the next cell's list (or the cells) end: the list must end by then
    std::unique_ptr<ThsMapObjectList> List;
    bool Broken = false; // its list could not be read: drawing and picking pass it by
};

// A layer whose objects are spread over a regular grid of cells by the centre of their bounds.
// Each cell's list is stored apart in the map file and read the first time the cell is drawn, so
// opening a map reads only the cell table.
class TGridLayer : public ThsMapCustomLayer
{
    DECLARE_CLASS(TGridLayer, ThsMapCustomLayer)

public:
    TGridLayer();
    ~TGridLayer() override;

    Integer GetCols() const { return FCols; }
    Integer GetRows() const { return FRows; }
    Single GetLeft() const { return FLeft; }
    Single GetTop() const { return FTop; }
    Single GetCellWidth() const { return FCellWidth; }
    Single GetCellHeight() const { return FCellHeight; }
    // A cell for reading; its list is changed only by the grid.
    TGridCell& GetCell(Integer col, Integer row) { return FGrid[CellIndex(col, row)]; }
    // How many cell bodies have been read from the map file (for the benchmark and tests).
    Integer GetLoadedCellReads() const { return FCellReads; }

    Integer ColumnOf(Single x) const;
    Integer RowOf(Single y) const;

    // Moves the objects of list into a new grid: list ends empty, the cells own its objects.
    // Bounds of zero width or height are refused before anything changes.
    void SetObjects(ThsMapObjectList* list);
    void BuildGrid(ThsMapObjectList* list);
    void FillGrid(ThsMapObjectList* list);

    Integer GetObjectCount() override;
    // Also counts cells whose objects have not been read yet.
    bool HoldsObjects() override;
    TFloatRect GetBounds() override;
    bool IsUpdating() override;
    Integer GetAllocSize() override;
    void DrawObjects(ThsMapSurface* surface) override;
    Integer GetLayerKind() override { return kLayerKindGrid; }
    void LoadAllObjects() override;
    void SaveToStream(MapWriter& writer) override;
    void LoadFromStream(MapReader& reader) override;
    void FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point, ThsMapObjectList* results) override;
    using ThsMapCustomLayer::LoadFromStream;
    using ThsMapCustomLayer::SaveToStream;

private:
    struct CellRange
    {
        Integer C1 = -1, R1 = -1, C2 = -1, R2 = -1;
        bool IsEmpty() const { return C1 < 0 || R1 < 0 || C2 < 0 || R2 < 0 || C2 < C1; }
    };

    std::size_t CellIndex(Integer col, Integer row) const
    {
        return std::size_t(col) * std::size_t(FRows) + std::size_t(row);
    }
    CellRange RangeOf(const TFloatRect& window) const;
    void LoadCell(TGridCell& cell);
    // Reads the cells of range that drawing needs; a cell that fails is marked broken and its error
    // kept in firstError (the first one only), so the other cells still load.
    void LoadCellsFor(const CellRange& range, std::unique_ptr<EhsMapError>& firstError);
    void NoteReach(Integer col, Integer row, ThsMapObjectList* list);
    void ResetGrid(Integer cols, Integer rows);

    std::vector<TGridCell> FGrid; // column by column: all rows of column 0 first
    Single FLeft = 0;             // centre of cell (0, 0)
    Single FTop = 0;
    Single FCellWidth = 0;
    Single FCellHeight = 0;
    Integer FCols = 0;
    Integer FRows = 0;
    // How far any known object reaches beyond the edges of its own cell, in map units. Cells that
    // far around the window are visited too, so an object whose centre lies outside the window but
    // whose extent reaches in is drawn. Grows as cells are read.
    Single FReachX = 0;
    Single FReachY = 0;
    Integer FCellReads = 0;
    Integer FReadingCells = 0; // above 0 while a cell list is being read
};
