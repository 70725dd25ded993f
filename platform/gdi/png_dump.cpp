/*
 * Turns the pixels behind a DC or bitmap handle into PNG with cairo. Each entry point looks up the
 * object, opens a draw scope on it and hands the scope's view to SurfaceOf, which copies the rows
 * into an image surface of its own. Saving then goes through WritePng to a file, while encoding
 * streams the bytes into the caller's vector. The scope must last until the copy is made, because
 * the view owns no pixels.
 */
#include "platform/gdi/png_dump.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"

#include <cstdio>
#include <cstring>

#include <cairo.h>

namespace {

// A cairo image of the pixels; nullptr when there are none or cairo cannot make one.
cairo_surface_t* SurfaceOf(const PixelView& view, bool keepAlpha)
{
    if (!view.Pixels || view.Width <= 0 || view.Height <= 0)
        return nullptr;
    // RGB24 also takes four bytes a pixel and ignores the top one, so the same row copy serves
    // both formats.
    const cairo_format_t format = keepAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* surface = cairo_image_surface_create(format, view.Width, view.Height);
    // On failure cairo returns a surface in an error state rather than null, hence the status
    // check.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo's stride is in bytes and the view's in pixels, so rows are copied one at a time.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < view.Height; ++y)
        std::memcpy(data + std::size_t(y) * stride, view.Row(y), std::size_t(view.Width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::vector<std::uint8_t>*>(closure)->insert(static_cast<std::vector<std::uint8_t>*>(closure)->end(),
                                                             data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool WritePng(const PixelView& view, const std::string& path, bool keepAlpha)
{
    cairo_surface_t* surface = SurfaceOf(view, keepAlpha);
    if (!surface)
        return false;
    const std::string temporary = path + ".part";
    const bool written = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool SaveSurfaceAsPng(HDC dc, const std::string& path, bool keepAlpha)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return false;
    DrawScope scope(*context);
    return scope.IsValid() && WritePng(scope.View(), path, keepAlpha);
}

bool SaveSurfaceAsPng(HBITMAP handle, const std::string& path, bool keepAlpha)
{
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap)
        return false;
    BitmapDrawScope scope(*bitmap);
    return WritePng(scope.View(), path, keepAlpha);
}

bool EncodeBitmapAsPng(HBITMAP handle, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap)
        return false;
    BitmapDrawScope scope(*bitmap);
    cairo_surface_t* surface = SurfaceOf(scope.View(), false);
    if (!surface)
        return false;
    const bool written = cairo_surface_write_to_png_stream(surface, &AppendPngBytes, &bytes) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // Chunks appended before a failure are dropped, so the caller gets a whole PNG or an empty
    // vector.
    if (!written)
        bytes.clear();
    return written;
}
