/*
 * Finds a page's pictures by address, loading each from a local file at first use and keeping it
 * until Clear. The format is told from the leading bytes, and pictures over the size limits are
 * refused.
 */
#include "platform/web/html_images_private.h"

#include "platform/forms/graphic.h"
#include "platform/forms/picture.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/web/html_text.h"
#include "platform/web/web_files.h"

#include <string_view>

namespace {
// The registry is keyed by extension; a page's picture is recognised by its first bytes instead,
// since pages name pictures with any extension or none.
std::string_view ExtensionOfSignature(std::string_view bytes)
{
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return "gif";
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "jpg";
    if (bytes.starts_with("BM"))
        return "bmp";
    // The length is given because the bytes start with zero; without it the view would be empty
    // and match everything.
    if (bytes.starts_with(std::string_view("\0\0\1\0", 4)))
        return "ico";
    return {};
}
} // namespace

HtmlImages::HtmlImages(const HtmlLimits& limits) : FLimits(limits)
{
}

HtmlImages::~HtmlImages() = default;

// The cache keeps ownership, so the pointer is good only until Clear. A failed load is stored as
// null and not retried, and it counts towards MaxImages.
TGraphic* HtmlImages::Find(const AnsiString& address)
{
    auto found = FPictures.find(address);
    if (found == FPictures.end()) {
        if (FPictures.size() >= FLimits.MaxImages)
            return nullptr;
        found = FPictures.emplace(address, Load(address)).first;
    }
    return found->second.get();
}

void HtmlImages::Clear()
{
    FPictures.clear();
}

std::unique_ptr<TGraphic> HtmlImages::Load(const AnsiString& address) const
{
    if (KindOfAddress(address) != AddressKind::LocalFile)
        return nullptr;
    try {
        const std::string bytes = ReadWebFile(LocalPathOfAddress(address), FLimits.MaxResourceBytes);
        const TGraphicClass graphicClass = GraphicClassOfExtension(ExtensionOfSignature(bytes));
        if (graphicClass == nullptr)
            return nullptr;
        std::unique_ptr<TGraphic> graphic(dynamic_cast<TGraphic*>(CreateObject(graphicClass)));
        if (!graphic)
            return nullptr;
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
        // Writing left the position at the end, and loading reads from the current one.
        stream.SetPosition(0);
        graphic->LoadFromStream(&stream);
        const Integer width = graphic->GetWidth();
        const Integer height = graphic->GetHeight();
        // Dividing avoids overflow in width times height, and height is known to be positive by
        // then. With a limit of 100 pixels, 20 by 6 is refused because 20 exceeds 100 / 6 = 16.
        if (graphic->Empty() || width <= 0 || height <= 0 || width > FLimits.MaxImageSide ||
            height > FLimits.MaxImageSide ||
            std::size_t(width) > FLimits.MaxImagePixels / std::size_t(height))
            return nullptr;
        return graphic;
    } catch (const Exception&) {
        // A picture that cannot be read is left out of the page, as browsers do.
        return nullptr;
    }
}
