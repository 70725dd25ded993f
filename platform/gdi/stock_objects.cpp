#include "platform/gdi/stock_objects.h"

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/pen.h"

#include <array>
#include <cstring>
#include <memory>

namespace
{

// The 1x1 monochrome bitmap of a fresh memory DC. Drawing on it is allowed and harmless.
class DefaultBitmap : public BitmapObject
{
public:
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    int BitsPerPixel() const override { return 1; }
    PixelView BeginDraw() override { return {&FPixel, 1, 1, 1}; }
    void EndDraw(bool /*changed*/) override
    {
        // Keep it monochrome: anything but white packs to black.
        FPixel = FPixel == 0xFFFFFFFFu ? FPixel : 0xFF000000u;
    }
    // A 1x1, 1-plane, 1-bit BITMAP: type, width, height, width bytes (2), planes, bits, bits pointer.
    int Describe(int size, void* buffer) const override
    {
        constexpr int kSize = 24;
        if (!buffer)
            return kSize;
        if (size < kSize)
            return 0;
        auto* out = static_cast<unsigned char*>(buffer);
        const std::int32_t fields[] = {0, 1, 1, 2};
        std::memcpy(out, fields, sizeof(fields));
        const std::uint16_t planesBits[] = {1, 1};
        std::memcpy(out + 16, planesBits, sizeof(planesBits));
        std::memset(out + 20, 0, 4);
        return kSize;
    }

private:
    std::uint32_t FPixel = 0xFF000000u;
};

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
    gStockBitmap = MarkStock(AddGdiObject(std::make_unique<DefaultBitmap>()));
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
