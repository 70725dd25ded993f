#pragma once

#include "platform/classes/component.h"

// Points field at value and moves the free notification that tells watcher when the referenced
// component goes. False when field already held value.
template <typename T>
bool ReplaceWatchedComponent(T*& field, T* value, TComponent* watcher)
{
    if (field == value)
        return false;
    if (field != nullptr && !field->ComponentState().Contains(csDestroying))
        field->RemoveFreeNotification(watcher);
    field = value;
    if (value != nullptr)
        value->FreeNotification(watcher);
    return true;
}
