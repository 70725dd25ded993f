#include "platform/gdi/pdf_device.h"

#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_cairo_internal.h"
#include "platform/gdi/pdf_fallback_internal.h"
#include "platform/gdi/pdf_text_internal.h"
#include "platform/gdi/pdf_vector_internal.h"
#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <cairo-pdf.h>
#include <cairo.h>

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
constexpr int DT_RASPRINTER = 2;
// Freed heap the C library keeps rather than hands back to the system. Every page compresses its
// contents with a fresh zlib state of a few hundred kilobytes; with the library's default of
// 128 kB each page's end gave that memory back and the next page faulted it in again, a tenth of
// a long job's time spent in the kernel.
constexpr int kKeptFreeHeap = 32 << 20;

void KeepFreedHeapForPages()
{
    static const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptFreeHeap) != 0;
    (void)kept;
}

int TenthsMmToPixels(int tenths, int dpi)
{
    return static_cast<int>(std::lround(tenths * dpi / 254.0));
}

// A line of text kept for the page, with the number of calls recorded when it came: it belongs
// to the call before that.
struct KeptLine
{
    std::size_t Anchor = 0;
    PdfTextLine Line;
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
    }
    PdfDevice(const PdfDevice&) = delete;
    PdfDevice& operator=(const PdfDevice&) = delete;

    // The DC records every drawing call with the state it was made in; each page replays its
    // calls as PDF paths when it ends.
    bool Open()
    {
        FHandle = CreateSurfaceDC(&FTarget);
        return FHandle != nullptr && AttachRecorder(FHandle);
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

    // Pixels exist only for the raster twin; without it the pixel path has nothing to draw on and
    // the page is made from the recorded calls alone.
    PixelView View()
    {
        if (FState != JobState::InPage || !FKeepsRaster)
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
        KeepFreedHeapForPages();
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
        FKeepsRaster = static_cast<bool>(FSink);
        const std::size_t pixels = FKeepsRaster ? static_cast<std::size_t>(PrintableWidth()) * PrintableHeight() : 0;
        if (FRaster.size() != pixels) {
            FRaster.clear();
            FRaster.shrink_to_fit();
        } else if (FRasterUsed) {
            std::fill(FRaster.begin(), FRaster.end(), kPaper);
        }
        FRasterUsed = false;
        FTextCount = 0;
        FRefused.clear();
        TakeRecording(FHandle);  // calls made between pages draw nothing
        FState = JobState::InPage;
        return 1;
    }

    int EndPage()
    {
        if (FState != JobState::InPage)
            return SP_ERROR;
        cairo_pdf_surface_set_size(FSurface, PointsOf(FWidth), PointsOf(FHeight));
        Recording calls = TakeRecording(FHandle);
        cairo_t* cr = cairo_create(FSurface);
        cairo_scale(cr, 72.0 / FDpi, 72.0 / FDpi);
        RenderVectorPage(cr, calls);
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
        ForgetText();
        TakeRecording(FHandle);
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
        ForgetText();
        TakeRecording(FHandle);
        return 1;
    }

private:
    double PointsOf(int pixels) const { return pixels * 72.0 / FDpi; }

    void ApplyNextSize()
    {
        FWidth = FNextWidth;
        FHeight = FNextHeight;
    }

    TRect PrintableRect() const { return {0, 0, PrintableWidth(), PrintableHeight()}; }
    void RenderVectorPage(cairo_t* cr, Recording& calls);
    void PaintKeptLines(PdfPageText& text, cairo_t* cr, std::size_t& next, std::size_t anchor, bool paint);
    void RenderRasterPage(cairo_t* cr);
    void RenderTwin();
    void ForgetText()
    {
        FText.clear();
        FTextCount = 0;
    }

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
    std::vector<std::uint32_t> FRaster;   // the printable area for the twin; reused from page to page
    bool FKeepsRaster = false;
    bool FRasterUsed = false;
    // The page's lines are the first FTextCount; those after them are kept from earlier pages
    // only for their storage, which the next lines are made in.
    std::vector<KeptLine> FText;
    std::size_t FTextCount = 0;
    std::vector<std::size_t> FRefused;    // anchors of text the page could not keep as text
    PdfPageSink FSink;
    PdfFontCache FFonts;
};

int PdfPageTarget::Width() const { return FDevice.PrintableWidth(); }
int PdfPageTarget::Height() const { return FDevice.PrintableHeight(); }
PixelView PdfPageTarget::BeginDraw() { return FDevice.View(); }
bool PdfPageTarget::QueryDeviceCaps(int index, int& value) const { return FDevice.Caps(index, value); }
bool PdfPageTarget::DrawTextRun(const TextRun& run) { return FDevice.KeepText(run); }

bool PdfDevice::KeepText(const TextRun& run)
{
    if (FState != JobState::InPage || !run.Font || !run.Advances)
        return false;
    const Recording* calls = PeekRecording(FHandle);
    const std::size_t anchor = calls ? calls->Calls.size() : 0;
    if (!FFonts.Resolve(*run.Font)) {
        // No face to write: the glyphs go into pixels instead, on the page and in the twin.
        FRefused.push_back(anchor);
        return false;
    }
    if (FTextCount == FText.size())
        FText.emplace_back();
    KeptLine& kept = FText[FTextCount];
    if (MakePdfTextLine(run, FFonts, PrintableRect(), FKeepsRaster, kept.Line)) {
        kept.Anchor = anchor;
        ++FTextCount;
    }
    return true;
}

// Paints (or, for lines that belong to a call drawn as pixels, passes over) the kept lines that
// came with the given number of recorded calls.
void PdfDevice::PaintKeptLines(PdfPageText& text, cairo_t* cr, std::size_t& next, std::size_t anchor, bool paint)
{
    for (; next < FTextCount && FText[next].Anchor <= anchor; ++next)
        if (paint)
            text.Paint(cr, FText[next].Line);
}

// The page in the order it was drawn: each call as paths where a PDF can say it, as an image of
// its own rectangle where it cannot, and text as real text with its backgrounds and lines.
void PdfDevice::RenderVectorPage(cairo_t* cr, Recording& calls)
{
    cairo_translate(cr, FOffset, FOffset);
    // Without a margin the printable area is the page, whose edges clip already; a clip of its
    // own would make Cairo weigh it for every call of every page.
    if (FOffset > 0) {
        AddRect(cr, PrintableRect());
        cairo_clip(cr);
    }
    // Text lines one after the other may share a clip and a call; anything else is painted
    // outside them.
    PdfPageText text(PrintableRect());
    std::size_t next = 0;
    PaintKeptLines(text, cr, next, 0, true);
    for (std::size_t i = 0; i < calls.Calls.size(); ++i) {
        const RecordedCall& call = calls.Calls[i];
        const bool refused = std::find(FRefused.begin(), FRefused.end(), i + 1) != FRefused.end();
        const bool asText = IsTextOutputCall(call) && !refused;
        if (!asText) {
            text.Release(cr);
            if (!PaintVectorCall(cr, call))
                PaintFallbackCall(cr, calls, i, PrintableRect());
        }
        PaintKeptLines(text, cr, next, i + 1, asText);
    }
    text.Release(cr);
}

// The twin: the pixel path's raster over its used part, then the text above it.
void PdfDevice::RenderRasterPage(cairo_t* cr)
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
    for (std::size_t i = 0; i < FTextCount; ++i)
        PaintPdfTextLine(cr, FText[i].Line, /*isTwin=*/true);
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
        RenderRasterPage(cr);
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
