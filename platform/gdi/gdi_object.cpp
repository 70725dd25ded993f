#include "platform/gdi/gdi_object.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_handles.h"

#include <unordered_map>

namespace
{

using ObjectTable = HandleTable<GdiObject, GdiHandleIds>;

// The object table: created on first use, freed by FinalizeGdi. A plain pointer that is never freed
// at exit, so DCs still alive then never look into a destroyed table.
ObjectTable* gObjects = nullptr;
GdiHandleIds gIds;

// Recording holds per object id, and the held objects their owner has already deleted.
std::unordered_map<std::uintptr_t, int>* gHolds = nullptr;
std::unordered_map<std::uintptr_t, bool>* gDeletePending = nullptr;

ObjectTable& Objects()
{
    if (!gObjects)
        gObjects = new ObjectTable(gIds);
    return *gObjects;
}

}  // namespace

GdiHandleIds& TheGdiHandleIds()
{
    return gIds;
}

std::size_t LiveGdiHandleCount()
{
    return (gObjects ? gObjects->Size() : 0) + LiveDeviceContextCount();
}

void ClearGdiObjectTable()
{
    delete gObjects;
    gObjects = nullptr;
    delete gHolds;
    gHolds = nullptr;
    delete gDeletePending;
    gDeletePending = nullptr;
}

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    return HandleFromId<HGDIOBJ>(Objects().Add(std::move(object)));
}

GdiObject* FindGdiObject(HGDIOBJ handle)
{
    if (!handle || !gObjects)
        return nullptr;
    return gObjects->Find(IdFromHandle(handle));
}

BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = FindGdiObject(handle);
    if (!object) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    // Stock objects outlive every caller; deleting one is harmless and answers success.
    if (object->IsStock)
        return TRUE;
    // A selected object stays: the DC still draws with it. Nothing is deleted.
    if (object->SelectionCount > 0)
        return FALSE;
    const std::uintptr_t id = IdFromHandle(handle);
    if (gHolds && gHolds->count(id)) {
        if (!gDeletePending)
            gDeletePending = new std::unordered_map<std::uintptr_t, bool>();
        (*gDeletePending)[id] = true;
        return TRUE;
    }
    gObjects->Take(id);
    return TRUE;
}

void HoldGdiObject(HGDIOBJ handle)
{
    GdiObject* object = FindGdiObject(handle);
    if (!object || object->IsStock)
        return;
    if (!gHolds)
        gHolds = new std::unordered_map<std::uintptr_t, int>();
    ++(*gHolds)[IdFromHandle(handle)];
}

void ReleaseGdiObject(HGDIOBJ handle)
{
    const std::uintptr_t id = IdFromHandle(handle);
    if (!gHolds)
        return;
    auto it = gHolds->find(id);
    if (it == gHolds->end())
        return;
    if (--it->second > 0)
        return;
    gHolds->erase(it);
    if (gDeletePending && gDeletePending->erase(id)) {
        GdiObject* object = FindGdiObject(handle);
        if (object && object->SelectionCount == 0)
            gObjects->Take(id);
    }
}

DWORD GetObjectType(HGDIOBJ handle)
{
    if (GdiObject* object = FindGdiObject(handle))
        return object->ObjectType();
    if (DeviceContext* dc = FindDC(static_cast<HDC>(handle))) {
        switch (dc->GetKind()) {
        case DeviceContext::Kind::Memory: return OBJ_MEMDC;
        case DeviceContext::Kind::Recording: return OBJ_ENHMETADC;
        case DeviceContext::Kind::Surface: return OBJ_DC;
        }
    }
    SetGdiLastError(kGdiErrorInvalidHandle);
    return 0;
}

int GetObject(HGDIOBJ handle, int size, void* buffer)
{
    GdiObject* object = FindGdiObject(handle);
    if (!object || size < 0) {
        SetGdiLastError(object ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    return object->Describe(size, buffer);
}
