#include "platform/gdi/stock_objects.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/pen.h"

#include <array>
#include <memory>

namespace
{

// Stock handles by index, plus the default bitmap; filled on first use.
std::array<HGDIOBJ, 20> gStock{};
HGDIOBJ gStockBitmap = nullptr;
bool gStockMade = false;
StockFontMaker gFontMaker = nullptr;

HGDIOBJ MarkStock(HGDIOBJ handle)
{
    if (GdiObject* object = FindGdiObject(handle))
        object->IsStock = true;
    return handle;
}

}  // namespace

void CreateStockObjects()
{
    // A handle from an earlier start-up is gone once the table has been cleared.
    if (gStockMade && FindGdiObject(gStock[WHITE_BRUSH]))
        return;
    gStock.fill(nullptr);
    gStock[WHITE_BRUSH] = MarkStock(CreateSolidBrush(0xFFFFFF));
    gStock[LTGRAY_BRUSH] = MarkStock(CreateSolidBrush(0xC0C0C0));
    gStock[GRAY_BRUSH] = MarkStock(CreateSolidBrush(0x808080));
    gStock[DKGRAY_BRUSH] = MarkStock(CreateSolidBrush(0x404040));
    gStock[BLACK_BRUSH] = MarkStock(CreateSolidBrush(0x000000));
    LOGBRUSH nullBrush{BS_NULL, 0, 0};
    gStock[NULL_BRUSH] = MarkStock(CreateBrushIndirect(&nullBrush));
    gStock[WHITE_PEN] = MarkStock(CreatePen(PS_SOLID, 0, 0xFFFFFF));
    gStock[BLACK_PEN] = MarkStock(CreatePen(PS_SOLID, 0, 0x000000));
    gStock[NULL_PEN] = MarkStock(CreatePen(PS_NULL, 0, 0x000000));
    gStock[DEFAULT_PALETTE] = MarkStock(CreateDefaultPalette());
    // The 1x1 monochrome bitmap of a fresh memory DC. Drawing on it is allowed and harmless.
    gStockBitmap = MarkStock(CreateBitmap(1, 1, 1, 1, nullptr));
    gStockMade = true;
}

HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= static_cast<int>(gStock.size()))
        return nullptr;
    CreateStockObjects();
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        return gFontMaker ? gFontMaker(index) : StockFontObject(index);
    }
    return gStock[index];
}

void SetStockFontMaker(StockFontMaker maker)
{
    gFontMaker = maker;
}

HGDIOBJ StockBitmap()
{
    CreateStockObjects();
    return gStockBitmap;
}
