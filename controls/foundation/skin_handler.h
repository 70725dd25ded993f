#pragma once

#include "platform/classes/interfaces.h"

// Marks an object that a skin may draw in its own way. It has no methods: a skin would recognise
// the objects it serves by asking for it. No skin exists in this program, so only the answer to
// that question is given.
class IcxSkinHandler : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{EF3FF483-9B69-46DF-95A4-D3A3810F63A5}");

protected:
    ~IcxSkinHandler() = default;
};
