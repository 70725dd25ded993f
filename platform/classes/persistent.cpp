/*
 * Copying is dispatched twice: Assign lets the source's AssignTo try first, and the base AssignTo
 * turns back to the destination to raise the error, so a pair that no override handles ends in an
 * exception naming both classes.
 */
#include "platform/classes/persistent.h"

#include "platform/classes/classes_errors.h"

IMPLEMENT_CLASS(TPersistent)

void TPersistent::Assign(TPersistent* source)
{
    if (source != nullptr)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest)
{
    dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* source)
{
    const AnsiString sourceName = source != nullptr ? source->ClassName() : AnsiString("nil");
    throw EConvertError(FormatMessage(SAssignError, {sourceName, ClassName()}));
}

AnsiString TPersistent::GetNamePath()
{
    AnsiString result = ClassName();
    TPersistent* owner = GetOwner();
    if (owner != nullptr) {
        const AnsiString ownerPath = owner->GetNamePath();
        // An owner with an empty path adds nothing, which avoids a leading dot.
        if (!ownerPath.empty())
            result = ownerPath + "." + result;
    }
    return result;
}

void TPersistent::DefineProperties(TFiler&) {}

TPersistent* TPersistent::GetOwner()
{
    return nullptr;
}
