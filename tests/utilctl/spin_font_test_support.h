#pragma once

#include "tests/platform/forms/controls_test_support.h"
#include "utilctl/font_combo.h"

// The spin and font controls registered around each test.
using SpinAndFontTest = ClassesRegisteredTest<&RegisterSpinAndFontClasses, &UnregisterSpinAndFontClasses>;

// The spin and font controls registered, with a root panel filling the host window.
using SpinAndFontRootTest = WithRootPanel<SpinAndFontTest>;
