#pragma once

#include "platform/rtl/types.h"

// The found list's table gives its name and address columns what its icon and number columns
// leave (room). The name column takes what the address column leaves: the address keeps the
// width it was given (by the view's choice or by the user), except where that would leave the
// names less than a readable width: the address then gives way, down to an even share, and gets
// its width back as the room grows again. Answers the address column's width.
Integer FoundTableAddressWidth(Integer room, Integer wantedAddressWidth);
