/*
 * Turns a rich text fragment into one RTF string in two passes. The first gathers the distinct
 * faces and colours of the runs, because the header tables come before the body and the body
 * refers to their entries by index. The second writes the header, then each paragraph's properties
 * and its runs, every run restating its character format from scratch. The output grows in a
 * single string that is moved out at the end, so a writer serves for one call.
 */
#include "platform/user/rtf_writer.h"

#include "platform/gdi/fonts.h"
#include "platform/rtl/cp1251.h"

#include <algorithm>
#include <cstdio>

namespace {


class RtfWriter
{
public:
    explicit RtfWriter(const RichFragment& paragraphs) : FParagraphs(paragraphs) {}

    std::string Write()
    {
        CollectTables();
        FOut.reserve(static_cast<std::size_t>(FragmentLength(FParagraphs, 1)) * 2 + 256);
        FOut += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
        for (std::size_t i = 0; i < FFaces.size(); ++i) {
            Format("{\\f%d\\fnil\\fcharset%d ", static_cast<int>(i), RUSSIAN_CHARSET);
            Text(FFaces[i]);
            FOut += ";}";
        }
        // The empty first entry stands for the automatic colour, which is why CharFormat adds one
        // to its colour indexes.
        FOut += "}\r\n{\\colortbl ;";
        for (COLORREF color : FColors)
            Format("\\red%d\\green%d\\blue%d;", int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
        FOut += "}\r\n\\viewkind4\\uc1";
        for (std::size_t i = 0; i < FParagraphs.size(); ++i) {
            Paragraph(FParagraphs[i]);
            if (i + 1 < FParagraphs.size())
                FOut += "\\par\r\n";
        }
        FOut += "}\r\n";
        return std::move(FOut);
    }

private:
    void CollectTables()
    {
        for (const RichParagraph& paragraph : FParagraphs) {
            for (const RichRun& run : paragraph.Runs) {
                AddUnique(FFaces, run.Format.Face);
                if (!run.Format.IsAutoColor)
                    AddUnique(FColors, run.Format.Color);
                if (!run.Format.IsAutoBackColor)
                    AddUnique(FColors, run.Format.BackColor);
            }
        }
        // With no runs there is no face, yet \deff0 in the header refers to font 0.
        if (FFaces.empty())
            FFaces.push_back("Arial");
    }

    template <typename T>
    static void AddUnique(std::vector<T>& list, const T& value)
    {
        if (std::find(list.begin(), list.end(), value) == list.end())
            list.push_back(value);
    }

    template <typename T>
    static int IndexOf(const std::vector<T>& list, const T& value)
    {
        return static_cast<int>(std::find(list.begin(), list.end(), value) - list.begin());
    }

    template <typename... Args>
    void Format(const char* pattern, Args... args)
    {
        char buffer[128];
        const int count = std::snprintf(buffer, sizeof(buffer), pattern, args...);
        // snprintf returns the length it wanted, or a negative value on error; clamping to 0..127
        // keeps the append inside the buffer.
        FOut.append(buffer, static_cast<std::size_t>(std::clamp(count, 0, int(sizeof(buffer)) - 1)));
    }

    void Paragraph(const RichParagraph& paragraph)
    {
        static constexpr const char* kAlignments[] = {"\\ql", "\\ql", "\\qr", "\\qc", "\\qj"};
        const RichParaFormat& format = paragraph.Format;
        FOut += "\\pard";
        FOut += kAlignments[format.Alignment <= 4 ? format.Alignment : 1];
        Format("\\li%d\\ri%d\\fi%d", format.LeftIndent, format.RightIndent, format.FirstIndent);
        if (format.IsBullet) {
            CharFormat(paragraph.Runs[0].Format);
            FOut += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}";
        }
        int start = 0;
        for (const RichRun& run : paragraph.Runs) {
            CharFormat(run.Format);
            // Runs carry lengths, not offsets, so they must cover the text in order from its
            // start.
            Text(std::string_view(paragraph.Text).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(run.Length)));
            start += run.Length;
        }
    }

    void CharFormat(const RichCharFormat& format)
    {
        // \plain drops the previous run's attributes, so just those that are set need writing. \fs
        // counts half points: 165 twips gives (165 + 5) / 10 = 17, that is 8.5 points.
        Format("\\plain\\f%d\\fs%d", IndexOf(FFaces, format.Face), std::max(1, (format.SizeTwips + 5) / 10));
        if (format.IsBold)
            FOut += "\\b";
        if (format.IsItalic)
            FOut += "\\i";
        if (format.IsUnderline)
            FOut += "\\ul";
        if (format.IsStrikeOut)
            FOut += "\\strike";
        if (format.IsProtected)
            FOut += "\\protect";
        if (!format.IsAutoColor)
            Format("\\cf%d", IndexOf(FColors, format.Color) + 1);
        if (!format.IsAutoBackColor)
            Format("\\highlight%d", IndexOf(FColors, format.BackColor) + 1);
        // The space ends the last control word; without it, text that starts with a letter or
        // digit would be read as part of that word.
        FOut += ' ';
    }

    void Text(std::string_view text)
    {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\\' || c == '{' || c == '}') {
                FOut += '\\';
                FOut += c;
            } else if (c == '\t') {
                FOut += "\\tab ";
            } else if (c == '\v') {
                FOut += "\\line ";
            } else if (byte >= 0x80) {
                Format("\\u%d\\'%02x", static_cast<int>(Cp1251ToCodePoint(byte)), static_cast<int>(byte));
            } else if (byte >= 0x20) {
                // Control bytes other than tab and vertical tab fail this test and are dropped.
                FOut += c;
            }
        }
    }

    // Borrowed, not copied: the fragment must outlive the writer.
    const RichFragment& FParagraphs;
    std::vector<AnsiString> FFaces;
    std::vector<COLORREF> FColors;
    std::string FOut;
};

}  // namespace

std::string WriteRtf(const RichFragment& paragraphs)
{
    return RtfWriter(paragraphs).Write();
}
