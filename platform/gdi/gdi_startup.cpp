#include "platform/gdi/gdi_startup.h"

#include "platform/gdi/gdi_handles.h"
#include "platform/gdi/stock_objects.h"

void InitializeGdi()
{
    CreateStockObjects();
}

void FinalizeGdi()
{
    ClearDeviceContextTable();
    ClearGdiObjectTable();
}
