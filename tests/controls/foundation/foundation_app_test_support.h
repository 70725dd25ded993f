#pragma once

#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "tests/platform/forms/forms_app_test_support.h"

// A headless application with the base-control unit started; the unit is finalised before the
// leak checks, so a hidden window or timer it left behind fails the test.
class FoundationAppTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        InitializeFoundationDrawing();
        InitializeControlUnit();
    }
    void TearDown() override
    {
        FinalizeControlUnit();
        FinalizeFoundationDrawing();
        FormsAppTest::TearDown();
    }
};
