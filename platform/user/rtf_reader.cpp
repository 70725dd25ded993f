/*
 * Turns RTF bytes into paragraphs of formatted runs in one forward pass, with a stack of group
 * states in place of recursion. The main loop in Parse pushes and pops that stack at braces, sends
 * backslashes to ReadControl and hands other bytes to Character, which routes them by the
 * destination on top of the stack. Text gathers in FPending and has to be flushed before the
 * format or the group changes, because Flush takes the format from the stack top at that moment.
 * The last element of FOut is the paragraph being filled. Font and colour tables are collected on
 * the same path and looked up later by number.
 */
#include "platform/user/rtf_reader.h"

#include "platform/gdi/fonts.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <map>
#include <string>

namespace {

// The upper half of code page 1252 where it differs from Latin-1 (0x80..0x9F); 0 where undefined.
constexpr std::array<char32_t, 32> kCp1252Controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr int kCodePageCyrillic = 1251;
constexpr int kCodePageWestern = 1252;
constexpr int kCharsetWestern = 0;
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxSizeTwips = 32760;
// A twip is a twentieth of a point, so the smallest size is 1 pt and the largest 1638 pt.
constexpr int kMinSizeTwips = 20;
constexpr long kNumberCap = 1'000'000'000;

// A byte of a code page as CP1251; '?' when CP1251 has no such character. Every code page but
// 1251 reads as 1252.
char ToCp1251(std::uint8_t byte, int codePage)
{
    if (byte < 0x80 || codePage == kCodePageCyrillic)
        return static_cast<char>(byte);
    // Byte 0x93 takes entry 0x13 of the table, U+201C, while 0xE9 stands for U+00E9 directly. A
    // zero entry skips the lookup and ends as '?'.
    const char32_t codePoint = byte < 0xA0 ? kCp1252Controls[byte - 0x80] : char32_t(byte);
    const int mapped = codePoint ? CodePointToCp1251(codePoint) : -1;
    return mapped < 0 ? '?' : static_cast<char>(mapped);
}

enum class Destination
{
    Text,
    FontTable,
    ColorTable,
    Bullet,  // a paragraph numbering description; only its bullet level matters
};

// What a closing brace restores. OpenGroup copies the top entry, so a nested group starts with its
// parent's destination, format, font and skip count, and its own changes vanish when it is popped.
struct GroupState
{
    Destination Dest = Destination::Text;
    RichCharFormat Format;
    int FontNumber = -1;  // -1: the default font
    int UnicodeSkip = 1;
};

// Name becomes the face of the runs; Charset only decides how \'xx bytes are decoded.
struct FontEntry
{
    AnsiString Name;
    int Charset = kCharsetWestern;
};

struct ControlWord
{
    // Zero-filled and one longer than the letter limit, so the name always ends in a NUL. An empty
    // name means that a control symbol was met.
    char Name[kMaxRtfControlWord + 1] = {};
    // Tells \b, which switches bold on, from \b0, which switches it off; Param is 0 in both.
    bool HasParam = false;
    long Param = 0;
};

// How many \par words the bytes hold: room for the paragraphs is made once, not regrown as
// they come (a long note would otherwise hold its paragraphs twice while moving them).
std::size_t ParagraphMarks(std::span<const std::uint8_t> bytes)
{
    static constexpr std::string_view kPar = "\\par";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t count = 0;
    for (std::size_t at = text.find(kPar); at != std::string_view::npos; at = text.find(kPar, at + kPar.size())) {
        const std::size_t after = at + kPar.size();
        // A letter after the match means a longer word, so \pard is not counted, while \par at the
        // very end is. The count only sets capacity, so a wrong one changes no output.
        count += after == text.size() || !std::isalpha(static_cast<unsigned char>(text[after]));
    }
    return count;
}

// Good for one Parse call, which moves the result out. It keeps a view of the bytes, so they must
// outlive it.
class RtfParser
{
public:
    RtfParser(std::span<const std::uint8_t> bytes, const RichCharFormat& baseFormat)
        : FBytes(bytes), FBase(baseFormat)
    {
        // Text that names no size is RTF's default size, whatever the control's font.
        FBase.SizeTwips = kRtfDefaultSizeTwips;
        // This entry stands for the outermost group. Top() is valid until that group closes, and
        // code that may run afterwards has to test for an empty stack.
        FStack.push_back(GroupState{Destination::Text, FBase});
    }

    RichFragment Parse()
    {
        // Also guarantees that byte 0 is the opening brace passed over below.
        if (!IsRtf(FBytes))
            throw EReadError(SRtfNotRtf);
        FPos = 1;  // the opening brace is the outermost group, already on the stack
        // Each \par opens a further paragraph, so two marks make three paragraphs.
        FOut.reserve(ParagraphMarks(FBytes) + 1);
        while (FPos < FBytes.size()) {
            const std::uint8_t c = FBytes[FPos++];
            if (c == '{') {
                OpenGroup();
            } else if (c == '}') {
                if (!CloseGroup())
                    break;
            } else if (c == '\\') {
                ReadControl();
            } else if (c != '\r' && c != '\n') {
                // Raw line breaks only lay out the file; paragraphs come from control words.
                Character(static_cast<char>(c));
            }
        }
        // Needed for a truncated file, where no closing brace has flushed the last text.
        Flush();
        // The stack is still filled only when the input ended early. In the other case CloseGroup
        // has done this already, and there is no top entry left to take a format from.
        if (!FStack.empty())
            KeepEmptyEndFormat();
        // Paragraph() stores the format when a paragraph ends; the last one has no end mark, so it
        // gets its format here.
        FOut.back().Format = FPara;
        return std::move(FOut);
    }

private:
    GroupState& Top() { return FStack.back(); }

    void OpenGroup()
    {
        Flush();
        // Tested before the push, so the stack never exceeds kMaxRtfDepth entries, the outermost
        // group included.
        if (static_cast<int>(FStack.size()) >= kMaxRtfDepth)
            throw EReadError(SRtfTooDeep);
        FStack.push_back(Top());
        FSkipCount = 0;
    }

    // False when the outermost group closed: the document ends there.
    bool CloseGroup()
    {
        // Must come before the pop, or the text would take the parent group's format.
        Flush();
        FSkipCount = 0;
        // Catches a last font name that no semicolon ended. After a semicolon no entry is open and
        // the call does nothing.
        if (Top().Dest == Destination::FontTable)
            CommitFont();
        // Has to run before the pop, since the format comes from the group that is closing.
        if (FStack.size() == 1)
            KeepEmptyEndFormat();
        FStack.pop_back();
        return !FStack.empty();
    }

    // Skips the rest of the current group, the closing brace included.
    void SkipGroup()
    {
        Flush();
        // Counts the current group as 1. Nested groups are only counted, not pushed, so their
        // depth does not run into kMaxRtfDepth.
        int depth = 1;
        while (FPos < FBytes.size() && depth > 0) {
            const std::uint8_t c = FBytes[FPos++];
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                --depth;
            } else if (c == '\\') {
                ControlWord word;
                // Binary data may hold brace bytes, so it is jumped over by its length instead of
                // being scanned.
                if (ReadWord(word) && std::string_view(word.Name) == "bin")
                    SkipBinary(word.Param);
                else if (FPos < FBytes.size() && !word.Name[0])
                    ++FPos;  // a control symbol: \{ and \} are no braces
            }
        }
        // The closing brace is consumed above and never reaches CloseGroup, so the state is popped
        // here.
        FStack.pop_back();
        // The outermost group itself was skipped: moving to the end stops the main loop before it
        // can touch the empty stack.
        if (FStack.empty())
            FPos = FBytes.size();
    }

    void SkipBinary(long count)
    {
        // A negative count skips nothing, and a count beyond the data stops at its end.
        const std::size_t bytes = static_cast<std::size_t>(std::max(0L, count));
        FPos += std::min(bytes, FBytes.size() - FPos);
    }

    // Reads the letters and the number of a control word after its backslash; false (and nothing
    // consumed) when a control symbol follows instead.
    bool ReadWord(ControlWord& word)
    {
        int letters = 0;
        while (FPos < FBytes.size() && IsLetter(FBytes[FPos])) {
            // Letters past the limit are dropped but still consumed, so the number after a long
            // word is found in its place.
            if (letters < kMaxRtfControlWord)
                word.Name[letters++] = static_cast<char>(FBytes[FPos]);
            ++FPos;
        }
        if (letters == 0)
            return false;
        bool negative = false;
        if (FPos < FBytes.size() && FBytes[FPos] == '-') {
            negative = true;
            ++FPos;
        }
        while (FPos < FBytes.size() && FBytes[FPos] >= '0' && FBytes[FPos] <= '9') {
            word.HasParam = true;
            if (word.Param < kNumberCap)
                word.Param = word.Param * 10 + (FBytes[FPos] - '0');
            ++FPos;
        }
        if (negative)
            word.Param = -word.Param;
        // Takes a single blank; a second one is text. "\li-720 x" gives the name "li" and the
        // number -720 and leaves FPos at the x.
        if (FPos < FBytes.size() && FBytes[FPos] == ' ')
            ++FPos;  // the delimiting blank belongs to the word
        return true;
    }

    // Tests ASCII ranges directly, so the result does not depend on the locale.
    static bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    void ReadControl()
    {
        ControlWord word;
        if (ReadWord(word)) {
            Flush();  // the text so far keeps the format it was written in
            // The star belongs to the next control word alone, so it is cleared before that word
            // is carried out.
            const bool isStarred = FStarPending;
            FStarPending = false;
            Word(word, isStarred);
            return;
        }
        if (FPos >= FBytes.size())
            return;
        const std::uint8_t symbol = FBytes[FPos++];
        switch (symbol) {
        case '*':
            // Only remembered here; whether the group is skipped depends on the word that follows.
            FStarPending = true;
            return;
        case '\'':
            HexByte();
            return;
        case '\\':
        case '{':
        case '}':
            Character(static_cast<char>(symbol));
            return;
        case '~':
            Character('\xA0');
            return;
        case '_':
            Character('-');
            return;
        // A backslash before a line break means the same as \par.
        case '\r':
        case '\n':
            Paragraph();
            return;
        case '\t':
            Character('\t');
            return;
        default:
            return;  // \- (optional hyphen), \: and the rest show nothing
        }
    }

    // Reads two digits: \'cf gives 12 * 16 + 15 = 207, the byte 0xCF, which is then decoded by the
    // current code page. At a character that is no hex digit it gives up without consuming it, so
    // the main loop reads that character next.
    void HexByte()
    {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (FPos >= FBytes.size())
                return;
            const int digit = HexDigit(FBytes[FPos]);
            if (digit < 0)
                return;
            value = value * 16 + digit;
            ++FPos;
        }
        Character(ToCp1251(static_cast<std::uint8_t>(value), CurrentCodePage()));
    }

    static int HexDigit(std::uint8_t c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A current font with the Russian charset overrides the document's code page. Any other
    // charset, or a font missing from the table, falls back to it.
    int CurrentCodePage() const
    {
        const auto it = FFonts.find(FStack.back().FontNumber < 0 ? FDefaultFont : FStack.back().FontNumber);
        if (it != FFonts.end() && it->second.Charset == RUSSIAN_CHARSET)
            return kCodePageCyrillic;
        return FCodePage;
    }

    void Word(const ControlWord& word, bool isStarred)
    {
        const std::string_view name(word.Name);
        const long param = word.Param;
        GroupState& state = Top();
        // Destinations first: they decide what the rest of the group is.
        if (name == "fonttbl") {
            // Changes the current group only; the pop at its closing brace brings the former
            // destination back.
            state.Dest = Destination::FontTable;
            return;
        }
        if (name == "colortbl") {
            state.Dest = Destination::ColorTable;
            // An entry that names no colour before its semicolon then counts as automatic.
            FColorHasValue = false;
            return;
        }
        // Usually written as \*\pn, so it has to be caught before the star test below, which would
        // skip the group.
        if (name == "pn") {
            state.Dest = Destination::Bullet;
            return;
        }
        if (name == "listtext") {
            // The shown number or bullet of a list paragraph: the paragraph shows a bullet.
            FPara.IsBullet = true;
            SkipGroup();
            return;
        }
        if (name == "fldrslt" || name == "field")
            return;  // the field's shown result is text; its instruction is skipped below
        if (isStarred || IsSkippedDestination(name)) {
            SkipGroup();
            return;
        }
        // Handled before the switch on the destination, since the data must be jumped over
        // wherever it stands.
        if (name == "bin") {
            SkipBinary(param);
            return;
        }
        // Words inside a table or a numbering description end here, so they cannot alter the
        // format of the text.
        switch (state.Dest) {
        case Destination::FontTable: FontTableWord(name, param); return;
        case Destination::ColorTable: ColorTableWord(name, param); return;
        case Destination::Bullet:
            if (name == "pnlvlblt")
                FPara.IsBullet = true;
            return;
        case Destination::Text: break;
        }
        if (name == "u") {
            FSkipCount = 0;  // a character of its own, not the fallback of the one before
        } else if (FSkipCount > 0) {
            --FSkipCount;  // a control word stands for one fallback character
            return;
        }
        if (!DocumentWord(name, word.HasParam, param))
            FormatWord(name, word.HasParam, param);
    }

    // Compares whole names, so \headery, a page measure, does not count as \header.
    static bool IsSkippedDestination(std::string_view name)
    {
        static constexpr std::string_view kSkipped[] = {
            "stylesheet", "info",     "pict",       "object",   "header",    "headerl",  "headerr",
            "headerf",    "footer",   "footerl",    "footerr",  "footerf",   "footnote", "annotation",
            "fldinst",    "pntext",   "xe",       "tc",        "txe",      "rxe",
            "listtable",  "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata",
            "colorschememapping", "latentstyles", "datastore", "nonshppict", "shp", "shpinst",
            "template",   "private",  "filetbl",    "atnid",    "atnauthor", "xmlnstbl", "mmathPr",
        };
        return std::find(std::begin(kSkipped), std::end(kSkipped), name) != std::end(kSkipped);
    }

    // Words that insert characters or set document properties; false for any other.
    bool DocumentWord(std::string_view name, bool hasParam, long param)
    {
        struct Symbol { std::string_view Name; char Char; };
        // The characters are CP1251 bytes, as the text is. A cell ends in a tab and \row ends the
        // paragraph, so "a\cell b\cell\row" becomes one paragraph "a", tab, "b", tab.
        static constexpr Symbol kSymbols[] = {
            {"line", '\v'},      {"tab", '\t'},       {"cell", '\t'},      {"emdash", '\x97'},
            {"endash", '\x96'},  {"lquote", '\x91'},  {"rquote", '\x92'},  {"ldblquote", '\x93'},
            {"rdblquote", '\x94'}, {"bullet", '\x95'}, {"emspace", ' '},   {"enspace", ' '},
        };
        for (const Symbol& symbol : kSymbols) {
            if (name == symbol.Name) {
                Character(symbol.Char);
                return true;
            }
        }
        if (name == "par" || name == "row" || name == "page" || name == "sect") {
            Paragraph();
        } else if (name == "u") {
            Unicode(param);
        } else if (name == "uc") {
            Top().UnicodeSkip = static_cast<int>(std::clamp(param, 0L, long(kMaxUnicodeSkip)));
        } else if (name == "ansicpg") {
            FCodePage = static_cast<int>(param);
        } else if (name == "ansi") {
            FCodePage = kCodePageWestern;
        } else if (name == "deff") {
            // Looked up only when text is flushed or a byte is decoded, so \deff may stand before
            // the font table.
            FDefaultFont = static_cast<int>(param);
        } else if (name == "pard") {
            // Clears alignment, indents and the bullet together. Without it the next paragraph
            // goes on with the settings of the one before.
            FPara = RichParaFormat{};
        } else if (name == "ql" || name == "qr" || name == "qc" || name == "qj") {
            FPara.Alignment = name == "ql" ? 1 : name == "qr" ? 2 : name == "qc" ? 3 : 4;
        } else if (name == "li" || name == "ri" || name == "fi") {
            const int indent = static_cast<int>(std::clamp(param, -long(kMaxRtfIndentTwips), long(kMaxRtfIndentTwips)));
            (name == "li" ? FPara.LeftIndent : name == "ri" ? FPara.RightIndent : FPara.FirstIndent) = indent;
        } else if (name == "pnlvlblt") {
            FPara.IsBullet = true;
        } else {
            (void)hasParam;
            return false;
        }
        return true;
    }

    void FormatWord(std::string_view name, bool hasParam, long param)
    {
        GroupState& state = Top();
        RichCharFormat& format = state.Format;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || param != 0;
        if (name == "plain") {
            // Returns to the base format, not to that of the enclosing group.
            format = FBase;
            state.FontNumber = -1;
        } else if (name == "b") {
            format.IsBold = on;
        } else if (name == "i") {
            format.IsItalic = on;
        } else if (name == "strike" || name == "striked") {
            format.IsStrikeOut = on;
        } else if (name == "protect") {
            format.IsProtected = on;
        } else if (name == "ulnone") {
            format.IsUnderline = false;
        } else if (name == "ul" || name == "uld" || name == "uldash" || name == "uldb" || name == "ulw" ||
                   name == "ulwave" || name == "ulth") {
            format.IsUnderline = on;
        } else if (name == "f") {
            // Only the number is stored; ResolvedFormat turns it into a face when the text is
            // flushed.
            state.FontNumber = static_cast<int>(param);
        } else if (name == "fs") {
            // \fs counts half points, which are 10 twips each: \fs24 becomes 240 twips, or 12 pt.
            format.SizeTwips = static_cast<int>(std::clamp(param * 10, long(kMinSizeTwips), long(kMaxSizeTwips)));
        } else if (name == "cf") {
            SetColor(param, format.IsAutoColor, format.Color, FBase.Color);
        } else if (name == "highlight" || name == "cb" || name == "chcbpat") {
            SetColor(param, format.IsAutoBackColor, format.BackColor, FBase.BackColor);
        }
    }

    // An automatic colour takes the base's value too, so runs that look alike compare equal.
    void SetColor(long index, bool& isAuto, COLORREF& color, COLORREF autoValue) const
    {
        // Index 0 is treated as automatic whatever the table holds there, and so is an index past
        // its end.
        if (index <= 0 || index >= static_cast<long>(FColors.size()) || FColors[static_cast<std::size_t>(index)].IsAuto) {
            isAuto = true;
            color = autoValue;
            return;
        }
        isAuto = false;
        color = FColors[static_cast<std::size_t>(index)].Color;
    }

    void Unicode(long param)
    {
        // Writers put code points above 32767 as negative numbers.
        const bool isValid = param >= -32768 && param <= 0xFFFF;
        // -3913 becomes 61623, or 0xF0B7.
        const char32_t codePoint = static_cast<char32_t>(param < 0 ? param + 65536 : param);
        const int mapped = isValid ? CodePointToCp1251(codePoint) : -1;
        if (mapped < 0)
            return;  // CP1251 has no such character: the fallback that follows stands in for it
        Character(static_cast<char>(mapped));
        FSkipCount = Top().UnicodeSkip;
    }

    void FontTableWord(std::string_view name, long param)
    {
        if (name == "f") {
            // A new \f also ends the entry before it, in case that one had no semicolon. Name and
            // charset are then reset, so nothing carries over from one font to the next.
            CommitFont();
            FFontNumber = static_cast<int>(param);
            FFontName.clear();
            FFontCharset = kCharsetWestern;
        } else if (name == "fcharset") {
            FFontCharset = static_cast<int>(param);
        }
    }

    void CommitFont()
    {
        // -1 means that no entry is open, which makes a repeated call harmless.
        if (FFontNumber < 0)
            return;
        // With the table full, new numbers are dropped, but a known number may still be redefined;
        // its later entry wins.
        if (static_cast<int>(FFonts.size()) < kMaxRtfFonts || FFonts.count(FFontNumber)) {
            AnsiString name = FFontName;
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            while (!name.empty() && name.front() == ' ')
                name.erase(0, 1);
            FFonts[FFontNumber] = FontEntry{name, FFontCharset};
        }
        FFontNumber = -1;
        FFontName.clear();
    }

    // Builds a COLORREF, with red in the lowest byte: each mask clears one channel and keeps the
    // other two. \red255\green128\blue0 gives 0x0080FF.
    void ColorTableWord(std::string_view name, long param)
    {
        const BYTE value = static_cast<BYTE>(std::clamp(param, 0L, 255L));
        if (name == "red")
            FColor = (FColor & 0xFFFF00) | value;
        else if (name == "green")
            FColor = (FColor & 0xFF00FF) | (COLORREF(value) << 8);
        else if (name == "blue")
            FColor = (FColor & 0x00FFFF) | (COLORREF(value) << 16);
        else
            return;
        // One channel word is enough, so \red0\green0\blue0 is a real black and not the automatic
        // colour.
        FColorHasValue = true;
    }

    // An entry's position in FColors is the index that \cf and \highlight use.
    struct ColorEntry
    {
        bool IsAuto = true;
        COLORREF Color = 0;
    };

    void Character(char c)
    {
        switch (Top().Dest) {
        case Destination::FontTable:
            // Control characters are no part of a name, and the writer could not write them back.
            if (c == ';')
                CommitFont();
            else if (static_cast<unsigned char>(c) >= 0x20 && FFontName.size() < 256)
                FFontName += c;
            return;
        case Destination::ColorTable:
            // The semicolon ends an entry, even an empty one: ";\red255\green0\blue0;" makes entry
            // 0 automatic and entry 1 red. Entries over the limit are dropped, and SetColor reads
            // their indexes as automatic.
            if (c == ';') {
                if (static_cast<int>(FColors.size()) < kMaxRtfColors)
                    FColors.push_back(ColorEntry{!FColorHasValue, FColor});
                FColor = 0;
                FColorHasValue = false;
            }
            return;
        case Destination::Bullet:
            return;
        case Destination::Text:
            break;
        }
        // Comes before the control character test, so such a character still uses up one fallback
        // place.
        if (FSkipCount > 0) {
            --FSkipCount;
            return;
        }
        // Control characters are no text: only tabs and line breaks stand in a paragraph.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\v')
            return;
        if (++FCharCount > kMaxRtfChars)
            throw EReadError(SRtfTooLong);
        FPending += c;
    }

    void Paragraph()
    {
        if (Top().Dest != Destination::Text)
            return;
        Flush();
        RichParagraph& paragraph = FOut.back();
        // An empty paragraph has no text to carry a format, so its first run is given one. This
        // relies on a new RichParagraph having a run.
        if (paragraph.Text.empty())
            paragraph.Runs[0].Format = ResolvedFormat();
        // Taken at the end mark, so an alignment word anywhere before \par applies to the whole
        // paragraph. FPara stays as it is for the next one.
        paragraph.Format = FPara;
        // A paragraph end counts as one character, so a file of nothing but \par words meets the
        // limit too.
        if (++FCharCount > kMaxRtfChars)
            throw EReadError(SRtfTooLong);
        // May move the paragraphs in memory, so the reference above must not be used after it.
        FOut.emplace_back();
        FOut.back().Runs[0].Format = ResolvedFormat();
    }

    // An empty last paragraph keeps the format set for it, which typing there takes.
    void KeepEmptyEndFormat()
    {
        if (FOut.back().Text.empty())
            FOut.back().Runs[0].Format = ResolvedFormat();
    }

    // Needs a group on the stack. A font that is missing or has no name leaves the face of the
    // stored format as it is.
    RichCharFormat ResolvedFormat() const
    {
        RichCharFormat format = FStack.back().Format;
        const int number = FStack.back().FontNumber < 0 ? FDefaultFont : FStack.back().FontNumber;
        const auto it = FFonts.find(number);
        if (it != FFonts.end() && !it->second.Name.empty())
            format.Face = it->second.Name;
        return format;
    }

    void Flush()
    {
        if (FPending.empty())
            return;
        // With no group left there is no format to resolve, so the text is dropped.
        if (!FStack.empty())
            FOut.back().Append(FPending, ResolvedFormat());
        FPending.clear();
    }

    std::span<const std::uint8_t> FBytes;
    std::size_t FPos = 0;
    RichCharFormat FBase;
    std::vector<GroupState> FStack;
    // Paragraph properties follow \pard and the alignment and indent words wherever they stand,
    // as the writers that emit them expect; groups do not restore them.
    RichParaFormat FPara;
    // Starts with one empty paragraph and never loses it, so back() is valid throughout the parse.
    RichFragment FOut{RichParagraph{}};
    AnsiString FPending;  // text of the current format not yet added to the paragraph
    // Counts text characters and paragraph ends together, against kMaxRtfChars.
    int FCharCount = 0;
    int FSkipCount = 0;  // fallback characters of \u still to drop
    // Set by \* and used up by the next control word.
    bool FStarPending = false;
    int FCodePage = kCodePageWestern;
    int FDefaultFont = 0;
    std::map<int, FontEntry> FFonts;
    // The entry being read, or -1 between entries.
    int FFontNumber = -1;
    AnsiString FFontName;
    int FFontCharset = kCharsetWestern;
    std::vector<ColorEntry> FColors;
    COLORREF FColor = 0;
    bool FColorHasValue = false;
};

}  // namespace

bool IsRtf(std::span<const std::uint8_t> bytes)
{
    static constexpr std::string_view kSignature = "{\\rtf";
    // The length is tested first, since std::equal would read past the end of shorter input. Only
    // the prefix counts, so any version number may follow.
    return bytes.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The bytes are needed only during the call. When an EReadError is thrown, the paragraphs read so
// far are lost with the parser.
RichFragment ReadRtf(std::span<const std::uint8_t> bytes, const RichCharFormat& baseFormat)
{
    RtfParser parser(bytes, baseFormat);
    return parser.Parse();
}
