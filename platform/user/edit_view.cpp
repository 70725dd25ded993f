/*
 * Turns text into character advances and visual lines. EditMeasure asks GDI for the extents of a
 * string and keeps the last result; EditLayout::Build measures each hard line through it, then
 * walks the advances to place soft breaks. LineFromChar searches the lines Build left, so Build
 * must run again after the text, font or wrap width changes.
 */
#include "platform/user/edit_view.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/text_measure.h"

#include <algorithm>

EditMeasure::EditMeasure() : FDC(CreateCompatibleDC(nullptr))
{
    SetFont(nullptr);
}

EditMeasure::~EditMeasure()
{
    if (FDC)
        DeleteDC(FDC);
}

void EditMeasure::SetFont(HFONT font)
{
    FFont = font;
    // The kept advances belong to the old font. A changed password character needs no such reset,
    // because Advances compares it.
    FMeasured = false;
    if (!FDC)
        return;
    SelectObject(FDC, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics;
    if (GetTextMetrics(FDC, &metrics)) {
        FLineHeight = std::max<int>(1, metrics.tmHeight);
        // At least 1, because Advances divides by a tab spacing made from this width.
        FAveCharWidth = std::max<int>(1, metrics.tmAveCharWidth);
    }
}

void EditMeasure::DisplayText(std::string_view text, AnsiString& out) const
{
    // Either way the output has one character per input character, so Advances can use the same
    // index for both.
    if (FPasswordChar) {
        out.assign(text.size(), FPasswordChar);
        return;
    }
    out.assign(text);
    std::replace(out.begin(), out.end(), '\t', ' ');
}

void EditMeasure::Advances(std::string_view text, std::vector<int>& out)
{
    // Compares the text as given, since a tab and a blank look alike once converted for display
    // but differ in width.
    if (FMeasured && FMeasuredPasswordChar == FPasswordChar && text == FMeasuredText) {
        out.assign(FMeasuredAdvances.begin(), FMeasuredAdvances.end());
        return;
    }
    out.assign(text.size(), 0);
    if (text.empty() || !FDC)
        return;
    DisplayText(text, FScratch);
    FExtents.assign(text.size(), 0);
    TSize size{};
    // The extents are cumulative: 7, 15, 20 means advances of 7, 8 and 5. With no fit count
    // requested, the maximum extent of 0 is ignored.
    GetTextExtentExPoint(FDC, FScratch.data(), static_cast<int>(FScratch.size()), 0, nullptr, FExtents.data(), &size);
    const int tabSpacing = 8 * FAveCharWidth;
    int x = 0;
    int previousExtent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = FExtents[i] - previousExtent;
        previousExtent = FExtents[i];
        // With an average width of 8 the stops are 64 apart, so a tab at x 70 advances 58, to 128.
        // previousExtent keeps GDI's own extent, so the next character's advance is unaffected.
        if (text[i] == '\t' && !FPasswordChar)
            advance = (x / tabSpacing + 1) * tabSpacing - x;
        out[i] = advance;
        x += advance;
    }
    FMeasured = true;
    FMeasuredPasswordChar = FPasswordChar;
    FMeasuredText.assign(text);
    FMeasuredAdvances.assign(out.begin(), out.end());
}

int EditMeasure::Width(std::string_view text)
{
    std::vector<int> advances;
    Advances(text, advances);
    int width = 0;
    for (int advance : advances)
        width += advance;
    return width;
}

void EditLayout::Build(const AnsiString& text, bool isMultiLine, bool isWrapping, int wrapWidth,
                       EditMeasure& measure)
{
    FLines.clear();
    FMaxWidth = 0;
    const int length = static_cast<int>(text.size());
    if (!isMultiLine) {
        FLines.push_back({0, length});
        FMaxWidth = measure.Width(text);
        return;
    }
    const std::string_view all(text);
    int hardStart = 0;
    // Runs once even for empty text, and text ending in CR LF gets a final empty line, so there is
    // at least one line to index.
    while (true) {
        std::size_t found = all.find("\r\n", static_cast<std::size_t>(hardStart));
        const int hardEnd = found == std::string_view::npos ? length : static_cast<int>(found);
        const std::string_view hard = all.substr(hardStart, hardEnd - hardStart);
        measure.Advances(hard, FAdvances);
        int lineStart = hardStart;
        int x = 0;
        int lastBreak = -1;
        for (int i = hardStart; i < hardEnd; ++i) {
            const int advance = FAdvances[i - hardStart];
            if (text[i] == ' ' || text[i] == '\t') {
                x += advance;
                lastBreak = i + 1;
                continue;
            }
            // Requiring i to be past lineStart gives every line at least one character, however
            // narrow the width.
            if (isWrapping && wrapWidth > 0 && x + advance > wrapWidth && i > lineStart) {
                // With 8 per character and a width of 40, "ab cdef" overflows at e: the cut falls
                // after the blank, giving lines of 3 and 4 characters, and x restarts at 16 for
                // the c and d carried over.
                const int cut = lastBreak > lineStart ? lastBreak : i;
                FLines.push_back({lineStart, cut - lineStart});
                lineStart = cut;
                lastBreak = -1;
                x = 0;
                for (int k = lineStart; k < i; ++k)
                    x += FAdvances[k - hardStart];
            }
            x += advance;
        }
        FLines.push_back({lineStart, hardEnd - lineStart});
        int width = 0;
        for (int advance : FAdvances)
            width += advance;
        FMaxWidth = std::max(FMaxWidth, isWrapping ? std::min(width, std::max(wrapWidth, 0)) : width);
        if (found == std::string_view::npos)
            break;
        // Steps over the CR LF, which belongs to no line's length.
        hardStart = hardEnd + 2;
    }
}

int EditLayout::LineFromChar(int pos) const
{
    // The last line that starts at or before pos.
    auto it = std::upper_bound(FLines.begin(), FLines.end(), pos,
                               [](int value, const EditLine& line) { return value < line.Start; });
    if (it == FLines.begin())
        return 0;
    return static_cast<int>(it - FLines.begin()) - 1;
}
