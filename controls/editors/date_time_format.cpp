/*
 * Takes a date or time picture apart from left to right into a list of items, and answers how wide
 * those items are and which one lies at a position. Letters that stand for a whole picture of the
 * settings are parsed in place, into the same list. The parser writes straight into the caller's
 * info, whose Defined flags also serve to drop repeated items. Whether the hour runs to 12 or 24
 * is known only after the whole picture has been read, so a finishing step marks the hour item
 * after the parse.
 */
#include "controls/editors/date_time_format.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/format_settings.h"

#include <algorithm>

namespace {

// Pictures may name other pictures (c, ddddd, t ...) once; a picture named inside a named
// picture is left out, so that a picture naming itself cannot recurse.
constexpr int kMaxNesting = 1;

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The word must be given in capitals, as only the text is converted. pos must not exceed the
// text's size, or the unsigned subtraction would wrap round.
bool StartsWithText(std::string_view text, std::size_t pos, std::string_view word)
{
    if (text.size() - pos < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Upper(text[pos + i]) != word[i])
            return false;
    }
    return true;
}

// Serves one picture: Parse fills the info, then Finish completes the hour item. The settings and
// the info are held by reference and must outlive the parser.
class FormatParser
{
public:
    FormatParser(const TFormatSettings& settings, TcxDateTimeFormatInfo& info)
        : FSettings(settings), FInfo(info)
    {
    }

    bool Parse(std::string_view format, int depth);
    void Finish();

private:
    // What one Parse call has seen. Each nested picture has its own, so an AM/PM sign affects the
    // hour only when both stand in the same picture.
    struct Level
    {
        bool AMPMSeen = false;
        bool HourAddedHere = false;
    };

    bool ParseLetter(std::string_view format, std::size_t& pos, Level& level, int depth);
    bool ParseNested(std::string_view format, int depth);
    void AddItem(TcxDateTimeFormatItemKind kind, std::string_view text);
    void AddLiteral(std::string_view text);

    const TFormatSettings& FSettings;
    TcxDateTimeFormatInfo& FInfo;
    // The last picture letter, kept across separators, literals and nested pictures; it decides
    // whether an M means month or minute.
    char FLastLetter = 0;
    bool FHourIsTwelve = false;
};

void FormatParser::AddItem(TcxDateTimeFormatItemKind kind, std::string_view text)
{
    // The kinds from year to AM/PM sign are taken once and later ones are dropped; literals and
    // separators may repeat. This relies on the order of the enum.
    const bool once = kind >= dtikYear && kind <= dtikTimeSuffix;
    if (once && FInfo.Defined[kind])
        return;
    FInfo.Defined[kind] = true;
    FInfo.Items.push_back({kind, AnsiString(text)});
}

void FormatParser::AddLiteral(std::string_view text)
{
    // Neighbouring literals are joined into one item. That includes those brought together by a
    // dropped item: "d.d." gives the day and then the literal "..".
    if (!FInfo.Items.empty() && FInfo.Items.back().Kind == dtikString) {
        FInfo.Items.back().Text += text;
        return;
    }
    AddItem(dtikString, text);
}

bool FormatParser::ParseNested(std::string_view format, int depth)
{
    if (depth >= kMaxNesting)
        return true;
    return Parse(format, depth + 1);
}

// Consumes the whole run of one letter, in either case, and moves pos behind it. False means an
// era was met, which makes the caller give up the whole picture.
bool FormatParser::ParseLetter(std::string_view format, std::size_t& pos, Level& level, int depth)
{
    const char letter = Upper(format[pos]);
    std::size_t run = 1;
    while (pos + run < format.size() && Upper(format[pos + run]) == letter)
        ++run;
    const int n = static_cast<int>(run);
    // An M run right after an hour means minutes, whatever separator stands between. The letter
    // stored next is the M itself, so in "h:mm MM" the first run gives minutes and the second the
    // month.
    const char effective = letter == 'M' && FLastLetter == 'H' ? 'N' : letter;
    FLastLetter = letter;
    pos += run;
    switch (effective) {
    case 'D':
        if (n <= 4)
            AddItem(dtikDay, AnsiString(run, 'D'));
        else
            return ParseNested(n == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, depth);
        return true;
    case 'E':
    case 'Y':
        AddItem(dtikYear, n > 2 ? "YYYY" : "YY");
        return true;
    case 'G':
        return false;
    case 'H':
        // Must be tested before AddItem, which sets the flag. A repeated hour is dropped and so
        // does not count as added here.
        if (!FInfo.Defined[dtikHour])
            level.HourAddedHere = true;
        AddItem(dtikHour, AnsiString(std::min(run, std::size_t(2)), 'H'));
        return true;
    case 'M':
        AddItem(dtikMonth, AnsiString(std::min(run, std::size_t(4)), 'M'));
        return true;
    case 'N':
        AddItem(dtikMin, AnsiString(std::min(run, std::size_t(2)), 'N'));
        return true;
    case 'S':
        AddItem(dtikSec, AnsiString(std::min(run, std::size_t(2)), 'S'));
        return true;
    case 'Z':
        AddItem(dtikMSec, AnsiString(std::min(run, std::size_t(3)), 'Z'));
        return true;
    case 'T':
        return ParseNested(n == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, depth);
    default:  // 'C'
        if (!ParseNested(FSettings.ShortDateFormat, depth))
            return false;
        AddLiteral(" ");
        return ParseNested(FSettings.LongTimeFormat, depth);
    }
}

bool FormatParser::Parse(std::string_view format, int depth)
{
    Level level;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        const char upper = Upper(c);
        if (c == '\'' || c == '"') {
            // The quoted part ends at the same kind of quote that opened it, so the other kind can
            // stand inside as text. Without a closing quote the literal runs to the end of the
            // picture.
            const std::size_t close = format.find(c, pos + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            AddLiteral(format.substr(pos + 1, end - pos - 1));
            pos = end == format.size() ? end : end + 1;
        } else if (c == '/') {
            AddItem(dtikDateSeparator, "");
            ++pos;
        } else if (c == ':') {
            AddItem(dtikTimeSeparator, "");
            ++pos;
        } else if (upper == 'A') {
            // The spellings with a slash are stored as written. GetAMPMItemKind later tells the
            // three spellings apart by their length alone: 5, 3 or 4 characters.
            static constexpr std::string_view kSigns[] = {"AM/PM", "A/P"};
            bool sign = false;
            for (std::string_view s : kSigns) {
                if (!sign && StartsWithText(format, pos, s)) {
                    AddItem(dtikTimeSuffix, format.substr(pos, s.size()));
                    pos += s.size();
                    sign = true;
                }
            }
            if (!sign && StartsWithText(format, pos, "AMPM")) {
                AddItem(dtikTimeSuffix, "AMPM");
                pos += 4;
                sign = true;
            }
            if (sign) {
                level.AMPMSeen = true;
            } else if (StartsWithText(format, pos, "AAAA")) {
                AddItem(dtikDay, "DDDD");
                pos += 4;
            } else if (StartsWithText(format, pos, "AAA")) {
                AddItem(dtikDay, "DDD");
                pos += 3;
            } else {
                AddLiteral(format.substr(pos, 1));
                ++pos;
            }
        } else if (std::string_view("CDEYGHMNSZT").find(upper) != std::string_view::npos) {
            if (!ParseLetter(format, pos, level, depth))
                return false;
        } else {
            AddLiteral(format.substr(pos, 1));
            ++pos;
        }
    }
    // Only the picture that supplied the hour decides. For "t" with the short time "h:mm AM/PM",
    // the nested call sets the flag, and the outer one leaves it alone because it added no hour.
    if (level.HourAddedHere)
        FHourIsTwelve = level.AMPMSeen;
    return true;
}

// Puts "12" or "24" before the hour's letters, so "h:mm AM/PM" ends with the hour item "12H".
// Without an hour an AM/PM sign has nothing to qualify, so the item and its flag are removed.
void FormatParser::Finish()
{
    auto hour = std::find_if(FInfo.Items.begin(), FInfo.Items.end(),
                             [](const TcxDateTimeFormatItem& item) { return item.Kind == dtikHour; });
    if (hour != FInfo.Items.end()) {
        hour->Text = (FHourIsTwelve ? "12" : "24") + hour->Text;
        return;
    }
    std::erase_if(FInfo.Items, [](const TcxDateTimeFormatItem& item) { return item.Kind == dtikTimeSuffix; });
    FInfo.Defined[dtikTimeSuffix] = false;
}

}  // namespace

void ParseDateTimeFormat(std::string_view format, const TFormatSettings& settings,
                         TcxDateTimeFormatInfo& info)
{
    info = {};
    FormatParser parser(settings, info);
    // An empty picture is read as "C", the short date and the long time. A failed parse may have
    // left items behind, so the info is cleared again.
    if (!parser.Parse(format.empty() ? std::string_view("C") : format, 0)) {
        info = {};
        return;
    }
    parser.Finish();
}

int GetAMPMItemKind(const TcxDateTimeFormatItem& item)
{
    if (item.Text.size() == 3)
        return 0;
    if (item.Text.size() == 5)
        return 1;
    return 2;
}

int GetFormatItemWidth(const TcxDateTimeFormatItem& item, const TFormatSettings& settings)
{
    switch (item.Kind) {
    case dtikString:
        return static_cast<int>(item.Text.size());
    case dtikYear:
        return item.Text.size() == 2 ? 2 : 4;
    case dtikMonth:
    case dtikDay:
        // Names count as three characters for both the three-letter and the four-letter form.
        return item.Text.size() > 2 ? 3 : 2;
    case dtikTimeSuffix:
        switch (GetAMPMItemKind(item)) {
        case 0:
            return 1;
        case 1:
            return 2;
        default:
            return static_cast<int>(std::max(settings.TimeAMString.size(), settings.TimePMString.size()));
        }
    case dtikDateSeparator:
    case dtikTimeSeparator:
        return 1;
    case dtikMSec:
        return 0;
    default:  // hour, minute, second
        return 2;
    }
}

bool GetDateTimeFormatItemAt(const TcxDateTimeFormatInfo& info, const TFormatSettings& settings,
                             int position, TcxDateTimeFormatItemKind& kind, int& start, int& length,
                             int& ampmKind)
{
    if (position < 1)
        return false;
    int itemStart = 1;
    for (const TcxDateTimeFormatItem& item : info.Items) {
        const int width = GetFormatItemWidth(item, settings);
        // An item covers the positions from itemStart up to, but not including, itemStart + width.
        // In "dd.MM.yyyy" position 5 falls to the month, with start 4 and length 2. Items of width
        // 0, such as milliseconds, cannot be hit. The output arguments are left alone when nothing
        // is found.
        if (itemStart + width > position) {
            kind = item.Kind;
            start = itemStart;
            length = width;
            ampmKind = item.Kind == dtikTimeSuffix ? GetAMPMItemKind(item) : 0;
            return true;
        }
        itemStart += width;
    }
    return false;
}
