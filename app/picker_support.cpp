/*
 * Narrows a lookup list to found records and keeps its grid in step. ShowFoundRows notes the
 * selected record's code, installs the new subset, resizes the grid and reselects by code;
 * LookupSubsetGuard puts the list's earlier state back when its scope ends. Grid row 0 is the
 * header, so grid row r stands for list position r - 1, which goes through the subset when the
 * list is filtered. The rest serves the region combo, cell painting and button pictures.
 */
#include "app/picker_support.h"

#include "controls/bars/bar_item_kinds.h"
#include "controls/editors/custom_edit.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "directory/lookup_lists.h"
#include "directory/region_data.h"
#include "imaging/gdiplus_png_codec.h"
#include "platform/classes/resources.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/gdiplus.h"
#include "utilctl/rx_draw_grid.h"

#include <algorithm>
#include <cstring>

LookupSubsetGuard::LookupSubsetGuard(TLookupList* list)
    : FList(list), FWasFiltered(list->IsFiltered()), FSubset(list->GetSubset())
{
    // The initialisers have already taken the flag and the subset; clearing any earlier would lose
    // what the destructor has to put back.
    FList->ClearSubset();
}

LookupSubsetGuard::~LookupSubsetGuard()
{
    // The flag decides, not the size of the kept subset: a search that found nothing leaves an
    // empty subset, which differs from showing the whole list.
    if (FWasFiltered)
        FList->SetSubset(FSubset);
    else
        FList->ClearSubset();
}

void SetEditItemValue(TcxBarEditItem* item, const Variant& value)
{
    item->SetEditValue(value);
    if (auto* control = dynamic_cast<TcxBarEditItemControl*>(item->GetEditingControl()))
        if (control->GetEditor() != nullptr)
            control->GetEditor()->SetEditValue(value);
}

void FillRegionCombo(TdxBarCombo* combo)
{
    TStrings* names = combo->GetItems();
    names->BeginUpdate();
    names->Clear();
    // Regions go in by list order with none skipped, because ChosenRegionCode uses the combo's
    // index directly as a region row.
    if (TRegionList* regions = RegionList()) {
        TRegionRecord record;
        for (Integer row = 0; row < regions->GetCount(); ++row) {
            regions->GetRegion(row, record);
            names->Add(AnsiString(record.Name()));
        }
    }
    names->EndUpdate();
}

Integer ChosenRegionCode(const TdxBarCombo* combo)
{
    TRegionList* regions = RegionList();
    const Integer row = combo->GetItemIndex();
    if (regions == nullptr || row < 0 || row >= regions->GetCount())
        return kNotFoundCode;
    TRegionRecord record;
    regions->GetRegion(row, record);
    return record.Code();
}

Integer SelectedRecordIndex(const TLookupList* list, const TRxDrawGrid* grid)
{
    const Integer row = grid->GetRow() - 1;
    if (row < 0 || row >= list->GetCount())
        return -1;
    // With a subset of {4, 9}, grid row 2 gives position 1 and so record 9; unfiltered it gives
    // record 1.
    return list->IsFiltered() ? list->GetSubset()[std::size_t(row)] : row;
}

void ShowFoundRows(TLookupList* list, const TIndexArray& found, TRxDrawGrid* grid, Integer& selectedCode)
{
    // Has to precede SetSubset, since the grid row is read through the old subset. When nothing
    // was listed, selectedCode keeps its earlier value, so the selection can come back after a
    // search without results.
    if (const Integer before = SelectedRecordIndex(list, grid); before >= 0)
        selectedCode = list->CodeAt(Cardinal(before));
    list->SetSubset(found);
    // One row is added for the header: five records give 6 rows, none still gives 2.
    grid->SetRowCount(std::max<Integer>(list->GetCount() + 1, 2));
    SelectRowOfCode(list, grid, selectedCode);
    grid->Invalidate();
}

void SelectRowOfCode(const TLookupList* list, TRxDrawGrid* grid, Integer code)
{
    const TIndexArray& shown = list->GetSubset();
    for (std::size_t row = 0; row < shown.size(); ++row)
        if (list->CodeAt(Cardinal(shown[row])) == code) {
            grid->SetRow(Integer(row) + 1);
            return;
        }
}

void DrawPickerCell(TRxDrawGrid* grid, const TRect& rect, TGridDrawState state, const AnsiString& text,
                    int alignment)
{
    TCanvas* canvas = grid->GetCanvas();
    if (state.Contains(gdSelected)) {
        canvas->GetBrush()->SetColor(grid->Focused() ? clHighlight : clInactiveCaption);
        canvas->GetFont()->SetColor(clCaptionText);
    } else {
        canvas->GetBrush()->SetColor(clWindow);
        canvas->GetFont()->SetColor(clWindowText);
    }
    canvas->FillRect(rect);
    grid->DrawCellText(rect, text, alignment);
}

void DrawEmptyPickerCell(TRxDrawGrid* grid, const TRect& rect)
{
    grid->GetCanvas()->GetBrush()->SetColor(clWindow);
    grid->GetCanvas()->FillRect(rect);
}

TCustomImageList* SortModeImages()
{
    TCustomForm* main = Application() != nullptr ? Application()->GetMainForm() : nullptr;
    return main != nullptr ? dynamic_cast<TCustomImageList*>(main->FindComponent("ilSortModes")) : nullptr;
}

void DrawSortArrow(TRxDrawGrid* grid, const TRect& rect, Integer imageIndex)
{
    TCustomImageList* images = SortModeImages();
    if (images == nullptr)
        return;
    // An 18 pixel cell with a 12 pixel arrow gives a margin of 3; an image taller than the cell
    // gets 0 instead of a negative margin.
    const Integer margin = std::max<Integer>((rect.Bottom - rect.Top - images->GetHeight()) / 2, 0);
    images->Draw(grid->GetCanvas(), rect.Right - margin - images->GetWidth(), rect.Top + margin, imageIndex);
}

namespace
{
// Decodes a PNG of the program's resources into a 32-bit picture with its alpha; false when the
// resource is missing or is no PNG.
bool LoadPngResource(const char* name, TBitmap& bitmap)
{
    std::span<const std::uint8_t> bytes;
    GdiplusPixels pixels;
    if (!FindResourceBytes(name, RT_RCDATA, bytes) || !DecodePngForGdiplus(bytes, pixels))
        return false;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(pixels.Width, pixels.Height);
    // The source offset counts pixels, while the copied length counts bytes, four to a pixel.
    for (int y = 0; y < pixels.Height; ++y)
        std::memcpy(bitmap.ScanLine(y), pixels.Pixels.data() + std::size_t(y) * std::size_t(pixels.Width),
                    std::size_t(pixels.Width) * 4);
    return true;
}
} // namespace

void LoadPickerGlyphs(TCustomImageList* images)
{
    for (const char* name : {"PICKER_CHOOSE", "PICKER_CANCEL"}) {
        TBitmap bitmap;
        Verify(LoadPngResource(name, bitmap));
        images->Add(&bitmap, nullptr);
    }
}
