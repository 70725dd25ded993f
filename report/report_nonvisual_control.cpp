/*
 * Draws the design-time tile of a dialog object that has no window of its own, and ties the
 * object's name to its component. Draw lays down the raised tile and then asks Icon for the
 * picture, which is painted on first use and kept for the control's life. The picture is computed
 * pixel by pixel from two shape tests, one for the block and one for the gear on top of it.
 */
#include "report/report_nonvisual_control.h"

#include "platform/classes/component.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/char_case.h"

#include <cmath>

namespace
{
constexpr Integer kIconSize = 24;
// Kept on each side of the icon: 2 + 24 + 2 fills the 28 pixel tile exactly.
constexpr Integer kIconInset = 2;

// The block: a rounded square with a dark outline, lit from the top left.
bool InBlock(Integer x, Integer y)
{
    const Integer last = kIconSize - 2;
    const bool corner = (x == 1 || x == last) && (y == 1 || y == last);
    return x >= 1 && x <= last && y >= 1 && y <= last && !corner;
}

// The gear: eight teeth around a hub with a hole, centred on the block.
bool InGear(Integer x, Integer y)
{
    // The added half measures from pixel centres, so columns 11 and 12 lie at -0.5 and 0.5 and the
    // gear comes out symmetrical.
    const double dx = x + 0.5 - kIconSize / 2.0;
    const double dy = y + 0.5 - kIconSize / 2.0;
    const double distance = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    // The cosine peaks eight times in a turn: at 0 degrees it is 1, a tooth; at 22.5 degrees it is
    // -1, a gap.
    const bool tooth = std::cos(8 * angle) > 0.2;
    return distance <= (tooth ? 8.2 : 6.0) && distance >= 2.3;
}

TColor IconColor(Integer x, Integer y)
{
    // A gear pixel is an edge when one of its four direct neighbours is outside the gear, which
    // outlines the hole as well.
    const auto gearEdge = [](Integer px, Integer py) {
        return InGear(px, py) && !(InGear(px - 1, py) && InGear(px + 1, py) && InGear(px, py - 1) && InGear(px, py + 1));
    };
    if (InGear(x, y)) {
        if (gearEdge(x, y))
            return TColor(RGB(32, 74, 135));
        return x + y < kIconSize ? TColor(RGB(114, 159, 207)) : TColor(RGB(52, 101, 164));
    }
    const Integer last = kIconSize - 2;
    if (!InBlock(x, y))
        return clBtnFace;
    if (!InBlock(x - 1, y) || !InBlock(x + 1, y) || !InBlock(x, y - 1) || !InBlock(x, y + 1))
        return TColor(RGB(46, 52, 54));
    // Tested before the shaded sides, so pixels where both meet, such as (2, 21), come out light.
    if (x == 2 || y == 2)
        return TColor(RGB(238, 238, 236));
    if (x == last - 1 || y == last - 1)
        return TColor(RGB(136, 138, 133));
    return TColor(RGB(196, 198, 192));
}
}

void PaintComponentIcon(TBitmap& bitmap)
{
    bitmap.SetSize(kIconSize, kIconSize);
    TCanvas* canvas = bitmap.GetCanvas();
    for (Integer y = 0; y < kIconSize; ++y)
        for (Integer x = 0; x < kIconSize; ++x)
            canvas->SetPixels(x, y, IconColor(x, y));
}

TfrNonVisualControl::TfrNonVisualControl()
{
    Width = kTileSize;
    Height = kTileSize;
}

// Defined here because the header only forward-declares TBitmap, and unique_ptr needs the complete
// type to delete it.
TfrNonVisualControl::~TfrNonVisualControl() = default;

TBitmap& TfrNonVisualControl::Icon()
{
    if (!FIcon) {
        FIcon = std::make_unique<TBitmap>();
        PaintComponentIcon(*FIcon);
    }
    return *FIcon;
}

void TfrNonVisualControl::ListProperties(std::vector<TfrPropRec>& list)
{
    list.clear();
    list.push_back(TfrPropRec{"Name", frdtString | frdtOneObject, {}, {}});
    list.push_back(TfrPropRec{"Restrictions", frdtHasEditor, {}, {}});
}

void TfrNonVisualControl::SetProperty(const AnsiString& name, const Variant& value)
{
    TfrControl::SetProperty(name, value);
    if (UpperCase(name) == "NAME" && Component != nullptr)
        Component->SetName(value.AsString());
}

void TfrNonVisualControl::Draw(TCanvas* canvas)
{
    PrepareDraw(canvas);
    TRect tile{Left, Top, Left + kTileSize, Top + kTileSize};
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(tile);
    DrawEdge(canvas->GetHandle(), &tile, EDGE_RAISED, BF_RECT);
    canvas->Draw(Left + kIconInset, Top + kIconInset, &Icon());
}
