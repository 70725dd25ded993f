/*
 * Creates the stock objects before anything is registered, and at shut-down empties the DC table
 * before the object table, whose clearing also frees the stock objects.
 */
#include "platform/gdi/gdi_startup.h"

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/gdiplus.h"
#include "platform/gdi/pdf_device.h"
#include "platform/gdi/stock_objects.h"

void InitializeGdi()
{
    CreateStockObjects();
    SetStockFontMaker(StockFontObject);
    RegisterBitmapLibraryEntries();
    RegisterGdiplusLibraryEntries();
}

void FinalizeGdi()
{
    ClearPdfDevices();
    ClearGdiplusObjects();
    ClearDeviceContextTable();
    ClearGdiObjectTable();
}
