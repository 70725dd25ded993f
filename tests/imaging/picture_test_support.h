#pragma once

#include "imaging/imaging_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "tests/platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

// The picture classes need the drawing layer and the graphics classes started, then themselves.
class PictureClassesTest : public FormsGraphicsTest
{
protected:
    void SetUp() override
    {
        FormsGraphicsTest::SetUp();
        InitializeGraphics();
        InitializeImaging();
    }
    void TearDown() override
    {
        FinalizeImaging();
        FinalizeGraphics();
        FormsGraphicsTest::TearDown();
    }
};

// The bitmap after the graphic was drawn over a background of one colour.
inline Rows DrawnOver(TGraphic& graphic, const Rows& background, const TRect& rect)
{
    TBitmap target;
    Paint(target, background);
    target.GetCanvas()->StretchDraw(rect, &graphic);
    return Picture(target);
}
