#pragma once

#include "platform/classes/interfaces.h"
#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The drawing interface a skinned bar painter paints through: parts and colours are numbered in
// one id space, states as the painter sends them (0 normal, 1 disabled, 2 hot, 3 selected,
// 4 pressed, 5 dropped down, 6 down, 7 down and hot, 8 selected but disabled). The ribbon
// implements it over its current skin; the painter asks for it at every use and keeps nothing,
// so a skin object that changes its current skin is followed at once.
class IdxSkin : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{ABCD2B3A-5F77-45A1-ADE2-3C028D4DB64C}");

    virtual void DrawPart(HDC dc, const TRect& rect, int partId, int state) = 0;
    virtual void DrawPartText(HDC dc, const AnsiString& text, const TRect& rect, int partId, int state) = 0;
    virtual TRect GetPartContentRect(const TRect& rect, int partId) = 0;
    virtual TRect GetPartBorders(int partId) = 0;
    virtual TColor GetPartColor(int partId, int state = 0) = 0;
    virtual int GetPartOffset(int partId) = 0;

protected:
    ~IdxSkin() = default;
};
