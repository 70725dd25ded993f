#pragma once

// The browser control's whole work on one page, as the benchmarks measure it: the page's bytes
// decoded, parsed and styled, laid out at a viewport's size and its first screen painted.
#include "platform/forms/bitmap.h"
#include "platform/web/html_text.h"
#include "platform/web/html_view.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace web_bench
{
// Loads, lays out and paints the page on screen, a bitmap of the viewport's size.
inline void LoadLayoutPaintPage(std::string_view pageBytes, TBitmap& screen)
{
    const int width = screen.GetWidth();
    const int height = screen.GetHeight();
    HtmlView view;
    view.Load(DecodePageBytes(pageBytes), "about:blank");
    view.Layout(width, height);
    view.Paint(screen.GetCanvas()->GetHandle(), TPoint{}, TRect{0, 0, width, height});
    benchmark::DoNotOptimize(view.GetPageHeight());
}
} // namespace web_bench
