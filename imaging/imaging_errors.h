#pragma once

// The codecs raise the picture errors of the graphics classes, so callers catch one class whichever
// layer found the fault.
#include "platform/forms/graphic.h"
