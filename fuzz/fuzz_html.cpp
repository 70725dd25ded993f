// Loads HTML and CSS text into a page view, lays it out, draws it, moves the mouse over it,
// clicks and selects, as the browser control does with a page from disk.
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
// Larger inputs add nothing the fuzzer cannot reach with smaller ones.
constexpr std::size_t kMaxInputBytes = 256 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), InitializeGraphics(), true);
    (void)initialized;
    if (size == 0 || size > kMaxInputBytes)
        return 0;
    // The last byte picks the layout width, so narrow and wide layouts are both reached.
    const int width = 40 + data[size - 1] * 4;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size - 1);
    try {
        HtmlLimits limits;
        limits.MaxNodes = 20'000;
        limits.MaxNestingDepth = 64;
        HtmlView view(limits);
        view.Load(DecodePageBytes(bytes), "about:blank");
        view.Layout(width, 200);
        TBitmap bitmap;
        bitmap.SetSize(160, 120);
        const TPoint middle{view.GetPageWidth() / 2, view.GetPageHeight() / 2};
        view.Paint(bitmap.GetCanvas()->GetHandle(), TPoint{}, TRect{0, 0, 160, 120});
        view.Paint(bitmap.GetCanvas()->GetHandle(), middle, TRect{10, 10, 150, 110}, 2.5);
        for (const TPoint& point : {TPoint{5, 5}, middle, TPoint{width - 1, 1}}) {
            view.MouseMove(point, point);
            view.LinkAt(point);
        }
        std::vector<TRect> changed;
        view.MouseDown(TPoint{5, 5}, TPoint{5, 5});
        view.MouseUp(TPoint{5, 5}, TPoint{5, 5}, changed);
        view.MouseLeave();
        view.SelectBetween(TPoint{0, 0}, middle);
        view.GetSelectedText();
        view.SelectAll();
        view.GetText();
        view.GetTitle();
    } catch (const Exception&) {
        // Refusing a page over the limits with our own exception is the expected outcome.
    }
    return 0;
}
