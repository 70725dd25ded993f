#pragma once

#include "platform/gdi/clipping.h"

// Keeps a DC's clip, and nothing else, for the length of a scope, also when drawing throws. For
// drawing that only narrows the clip this is much cheaper than saving the whole DC or copying the
// clip into a region: the clip is kept on the DC's own stack without a region handle.
class TdxBarClipScope
{
public:
    explicit TdxBarClipScope(HDC dc) : FDC(dc), FSaved(SaveClip(dc) != 0) {}
    ~TdxBarClipScope()
    {
        if (FSaved)
            RestoreClip(FDC);
    }
    TdxBarClipScope(const TdxBarClipScope&) = delete;
    TdxBarClipScope& operator=(const TdxBarClipScope&) = delete;

private:
    HDC FDC;
    bool FSaved;
};
