#include "platform/gdi/pdf_device.h"

#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_faces.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/wingdings.h"
#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 2400;
// A page larger than this many pixels (about A2 at 600 dpi) is refused when it starts: its
// drawing surface would not fit in memory with room to spare.
constexpr std::int64_t kMaxPagePixels = std::int64_t(1) << 27;
constexpr int kMinPaperTenthsMm = 100;
constexpr int kMaxPaperTenthsMm = 50000;
constexpr int kMaxOffsetMm = 50;
constexpr int kA4WidthTenthsMm = 2100;
constexpr int kA4HeightTenthsMm = 2970;
constexpr std::uint32_t kPaper = 0xFFFFFFFF;
// Faces tried when the font that measured the text has no file (the fixed-metric test font).
constexpr const char* kFallbackFamilies[] = {"DejaVu Sans", "Liberation Sans"};

constexpr int DT_RASPRINTER = 2;

int TenthsMmToPixels(int tenths, int dpi)
{
    return static_cast<int>(std::lround(tenths * dpi / 254.0));
}

// A face resolved once per job for a family and style: the file Cairo draws from and FreeType's
// view of it for the glyph indices.
struct PdfFont
{
    cairo_font_face_t* Face = nullptr;
    FT_Face Outline = nullptr;
};

// One line of text kept for the page, in device pixels of the printable area.
struct PdfTextLine
{
    const PdfFont* Font = nullptr;
    double Em = 0;
    double Angle = 0;
    double X = 0;
    double Y = 0;
    COLORREF Color = 0;
    std::vector<char32_t> CodePoints;
    std::vector<double> Pens;        // each character's distance from the origin along the baseline
    std::vector<TRect> Clip;         // empty: no clip beyond the page
    bool IsClipped = false;
};

enum class JobState
{
    Idle,       // no document
    InDocument, // StartDoc done, between pages
    InPage,     // StartPage done
};

class PdfDevice;

// The printable area as the DC sees it: (0, 0) is the top-left printable pixel.
class PdfPageTarget : public DrawingTarget
{
public:
    explicit PdfPageTarget(PdfDevice& device) : FDevice(device) {}
    int Width() const override;
    int Height() const override;
    PixelView BeginDraw() override;
    void EndDraw(bool /*changed*/) override {}
    bool QueryDeviceCaps(int index, int& value) const override;
    bool DrawTextRun(const TextRun& run) override;

private:
    PdfDevice& FDevice;
};

class PdfDevice
{
public:
    PdfDevice(std::string path, int dpi) : FPath(std::move(path)), FDpi(dpi), FTarget(*this)
    {
        SetPaper(kA4WidthTenthsMm, kA4HeightTenthsMm);
    }
    ~PdfDevice()
    {
        Abort();
        if (FHandle)
            DeleteDC(FHandle);
        for (auto& [key, font] : FFonts) {
            cairo_font_face_destroy(font.Face);
            FT_Done_Face(font.Outline);
        }
        if (FFreeType)
            FT_Done_FreeType(FFreeType);
    }
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    bool Open()
    {
        FHandle = CreateSurfaceDC(&FTarget);
        return FHandle != nullptr;
    }
    HDC Handle() const { return FHandle; }

    void SetPaper(int widthTenthsMm, int heightTenthsMm)
    {
        FNextWidth = TenthsMmToPixels(widthTenthsMm, FDpi);
        FNextHeight = TenthsMmToPixels(heightTenthsMm, FDpi);
        if (FState != JobState::InPage)
            ApplyNextSize();
    }
    void SetPaperPixels(int width, int height)
    {
        FNextWidth = width;
        FNextHeight = height;
        if (FState != JobState::InPage)
            ApplyNextSize();
    }
    void SetOffset(int offsetMm)
    {
        FOffset = TenthsMmToPixels(offsetMm * 10, FDpi);
    }
    void SetSink(PdfPageSink sink) { FSink = std::move(sink); }
    int PageCount() const { return FPageCount; }

    int PrintableWidth() const { return std::max(0, FWidth - 2 * FOffset); }
    int PrintableHeight() const { return std::max(0, FHeight - 2 * FOffset); }

    bool Caps(int index, int& value) const
    {
        const auto mm = [this](int pixels) { return static_cast<int>(std::lround(pixels * 25.4 / FDpi)); };
        switch (index) {
        case TECHNOLOGY: value = DT_RASPRINTER; return true;
        case HORZRES: value = PrintableWidth(); return true;
        case VERTRES: value = PrintableHeight(); return true;
        case HORZSIZE: value = mm(PrintableWidth()); return true;
        case VERTSIZE: value = mm(PrintableHeight()); return true;
        case LOGPIXELSX:
        case LOGPIXELSY:
        case ASPECTX:
        case ASPECTY: value = FDpi; return true;
        case ASPECTXY: value = static_cast<int>(std::lround(FDpi * std::sqrt(2.0))); return true;
        case PHYSICALWIDTH: value = FWidth; return true;
        case PHYSICALHEIGHT: value = FHeight; return true;
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY: value = FOffset; return true;
        case BITSPIXEL: value = 32; return true;
        case DESKTOPHORZRES: value = PrintableWidth(); return true;
        case DESKTOPVERTRES: value = PrintableHeight(); return true;
        }
        return false;
    }

    PixelView View()
    {
        if (FState != JobState::InPage)
            return {};
        if (FRaster.empty()) {
            FRaster.assign(static_cast<std::size_t>(PrintableWidth()) * PrintableHeight(), kPaper);
        }
        FRasterUsed = true;
        return {FRaster.data(), PrintableWidth(), PrintableHeight(), PrintableWidth()};
    }

    bool KeepText(const TextRun& run);

    int StartDocument(const DOCINFO* info)
    {
        if (FState != JobState::Idle || (info && info->cbSize < static_cast<int>(sizeof(int))))
            return SP_ERROR;
        FFinalPath = info && info->lpszOutput && *info->lpszOutput ? std::string(info->lpszOutput) : FPath;
        FTempPath = FFinalPath + ".part";
        FSurface = cairo_pdf_surface_create(FTempPath.c_str(), PointsOf(FWidth), PointsOf(FHeight));
        if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(FSurface);
            FSurface = nullptr;
            std::remove(FTempPath.c_str());
            return SP_ERROR;
        }
        if (info && info->lpszDocName)
            cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_TITLE,
                                           Cp1251ToUtf8(info->lpszDocName).c_str());
        cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_CREATOR, "PDF printer");
        FState = JobState::InDocument;
        FPageCount = 0;
        return ++FJobCounter;
    }

    int StartPage()
    {
        if (FState != JobState::InDocument)
            return SP_ERROR;
        ApplyNextSize();
        if (FWidth <= 0 || FHeight <= 0 || std::int64_t(FWidth) * FHeight > kMaxPagePixels ||
            PrintableWidth() <= 0 || PrintableHeight() <= 0)
            return SP_ERROR;
        const std::size_t pixels = static_cast<std::size_t>(PrintableWidth()) * PrintableHeight();
        if (FRaster.size() != pixels) {
            FRaster.clear();
            FRaster.shrink_to_fit();
        } else if (FRasterUsed) {
            std::fill(FRaster.begin(), FRaster.end(), kPaper);
        }
        FRasterUsed = false;
        FText.clear();
        FState = JobState::InPage;
        return 1;
    }

    int EndPage()
    {
        if (FState != JobState::InPage)
            return SP_ERROR;
        cairo_pdf_surface_set_size(FSurface, PointsOf(FWidth), PointsOf(FHeight));
        cairo_t* cr = cairo_create(FSurface);
        cairo_scale(cr, 72.0 / FDpi, 72.0 / FDpi);
        RenderPage(cr);
        cairo_destroy(cr);
        cairo_surface_show_page(FSurface);
        ++FPageCount;
        if (FSink)
            RenderTwin();
        FState = JobState::InDocument;
        return cairo_surface_status(FSurface) == CAIRO_STATUS_SUCCESS ? 1 : SP_ERROR;
    }

    int EndDocument()
    {
        if (FState == JobState::InPage && EndPage() == SP_ERROR) {
            Abort();
            return SP_ERROR;
        }
        if (FState != JobState::InDocument)
            return SP_ERROR;
        cairo_surface_finish(FSurface);
        const bool written = cairo_surface_status(FSurface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(FSurface);
        FSurface = nullptr;
        FState = JobState::Idle;
        FText.clear();
        if (!written || std::rename(FTempPath.c_str(), FFinalPath.c_str()) != 0) {
            std::remove(FTempPath.c_str());
            return SP_ERROR;
        }
        return 1;
    }

    int Abort()
    {
        if (FState == JobState::Idle)
            return SP_ERROR;
        cairo_surface_finish(FSurface);
        cairo_surface_destroy(FSurface);
        FSurface = nullptr;
        std::remove(FTempPath.c_str());
        FState = JobState::Idle;
        FText.clear();
        return 1;
    }

private:
    double PointsOf(int pixels) const { return pixels * 72.0 / FDpi; }

    void ApplyNextSize()
    {
        FWidth = FNextWidth;
        FHeight = FNextHeight;
    }

    const PdfFont* ResolveFont(const RealizedFont& realized);
    void RenderPage(cairo_t* cr);
    void RenderTwin();

    std::string FPath;
    int FDpi;
    PdfPageTarget FTarget;
    HDC FHandle = nullptr;
    int FWidth = 0, FHeight = 0;          // the current page, device pixels
    int FNextWidth = 0, FNextHeight = 0;  // the paper of the next page
    int FOffset = 0;
    JobState FState = JobState::Idle;
    int FJobCounter = 0;
    int FPageCount = 0;
    std::string FFinalPath;
    std::string FTempPath;
    cairo_surface_t* FSurface = nullptr;
    std::vector<std::uint32_t> FRaster;   // the printable area; reused from page to page
    bool FRasterUsed = false;
    std::vector<PdfTextLine> FText;
    PdfPageSink FSink;
    FT_Library FFreeType = nullptr;
    std::map<std::string, PdfFont> FFonts;
};

int PdfPageTarget::Width() const { return FDevice.PrintableWidth(); }
int PdfPageTarget::Height() const { return FDevice.PrintableHeight(); }
PixelView PdfPageTarget::BeginDraw() { return FDevice.View(); }
bool PdfPageTarget::QueryDeviceCaps(int index, int& value) const { return FDevice.Caps(index, value); }
bool PdfPageTarget::DrawTextRun(const TextRun& run) { return FDevice.KeepText(run); }

const PdfFont* PdfDevice::ResolveFont(const RealizedFont& realized)
{
    const LOGFONT& logFont = realized.LogFont();
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const bool italic = logFont.lfItalic != 0;
    const std::string key = realized.FamilyName() + (bold ? "|b" : "|") + (italic ? "i" : "");
    if (const auto it = FFonts.find(key); it != FFonts.end())
        return &it->second;

    std::optional<FontFile> file;
    if (!realized.IsTestFont())
        file = FindFontFile(realized.FamilyName(), bold, italic);
    for (const char* family : kFallbackFamilies)
        if (!file)
            file = FindFontFile(family, bold, italic);
    if (!file)
        return nullptr;
    if (!FFreeType && FT_Init_FreeType(&FFreeType) != 0) {
        FFreeType = nullptr;
        return nullptr;
    }
    FT_Face outline = nullptr;
    if (FT_New_Face(FFreeType, file->Path.c_str(), file->Index, &outline) != 0)
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file->Path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, file->Index);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    // A family without the bold or italic file is made bold or slanted, as the text engine does.
    unsigned synthesize = 0;
    if (bold && !(outline->style_flags & FT_STYLE_FLAG_BOLD))
        synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (italic && !(outline->style_flags & FT_STYLE_FLAG_ITALIC))
        synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesize)
        cairo_ft_font_face_set_synthesize(face, synthesize);
    const auto [it, inserted] = FFonts.emplace(key, PdfFont{face, outline});
    return &it->second;
}

bool PdfDevice::KeepText(const TextRun& run)
{
    if (FState != JobState::InPage || !run.Font || !run.Advances)
        return false;
    const PdfFont* font = ResolveFont(*run.Font);
    if (!font)
        return false; // no face to write: the glyphs go into the page's pixels instead
    const TEXTMETRIC& metrics = run.Font->Metrics();
    PdfTextLine line;
    line.Font = font;
    const LONG height = run.Font->LogFont().lfHeight;
    line.Em = height < 0 ? -static_cast<double>(height)
                         : std::max<double>(1.0, metrics.tmHeight - metrics.tmInternalLeading);
    line.Angle = run.Font->Angle();
    line.X = run.OriginX;
    line.Y = run.OriginY;
    line.Color = run.Color;
    const bool symbol = metrics.tmCharSet == SYMBOL_CHARSET;
    double pen = 0;
    line.CodePoints.reserve(run.Text.size());
    for (std::size_t i = 0; i < run.Text.size(); ++i) {
        const auto code = static_cast<unsigned char>(run.Text[i]);
        line.CodePoints.push_back(symbol ? WingdingsCodePoint(code) : Cp1251ToCodePoint(code));
        line.Pens.push_back(pen);
        pen += run.Advances[i];
    }
    // The clip: the DC's clip within the limit rectangle (which is far beyond the page when the
    // text is not clipped).
    const TRect page{0, 0, PrintableWidth(), PrintableHeight()};
    TRect limit;
    if (!IntersectRect(limit, run.Limit, page))
        return true; // nothing of it can show
    line.IsClipped = run.Clip != nullptr || !(limit == page);
    if (run.Clip) {
        for (const TRect& r : run.Clip->Rects()) {
            TRect piece;
            if (IntersectRect(piece, r, limit))
                line.Clip.push_back(piece);
        }
        if (line.Clip.empty())
            return true;
    } else if (line.IsClipped) {
        line.Clip.push_back(limit);
    }
    FText.push_back(std::move(line));
    return true;
}

// Pixels first (the page's drawing as one picture over its used part), then the text above them.
void PdfDevice::RenderPage(cairo_t* cr)
{
    cairo_translate(cr, FOffset, FOffset);
    const int width = PrintableWidth(), height = PrintableHeight();
    if (FRasterUsed && !FRaster.empty()) {
        int top = height, bottom = -1, left = width, right = -1;
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = FRaster.data() + static_cast<std::size_t>(y) * width;
            int first = 0;
            while (first < width && row[first] == kPaper)
                ++first;
            if (first == width)
                continue;
            int last = width - 1;
            while (row[last] == kPaper)
                --last;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, last);
        }
        if (bottom >= 0) {
            const int w = right - left + 1, h = bottom - top + 1;
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
            if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
                unsigned char* data = cairo_image_surface_get_data(image);
                const int stride = cairo_image_surface_get_stride(image);
                for (int y = 0; y < h; ++y)
                    std::copy_n(FRaster.data() + static_cast<std::size_t>(top + y) * width + left, w,
                                reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
                cairo_surface_mark_dirty(image);
                cairo_set_source_surface(cr, image, left, top);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
                cairo_rectangle(cr, left, top, w, h);
                cairo_fill(cr);
            }
            cairo_surface_destroy(image);
        }
    }

    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    for (const PdfTextLine& line : FText) {
        cairo_save(cr);
        if (line.IsClipped) {
            for (const TRect& r : line.Clip)
                cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
            cairo_clip(cr);
        }
        cairo_set_source_rgb(cr, (line.Color & 0xFF) / 255.0, ((line.Color >> 8) & 0xFF) / 255.0,
                             ((line.Color >> 16) & 0xFF) / 255.0);
        cairo_translate(cr, line.X, line.Y);
        cairo_rotate(cr, -line.Angle);
        cairo_set_font_face(cr, line.Font->Face);
        cairo_set_font_size(cr, line.Em);
        glyphs.clear();
        clusters.clear();
        utf8.clear();
        for (std::size_t i = 0; i < line.CodePoints.size(); ++i) {
            const std::size_t before = utf8.size();
            AppendUtf8(utf8, line.CodePoints[i]);
            const FT_UInt index = FT_Get_Char_Index(line.Font->Outline, line.CodePoints[i]);
            glyphs.push_back(cairo_glyph_t{index, line.Pens[i], 0.0});
            clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
        }
        if (!glyphs.empty())
            cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                                   static_cast<int>(glyphs.size()), clusters.data(),
                                   static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
        cairo_restore(cr);
    }
}

void PdfDevice::RenderTwin()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FWidth, FHeight);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        RenderPage(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const PixelView view{reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)), FWidth,
                             FHeight, cairo_image_surface_get_stride(surface) / 4};
        FSink(FPageCount, view);
    }
    cairo_surface_destroy(surface);
}

// Every PDF printer DC alive, by handle. Made on first use; nothing runs before main.
std::unique_ptr<std::map<std::uintptr_t, std::unique_ptr<PdfDevice>>> gDevices;

PdfDevice* FindDevice(HDC dc)
{
    if (!gDevices || !dc)
        return nullptr;
    const auto it = gDevices->find(reinterpret_cast<std::uintptr_t>(dc));
    return it == gDevices->end() ? nullptr : it->second.get();
}

template <typename F>
int WithDevice(HDC dc, F fn)
{
    PdfDevice* device = FindDevice(dc);
    if (!device) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return SP_ERROR;
    }
    return fn(*device);
}

} // namespace

HDC CreatePdfDC(const std::string& path, int resolutionDpi)
{
    if (path.empty() || resolutionDpi < kMinDpi || resolutionDpi > kMaxDpi) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    auto device = std::make_unique<PdfDevice>(path, resolutionDpi);
    if (!device->Open())
        return nullptr;
    const HDC handle = device->Handle();
    if (!gDevices)
        gDevices = std::make_unique<std::map<std::uintptr_t, std::unique_ptr<PdfDevice>>>();
    gDevices->emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(device));
    return handle;
}

BOOL DeletePdfDC(HDC dc)
{
    if (!FindDevice(dc)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    gDevices->erase(reinterpret_cast<std::uintptr_t>(dc));
    return TRUE;
}

bool IsPdfDC(HDC dc)
{
    return FindDevice(dc) != nullptr && FindDC(dc) != nullptr;
}

BOOL SetPdfPageSize(HDC dc, int widthTenthsMm, int heightTenthsMm, int orientation)
{
    PdfDevice* device = FindDevice(dc);
    const auto inRange = [](int v) { return v >= kMinPaperTenthsMm && v <= kMaxPaperTenthsMm; };
    if (!device || !inRange(widthTenthsMm) || !inRange(heightTenthsMm) ||
        (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE)) {
        SetGdiLastError(device ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    // Landscape turns the sheet: the long side runs across.
    const int shortSide = std::min(widthTenthsMm, heightTenthsMm), longSide = std::max(widthTenthsMm, heightTenthsMm);
    if (orientation == DMORIENT_LANDSCAPE)
        device->SetPaper(longSide, shortSide);
    else
        device->SetPaper(widthTenthsMm, heightTenthsMm);
    return TRUE;
}

BOOL SetPdfPageSizePixels(HDC dc, int width, int height)
{
    PdfDevice* device = FindDevice(dc);
    if (!device || width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxPagePixels) {
        SetGdiLastError(device ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    device->SetPaperPixels(width, height);
    return TRUE;
}

BOOL SetPdfPhysicalOffset(HDC dc, int offsetMm)
{
    PdfDevice* device = FindDevice(dc);
    if (!device || offsetMm < 0 || offsetMm > kMaxOffsetMm) {
        SetGdiLastError(device ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    device->SetOffset(offsetMm);
    return TRUE;
}

int StartDoc(HDC dc, const DOCINFO* info)
{
    return WithDevice(dc, [&](PdfDevice& device) { return device.StartDocument(info); });
}

int StartDocA(HDC dc, const DOCINFO* info)
{
    return StartDoc(dc, info);
}

int StartPage(HDC dc)
{
    return WithDevice(dc, [](PdfDevice& device) { return device.StartPage(); });
}

int EndPage(HDC dc)
{
    return WithDevice(dc, [](PdfDevice& device) { return device.EndPage(); });
}

int EndDoc(HDC dc)
{
    return WithDevice(dc, [](PdfDevice& device) { return device.EndDocument(); });
}

int AbortDoc(HDC dc)
{
    return WithDevice(dc, [](PdfDevice& device) { return device.Abort(); });
}

BOOL SetPdfRasterSink(HDC dc, PdfPageSink sink)
{
    PdfDevice* device = FindDevice(dc);
    if (!device) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    device->SetSink(std::move(sink));
    return TRUE;
}

PdfPageSink PngPageSink(const std::string& pathPrefix)
{
    return [pathPrefix](int pageNumber, const PixelView& page) {
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(page.Pixels), CAIRO_FORMAT_ARGB32, page.Width, page.Height,
            page.Stride * 4);
        const std::string path = pathPrefix + std::to_string(pageNumber) + ".png";
        const std::string temporary = path + ".part";
        if (cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS)
            std::rename(temporary.c_str(), path.c_str());
        else
            std::remove(temporary.c_str());
        cairo_surface_destroy(surface);
    };
}

int PdfPageCount(HDC dc)
{
    PdfDevice* device = FindDevice(dc);
    return device ? device->PageCount() : 0;
}

void ClearPdfDevices()
{
    gDevices.reset();
}
