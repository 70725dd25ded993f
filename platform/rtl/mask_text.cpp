/*
 * Formats a value through an edit mask in two stages. ParseMask turns the mask string into a list
 * of slots plus the options from its trailing fields; FormatMaskText then picks out the value
 * characters meant for placeholders and writes the slots in order. Nothing is kept between calls,
 * but the time and date separators are read from FormatSettings() on every parse, so a changed
 * setting shows in the next call.
 */
#include "platform/rtl/mask_text.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/format_settings.h"

#include <vector>

namespace
{
constexpr std::string_view kPlaceholders = "09#LlAaCc";

enum class CaseMode
{
    Keep,
    Upper,
    Lower
};

// One position of the formatted text: a literal, or a placeholder with its case mode.
struct MaskSlot
{
    bool IsPlaceholder = false;
    char Literal = 0;
    CaseMode Case = CaseMode::Keep;
};

struct ParsedMask
{
    std::vector<MaskSlot> Slots;
    bool SaveLiterals = true;
    char Blank = '_';
    bool FillFromRight = false;
};

ParsedMask ParseMask(std::string_view editMask)
{
    ParsedMask parsed;
    std::string_view mask = editMask;
    // The last two ";"-fields are the save-literals flag and the blank character.
    const std::size_t last = editMask.rfind(';');
    // Three fields are recognised by a flag exactly one character wide between the last two
    // semicolons: "00-00;0;*" gives mask "00-00", literals not saved, blank '*'. Otherwise the
    // single trailing field is the flag, and an empty one leaves saving on.
    if (last != std::string_view::npos && last > 0) {
        const std::size_t middle = editMask.rfind(';', last - 1);
        if (middle != std::string_view::npos && last - middle == 2) {
            mask = editMask.substr(0, middle);
            parsed.SaveLiterals = editMask[middle + 1] != '0';
            if (last + 1 < editMask.size())
                parsed.Blank = editMask[last + 1];
        } else {
            mask = editMask.substr(0, last);
            parsed.SaveLiterals = last + 1 >= editMask.size() || editMask[last + 1] != '0';
        }
    }
    CaseMode mode = CaseMode::Keep;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        // Must be tested before the single < and >, or "<>" would end in upper case instead of
        // clearing the mode.
        if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
            mode = CaseMode::Keep;
            ++i;
        } else if (c == '>') {
            mode = CaseMode::Upper;
        } else if (c == '<') {
            mode = CaseMode::Lower;
        } else if (c == '!') {
            parsed.FillFromRight = true;
        } else if (c == '\\' && i + 1 < mask.size()) {
            // A backslash that ends the mask has nothing to escape and falls through to become a
            // literal itself.
            parsed.Slots.push_back(MaskSlot{false, mask[++i], mode});
        } else if (kPlaceholders.find(c) != std::string_view::npos) {
            parsed.Slots.push_back(MaskSlot{true, 0, mode});
        } else if (c == ':') {
            parsed.Slots.push_back(MaskSlot{false, FormatSettings().TimeSeparator, mode});
        } else if (c == '/') {
            parsed.Slots.push_back(MaskSlot{false, FormatSettings().DateSeparator, mode});
        } else if (c == '_') {
            parsed.Slots.push_back(MaskSlot{false, ' ', mode});
        } else {
            parsed.Slots.push_back(MaskSlot{false, c, mode});
        }
    }
    return parsed;
}

char ApplyCase(char c, CaseMode mode)
{
    if (mode == CaseMode::Keep)
        return c;
    const AnsiString one(1, c);
    return (mode == CaseMode::Upper ? AnsiUpperCase(one) : AnsiLowerCase(one))[0];
}
}

AnsiString FormatMaskText(std::string_view editMask, std::string_view value)
{
    const ParsedMask mask = ParseMask(editMask);
    if (mask.Slots.empty())
        return AnsiString(value);
    // The value characters that go into placeholders, in order.
    std::string data;
    // A literal that does not match leaves v in place, so the character goes to the next
    // placeholder: with mask "00-00", both "12-34" and "1234" yield "1234".
    if (mask.SaveLiterals) {
        std::size_t v = 0;
        for (const MaskSlot& slot : mask.Slots) {
            if (v >= value.size())
                break;
            if (slot.IsPlaceholder)
                data.push_back(value[v++]);
            else if (value[v] == slot.Literal)
                ++v;
        }
    } else {
        data = value;
    }
    std::size_t placeholders = 0;
    for (const MaskSlot& slot : mask.Slots)
        placeholders += slot.IsPlaceholder ? 1 : 0;
    // Surplus characters are cut from the end, even when filling from the right; this also keeps
    // the subtraction for skip from wrapping below zero.
    if (data.size() > placeholders)
        data.resize(placeholders);
    // Mask "!000" with value "7" gives skip 2 and the text "__7"; without the ! it is "7__".
    const std::size_t skip = mask.FillFromRight ? placeholders - data.size() : 0;
    AnsiString result;
    std::size_t index = 0;
    for (const MaskSlot& slot : mask.Slots) {
        if (!slot.IsPlaceholder) {
            result.push_back(slot.Literal);
            continue;
        }
        const std::size_t taken = index++;
        if (taken < skip || taken - skip >= data.size())
            result.push_back(mask.Blank);
        else
            result.push_back(ApplyCase(data[taken - skip], slot.Case));
    }
    return result;
}
