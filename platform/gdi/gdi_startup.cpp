#include "platform/gdi/gdi_startup.h"

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/stock_objects.h"

void InitializeGdi()
{
    CreateStockObjects();
    SetStockFontMaker(StockFontObject);
}

void FinalizeGdi()
{
    ClearDeviceContextTable();
    ClearGdiObjectTable();
}
