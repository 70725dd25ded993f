#pragma once

#include "platform/classes/watched_reference.h"
#include "platform/forms/image_list.h"

// Points field at value for a component that shows the list's images: the change link moves to the
// new list and the watcher hears when that list goes. False when field already held value.
inline bool ReplaceWatchedImageList(TCustomImageList*& field, TCustomImageList* value, TChangeLink* link,
                                    TComponent* watcher)
{
    if (field == value)
        return false;
    if (field != nullptr)
        field->UnRegisterChanges(link);
    ReplaceWatchedComponent(field, value, watcher);
    if (field != nullptr)
        field->RegisterChanges(link);
    return true;
}
