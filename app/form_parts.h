#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/verify.h"

// A component that the form's own description gives it, by name. Its absence is a bug of the
// description, not bad input.
template <typename T>
T* FormPart(TComponent* form, const char* name)
{
    auto* found = dynamic_cast<T*>(form->FindComponent(name));
    Verify(found != nullptr);
    return found;
}
