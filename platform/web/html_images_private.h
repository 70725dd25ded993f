#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/web/html_limits.h"

#include <map>
#include <memory>

class TGraphic;

// The pictures of one page, by address. Each is read once, by its signature, through the picture
// classes registered with TPicture (GIF and PNG come from the imaging library above the platform,
// which registers them at start; JPEG, BMP and ICO come with the class library). A picture that
// cannot be read, is too large, or whose format nobody registered is remembered as missing and
// takes no room.
class HtmlImages
{
public:
    explicit HtmlImages(const HtmlLimits& limits);
    ~HtmlImages();

    // nullptr for a missing picture. The picture stays owned by the cache.
    TGraphic* Find(const AnsiString& address);
    void Clear();

private:
    std::unique_ptr<TGraphic> Load(const AnsiString& address) const;

    HtmlLimits FLimits;
    std::map<AnsiString, std::unique_ptr<TGraphic>> FPictures;
};
