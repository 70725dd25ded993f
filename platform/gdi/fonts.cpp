/*
 * Turns LOGFONT descriptions into font objects behind GDI handles and reads the description back
 * from a handle. CreateFont packs its arguments into a LOGFONT and goes through
 * CreateFontIndirect, which registers a FontObject holding its own copy. Stock fonts are built
 * separately from SystemLogFont, and their handles are kept in gStockFonts between calls.
 */
#include "platform/gdi/fonts.h"

#include <algorithm>
#include <array>
#include <cstring>

int FontObject::Describe(int size, void* buffer) const
{
    constexpr int kSize = static_cast<int>(sizeof(LOGFONT));
    if (!buffer)
        return kSize;
    // A buffer too small for the whole LOGFONT is left untouched; no partial copy is made.
    if (size < kSize)
        return 0;
    std::memcpy(buffer, &FLogFont, sizeof(LOGFONT));
    return kSize;
}

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return nullptr;
    LOGFONT copy = *logFont;
    // A face name that fills the field without a terminator is cut, never read past.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddGdiObject(std::make_unique<FontObject>(copy)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* faceName)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    // Any nonzero flag becomes 1; a bare cast to BYTE would turn 256 into 0.
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfUnderline = underline ? 1 : 0;
    logFont.lfStrikeOut = strikeOut ? 1 : 0;
    logFont.lfCharSet = static_cast<BYTE>(charSet);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logFont.lfQuality = static_cast<BYTE>(quality);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most 31 bytes are copied into the zeroed field, so the last one stays a terminator. A
    // null name leaves the face empty, and SubstituteFace then chooses by pitch and family.
    if (faceName)
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

LOGFONT SystemLogFont()
{
    LOGFONT logFont;
    logFont.lfHeight = kSystemFontHeight;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(logFont.lfFaceName, kSystemFontFace, LF_FACESIZE - 1);
    return logFont;
}

namespace {

// Stock font handles by index; a handle from before FinalizeGdi finds nothing and is made again.
std::array<HGDIOBJ, 20> gStockFonts{};

} // namespace

HGDIOBJ StockFontObject(int index)
{
    if (index < 0 || index >= static_cast<int>(gStockFonts.size()))
        return nullptr;
    if (gStockFonts[static_cast<std::size_t>(index)] &&
        FindGdiObject(gStockFonts[static_cast<std::size_t>(index)]))
        return gStockFonts[static_cast<std::size_t>(index)];
    LOGFONT logFont = SystemLogFont();
    switch (index) {
    case DEFAULT_GUI_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case ANSI_VAR_FONT:
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        // strncpy zero-fills the rest of the field, so the two extra characters of the longer "MS
        // Sans Serif" do not survive behind "Courier New".
        std::strncpy(logFont.lfFaceName, "Courier New", LF_FACESIZE - 1);
        logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        logFont.lfCharSet = index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
        break;
    default:
        // An index inside the array that names no font leaves its slot null.
        return nullptr;
    }
    auto object = std::make_unique<FontObject>(logFont);
    // Marked before the move, since object is empty once AddGdiObject takes ownership.
    object->IsStock = true;
    return gStockFonts[static_cast<std::size_t>(index)] = AddGdiObject(std::move(object));
}

LOGFONT LogFontOf(HFONT font)
{
    // The description is returned by value, so it stays valid after the font object is gone.
    if (const FontObject* object = FindGdiObjectOf<FontObject>(font))
        return object->LogFont();
    return SystemLogFont();
}
