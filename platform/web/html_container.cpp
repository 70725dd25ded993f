/*
 * Supplies litehtml with fonts, text widths, pictures, painting, imported style sheets and page
 * settings, using GDI. Layout measures on a private memory DC with unscaled fonts, so it needs no
 * drawing DC. Painting belongs between BeginDraw and EndDraw, where page pixels are multiplied by
 * FScale and fonts are remade to match. Text and addresses arrive from litehtml as UTF-8 and
 * become CP1251 before they reach GDI, the picture cache or the file reader. Clicked links,
 * captions and cursors are only stored, for the owner to collect afterwards.
 */
#include "platform/web/html_container_private.h"

#include "platform/forms/canvas.h"
#include "platform/forms/graphic.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/cp1251.h"
#include "platform/web/html_root_element_private.h"
#include "platform/web/html_table_element_private.h"
#include "platform/web/html_text.h"
#include "platform/web/web_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace {
// pt_to_px and the resolution given to media queries both use this value, so the two cannot
// disagree.
constexpr int kPixelsPerInch = 96;
constexpr int kDefaultFontSize = 16; // 12 points, a browser's usual body text
constexpr const char* kDefaultFontName = "Times New Roman";
// A background picture repeated more often than this in the visible part of the page is
// repeated only this often: a one-pixel picture over a large box would otherwise cost a draw
// call per pixel.
constexpr int kMaxTiles = 4096;

// The first family of a CSS font list that names a face, with the generic families mapped to
// the faces the substitution table knows.
std::string FaceOfFamilyList(std::string_view families)
{
    // Names are tried from left to right, and blank entries are passed over: " , serif" gives
    // Times New Roman. The first name that is not blank wins whether or not such a font is
    // installed; GDI then picks a substitute.
    std::size_t start = 0;
    while (start < families.size()) {
        std::size_t end = families.find(',', start);
        if (end == std::string_view::npos)
            end = families.size();
        std::string_view name = families.substr(start, end - start);
        // Quotes and spaces are stripped together, so a quoted name with inner padding is also
        // reduced to the bare face.
        while (!name.empty() && (name.front() == ' ' || name.front() == '"' || name.front() == '\''))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '"' || name.back() == '\''))
            name.remove_suffix(1);
        if (name == "serif")
            return "Times New Roman";
        if (name == "sans-serif")
            return "Arial";
        if (name == "monospace")
            return "Courier New";
        if (!name.empty())
            return Utf8ToCp1251(name);
        // After the last name this is one past the end, which stops the loop before substr could
        // be given a bad position.
        start = end + 1;
    }
    return kDefaultFontName;
}

// Alpha is dropped, since GDI brushes, pens and text colours have none. Fill and draw_text
// therefore test for alpha 0 themselves and paint any other alpha as solid.
COLORREF ColorRef(litehtml::web_color color)
{
    return RGB(color.red, color.green, color.blue);
}
} // namespace

// One font given to litehtml, owning up to two GDI fonts made from the same LOGFONT. It is held
// through unique_ptr and must not be copied, or two destructors would delete the same handles.
struct HtmlContainer::Font
{
    // Kept after creation because DrawingFont copies it to make the font again at another size.
    LOGFONT LogFont{};
    HFONT LayoutFont = nullptr; // measures, and draws at scale 1
    HFONT ScaledFont = nullptr; // draws at ScaledFor
    // Has meaning only while ScaledFont is set.
    double ScaledFor = 1.0;
    int Ascent = 0;
    // In page pixels at scale 1; draw_text uses it to find the baseline from the bottom of a text
    // box.
    int Descent = 0;

    ~Font()
    {
        if (LayoutFont)
            DeleteObject(LayoutFont);
        if (ScaledFont)
            DeleteObject(ScaledFont);
    }
};

// The measuring DC is compatible with the screen and lives as long as the container, so fonts can
// be created and text measured when no drawing is under way.
HtmlContainer::HtmlContainer(const HtmlLimits& limits)
    : FLimits(limits), FImages(limits), FMeasureDC(CreateCompatibleDC(nullptr)),
      FCanvas(std::make_unique<TCanvas>())
{
}

HtmlContainer::~HtmlContainer()
{
    FCanvas.reset();
    FFonts.clear();
    if (FMeasureDC)
        DeleteDC(FMeasureDC);
}

// Sets the state the drawing methods count on: draw_text passes a baseline position, which is
// right only with TA_BASELINE, and the transparent mode keeps text from painting a box over the
// background behind it.
void HtmlContainer::BeginDraw(HDC dc, double scale)
{
    FDrawDC = dc;
    FScale = scale;
    FCanvas->SetHandle(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
}

// With no drawing DC, set_clip and del_clip do nothing, and a scale of 1 makes Scaled return its
// argument unchanged.
void HtmlContainer::EndDraw()
{
    FCanvas->SetHandle(nullptr);
    FDrawDC = nullptr;
    FScale = 1.0;
}

// The size is in page pixels. litehtml learns of it only when it next asks, through
// get_client_rect or get_media_features.
void HtmlContainer::SetViewport(int width, int height)
{
    FViewportWidth = width;
    FViewportHeight = height;
}

// Leaves an empty link behind, so a second call does not report the same click again.
HtmlLinkClick HtmlContainer::TakeClickedLink()
{
    return std::exchange(FClickedLink, HtmlLinkClick());
}

// Rounds to the nearest device pixel, halves away from zero: 3 at scale 1.5 is 4.5 and gives 5.
int HtmlContainer::Scaled(int value) const
{
    return int(std::lround(value * FScale));
}

// Scales the edges, not the width and height, so boxes that touch on the page still touch on the
// device. At scale 1.5 a box at 1, one pixel wide, runs from 2 to 3, and the box at 2 starts at 3.
// Scaling the width by itself would give 2 and make them overlap.
TRect HtmlContainer::ScaledRect(int x, int y, int width, int height) const
{
    return TRect{Scaled(x), Scaled(y), Scaled(x + width), Scaled(y + height)};
}

// The result refers to FScratch and holds only until the next call, so use it before converting
// another string. The text must not be null; text_width and draw_text check that first.
const std::string& HtmlContainer::ToCp1251(const char* utf8)
{
    FScratch.clear();
    const std::string_view text(utf8);
    for (std::size_t pos = 0; pos < text.size();) {
        // DecodeUtf8 moves pos forward, which is why the loop has no step of its own. Each code
        // point gives exactly one byte, with '?' for those CP1251 lacks, so measured and drawn
        // text have the same length.
        const int byte = CodePointToCp1251(DecodeUtf8(text, pos));
        FScratch += byte < 0 ? '?' : char(byte);
    }
    return FScratch;
}

// ---- fonts -----------------------------------------------------------------------------------------

litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm)
{
    auto font = std::make_unique<Font>();
    LOGFONT& lf = font->LogFont;
    // A negative height asks GDI for the character height without internal leading, which is what
    // a CSS font size means. The clamp also keeps 0 out, which GDI would take as its default size.
    lf.lfHeight = -std::clamp(size, 1, 1000);
    lf.lfWeight = std::clamp(weight, 100, 900);
    lf.lfItalic = italic == litehtml::fontStyleItalic;
    lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
    lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const std::string face = FaceOfFamilyList(faceName ? faceName : "");
    // The LOGFONT starts zeroed and the last byte is never written, so a face name that is too
    // long is cut but still terminated.
    std::strncpy(lf.lfFaceName, face.c_str(), sizeof(lf.lfFaceName) - 1);
    font->LayoutFont = CreateFontIndirect(&lf);
    TEXTMETRIC metrics{};
    SelectObject(FMeasureDC, font->LayoutFont);
    GetTextMetrics(FMeasureDC, &metrics);
    font->Ascent = metrics.tmAscent;
    font->Descent = metrics.tmDescent;
    if (fm) {
        fm->ascent = metrics.tmAscent;
        fm->descent = metrics.tmDescent;
        fm->height = metrics.tmHeight;
        // An estimate, half of the ascent without its internal leading: ascent 14 and leading 3
        // give 11 / 2 = 5.
        fm->x_height = std::max(1, metrics.tmAscent - metrics.tmInternalLeading) / 2;
        // Spaces are visible only when a line runs under or through them.
        fm->draw_spaces = lf.lfUnderline || lf.lfStrikeOut;
    }
    FFonts.push_back(std::move(font));
    // The handle is the index plus one, taken after the push, so the first font is 1 and 0 can
    // mean no font.
    return litehtml::uint_ptr(FFonts.size());
}

// Empties the slot but keeps it in the vector, since erasing it would shift the later fonts and
// make their handles point at the wrong ones. Slots are not reused, and FontOf gives null for a
// deleted handle.
void HtmlContainer::delete_font(litehtml::uint_ptr handle)
{
    if (handle >= 1 && handle <= FFonts.size())
        FFonts[handle - 1].reset();
}

HtmlContainer::Font* HtmlContainer::FontOf(litehtml::uint_ptr handle) const
{
    return handle >= 1 && handle <= FFonts.size() ? FFonts[handle - 1].get() : nullptr;
}

// Returns the layout font at scale 1, otherwise a font made for the current scale. Only one scaled
// font is kept, so it is made once per print run and replaced when the scale changes.
HFONT HtmlContainer::DrawingFont(Font& font)
{
    if (FScale == 1.0)
        return font.LayoutFont;
    if (font.ScaledFont == nullptr || font.ScaledFor != FScale) {
        if (font.ScaledFont)
            DeleteObject(font.ScaledFont);
        LOGFONT lf = font.LogFont;
        // The stored height is negative and stays so: -16 at scale 6.25 becomes -100.
        lf.lfHeight = Scaled(lf.lfHeight);
        font.ScaledFont = CreateFontIndirect(&lf);
        font.ScaledFor = FScale;
    }
    return font.ScaledFont;
}

// Measures with the layout font whatever the drawing scale, so line breaks on paper match those on
// screen.
int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle)
{
    Font* font = FontOf(handle);
    if (font == nullptr || text == nullptr)
        return 0;
    const std::string& bytes = ToCp1251(text);
    SelectObject(FMeasureDC, font->LayoutFont);
    TSize extent{};
    GetTextExtentPoint32(FMeasureDC, bytes.data(), int(bytes.size()), &extent);
    return extent.cx;
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                              litehtml::uint_ptr handle, litehtml::web_color color,
                              const litehtml::position& pos)
{
    Font* font = FontOf(handle);
    if (font == nullptr || text == nullptr || color.alpha == 0)
        return;
    HDC dc = reinterpret_cast<HDC>(hdc);
    const std::string& bytes = ToCp1251(text);
    SelectObject(dc, DrawingFont(*font));
    SetTextColor(dc, ColorRef(color));
    // TextOut wants the baseline, which lies the font's descent above the bottom of the box: a box
    // from 20 to 38 with descent 4 has it at 34. The subtraction is done in page pixels and the
    // result is scaled once.
    TextOut(dc, Scaled(pos.x), Scaled(pos.bottom() - font->Descent), bytes.data(), int(bytes.size()));
}

int HtmlContainer::pt_to_px(int pt) const
{
    // Multiplies before dividing, so the fraction is lost only at the end: 12 points give 16
    // pixels, 7 give 9.
    return pt * kPixelsPerInch / 72;
}

int HtmlContainer::get_default_font_size() const
{
    return kDefaultFontSize;
}

const litehtml::tchar_t* HtmlContainer::get_default_font_name() const
{
    return kDefaultFontName;
}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    // The case functions work on CP1251, so the text goes there and back to UTF-8.
    if (tt == litehtml::text_transform_uppercase)
        text = Cp1251ToUtf8(AnsiUpperCase(Utf8ToCp1251(text)));
    else if (tt == litehtml::text_transform_lowercase)
        text = Cp1251ToUtf8(AnsiLowerCase(Utf8ToCp1251(text)));
}

// ---- pictures ----------------------------------------------------------------------------------------

TGraphic* HtmlContainer::Picture(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl)
{
    if (src == nullptr || *src == 0)
        return nullptr;
    // A base given by litehtml, such as the address of an imported sheet, takes precedence over
    // the page's own. The resolved address is the cache key, so different spellings that resolve
    // alike share one picture.
    const AnsiString base = baseUrl && *baseUrl ? Utf8ToCp1251(baseUrl) : FBaseAddress;
    return FImages.Find(ResolveAddress(base, Utf8ToCp1251(src)));
}

void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl, bool)
{
    // Only fills the cache; get_image_size and the drawing methods then find the picture there.
    Picture(src, baseUrl);
}

void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseUrl,
                                   litehtml::size& sz)
{
    TGraphic* picture = Picture(src, baseUrl);
    // A missing picture reports 0 by 0.
    sz.width = picture ? picture->GetWidth() : 0;
    sz.height = picture ? picture->GetHeight() : 0;
}

// ---- drawing ------------------------------------------------------------------------------------------

void HtmlContainer::Fill(HDC dc, const TRect& rect, litehtml::web_color color)
{
    if (color.alpha == 0 || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    HBRUSH brush = CreateSolidBrush(ColorRef(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

TRect HtmlContainer::VisiblePageRect(HDC dc) const
{
    TRect clip{};
    GetClipBox(dc, &clip);
    // Rounds outwards so that page pixels only partly inside the clip still count: a right edge of
    // 101 at scale 2 is 50.5 and becomes 51.
    return TRect{int(std::floor(clip.Left / FScale)), int(std::floor(clip.Top / FScale)),
                 int(std::ceil(clip.Right / FScale)), int(std::ceil(clip.Bottom / FScale))};
}

// Draws one picture or a tiled area, cut to the box. The clip is set on dc but the pictures go
// through FCanvas, so dc must be the one given to BeginDraw. A size of 0 in bg means the picture's
// own size.
void HtmlContainer::DrawPicture(HDC dc, TGraphic* picture, const litehtml::background_paint& bg)
{
    const int width = bg.image_size.width > 0 ? bg.image_size.width : picture->GetWidth();
    const int height = bg.image_size.height > 0 ? bg.image_size.height : picture->GetHeight();
    if (width <= 0 || height <= 0)
        return;
    const litehtml::position& box = bg.clip_box;
    const TRect visible = VisiblePageRect(dc);
    const int left = std::max(box.left(), visible.Left);
    const int top = std::max(box.top(), visible.Top);
    const int right = std::min(box.right(), visible.Right);
    const int bottom = std::min(box.bottom(), visible.Bottom);
    if (right <= left || bottom <= top)
        return;
    const bool repeatX =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // The first tile at or before the visible edge, in steps of the picture's size from its origin.
    auto firstTile = [](int origin, int edge, int step) {
        // Counts the steps back from the origin, rounded up so the tile reaches the edge. With
        // origin 10, edge 0 and step 4, (10 + 3) / 4 = 3 steps lead to -2, a tile covering -2 to
        // 2.
        return origin - ((origin - edge + step - 1) / step) * step;
    };
    const int startX = repeatX ? firstTile(bg.position_x, left, width) : bg.position_x;
    const int startY = repeatY ? firstTile(bg.position_y, top, height) : bg.position_y;
    // An end one past the start lets the loop run exactly once, as the step is at least 1.
    const int endX = repeatX ? right : startX + 1;
    const int endY = repeatY ? bottom : startY + 1;
    // The clip is narrowed only for this picture; restoring by the saved number leaves any clip
    // from set_clip in force.
    const int saved = SaveDC(dc);
    const TRect clip = ScaledRect(box.x, box.y, box.width, box.height);
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    int tiles = 0;
    for (int y = startY; y < endY && tiles < kMaxTiles; y += height)
        for (int x = startX; x < endX && tiles < kMaxTiles; x += width, ++tiles)
            FCanvas->StretchDraw(ScaledRect(x, y, width, height), picture);
    RestoreDC(dc, saved);
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    if (bg.image.empty()) {
        const litehtml::position& box = bg.clip_box;
        Fill(dc, ScaledRect(box.x, box.y, box.width, box.height), bg.color);
        return;
    }
    if (TGraphic* picture = Picture(bg.image.c_str(), bg.baseurl.c_str()))
        DrawPicture(dc, picture, bg);
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& pos, bool)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    auto shown = [](const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none &&
               b.style != litehtml::border_style_hidden;
    };
    // Every visible style is drawn solid: the pages shown here use only solid rules.
    if (shown(borders.top))
        Fill(dc, ScaledRect(pos.x, pos.y, pos.width, borders.top.width), borders.top.color);
    // Borders lie inside the box: for a bottom edge at 50 and a width of 2, the rule fills 48 to
    // 50.
    if (shown(borders.bottom))
        Fill(dc, ScaledRect(pos.x, pos.bottom() - borders.bottom.width, pos.width, borders.bottom.width),
             borders.bottom.color);
    // The side rules run the full height and are painted after the top and bottom ones, so the
    // corners take the side colours.
    if (shown(borders.left))
        Fill(dc, ScaledRect(pos.x, pos.y, borders.left.width, pos.height), borders.left.color);
    if (shown(borders.right))
        Fill(dc, ScaledRect(pos.right() - borders.right.width, pos.y, borders.right.width, pos.height),
             borders.right.color);
}

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    HDC dc = reinterpret_cast<HDC>(hdc);
    const litehtml::position& pos = marker.pos;
    if (!marker.image.empty()) {
        // Borrows the background code to stretch the picture over the marker's box once. If the
        // picture cannot be had, control falls through to the plain marker below.
        if (TGraphic* picture = Picture(marker.image.c_str(), marker.baseurl)) {
            litehtml::background_paint bg;
            bg.clip_box = pos;
            bg.position_x = pos.x;
            bg.position_y = pos.y;
            bg.image_size.width = pos.width;
            bg.image_size.height = pos.height;
            bg.repeat = litehtml::background_repeat_no_repeat;
            DrawPicture(dc, picture, bg);
            return;
        }
    }
    const TRect box = ScaledRect(pos.x, pos.y, pos.width, pos.height);
    switch (marker.marker_type) {
    case litehtml::list_style_type_none:
        return;
    case litehtml::list_style_type_square:
        Fill(dc, box, marker.color);
        return;
    case litehtml::list_style_type_circle:
    case litehtml::list_style_type_disc: {
        HBRUSH brush = marker.marker_type == litehtml::list_style_type_disc
                           ? CreateSolidBrush(ColorRef(marker.color))
                           : HBRUSH(GetStockObject(NULL_BRUSH));
        // A scale below 0.5 would round the width to 0, so it is held at one device pixel.
        HPEN pen = CreatePen(PS_SOLID, std::max(1, Scaled(1)), ColorRef(marker.color));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        Ellipse(dc, box.Left, box.Top, box.Right, box.Bottom);
        // The old objects go back first, because GDI objects must not be deleted while selected
        // into a DC.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        if (marker.marker_type == litehtml::list_style_type_disc)
            DeleteObject(brush); // the hollow brush is a stock object
        return;
    }
    default: {
        // Numbered and lettered lists show their number, right-aligned before the item.
        Font* font = FontOf(marker.font);
        if (font == nullptr)
            return;
        const std::string number = std::to_string(marker.index) + ".";
        SelectObject(dc, DrawingFont(*font));
        SetTextColor(dc, ColorRef(marker.color));
        // draw_text relies on the left alignment set by BeginDraw, so the previous setting is put
        // back after the number is drawn.
        const UINT align = SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
        TextOut(dc, box.Right, Scaled(pos.bottom()), number.data(), int(number.size()));
        SetTextAlign(dc, align);
    }
    }
}

void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool validX,
                             bool validY)
{
    if (FDrawDC == nullptr)
        return;
    // Each call saves one DC state and del_clip restores the latest, so clips nest and the two
    // must be called in pairs.
    SaveDC(FDrawDC);
    // An axis that is not valid gets limits far beyond any page, so the intersection leaves that
    // direction as it was.
    constexpr int kUnbounded = 1 << 28;
    const TRect clip = ScaledRect(pos.x, pos.y, pos.width, pos.height);
    IntersectClipRect(FDrawDC, validX ? clip.Left : -kUnbounded, validY ? clip.Top : -kUnbounded,
                      validX ? clip.Right : kUnbounded, validY ? clip.Bottom : kUnbounded);
}

void HtmlContainer::del_clip()
{
    if (FDrawDC != nullptr)
        RestoreDC(FDrawDC, -1);
}

// ---- the page and its surroundings --------------------------------------------------------------------

void HtmlContainer::set_caption(const litehtml::tchar_t* caption)
{
    FCaption = caption ? Utf8ToCp1251(caption) : AnsiString();
}

void HtmlContainer::set_base_url(const litehtml::tchar_t* baseUrl)
{
    // Resolved against the current base, so a relative base address in the page works too; an
    // empty one changes nothing.
    if (baseUrl && *baseUrl)
        FBaseAddress = ResolveAddress(FBaseAddress, Utf8ToCp1251(baseUrl));
}

void HtmlContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&)
{
}

// Only records the click, replacing any earlier one not yet taken.
void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el)
{
    FClickedLink.Href = url ? Utf8ToCp1251(url) : AnsiString();
    const char* target = el ? el->get_attr("target") : nullptr;
    // The match is exact, so a named target such as "main" does not ask for a new window.
    FClickedLink.OpensWindow =
        target && (std::string_view(target) == "_blank" || std::string_view(target) == "_new");
}

void HtmlContainer::set_cursor(const litehtml::tchar_t* cursor)
{
    FCursor = cursor ? cursor : "";
}

void HtmlContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring& baseurl)
{
    const AnsiString base = baseurl.empty() ? FBaseAddress : Utf8ToCp1251(baseurl);
    const AnsiString address = ResolveAddress(base, Utf8ToCp1251(url));
    // Cleared before the first return, so a refused or unreadable sheet adds no rules.
    text.clear();
    if (KindOfAddress(address) != AddressKind::LocalFile)
        return;
    // Each sheet comes in once a page, so a sheet importing itself, or two importing each other,
    // ends instead of recursing for ever; the count bounds the depth of imports within imports.
    if (FImportedSheets.size() >= FLimits.MaxStyleSheets || !FImportedSheets.insert(address).second)
        return;
    try {
        text = DecodePageBytes(ReadWebFile(LocalPathOfAddress(address), FLimits.MaxResourceBytes));
        // Set only after a successful read, so relative addresses inside the sheet resolve against
        // the sheet and not the page.
        baseurl = Cp1251ToUtf8(address);
    } catch (const Exception&) {
        // A style sheet that cannot be read leaves the page in its default look.
    }
}

void HtmlContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, FViewportWidth, FViewportHeight);
}

std::shared_ptr<litehtml::element>
HtmlContainer::create_element(const litehtml::tchar_t* tagName, const litehtml::string_map&,
                              const std::shared_ptr<litehtml::document>& doc)
{
    // The root counts the styled page before the engine builds anything for layout; tables size
    // their percentage columns themselves; the engine makes every other element itself.
    if (std::string_view(tagName) == "html")
        return std::make_shared<HtmlRootElement>(doc, FLimits);
    if (std::string_view(tagName) == "table")
        return std::make_shared<HtmlTableElement>(doc);
    return nullptr;
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const
{
    // Media queries see a screen of the viewport's size at every drawing scale, so printing keeps
    // the screen's rules.
    media.type = litehtml::media_type_screen;
    media.width = FViewportWidth;
    media.height = FViewportHeight;
    media.device_width = FViewportWidth;
    media.device_height = FViewportHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = kPixelsPerInch;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "ru";
    culture = "ru-RU";
}
