#pragma once

#include "controls/editors/image_combo_box_properties.h"
#include "platform/rtl/geometry.h"

class TCanvas;

// The measures of an image combo box's list rows and of its edit area, apart from any window.

// The size of the images the list or edit shows; 0 x 0 without an image list.
TSize ImageComboImageSize(TCustomImageList* images);

// The width a row's description may wrap in: the list's text width less 2, and less the image
// column (image width + 4) with images.
Integer ImageComboItemTextWidth(Integer listTextWidth, const TSize& imageSize);

// A row's height: the image part (image height + 2, or 0 without images) against either the
// wrapped description (word break, tabs expanded, no prefix) + 2 when multiLine and textWidth
// is positive, or one line of text ("Wg") + 2.
Integer ImageComboItemHeight(TCanvas* canvas, const AnsiString& description, Integer textWidth,
                             const TSize& imageSize, bool multiLine);

// A row's width without wrapping: (image width + 8, or 4 without images) + the description.
Integer ImageComboItemWidth(TCanvas* canvas, const AnsiString& description, const TSize& imageSize);

// Where the edit shows the image and the text inside clientRect.
struct ImageComboEditLayout
{
    TRect ImageRect;     // empty without images
    TRect TextRect;      // with images: the rest inset by 2 and 1; empty when the image leaves no room
    TRect ClientRect;    // the client narrowed by 2 on each side while there is an image list
};
ImageComboEditLayout CalculateImageComboEditLayout(const TRect& clientRect, const TSize& imageSize,
                                                   bool showDescriptions, TcxImageAlign align);
