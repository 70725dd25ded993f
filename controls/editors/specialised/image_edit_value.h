#pragma once

#include "platform/forms/graphic.h"
#include "platform/forms/picture.h"
#include "platform/rtl/variant.h"

#include <vector>

class TCustomImageList;

// The picture classes an image value may be read as, in their order: bitmap, icon, metafile, PNG
// (when the PNG library is there) and JPEG. Made on first use, each class once.
const std::vector<TGraphicClass>& GetImageGraphicClasses();
// The first listed class of that name, letter case aside; nullptr when none.
TGraphicClass FindGraphicClassByName(std::string_view name);
// The first listed class (the bitmap), nullptr for an empty list.
TGraphicClass GetDefaultImageGraphicClass();
// The class's name, empty for none.
AnsiString GraphicClassNameOf(TGraphicClass cls);
// A class name as settings take it: a listed name sets cls, an empty one clears it, an unknown one
// leaves it; answers whether cls changed.
bool ApplyGraphicClassName(std::string_view name, TGraphicClass& cls);
// The class pictures are read as: cls when set; else a bitmap when pasting, none otherwise.
TGraphicClass GraphicClassForReading(TGraphicClass cls, bool pasting);

// The 8-byte header a picture stored in a database field may carry: word 1, word 0x0100 and the
// length of what follows (little-endian).
bool HasBlobGraphicHeader(std::string_view bytes);

// Reads a picture value (a byte string, with or without the header) into picture as an instance of
// graphicClass, or into its bitmap without a class. Anything else, fewer than 8 bytes or bytes the
// class cannot read leave the picture empty; nothing is raised.
void LoadPictureFromValue(TPicture* picture, TGraphicClass graphicClass, const Variant& value);
// The picture's file image as a byte string; empty for no picture.
AnsiString SavePictureToString(TPicture* picture);
bool IsPictureEmpty(TPicture* picture);
// The largest rectangle of the picture's proportions that fits r, anchored at its top left; an
// empty r comes back as it is.
TRect FitRectProportionally(const TRect& r, int width, int height);

// The six 16 x 16 images of the picture menu (cut, copy, paste, delete, load, save), drawn here,
// in an image list made on first use.
TCustomImageList* GetImageMenuImages();
void FreeImageEditResources();
