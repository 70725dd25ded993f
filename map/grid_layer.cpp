#include "map/grid_layer.h"

#include "map/map_stream.h"
#include "map/map_strings.h"
#include "map/map_surface.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/verify.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TGridLayer)

namespace {

// Cell of a coordinate along one axis: nearest cell centre (halves to even), clamped to the grid;
// -1 when the grid has no extent on that axis.
Integer AxisCell(Single value, Single origin, Single cellSize, Integer count)
{
    if (cellSize == 0 || count <= 0)
        return -1;
    const double t = (double(value) - origin) / cellSize;
    if (std::isnan(t))
        return -1;
    const double cell = std::nearbyint(std::clamp(t, -1.0, double(count)));
    return Integer(std::clamp(cell, 0.0, double(count - 1)));
}

} // namespace

TGridLayer::TGridLayer() = default;
TGridLayer::~TGridLayer() = default;

Integer TGridLayer::ColumnOf(Single x) const
{
    return AxisCell(x, FLeft, FCellWidth, FCols);
}

Integer TGridLayer::RowOf(Single y) const
{
    return AxisCell(y, FTop, FCellHeight, FRows);
}

void TGridLayer::ResetGrid(Integer cols, Integer rows)
{
    FGrid.clear();
    FCols = cols;
    FRows = rows;
    FGrid.resize(std::size_t(cols) * std::size_t(rows));
    FReachX = 0;
    FReachY = 0;
}

// ---- building ------------------------------------------------------------------------------------

void TGridLayer::SetObjects(ThsMapObjectList* list)
{
    BuildGrid(list);
    FillGrid(list);
}

void TGridLayer::BuildGrid(ThsMapObjectList* list)
{
    if (list->GetCount() == 0) {
        FLeft = FTop = FCellWidth = FCellHeight = 0;
        ResetGrid(0, 0);
        return;
    }
    list->UpdateBounds();
    TFloatRect b = list->GetBounds();
    if (!list->GetTrackBounds()) {
        // A list that does not keep its union: take it from the objects.
        b = {};
        for (Integer i = 0; i < list->GetCount(); ++i) {
            const TFloatRect o = list->GetItem(i)->GetBounds();
            b = i == 0 ? o
                       : TFloatRect{std::min(b.Left, o.Left), std::min(b.Top, o.Top),
                                    std::max(b.Right, o.Right), std::max(b.Bottom, o.Bottom)};
        }
    }
    const double width = double(b.Right) - b.Left;
    const double height = double(b.Bottom) - b.Top;
    // A grid over no width or height would divide zero by zero; refuse it before anything changes.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        RaiseMapError(this, "BuildGrid", SGridZeroExtent);
    const double root = std::sqrt(double(list->GetCount()));
    const Single cellWidth = Single(width / root);
    const Single cellHeight = Single(height / root);
    FLeft = b.Left;
    FTop = b.Top;
    FCellWidth = cellWidth;
    FCellHeight = cellHeight;
    const Integer cols = Integer(std::nearbyint(width / cellWidth + 0.5));
    const Integer rows = Integer(std::nearbyint(height / cellHeight + 0.5));
    ResetGrid(std::max(cols, 1), std::max(rows, 1));
}

void TGridLayer::NoteReach(Integer col, Integer row, ThsMapObjectList* list)
{
    const double cellLeft = FLeft + (double(col) - 0.5) * FCellWidth;
    const double cellRight = FLeft + (double(col) + 0.5) * FCellWidth;
    const double cellTop = FTop + (double(row) - 0.5) * FCellHeight;
    const double cellBottom = FTop + (double(row) + 0.5) * FCellHeight;
    for (Integer i = 0; i < list->GetCount(); ++i) {
        TFloatRect b = list->GetItem(i)->GetBounds();
        NormalizeFloatRect(b);
        const double reachX = std::max(cellLeft - b.Left, b.Right - cellRight);
        const double reachY = std::max(cellTop - b.Top, b.Bottom - cellBottom);
        if (std::isfinite(reachX) && reachX > FReachX)
            FReachX = Single(reachX);
        if (std::isfinite(reachY) && reachY > FReachY)
            FReachY = Single(reachY);
    }
}

void TGridLayer::FillGrid(ThsMapObjectList* list)
{
    for (TGridCell& cell : FGrid) {
        cell.Position = -1;
        cell.List = std::make_unique<ThsMapObjectList>(false);
    }
    list->Sort();
    while (list->GetCount() > 0) {
        ThsGenericMapObject* object = list->GetItem(list->GetCount() - 1);
        const TFloatRect b = object->GetBounds();
        const Integer col = ColumnOf(b.Left + (b.Right - b.Left) / 2);
        const Integer row = RowOf(b.Top + (b.Bottom - b.Top) / 2);
        Verify(col >= 0 && row >= 0);
        list->ExtractLast();
        FGrid[CellIndex(col, row)].List->Add(object, true);
    }
    list->UpdateBounds();
    for (Integer c = 0; c < FCols; ++c)
        for (Integer r = 0; r < FRows; ++r) {
            TGridCell& cell = FGrid[CellIndex(c, r)];
            if (cell.List->GetCount() == 0)
                cell.List.reset();
            else
                NoteReach(c, r, cell.List.get());
        }
}

// ---- queries -------------------------------------------------------------------------------------

Integer TGridLayer::GetObjectCount()
{
    Int64 count = 0;
    for (const TGridCell& cell : FGrid)
        if (cell.List)
            count += cell.List->GetCount();
    return Integer(count);
}

bool TGridLayer::HoldsObjects()
{
    for (const TGridCell& cell : FGrid)
        if (cell.Position != -1 || (cell.List && cell.List->GetCount() > 0))
            return true;
    return false;
}

TFloatRect TGridLayer::GetBounds()
{
    return {FLeft, FTop, Single(FLeft + double(FCols - 1) * FCellWidth),
            Single(FTop + double(FRows - 1) * FCellHeight)};
}

bool TGridLayer::IsUpdating()
{
    // Cell lists are put in update state only while the grid reads them (LoadCell), so the grid's
    // own count answers without touching every cell: a walk over tens of thousands of loaded
    // cells on every drawing would cost more than drawing a zoomed view.
    return FReadingCells > 0;
}

Integer TGridLayer::GetAllocSize()
{
    Int64 size = 12 * Int64(FCols) * Int64(FRows);
    for (const TGridCell& cell : FGrid)
        if (cell.List)
            size += cell.List->GetAllocSize();
    return Integer(std::min<Int64>(size, INT32_MAX));
}

// ---- cells on demand -----------------------------------------------------------------------------

void TGridLayer::LoadCell(TGridCell& cell)
{
    if (cell.Position == -1 || cell.List)
        return;
    TStream* stream = RequestStream();
    if (stream == nullptr)
        return;
    auto list = std::make_unique<ThsMapObjectList>(true);
    struct ReadingGuard
    {
        Integer& Count;
        explicit ReadingGuard(Integer& count) : Count(count) { ++Count; }
        ~ReadingGuard() { --Count; }
    } reading(FReadingCells);
    try {
        MapReader reader(*stream, ClassName() + ".LoadCell");
        reader.Seek(cell.Position);
        if (cell.End >= 0)
            reader.LimitTo(cell.End);
        list->LoadFromStream(reader);
    } catch (const EhsMapError& error) {
        // Name the file the cell should have come from; the cell stays unread.
        if (auto* file = dynamic_cast<TFileStream*>(stream))
            RaiseMapError(this, "LoadCell",
                          AnsiString(SMapBadFile) + file->FileName() + " (" + error.Message() + ")");
        throw;
    }
    ++FCellReads;
    cell.List = std::move(list);
}

TGridLayer::CellRange TGridLayer::RangeOf(const TFloatRect& w) const
{
    return {ColumnOf(w.Left - FReachX), RowOf(w.Top - FReachY), ColumnOf(w.Right + FReachX),
            RowOf(w.Bottom + FReachY)};
}

void TGridLayer::LoadAllObjects()
{
    for (TGridCell& cell : FGrid)
        LoadCell(cell);
}

void TGridLayer::LoadCellsFor(const CellRange& range, std::unique_ptr<EhsMapError>& firstError)
{
    for (Integer c = range.C1; c <= range.C2; ++c)
        for (Integer r = range.R1; r <= range.R2; ++r) {
            TGridCell& cell = FGrid[CellIndex(c, r)];
            if (cell.List || cell.Position == -1 || cell.Broken)
                continue;
            try {
                LoadCell(cell);
            } catch (const EhsMapError& error) {
                cell.Broken = true;
                if (!firstError)
                    firstError = std::make_unique<EhsMapError>(error.Message());
                continue;
            }
            if (cell.List)
                NoteReach(c, r, cell.List.get());
        }
}

void TGridLayer::DrawObjects(ThsMapSurface* surface)
{
    const TFloatRect window = surface->GetWindow();
    // Reading cells may teach a wider reach; then the wider range is visited before drawing, so
    // every object that reaches into the window is drawn, in one pass over the cells.
    std::unique_ptr<EhsMapError> firstError;
    CellRange range;
    for (;;) {
        range = RangeOf(window);
        if (range.IsEmpty())
            break;
        const Single reachX = FReachX;
        const Single reachY = FReachY;
        LoadCellsFor(range, firstError);
        if (reachX == FReachX && reachY == FReachY)
            break;
    }
    if (!range.IsEmpty())
        for (Integer c = range.C1; c <= range.C2; ++c)
            for (Integer r = range.R1; r <= range.R2; ++r) {
                TGridCell& cell = FGrid[CellIndex(c, r)];
                if (cell.List)
                    cell.List->Draw(surface);
            }
    // A broken cell is reported once, after the rest of the layer is drawn; it is not read again.
    if (firstError)
        throw *firstError;
}

void TGridLayer::FindObjectsAt(ThsMapSurface* surface, const TFloatPoint& point, ThsMapObjectList* results)
{
    const CellRange range = RangeOf(surface->GetWindow());
    if (range.IsEmpty())
        return;
    for (Integer c = range.C1; c <= range.C2; ++c)
        for (Integer r = range.R1; r <= range.R2; ++r) {
            TGridCell& cell = FGrid[CellIndex(c, r)];
            if (!cell.List)
                continue;
            for (Integer i = 0; i < cell.List->GetCount(); ++i) {
                ThsGenericMapObject* object = cell.List->GetItem(i);
                if (object->HitTest(surface, point))
                    results->Add(object, false);
            }
        }
}

// ---- stream form ---------------------------------------------------------------------------------

void TGridLayer::SaveToStream(MapWriter& writer)
{
    ThsMapCustomLayer::SaveToStream(writer);
    writer.WriteI32(FCols);
    writer.WriteI32(FRows);
    writer.WriteSingle(FLeft);
    writer.WriteSingle(FTop);
    writer.WriteSingle(FCellWidth);
    writer.WriteSingle(FCellHeight);
    const Int64 tablePosition = writer.Position();
    writer.WriteI32(-1);
    for (std::size_t i = 0; i < FGrid.size(); ++i)
        writer.WriteI32(-1);
    for (TGridCell& cell : FGrid) {
        if (cell.List) {
            cell.Position = Integer(writer.Position());
            cell.List->SaveToStream(writer);
            cell.End = Integer(writer.Position());
        } else {
            cell.Position = -1;
        }
    }
    const Int64 endPosition = writer.Position();
    writer.Seek(tablePosition);
    writer.WriteI32(Integer(endPosition));
    for (const TGridCell& cell : FGrid)
        writer.WriteI32(cell.Position);
    writer.Seek(endPosition);
}

void TGridLayer::LoadFromStream(MapReader& reader)
{
    FGrid.clear();
    FCols = FRows = 0;
    ThsMapCustomLayer::LoadFromStream(reader);
    const Integer cols = reader.ReadI32();
    const Integer rows = reader.ReadI32();
    const Single left = reader.ReadSingle();
    const Single top = reader.ReadSingle();
    const Single cellWidth = reader.ReadSingle();
    const Single cellHeight = reader.ReadSingle();
    const Integer endPosition = reader.ReadI32();
    // One of the two zero and the other not is no grid at all; the table must fit in the stream.
    if (cols < 0 || rows < 0 || (cols == 0) != (rows == 0))
        reader.Fail(SMapBadGridSize);
    reader.RequireCount(Int64(cols) * Int64(rows), 4, SMapBadGridSize);
    std::vector<TGridCell> grid(std::size_t(cols) * std::size_t(rows));
    for (TGridCell& cell : grid)
        cell.Position = reader.ReadI32();
    const Int64 tableEnd = reader.Position();
    if (endPosition < tableEnd || endPosition > reader.Size())
        reader.Fail(SMapBadCellPosition);
    // Every cell has its own list: two cells at one position would read (and hold) it twice, so a
    // small file could name one list thousands of times.
    std::vector<Integer> positions;
    positions.reserve(grid.size());
    for (const TGridCell& cell : grid) {
        if (cell.Position == -1)
            continue;
        if (cell.Position < tableEnd || Int64(cell.Position) + 4 > endPosition)
            reader.Fail(SMapBadCellPosition);
        positions.push_back(cell.Position);
    }
    std::sort(positions.begin(), positions.end());
    if (std::adjacent_find(positions.begin(), positions.end()) != positions.end())
        reader.Fail(SMapBadCellPosition);
    // Nor may one list run on into the next: each ends where the next begins, so cells at
    // overlapping ranges cannot read the same objects again.
    for (TGridCell& cell : grid)
        if (cell.Position != -1) {
            const auto next = std::upper_bound(positions.begin(), positions.end(), cell.Position);
            cell.End = next != positions.end() ? *next : endPosition;
        }
    reader.Seek(endPosition);
    FGrid = std::move(grid);
    FCols = cols;
    FRows = rows;
    FLeft = left;
    FTop = top;
    FCellWidth = cellWidth;
    FCellHeight = cellHeight;
    FReachX = 0;
    FReachY = 0;
}
