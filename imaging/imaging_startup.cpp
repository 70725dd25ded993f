/*
 * Adds the GIF, PNG, icon list and animated cursor classes to the class library's registries at
 * start-up and takes them out again at shut-down.
 */
#include "imaging/imaging_startup.h"

#include "imaging/gdiplus_png_codec.h"
#include "imaging/gif_picture.h"
#include "imaging/icon_picture.h"
#include "imaging/png_picture.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/picture.h"
#include "platform/gdi/gdiplus.h"

void InitializeImaging()
{
    // Comes first because the clipboard format number asked for below has to exist by then.
    RegisterGifClipboardFormat();
    RegisterClasses({ClassOf<TGIFFrame>(), ClassOf<TGIFImage>(), ClassOf<TPNGObject>(), ClassOf<TIconList>(),
                     ClassOf<TAnimatedCursorImage>()});
    TPicture::RegisterFileFormat("gif", "CompuServe GIF Image", ClassOf<TGIFImage>());
    TPicture::RegisterClipboardFormat(Word(GifClipboardFormat()), ClassOf<TGIFImage>());
    RegisterIconClipboardFormat();
    // Registered last so that it is the class pictures use for ".png".
    TPicture::RegisterFileFormat("png", "Portable Network Graphics", ClassOf<TPNGObject>());
    SetGdiplusPngCodec(&DecodePngForGdiplus, &EncodePngForGdiplus);
}

void FinalizeImaging()
{
    // The codec is detached before its classes go, so GDI+ streams no longer reach it while the
    // registrations are being withdrawn.
    SetGdiplusPngCodec(nullptr, nullptr);
    TPicture::UnregisterGraphicClass(ClassOf<TPNGObject>());
    TPicture::UnregisterGraphicClass(ClassOf<TGIFImage>());
    UnregisterIconClipboardFormat();
    UnRegisterClasses({ClassOf<TGIFFrame>(), ClassOf<TGIFImage>(), ClassOf<TPNGObject>(),
                       ClassOf<TIconList>(), ClassOf<TAnimatedCursorImage>()});
}
