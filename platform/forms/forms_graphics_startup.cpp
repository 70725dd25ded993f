/*
 * Makes the graphics classes known by name and tells TPicture which class handles each file
 * extension and clipboard format. One table drives both registering and unregistering, so a class
 * added to it is covered at both ends; the formats are listed separately.
 */
#include "platform/forms/forms_graphics_startup.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/icon.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/metafile.h"
#include "platform/forms/picture.h"

namespace {
// The classes form descriptions and pictures create by name.
constexpr TClass kGraphicsClasses[] = {ClassOf<TFont>(),      ClassOf<TPen>(),    ClassOf<TBrush>(),
                                       ClassOf<TBitmap>(),    ClassOf<TIcon>(),   ClassOf<TMetafile>(),
                                       ClassOf<TJPEGImage>(), ClassOf<TPicture>()};
} // namespace

void InitializeGraphics()
{
    for (TClass cls : kGraphicsClasses)
        RegisterClass(cls);
    TPicture::RegisterFileFormat("bmp", SVBitmaps, ClassOf<TBitmap>());
    TPicture::RegisterFileFormat("ico", SVIcons, ClassOf<TIcon>());
    // Several keys may share one class: TMetafile serves both emf and wmf, and TJPEGImage both
    // spellings of its extension.
    TPicture::RegisterFileFormat("emf", SVEnhMetafiles, ClassOf<TMetafile>());
    TPicture::RegisterFileFormat("wmf", SVMetafiles, ClassOf<TMetafile>());
    TPicture::RegisterFileFormat("jpg", SVJPEGImageFile, ClassOf<TJPEGImage>());
    TPicture::RegisterFileFormat("jpeg", SVJPEGImageFile, ClassOf<TJPEGImage>());
    TPicture::RegisterClipboardFormat(CF_BITMAP, ClassOf<TBitmap>());
    TPicture::RegisterClipboardFormat(CF_DIB, ClassOf<TBitmap>());
    TPicture::RegisterClipboardFormat(CF_METAFILEPICT, ClassOf<TMetafile>());
    TPicture::RegisterClipboardFormat(CF_ENHMETAFILE, ClassOf<TMetafile>());
}

void FinalizeGraphics()
{
    // Undoes start-up in reverse, so that no format is left pointing to a class already taken out
    // of the registry.
    ClearPictureFormats();
    for (TClass cls : kGraphicsClasses)
        UnRegisterClass(cls);
}
