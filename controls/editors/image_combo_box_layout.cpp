// The measures of the image combo box's rows and edit area.
#include "controls/editors/image_combo_box_layout.h"

#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/draw_text.h"

#include <algorithm>

// Works out row sizes and the edit's image and text rectangles from the numbers passed in, keeping
// no state between calls. The image size comes first and feeds the other functions, where a zero
// size drops the image's share. Text is measured with the font the canvas already has, so callers
// must set it beforehand.
TSize ImageComboImageSize(TCustomImageList* images)
{
    if (images == nullptr)
        return {0, 0};
    return {images->GetWidth(), images->GetHeight()};
}

Integer ImageComboItemTextWidth(Integer listTextWidth, const TSize& imageSize)
{
    // A list text width of 200 with images 16 wide gives 200 - 2 - 20 = 178. A width of 0 gives a
    // negative result, which ImageComboItemHeight treats as single-line.
    Integer width = listTextWidth - 2;
    if (imageSize.cx > 0)
        width -= imageSize.cx + 4;
    return width;
}

Integer ImageComboItemHeight(TCanvas* canvas, const AnsiString& description, Integer textWidth,
                             const TSize& imageSize, bool multiLine)
{
    const Integer imagePart = imageSize.cy > 0 ? imageSize.cy + 2 : 0;
    if (multiLine && textWidth > 0) {
        TRect r{0, 0, textWidth, 0};
        // DT_CALCRECT draws nothing and extends the rectangle down to the height the wrapped text
        // needs.
        DrawText(canvas->GetHandle(), description.c_str(), int(description.size()), &r,
                 DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        return std::max(imagePart, r.Height() + 2);
    }
    // The sample text makes the height independent of the description, so a row with an empty one
    // is as tall as the others.
    return std::max(canvas->TextHeight("Wg") + 2, imagePart);
}

Integer ImageComboItemWidth(TCanvas* canvas, const AnsiString& description, const TSize& imageSize)
{
    const Integer imagePart = imageSize.cx > 0 ? imageSize.cx + 8 : 4;
    return imagePart + canvas->TextWidth(description);
}

ImageComboEditLayout CalculateImageComboEditLayout(const TRect& clientRect, const TSize& imageSize,
                                                   bool showDescriptions, TcxImageAlign align)
{
    ImageComboEditLayout layout;
    layout.ClientRect = clientRect;
    layout.TextRect = clientRect;
    if (imageSize.cx <= 0)
        return layout;
    TRect area = clientRect;
    // A client of 100 x 21 at the origin becomes 2..98 by 2..19. A 16 x 16 image on the left then
    // takes 2..18 across, and the text starts at 20, or 22 after its own inset.
    InflateRect(area, -2, -2);
    layout.ClientRect = area;
    TRect image = area;
    TRect text = area;
    if (imageSize.cx >= area.Width()) {
        text = {};
    } else if (!showDescriptions) {
        image.Left = area.Left + (area.Width() - imageSize.cx) / 2;
        image.Right = image.Left + imageSize.cx;
        text = {};
    } else if (align == iaLeft) {
        image.Right = image.Left + imageSize.cx;
        text.Left = image.Right + 2;
    } else {
        image.Left = image.Right - imageSize.cx;
        text.Right = image.Left - 2;
    }
    // A smaller image is centred vertically; a taller one keeps the height of the area.
    if (imageSize.cy < image.Height()) {
        image.Top = area.Top + (area.Height() - imageSize.cy) / 2;
        image.Bottom = image.Top + imageSize.cy;
    }
    // An empty rectangle must stay as it is, since a negative inflate would turn its sides around.
    if (!IsRectEmpty(text))
        InflateRect(text, -2, -1);
    layout.ImageRect = image;
    layout.TextRect = text;
    return layout;
}
