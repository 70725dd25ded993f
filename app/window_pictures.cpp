/*
 * Decodes an embedded PNG resource through a memory stream and sets it as an image's graphic,
 * doing nothing for a null image.
 */
#include "app/window_pictures.h"

#include "controls/foundation/gdiplus_png_picture.h"
#include "platform/classes/resources.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/rtl/streams.h"

#include <span>

void LoadPictureResource(TImage* image, const char* resourceName)
{
    std::span<const std::uint8_t> bytes;
    if (image == nullptr || !FindResourceBytes(resourceName, RT_RCDATA, bytes))
        return;
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    // Writing leaves the position at the end, where LoadFromStream would find nothing to read.
    stream.SetPosition(0);
    TdxPNGImage picture;
    picture.LoadFromStream(&stream);
    image->GetPicture()->SetGraphic(&picture);
}
