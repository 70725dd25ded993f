/*
 * Brings up the window system on a headless backend, then the graphics classes, then the utility
 * routines, and takes them down in reverse order. A failed window system start ends SetUp before
 * the later two are initialised.
 */
#pragma once

#include "platform/forms/forms_graphics_startup.h"
#include "platform/user/display_backend.h"
#include "tests/platform/forms/forms_test_support.h"
#include "utilctl/utilctl_startup.h"

#include <gtest/gtest.h>

// The utility routines run over a headless window system and the graphics classes.
class UtilityRoutinesTest : public FormsGraphicsTest
{
protected:
    void SetUp() override
    {
        FormsGraphicsTest::SetUp();
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(HeadlessConfig{})));
        InitializeGraphics();
        InitializeUtilityRoutines();
    }
    void TearDown() override
    {
        FinalizeUtilityRoutines();
        FinalizeGraphics();
        FinalizeWindowSystem();
        FormsGraphicsTest::TearDown();
    }
};
