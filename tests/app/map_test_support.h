#pragma once

#include "map/map_surface.h"
#include "platform/forms/forms.h"
#include "platform/forms/bitmap.h"

#include <gtest/gtest.h>

// The innermost modal form on screen (the one made last), nullptr when none.
inline TCustomForm* InnermostModalForm()
{
    TCustomForm* modal = nullptr;
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (TCustomForm* form = Screen()->Forms(i); form->FormState().Contains(fsModal))
            modal = form;
    return modal;
}

// The pixel of the view's picture a map point lands on, against the picture's middle; the picture
// is the size the view shows at.
inline void ExpectAtViewCentre(ThsMapSurface* view, const TFloatPoint& point)
{
    const TPoint pixel = view->MapPointToWindowPoint(point);
    TBitmap* picture = view->GetBitmap();
    EXPECT_NEAR(pixel.X, picture->GetWidth() / 2, 2) << "of " << picture->GetWidth();
    EXPECT_NEAR(pixel.Y, picture->GetHeight() / 2, 2) << "of " << picture->GetHeight();
    EXPECT_GE(picture->GetWidth(), view->GetClientWidth() - 4) << "laid out at the size it shows at";
}
