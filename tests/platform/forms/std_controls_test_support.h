#pragma once

#include "platform/forms/std_controls_startup.h"
#include "tests/platform/forms/controls_test_support.h"

// The standard controls (and the further ones they register: radio groups, scroll boxes, tool
// bars ...) started around each test.
using StdControlsTest = ClassesRegisteredTest<&InitializeStandardControls, &FinalizeStandardControls>;

// The standard controls started, with a root panel filling the host window.
using StdControlsRootTest = WithRootPanel<StdControlsTest>;
