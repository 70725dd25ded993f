// The rich edit's costs that a user feels: loading a note from RTF (which must grow linearly with
// the file), and typing one character at the end of a long document (which must not grow with
// the document: only the changed paragraph is laid out again). Each case runs at two sizes, so
// the figures show the growth side by side.
#include "platform/rtl/libraries.h"
#include "platform/user/display_backend.h"
#include "platform/user/rich_edit.h"
#include "platform/user/rtf_reader.h"
#include "platform/user/rtf_writer.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// A note of formatted paragraphs in Russian and English, about `bytes` long as RTF.
std::string MakeNoteRtf(std::size_t bytes)
{
    RichCharFormat plain;
    RichCharFormat bold = plain;
    bold.IsBold = true;
    RichCharFormat red = plain;
    red.IsAutoColor = false;
    red.Color = 0x0000C0;
    RichFragment doc;
    std::string rtf;
    while (rtf.size() < bytes) {
        for (int i = 0; i < 200; ++i) {
            RichParagraph paragraph;
            paragraph.Append("Организация работает ежедневно, ", plain);
            paragraph.Append("telephone 123-45-67, ", bold);
            paragraph.Append("адрес: ул. Ленина, д. 5.", red);
            doc.push_back(paragraph);
        }
        rtf = WriteRtf(doc);
    }
    return rtf;
}

void BM_ReadRtf(benchmark::State& state)
{
    const std::string rtf = MakeNoteRtf(static_cast<std::size_t>(state.range(0)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rtf.data());
    for (auto _ : state) {
        RichFragment doc = ReadRtf({bytes, rtf.size()}, RichCharFormat{});
        benchmark::DoNotOptimize(doc.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadRtf)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

// A headless window system with the rich edit library loaded, and one rich edit in it.
class RichEditScope
{
public:
    RichEditScope()
    {
        InitializeWindowSystem(CreateHeadlessBackend());
        FModule = LoadLibrary("Riched20.dll");
        FParent = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                 nullptr);
        Rich = CreateWindowEx(0, "RICHEDIT20A", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, 640,
                              480, FParent, nullptr, nullptr, nullptr);
        SendMessage(Rich, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    }
    ~RichEditScope()
    {
        DestroyWindow(FParent);
        FreeLibrary(FModule);
        FinalizeWindowSystem();
    }

    struct Source
    {
        const std::string* Bytes;
        std::size_t Pos = 0;
    };

    static DWORD Read(std::uintptr_t cookie, BYTE* buffer, LONG cb, LONG* transferred)
    {
        auto* source = reinterpret_cast<Source*>(cookie);
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(cb), source->Bytes->size() - source->Pos);
        std::copy_n(source->Bytes->data() + source->Pos, count, buffer);
        source->Pos += count;
        *transferred = static_cast<LONG>(count);
        return 0;
    }

    void Load(const std::string& rtf)
    {
        Source source{&rtf};
        EDITSTREAM stream;
        stream.dwCookie = reinterpret_cast<std::uintptr_t>(&source);
        stream.pfnCallback = &Read;
        SendMessage(Rich, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    }

    HWND Rich = nullptr;

private:
    HMODULE FModule = nullptr;
    HWND FParent = nullptr;
};

// The caret to the end of the text: a range starting at -1 would only drop the selection.
void MoveCaretToEnd(HWND rich)
{
    const LONG length = static_cast<LONG>(GetWindowTextLength(rich));
    CHARRANGE end{length, length};
    SendMessage(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
}

// Loading through EM_STREAMIN: reading, replacing the content and laying it out for the window.
void BM_StreamInRtf(benchmark::State& state)
{
    RichEditScope scope;
    const std::string rtf = MakeNoteRtf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        scope.Load(rtf);
        test_driver::PumpUntilIdle();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_StreamInRtf)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

// The costliest note the card opens (it refuses larger files): about `bytes` of empty paragraphs,
// each a paragraph of its own to read, keep and lay out. Target: well within a second at 1 MB.
void BM_StreamInEmptyParagraphs(benchmark::State& state)
{
    RichEditScope scope;
    std::string rtf = "{\\rtf1\\ansi ";
    while (rtf.size() + 5 < static_cast<std::size_t>(state.range(0)))
        rtf += "\\par\n";
    rtf += "}";
    for (auto _ : state) {
        scope.Load(rtf);
        test_driver::PumpUntilIdle();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_StreamInEmptyParagraphs)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

// One character typed at the end (and painted), in documents of 1,000 and 10,000 paragraphs.
void BM_TypeAtEnd(benchmark::State& state)
{
    RichEditScope scope;
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += "Paragraph of the note with some words in it, number " + std::to_string(i) + "\r";
    SetWindowText(scope.Rich, text.c_str());
    SetFocus(scope.Rich);
    MoveCaretToEnd(scope.Rich);
    test_driver::PumpUntilIdle();
    int typed = 0;
    for (auto _ : state) {
        // A new paragraph now and then keeps the typed one as long as the others.
        const int key = ++typed % 60 == 0 ? '\r' : 'a' + typed % 26;
        SendMessage(scope.Rich, WM_CHAR, WPARAM(key), 0);
        test_driver::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAtEnd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One paragraph of about 1 MB whose words are bold and plain in turn: a run every word.
std::string AlternatingBoldParagraphRtf(std::size_t bytes)
{
    RichCharFormat plain;
    RichCharFormat bold = plain;
    bold.IsBold = true;
    RichParagraph paragraph;
    for (int i = 0; paragraph.Text.size() < bytes; ++i)
        paragraph.Append(i % 2 ? "plain " : "bold ", i % 2 ? plain : bold);
    return WriteRtf(RichFragment{paragraph});
}

// The window painted again with the long paragraph's start on screen.
void BM_PaintLongParagraph(benchmark::State& state)
{
    RichEditScope scope;
    scope.Load(AlternatingBoldParagraphRtf(1024 * 1024));
    test_driver::PumpUntilIdle();
    for (auto _ : state) {
        InvalidateRect(scope.Rich, nullptr, TRUE);
        UpdateWindow(scope.Rich);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintLongParagraph)->Unit(benchmark::kMillisecond);

// One character typed at the end of the long paragraph, which is laid out again, and painted.
void BM_TypeInLongParagraph(benchmark::State& state)
{
    RichEditScope scope;
    scope.Load(AlternatingBoldParagraphRtf(1024 * 1024));
    SetFocus(scope.Rich);
    MoveCaretToEnd(scope.Rich);
    test_driver::PumpUntilIdle();
    int typed = 0;
    for (auto _ : state) {
        SendMessage(scope.Rich, WM_CHAR, WPARAM('a' + ++typed % 26), 0);
        test_driver::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeInLongParagraph)->Unit(benchmark::kMillisecond);

// A document of 40,000 different character formats (sizes and effects), loaded and laid out.
void BM_StreamInManyFormats(benchmark::State& state)
{
    RichParagraph paragraph;
    for (int i = 0; i < 40'000; ++i) {
        RichCharFormat format;
        format.SizeTwips = 20 + (i / 16) * 10;
        format.IsBold = (i & 1) != 0;
        format.IsItalic = (i & 2) != 0;
        format.IsUnderline = (i & 4) != 0;
        format.IsStrikeOut = (i & 8) != 0;
        paragraph.Append(i % 100 == 99 ? "x\v" : "x ", format);
    }
    RichEditScope scope;
    const std::string rtf = WriteRtf(RichFragment{paragraph});
    for (auto _ : state) {
        scope.Load(rtf);
        test_driver::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamInManyFormats)->Unit(benchmark::kMillisecond);

}  // namespace
