#include "platform/gdi/gdi_object.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_handles.h"

#include <unordered_map>

namespace
{

using ObjectTable = std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>>;

// The object table: created on first use, emptied by FinalizeGdi. Nothing is built before main.
std::unique_ptr<ObjectTable> gObjects;
std::uintptr_t gNextId = 0;

ObjectTable& Objects()
{
    if (!gObjects)
        gObjects = std::make_unique<ObjectTable>();
    return *gObjects;
}

}  // namespace

std::uintptr_t NextGdiHandleId()
{
    // Ids start high and step by 4 so that small integers and stray pointers never pass for one.
    gNextId += 4;
    return 0x10000 + gNextId;
}

void ClearGdiObjectTable()
{
    gObjects.reset();
}

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    const std::uintptr_t id = NextGdiHandleId();
    Objects().emplace(id, std::move(object));
    return HandleFromId<HGDIOBJ>(id);
}

GdiObject* FindGdiObject(HGDIOBJ handle)
{
    if (!handle || !gObjects)
        return nullptr;
    auto it = gObjects->find(IdFromHandle(handle));
    return it == gObjects->end() ? nullptr : it->second.get();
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
    gObjects->erase(IdFromHandle(handle));
    return TRUE;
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
