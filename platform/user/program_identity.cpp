/*
 * Holds one process-wide identity, default-built if read before being set.
 */
#include "platform/user/program_identity.h"

#include <memory>

namespace
{
std::unique_ptr<ProgramIdentity> gIdentity;
} // namespace

void SetProgramIdentity(ProgramIdentity identity)
{
    // Destroys the previous object, so references obtained earlier end here.
    gIdentity = std::make_unique<ProgramIdentity>(std::move(identity));
}

const ProgramIdentity& CurrentProgramIdentity()
{
    if (!gIdentity)
        gIdentity = std::make_unique<ProgramIdentity>();
    return *gIdentity;
}
