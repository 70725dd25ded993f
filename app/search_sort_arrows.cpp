#include "app/search_sort_arrows.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/image_list.h"

namespace
{
constexpr Integer kSortArrowSize = 12;
constexpr Integer kSortArrowRows = 5;     // a triangle 2, 4, 6, 8 and 10 pixels wide
constexpr Integer kSortArrowApexTop = 3;  // its first row, from the top of the image
constexpr TColor kSortArrowTransparent = clFuchsia;
constexpr TColor kSortArrowFill = TColor(RGB(92, 96, 108));
constexpr TColor kSortArrowEdge = TColor(RGB(150, 156, 170));

// One arrow, its rows from the apex to the base; pointing down mirrors it top to bottom. Each row
// is symmetric around the image's middle, so the arrow has crisp edges at any zoom.
void DrawSortArrowBitmap(TBitmap& bitmap, bool pointingUp)
{
    bitmap.SetSize(kSortArrowSize, kSortArrowSize);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(kSortArrowTransparent);
    canvas->FillRect(TRect{0, 0, kSortArrowSize, kSortArrowSize});
    const Integer middle = kSortArrowSize / 2;
    for (Integer i = 0; i < kSortArrowRows; ++i) {
        const Integer offset = kSortArrowApexTop + i;
        const Integer y = pointingUp ? offset : kSortArrowSize - 1 - offset;
        const Integer left = middle - 1 - i;
        const Integer right = middle + 1 + i;  // exclusive
        canvas->GetBrush()->SetColor(kSortArrowFill);
        canvas->FillRect(TRect{left, y, right, y + 1});
        // A lighter pixel at each end softens the slope without blurring it.
        canvas->SetPixels(left, y, kSortArrowEdge);
        canvas->SetPixels(right - 1, y, kSortArrowEdge);
    }
}
} // namespace

void AddSortArrowImages(TCustomImageList* images)
{
    if (images == nullptr)
        return;
    for (const bool pointingUp : {true, false}) {
        TBitmap bitmap;
        DrawSortArrowBitmap(bitmap, pointingUp);
        images->AddMasked(&bitmap, kSortArrowTransparent);
    }
}
