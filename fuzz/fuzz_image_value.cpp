// Reads a picture value through the image editor's reader as each graphic class (and as the
// picture's bitmap without one), the bytes taken as they are, behind a correct field header, and
// behind a header whose length is wrong. Whatever the bytes, the read leaves a picture or none and
// raises nothing; a picture read writes out to bytes that read back to the same size.
#include "controls/editors/specialised/image_edit_value.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/verify.h"
#include "platform/user/display_backend.h"

#include <cstdint>
#include <string>

namespace {

void Start()
{
    static const bool started = [] {
        InitializeGdi();
        InitializeWindowSystem(CreateHeadlessBackend());
        InitializeGraphics();
        InitializeControls();
        return true;
    }();
    (void)started;
}

std::string Header(std::uint32_t length)
{
    std::string header{'\x01', '\x00', '\x00', '\x01'};
    for (int i = 0; i < 4; ++i)
        header += char((length >> (8 * i)) & 0xFF);
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 16))
        return 0;
    Start();
    const std::uint8_t mode = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string bytes = body;
    if ((mode & 3) == 1)
        bytes = Header(std::uint32_t(body.size())) + body;
    else if ((mode & 3) == 2)
        bytes = Header(std::uint32_t(body.size() + 1)) + body;
    const std::vector<TGraphicClass>& classes = GetImageGraphicClasses();
    const std::size_t pick = (mode >> 2) % (classes.size() + 1);
    const TGraphicClass cls = pick < classes.size() ? classes[pick] : nullptr;

    TPicture picture;
    LoadPictureFromValue(&picture, cls, Variant(AnsiString(bytes)));
    if (IsPictureEmpty(&picture))
        return 0;
    const AnsiString saved = SavePictureToString(&picture);
    TPicture again;
    LoadPictureFromValue(&again, picture.GetGraphic()->ClassType(), Variant(saved));
    Verify(again.GetWidth() == picture.GetWidth() && again.GetHeight() == picture.GetHeight());
    return 0;
}
