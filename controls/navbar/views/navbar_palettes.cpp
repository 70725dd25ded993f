/*
 * Keeps four process-wide sets of drawing resources for the navigation bar views, each in a
 * function-local static with its own reference count. Two hold a palette with an expand and a
 * collapse sign, one holds what the shell's style module supplies, and one holds the navigation
 * pane's pictures. Palettes are copied from fixed rows under a recognised Luna scheme and
 * otherwise derived from system colours, so they need a refresh after a theme or colour change.
 * The sign functions work on 24-bit copies: one measures a sign's red range, one scales a red
 * value within it, and one applies the caller's colour function and draws.
 */
#include "controls/navbar/views/navbar_palettes.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "controls/navbar/views/navbar_style_sheet.h"
#include "platform/classes/resources.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/libraries.h"
#include "platform/gdi/blits.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>

namespace
{

// A COLORREF holds red in its lowest byte, then green, then blue, so 0xE7A27B is red 0x7B, green
// 0xA2 and blue 0xE7. The colour tables below are written in the same order.
int Red(COLORREF c)
{
    return int(c & 0xFF);
}
int Green(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
int Blue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

TColor Light(TColor c, int p)
{
    return BlendColorWithWhite(c, p);
}

// A bitmap from the program's resources; empty when the resource is missing.
std::unique_ptr<TBitmap> LoadSign(const char* name)
{
    auto bitmap = std::make_unique<TBitmap>();
    std::span<const std::uint8_t> bytes;
    // The resource is looked up first so that a missing one leaves the bitmap empty instead of
    // reaching the load. The result is therefore never null, which lets callers set properties on
    // it without a test.
    if (FindResourceBytes(name, RT_BITMAP, bytes))
        bitmap->LoadFromResourceName(nullptr, name);
    return bitmap;
}

// One reference-counted colour set with its two sign bitmaps.
template <std::size_t N>
struct TColorSet
{
    std::array<TColor, N> Colors{};
    std::unique_ptr<TBitmap> Expand;
    std::unique_ptr<TBitmap> Collapse;
    int RefCount = 0;
    const char* ExpandName;
    const char* CollapseName;
    void (*Compute)(std::array<TColor, N>&);

    void LoadBitmaps()
    {
        Expand = LoadSign(ExpandName);
        Collapse = LoadSign(CollapseName);
    }
    void Acquire()
    {
        // Only the step from 0 to 1 does the work; later holders share the colours and signs
        // already there.
        if (RefCount++ == 0) {
            Compute(Colors);
            LoadBitmaps();
        }
    }
    void Refresh()
    {
        // The colours are recomputed even when nobody holds the set, but signs are loaded only for
        // a holder, since without one no release would come to drop them. Reloading replaces the
        // bitmap objects, so a sign pointer fetched before a refresh must be fetched again.
        Compute(Colors);
        if (RefCount > 0)
            LoadBitmaps();
    }
    void Release()
    {
        // The test above zero keeps a surplus release from driving the count negative, which would
        // make the next acquire skip its load. The colours are left in place after the last
        // release; only the signs go.
        if (RefCount > 0 && --RefCount == 0) {
            Expand.reset();
            Collapse.reset();
        }
    }
};

// One row for each scheme in the order GetXPColorScheme numbers them from 1, so scheme 2 reads row
// 1.
constexpr std::array<std::array<unsigned, 12>, 3> kAdvSchemeRows = {{
    {0xE7A27B, 0xD67563, 0xC65D21, 0xFF8E42, 0xF7DFD6, 0xFFFFFF, 0xF7D3C6, 0xB54900, 0xCE5D29, 0xA53C00, 0xFFCDAC,
     0xFF8E42},
    {0xADD9CC, 0x84BDA5, 0x2D6656, 0x1D9272, 0xECF6F6, 0xECFCFF, 0xB8E7E0, 0x408C77, 0x67A896, 0x1C674B, 0xBEEDDD,
     0xB8E7E0},
    {0xD4C8C4, 0xC8B3B1, 0x3D3D3F, 0x7C7C7E, 0xF5F1F0, 0xFFFFFF, 0xE0D7D6, 0x927777, 0xC7B6B4, 0x734431, 0xFEFEF9,
     0xE6E6E6},
}};

constexpr std::array<std::array<unsigned, 9>, 3> kOffice11SchemeRows = {{
    {0xFADAC4, 0xC97A4A, 0xFEECDD, 0xF1D0BA, 0xF9DBC4, 0xE08F65, 0xFFFFFF, 0x862D00, 0xB23D00},
    {0xE7F2F3, 0x98C6BE, 0xFFFFFF, 0xE7F2F3, 0xAEDFD2, 0x80B0A1, 0xFFFFFF, 0x466B5A, 0x5E8674},
    {0xF4EEEE, 0xC3B0B1, 0xFCFBFB, 0xF5F0F0, 0xDFD0D0, 0xBFA8A9, 0xFFFFFF, 0x795B5C, 0x99797A},
}};

void ComputeAdvExplorerBarColors(std::array<TColor, kAdvExplorerBarColorCount>& colors)
{
    const int scheme = GetXPColorScheme();
    if (scheme > 0) {
        const auto& t = kAdvSchemeRows[std::size_t(scheme - 1)];
        auto c = [&](int i) { return TColor(t[std::size_t(i)]); };
        // The 17 palette entries are picked from a shorter row, so some columns serve several
        // entries: column 3 fills entries 3, 8, 10 and 14. Entry 15 is plain white in all three
        // schemes.
        colors = {c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(9), c(3), c(2), c(3), c(7), c(8), c(9), c(3),
                  TColor(0xFFFFFF), c(11)};
        return;
    }
    // Without a scheme the palette mixes two kinds of value: system colour constants, which are
    // resolved when used, and this tint, which is a fixed RGB value taken from the highlight
    // colour now and goes stale until the next refresh.
    const TColor h0 = AdvExplorerBarHighlightTint();
    colors[0] = colors[1] = clInactiveCaption;
    colors[2] = colors[7] = colors[9] = h0;
    colors[3] = colors[8] = colors[10] = Light(h0, 80);
    colors[4] = Light(clInactiveCaption, 40);
    colors[5] = clWindow;
    colors[6] = Light(clHighlight, 40);
    for (int i = 11; i <= 14; ++i)
        colors[std::size_t(i)] = clHighlight;
    colors[15] = colors[16] = clCaptionText;
}

void ComputeOffice11Colors(std::array<TColor, kOffice11NavBarColorCount>& colors)
{
    const int scheme = GetXPColorScheme();
    if (AreVisualStylesAvailable(0) && scheme > 0) {
        const auto& row = kOffice11SchemeRows[std::size_t(scheme - 1)];
        for (std::size_t i = 0; i < colors.size(); ++i)
            colors[i] = TColor(row[i]);
        return;
    }
    // One percentage for each of the entries 0 to 6, all mixed from the same two system colours.
    // The two entries after them are fixed: black and pure blue.
    const int percents[] = {50, 100, 15, 20, 45, 70, 5};
    for (std::size_t i = 0; i < 7; ++i)
        colors[i] = MixColors(clBtnFace, clWindow, percents[i]);
    colors[7] = TColor(0);
    colors[8] = TColor(0xFF0000);
}

TColorSet<kAdvExplorerBarColorCount>& AdvSet()
{
    // The initialisers follow the order of the struct's members, so moving a member means changing
    // both sets. The static is built on the first call and starts with a count of 0, zeroed
    // colours and no signs.
    static TColorSet<kAdvExplorerBarColorCount> set{{}, nullptr, nullptr, 0,
                                                    "DXNAVBARADVEXPLORERBARGROUPCAPTIONEXPANDSIGN",
                                                    "DXNAVBARADVEXPLORERBARGROUPCAPTIONCOLLAPSESIGN",
                                                    &ComputeAdvExplorerBarColors};
    return set;
}

TColorSet<kOffice11NavBarColorCount>& Office11Set()
{
    static TColorSet<kOffice11NavBarColorCount> set{{}, nullptr, nullptr, 0, "DXNAVBAROFFICE11EXPANDSIGN",
                                                    "DXNAVBAROFFICE11COLLAPSESIGN", &ComputeOffice11Colors};
    return set;
}

}  // namespace

int GetXPColorScheme()
{
    if (!AreVisualStylesAvailable(0))
        return 0;
    WideString file, color, size;
    if (!GetCurrentThemeNames(file, color, size))
        return 0;
    // Only the file name is compared, in upper case, so neither the theme's folder nor the case of
    // its name matters. Another theme gives 0 even if it uses one of the colour names below.
    if (UpperFileNamePart(file) != u"LUNA.MSSTYLES")
        return 0;
    const WideString upper = UpperWide(color);
    if (upper == u"NORMALCOLOR")
        return 1;
    if (upper == u"HOMESTEAD")
        return 2;
    if (upper == u"METALLIC")
        return 3;
    return 0;
}

TColor AdvExplorerBarHighlightTint()
{
    const COLORREF h = ColorToRGB(clHighlight);
    const int r = Red(h), g = Green(h), b = Blue(h);
    // A channel is at most 255, so 270 minus the largest is at least 15, the minimum is 0 and e
    // comes to -15. A highlight of (49, 106, 197) becomes (39, 91, 182).
    const int e = std::min(0, 270 - std::max({r, g, b})) - 15;
    // A channel that falls below zero is mirrored rather than cut off: a blue of 5 gives -10 and
    // ends as 10.
    auto fix = [](int v) { return std::abs(std::min(v, 255)); };
    return TColor(RGB(fix(r + e + 5), fix(g + e), fix(b + e)));
}

void AcquireAdvExplorerBarColors()
{
    AdvSet().Acquire();
}
void RefreshAdvExplorerBarColors()
{
    AdvSet().Refresh();
}
void ReleaseAdvExplorerBarColors()
{
    AdvSet().Release();
}
int AdvExplorerBarColorsRefCount()
{
    return AdvSet().RefCount;
}
// The index is not checked and must lie from 0 to kAdvExplorerBarColorCount - 1. The entries are
// zero until the first acquire or refresh.
TColor AdvExplorerBarColor(int index)
{
    return AdvSet().Colors[std::size_t(index)];
}
// Null while nobody holds the set. The set owns the bitmap, so callers must not delete it or keep
// the pointer past a refresh or the last release.
TBitmap* AdvExplorerBarExpandSign()
{
    return AdvSet().Expand.get();
}
TBitmap* AdvExplorerBarCollapseSign()
{
    return AdvSet().Collapse.get();
}

void AcquireOffice11NavBarColors()
{
    Office11Set().Acquire();
}
void RefreshOffice11NavBarColors()
{
    Office11Set().Refresh();
}
void ReleaseOffice11NavBarColors()
{
    Office11Set().Release();
}
int Office11NavBarColorsRefCount()
{
    return Office11Set().RefCount;
}
// The index is unchecked here too, with kOffice11NavBarColorCount as its limit.
TColor Office11NavBarColor(int index)
{
    return Office11Set().Colors[std::size_t(index)];
}
TBitmap* Office11ExpandSign()
{
    return Office11Set().Expand.get();
}
TBitmap* Office11CollapseSign()
{
    return Office11Set().Collapse.get();
}

namespace
{

// A copy of a rectangle of a DC in a 24-bit bitmap, whose rows are read and written in place:
// GetPixel and SetPixel on a packed bitmap expand the whole picture for every pixel.
void CopyTo24Bit(TBitmap& copy, HDC dc, const TPoint& topLeft, int width, int height)
{
    // The format is fixed at 24 bits because the pixel helpers below step through a row three
    // bytes at a time.
    copy.SetPixelFormat(pf24bit);
    copy.SetSize(width, height);
    BitBlt(copy.GetCanvas()->GetHandle(), 0, 0, width, height, dc, topLeft.X, topLeft.Y, SRCCOPY);
}

TColor PixelAt(const Byte* row, int x)
{
    // A 24-bit row stores blue, green, red, the reverse of the order in which RGB takes its
    // arguments.
    return static_cast<TColor>(RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
}

void SetPixelAt(Byte* row, int x, TColor color)
{
    // System colour constants carry an index instead of channels, so the colour is resolved before
    // its bytes are taken apart.
    const COLORREF c = ColorToRGB(color);
    row[3 * x] = Byte(c >> 16);
    row[3 * x + 1] = Byte(c >> 8);
    row[3 * x + 2] = Byte(c);
}

}  // namespace

void DrawRecolouredSign(TCanvas* canvas, const TPoint& topLeft, TBitmap* source, const TdxSignRecolour& recolour)
{
    // The sign is recoloured in a private copy, which leaves the shared source unchanged for the
    // next draw.
    TBitmap sign;
    sign.SetPixelFormat(pf24bit);
    sign.SetSize(source->GetWidth(), source->GetHeight());
    sign.GetCanvas()->Draw(0, 0, source);
    // What lies under the sign, copied once.
    TBitmap under;
    // The background has to be on the canvas before this call, since the colour function is given
    // these pixels to blend with.
    CopyTo24Bit(under, canvas->GetHandle(), topLeft, sign.GetWidth(), sign.GetHeight());
    // The key is read before the loops start rewriting pixels. A recoloured pixel that happens to
    // equal it also turns transparent in the final draw.
    const TColor key = PixelAt(static_cast<const Byte*>(sign.ScanLine(0)), 0);
    for (int y = 0; y < sign.GetHeight(); ++y) {
        auto* row = static_cast<Byte*>(sign.ScanLine(y));
        const auto* beneath = static_cast<const Byte*>(under.ScanLine(y));
        for (int x = 0; x < sign.GetWidth(); ++x) {
            const TColor pixel = PixelAt(row, x);
            if (pixel != key)
                SetPixelAt(row, x, recolour(pixel, PixelAt(beneath, x)));
        }
    }
    sign.SetTransparentColor(key);
    sign.SetTransparent(true);
    canvas->Draw(topLeft.X, topLeft.Y, &sign);
}

TdxRedRange RecolouredRedRange(TBitmap* source)
{
    TdxRedRange range;
    TBitmap copy;
    CopyTo24Bit(copy, source->GetCanvas()->GetHandle(), {0, 0}, source->GetWidth(), source->GetHeight());
    const TColor key = PixelAt(static_cast<const Byte*>(copy.ScanLine(0)), 0);
    for (int y = 0; y < copy.GetHeight(); ++y) {
        const auto* row = static_cast<const Byte*>(copy.ScanLine(y));
        for (int x = 0; x < copy.GetWidth(); ++x) {
            const TColor pixel = PixelAt(row, x);
            // Black is left out because a black glyph on the sign would pull the minimum to 0 and
            // squeeze the shades of its face into the upper part of the range.
            if (pixel == key || ColorToRGB(pixel) == 0)
                continue;
            const int red = Red(ColorToRGB(pixel));
            range.Min = std::min(range.Min, red);
            range.Max = std::max(range.Max, red);
        }
    }
    return range;
}

int Office11SignPercent(int red, const TdxRedRange& range)
{
    // This also covers a sign without any recoloured pixel, whose range keeps its starting values
    // of 255 and 1.
    if (range.Max <= range.Min)
        return 0;
    // MulDiv rounds to the nearest whole number. In a range of 128 to 248, a red of 158 gives 30 *
    // 100 / 120 = 25, and 129 gives 1 where plain integer division would give 0.
    return MulDiv(red - range.Min, 100, range.Max - range.Min);
}

// --- The shell-style set -------------------------------------------------------------------------

namespace
{

using TShellStyleInstance = HMODULE (*)();

constexpr int kShellStyleBitmapIds[] = {110, 112, 105, 101, 104, 100, 107, 103, 106, 102, 114};

// The bytes of a resource of another module; false when it has none.
bool ModuleResource(HMODULE module, const char* name, const char* type, std::span<const std::uint8_t>& bytes)
{
    HRSRC found = FindResource(module, name, type);
    if (found == nullptr)
        return false;
    // A resource handle needs no release. The bytes lie in the module's own memory, so the span is
    // good only while that module stays loaded.
    const void* data = LockResource(LoadResource(module, found));
    if (data == nullptr)
        return false;
    bytes = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), SizeofResource(module, found));
    return true;
}

// Fonts holds pointers to the four font members beside it, so the set has to stay at one address;
// a moved set would still point at the old fonts.
struct TShellStyleSet
{
    HMODULE Shell = nullptr;
    TShellStyleInstance Instance = nullptr;
    HMODULE Module = nullptr;
    int RefCount = 0;
    std::map<int, std::unique_ptr<TBitmap>> Bitmaps;
    TFont Caption, HotCaption, Link, HotLink;
    TdxShellStyleFonts Fonts{&Caption, &HotCaption, &Link, &HotLink, clNone};

    // Returns the contents to their defaults but leaves the count and the shell binding alone, so
    // that Load can begin with it while the set is held.
    void Free()
    {
        Module = nullptr;
        Bitmaps.clear();
        for (TFont* font : {&Caption, &HotCaption, &Link, &HotLink})
            CreateMessageFont(font);
        Fonts.BorderColor = clNone;
    }
    void Load()
    {
        // Starting from the defaults keeps bitmaps and fonts of the previous style from surviving
        // when the new module lacks them.
        Free();
        Module = Instance != nullptr ? Instance() : nullptr;
        if (Module == nullptr)
            return;
        for (int id : kShellStyleBitmapIds) {
            std::span<const std::uint8_t> bytes;
            // A missing id is skipped and gets no entry, so its lookup later gives nullptr.
            if (!ModuleResource(Module, IntResource{Word(id)}, RT_BITMAP, bytes))
                continue;
            auto bitmap = std::make_unique<TBitmap>();
            // A bitmap resource has no file header in front of its DIB, hence the load from DIB
            // bytes.
            bitmap->LoadFromDib(bytes);
            Bitmaps[id] = std::move(bitmap);
        }
        std::span<const std::uint8_t> sheet;
        if (!ModuleResource(Module, "CPWEBVW.CSS", RT_HTML, sheet))
            return;
        try {
            // The resource text is not null-terminated, so its length has to be passed along.
            ApplyShellStyleSheet(std::string_view(reinterpret_cast<const char*>(sheet.data()), sheet.size()), Fonts);
        } catch (const EConvertError&) {
            // A bad colour ends the reading; the fonts keep what they were given so far.
        }
    }
};

TShellStyleSet& ShellSet()
{
    static TShellStyleSet set;
    return set;
}

}  // namespace

// Call this before the first AcquireShellStyle. It loads nothing into the set itself, so a set
// acquired earlier stays empty until a refresh.
void BindShellStyle()
{
    TShellStyleSet& set = ShellSet();
    set.Shell = LoadLibrary("shell32.dll");
    set.Instance = set.Shell != nullptr
                       ? reinterpret_cast<TShellStyleInstance>(GetProcAddress(set.Shell, "SHGetShellStyleHInstance"))
                       : nullptr;
}

void UnbindShellStyle()
{
    TShellStyleSet& set = ShellSet();
    if (set.Shell != nullptr)
        FreeLibrary(set.Shell);
    set.Shell = nullptr;
    // Cleared together with the library, so that a later load takes the empty path instead of
    // calling into an unloaded module.
    set.Instance = nullptr;
}

void AcquireShellStyle()
{
    if (ShellSet().RefCount++ == 0)
        ShellSet().Load();
}

void RefreshShellStyle()
{
    if (ShellSet().RefCount > 0)
        ShellSet().Load();
}

void ReleaseShellStyle()
{
    TShellStyleSet& set = ShellSet();
    if (set.RefCount > 0 && --set.RefCount == 0)
        set.Free();
}

int ShellStyleRefCount()
{
    return ShellSet().RefCount;
}

HMODULE ShellStyleModule()
{
    return ShellSet().Module;
}

TBitmap* ShellStyleBitmap(int id)
{
    // A find rather than the map's index operator, which would add an empty entry for every
    // unknown id.
    const auto found = ShellSet().Bitmaps.find(id);
    return found != ShellSet().Bitmaps.end() ? found->second.get() : nullptr;
}

// The reference stays valid for the life of the program, while a load or the last release changes
// the fonts behind it in place.
const TdxShellStyleFonts& ShellStyleFonts()
{
    return ShellSet().Fonts;
}

// --- The navigation pane's pictures -----------------------------------------------------------

namespace
{

struct TNavPaneSet
{
    std::array<std::unique_ptr<TBitmap>, npBitmapCount> Bitmaps;
    int RefCount = 0;

    void Load()
    {
        // The names stand in the order of TdxNavPaneBitmap, which indexes both this table and the
        // bitmaps. A new enumerator needs its name at the same position.
        static constexpr const char* kNames[npBitmapCount] = {
            "DXNAVBAROFFICE11NAVPANEOVERFLOW", "DXNAVBAROFFICE11NAVPANESPLITTER",
            "DXNAVBAROFFICE11NAVPANEARROWUP",  "DXNAVBAROFFICE11NAVPANEARROWDOWN",
            "DXNAVBAROFFICE11NAVPANEDEFAULTLARGE", "DXNAVBAROFFICE11NAVPANEDEFAULTSMALL"};
        for (int i = 0; i < npBitmapCount; ++i) {
            Bitmaps[std::size_t(i)] = LoadSign(kNames[i]);
            // Every picture keeps magenta around its drawing: a solid arrow touches the corner
            // the automatic transparent colour would be read from.
            Bitmaps[std::size_t(i)]->SetTransparentColor(TColor(0xFF00FF));
            Bitmaps[std::size_t(i)]->SetTransparent(true);
        }
    }
};

TNavPaneSet& NavPaneSet()
{
    static TNavPaneSet set;
    return set;
}

}  // namespace

void AcquireNavPaneBitmaps()
{
    if (NavPaneSet().RefCount++ == 0)
        NavPaneSet().Load();
}

void RefreshNavPaneBitmaps()
{
    if (NavPaneSet().RefCount > 0)
        NavPaneSet().Load();
}

void ReleaseNavPaneBitmaps()
{
    TNavPaneSet& set = NavPaneSet();
    if (set.RefCount > 0 && --set.RefCount == 0)
        for (auto& bitmap : set.Bitmaps)
            bitmap.reset();
}

int NavPaneBitmapsRefCount()
{
    return NavPaneSet().RefCount;
}

// Null while the set is not held. The argument must be one of the pictures, not npBitmapCount,
// which is one past the end of the array.
TBitmap* NavPaneBitmap(TdxNavPaneBitmap bitmap)
{
    return NavPaneSet().Bitmaps[std::size_t(bitmap)].get();
}
