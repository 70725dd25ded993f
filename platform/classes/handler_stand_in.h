#pragma once

#include "platform/rtl/delegate.h"

// An object that puts a handler of its own in place of one of its owner's (to act before or after
// it) and calls the owner's own in turn. It names the handler it stands in for, so that a
// description written afterwards still names the owner's handler and not the stand-in.
class IHandlerStandIn
{
public:
    // The owner's handler that `installed` (one of this object's own) stands in for; unassigned
    // when `installed` is none of them or the owner had no handler there.
    virtual TMethod StoodInHandler(const TMethod& installed) const = 0;

protected:
    ~IHandlerStandIn() = default;
};
