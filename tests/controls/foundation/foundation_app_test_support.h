#pragma once

#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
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

// A shown form at (50, 50), 400 x 300, with the look-and-feel unit started, for controls to sit on.
class FoundationFormTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        InitializeLookAndFeelUnit();
        Form = new TLoggingForm(nullptr);
        Form->SetBounds(50, 50, 400, 300);
    }
    void TearDown() override
    {
        delete Form;
        gFormLog.clear();
        FinalizeLookAndFeelUnit();
        FoundationAppTest::TearDown();
    }
    void ShowForm()
    {
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    TLoggingForm* Form = nullptr;
};
