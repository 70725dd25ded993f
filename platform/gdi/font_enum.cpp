/*
 * Offers font families to a callback, each as a LOGFONT with the metrics of the font realized for
 * it. Both entry points check their arguments and go through Enumerate, which builds the list of
 * names afresh and then walks either the families or the four styles of one family. The callback's
 * answer steers the walk: 0 stops it, and the last answer is returned.
 */
#include "platform/gdi/font_enum.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_faces.h"
#include "platform/gdi/font_substitution.h"
#include "platform/gdi/glyph_cache.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Face names callers ask for by name; they are offered when the family standing in for them is.
constexpr const char* kOfferedWindowsFaces[] = {
    "MS Sans Serif", "Tahoma", "Arial", "Times New Roman", "Courier New", "Segoe UI", "Verdana", "Wingdings",
};

std::vector<std::string> OfferedFamilies()
{
    std::vector<std::string> families = InstalledFamilies();
    // Installed names are UTF-8; a name that is not plain ASCII is offered in CP1251 only when it
    // converts, so callers never see bytes they cannot show.
    families.erase(std::remove_if(families.begin(), families.end(),
                                  [](const std::string& name) {
                                      // A name as long as LF_FACESIZE would leave no room in
                                      // lfFaceName for the terminating zero.
                                      return name.empty() || name.size() >= LF_FACESIZE ||
                                             std::any_of(name.begin(), name.end(), [](char c) {
                                                 return static_cast<unsigned char>(c) >= 0x80;
                                             });
                                  }),
                   families.end());
    for (const char* face : kOfferedWindowsFaces) {
        // A Windows name is offered when the first of its substitute families is installed; later
        // choices are not looked at, and the test font does not count.
        const FaceChoice choice = SubstituteFace(face, 0);
        if (choice.Kind != FaceKind::Test && FindFontFile(choice.Families.front(), false, false))
            families.emplace_back(face);
    }
    families.emplace_back(kTestFontFace);
    for (const std::string& family : TestFontFamilies())
        families.push_back(family);
    // An installed family may also be in the table of Windows names. unique removes neighbours
    // alone, so the list must be sorted first; names that differ in case both stay.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

struct Style
{
    LONG Weight;
    BYTE Italic;
};

int Enumerate(const char* family, BYTE charSet, FONTENUMPROC proc, LPARAM data)
{
    const std::vector<std::string> families = OfferedFamilies();
    // The answer when the callback is not reached, as for an unknown family.
    int answer = 1;
    auto offer = [&](const std::string& name, const Style& style) {
        LOGFONT logFont;
        logFont.lfHeight = -16;
        logFont.lfWeight = style.Weight;
        logFont.lfItalic = style.Italic;
        logFont.lfCharSet = charSet == DEFAULT_CHARSET ? ANSI_CHARSET : charSet;
        logFont.lfOutPrecision = OUT_TT_PRECIS;
        std::strncpy(logFont.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        if (SameFamilyName(name, "Wingdings"))
            logFont.lfCharSet = SYMBOL_CHARSET;
        const TEXTMETRIC metrics = RealizeFont(logFont).Metrics();
        // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for variable pitch. The
        // upper four bits carry the font family over unchanged.
        logFont.lfPitchAndFamily =
            static_cast<BYTE>((metrics.tmPitchAndFamily & 0xF0) |
                              ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
        // Both structures are locals of this call, so the callback must copy what it wants to
        // keep.
        answer = proc(&logFont, &metrics, TRUETYPE_FONTTYPE, data);
        return answer != 0;
    };
    if (!family || !*family) {
        for (const std::string& name : families)
            if (!offer(name, {FW_NORMAL, 0}))
                break;
        return answer;
    }
    const auto found = std::find_if(families.begin(), families.end(),
                                    [&](const std::string& name) { return SameFamilyName(name, family); });
    if (found == families.end())
        return answer;
    // The styles are offered without checking for a font file of each.
    const Style styles[] = {{FW_NORMAL, 0}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}};
    for (const Style& style : styles)
        if (!offer(*found, style))
            break;
    return answer;
}

} // namespace

int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data)
{
    if (!FindDC(dc) || !proc) {
        SetGdiLastError(FindDC(dc) ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    return Enumerate(family, DEFAULT_CHARSET, proc, data);
}

int EnumFontFamiliesEx(HDC dc, const LOGFONT* logFont, FONTENUMPROC proc, LPARAM data, DWORD flags)
{
    if (!FindDC(dc) || !proc || !logFont || flags != 0) {
        SetGdiLastError(FindDC(dc) ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    // lfFaceName may fill its array without a terminating zero, so the length is bounded before
    // the string is built.
    const std::string face(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    return Enumerate(face.c_str(), logFont->lfCharSet, proc, data);
}
