// The mask matcher checked against PCRE2 on generated masks: each mask is written in both syntaxes,
// and for every prefix of each input both must agree on whether it can still become a match
// (PCRE2's hard partial matching) and whether it is one.
#include "controls/editors/mask_regex.h"

#include "platform/rtl/format_settings.h"
#include "tests/controls/editors/mask_test_support.h"

#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// One generated item, written both ways, with what the mask language needs to know of it.
struct Piece
{
    std::string Mask;
    std::string Pcre;         // an atom: a quantifier may follow it directly
    char Quantifier = 0;      // its own quantifier: 0, '?', '*' or '+'
    bool CanBeEmpty = false;
    int Group = 0;            // the block number when the item is a numbered block itself
};

struct GroupInfo
{
    bool Closed = false;
    char Quantifier = 0;
    bool CanBeEmpty = false;
};

// Generates masks from a seed. The masks stay inside what the compiler accepts: '*' and '+' only on
// items that cannot be empty, parameter quantifiers only on items without '?' or '*', references
// only to closed blocks.
class MaskGenerator
{
public:
    explicit MaskGenerator(std::uint32_t seed) : FRandom(seed) {}

    Piece Expression()
    {
        FGroups.clear();
        Piece whole = Alternatives(0);
        whole.Pcre = "(?:" + whole.Pcre + ")";
        return whole;
    }

    int Pick(int count) { return int(FRandom() % std::uint32_t(count)); }

private:
    Piece Alternatives(int depth)
    {
        Piece result;
        const int count = 1 + (Pick(4) == 0 ? 1 + Pick(2) : 0);
        for (int i = 0; i < count; ++i) {
            Piece alternative = Alternative(depth);
            result.Mask += (i > 0 ? "|" : "") + alternative.Mask;
            result.Pcre += (i > 0 ? "|" : "") + alternative.Pcre;
            result.CanBeEmpty = result.CanBeEmpty || alternative.CanBeEmpty;
        }
        return result;
    }

    Piece Alternative(int depth)
    {
        Piece result;
        result.CanBeEmpty = true;
        const int count = 1 + Pick(depth == 0 ? 5 : 3);
        for (int i = 0; i < count; ++i) {
            Piece item = Quantified(depth);
            result.Mask += item.Mask + " ";
            result.Pcre += item.Pcre;
            result.CanBeEmpty = result.CanBeEmpty && item.CanBeEmpty;
        }
        return result;
    }

    Piece Quantified(int depth)
    {
        Piece item = Atom(depth);
        const int group = item.Group;
        for (int count = Pick(3) == 0 ? 0 : Pick(3); count > 0; --count)
            ApplyRandomQuantifier(item);
        if (group > 0) {
            // A reference copies the block with the quantifier written directly on it.
            FGroups[std::size_t(group - 1)].Closed = true;
        }
        return item;
    }

    void ApplyRandomQuantifier(Piece& item)
    {
        const int choice = Pick(6);
        if (choice <= 2) {
            const char q = "?*+"[choice];
            if (q != '?' && item.CanBeEmpty)
                return;
            ApplySimple(item, q);
            return;
        }
        if (item.Quantifier == '?' || item.Quantifier == '*')
            return;
        const int n = Pick(3);
        std::string braces;
        if (choice == 3)
            braces = "{" + std::to_string(n) + "}";
        else if (choice == 4)
            braces = "{" + std::to_string(n) + ",}";
        else
            braces = "{" + std::to_string(n) + "," + std::to_string(n + Pick(3)) + "}";
        item.Mask += braces;
        item.Pcre = "(?:(?:" + item.Pcre + ")" + braces + ")";  // the expansion is a block of its own
        item.CanBeEmpty = item.CanBeEmpty || n == 0;
        item.Quantifier = 0;
        item.Group = 0;
    }

    void ApplySimple(Piece& item, char q)
    {
        item.Mask += q;
        if (item.Quantifier == 0) {
            item.Pcre += q;
            if (item.Group > 0) {
                FGroups[std::size_t(item.Group - 1)].Quantifier = q;
                FGroups[std::size_t(item.Group - 1)].CanBeEmpty |= q != '+';
            }
        } else {
            item.Pcre = "(?:" + item.Pcre + ")" + q;
            item.Group = 0;
        }
        item.Quantifier = q;
        item.CanBeEmpty = item.CanBeEmpty || q != '+';
    }

    Piece Atom(int depth)
    {
        const int choice = Pick(depth < 3 ? 12 : 9);
        if (choice >= 9)
            return Block(depth);
        if (choice == 8 && HasClosedGroup())
            return Reference();
        static const struct { const char* mask; const char* pcre; } atoms[] = {
            {"a", "a"}, {"b", "b"}, {"A", "A"}, {"0", "0"}, {"-", "-"}, {"\\d", "[0-9]"},
            {"\\w", "[A-Za-z_0-9]"}, {"\\s", "[ \\x00\\t\\n\\f\\r]"}, {"\\S", "[^ \\x00\\t\\n\\f\\r]"},
            {".", "[\\x00-\\xff]"}, {"[a-c]", "[a-c]"}, {"[^a]", "[^a]"}, {"[ab0]", "[ab0]"},
            {"[-a]", "[\\-a]"}, {"/", "\\."}, {":", ":"}, {"' '", " "}, {"''''", "'"}, {"\\x41", "A"},
        };
        const auto& atom = atoms[std::size_t(Pick(int(std::size(atoms))))];
        return Piece{atom.mask, atom.pcre};
    }

    Piece Block(int depth)
    {
        FGroups.emplace_back();
        const int number = int(FGroups.size());
        Piece content = Alternatives(depth + 1);
        FGroups[std::size_t(number - 1)].CanBeEmpty = content.CanBeEmpty;
        // PCRE2 numbers its groups by their '(' as the mask language numbers blocks.
        return Piece{"(" + content.Mask + ")", "(" + content.Pcre + ")", 0, content.CanBeEmpty, number};
    }

    bool HasClosedGroup() const
    {
        for (std::size_t i = 0; i < FGroups.size() && i < 9; ++i)
            if (FGroups[i].Closed)
                return true;
        return false;
    }

    Piece Reference()
    {
        for (;;) {
            const int number = 1 + Pick(int(std::min<std::size_t>(FGroups.size(), 9)));
            const GroupInfo& group = FGroups[std::size_t(number - 1)];
            if (!group.Closed)
                continue;
            std::string pcre = "(?:(?" + std::to_string(number) + "))";
            if (group.Quantifier != 0)
                pcre = "(?:" + pcre + group.Quantifier + ")";
            return Piece{"\\" + std::to_string(number), pcre, group.Quantifier, group.CanBeEmpty};
        }
    }

    std::mt19937 FRandom;
    std::vector<GroupInfo> FGroups;
};

struct PcreCodeDeleter { void operator()(pcre2_code* code) const { pcre2_code_free(code); } };
struct PcreMatchDataDeleter { void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); } };

class PcreReference
{
public:
    PcreReference(const std::string& pattern, bool caseless)
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // Partial matching refuses PCRE2_ENDANCHORED; \z ends the pattern instead, and in hard
        // partial mode it reports a prefix that reaches it as partial (more text could follow).
        const std::string whole = pattern + "\\z";
        const std::uint32_t options = PCRE2_ANCHORED | (caseless ? PCRE2_CASELESS : 0);
        FCode.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(whole.data()), whole.size(), options, &error,
                                  &offset, nullptr));
        if (FCode)
            FData.reset(pcre2_match_data_create_from_pattern(FCode.get(), nullptr));
    }
    bool IsValid() const { return FCode != nullptr; }

    // 1 yes, 0 no, -1 PCRE2 gave up (its backtracking limit).
    int CanComplete(std::string_view prefix) const { return Answer(prefix, PCRE2_PARTIAL_HARD); }
    int Matches(std::string_view text) const { return Answer(text, 0); }

private:
    int Answer(std::string_view text, std::uint32_t options) const
    {
        const int rc = pcre2_match(FCode.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, options,
                                   FData.get(), nullptr);
        if (rc >= 0 || rc == PCRE2_ERROR_PARTIAL)
            return 1;
        return rc == PCRE2_ERROR_NOMATCH ? 0 : -1;
    }

    std::unique_ptr<pcre2_code, PcreCodeDeleter> FCode;
    std::unique_ptr<pcre2_match_data, PcreMatchDataDeleter> FData;
};

// A text that follows the mask most of the way: each character is one the mask takes, now and then
// one picked blindly. The answers are still decided by both matchers.
std::string GuidedText(TcxRegExpr& expression, MaskGenerator& random)
{
    static const std::string alphabet = "abcAB01-_ .:\n";
    std::string text;
    expression.Reset();
    const int length = 1 + random.Pick(10);
    for (int i = 0; i < length; ++i) {
        char chosen = alphabet[std::size_t(random.Pick(int(alphabet.size())))];
        if (random.Pick(8) != 0)
            for (int tries = 0; tries < 8; ++tries) {
                char c = alphabet[std::size_t(random.Pick(int(alphabet.size())))];
                if (expression.Next(c)) {
                    expression.Prev();
                    chosen = c;
                    break;
                }
            }
        text += chosen;
        char consumed = chosen;
        if (!expression.Next(consumed))
            break;
    }
    return text;
}
}

TEST(RegExprAgainstPcre, GeneratedMasksAgreeOnEveryPrefix)
{
    TFormatSettings settings = FormatSettings();
    settings.DateSeparator = '.';
    settings.TimeSeparator = ':';
    FormatSettingsScope scope(settings);

    constexpr int kMasks = 2000;
    MaskGenerator generator(20261212);
    int compared = 0;
    int fullMatches = 0;
    int pcreGaveUp = 0;
    for (int maskIndex = 0; maskIndex < kMasks; ++maskIndex) {
        const Piece mask = generator.Expression();
        const bool caseless = generator.Pick(3) == 0;
        TcxRegExpr expression;
        expression.SetCaseInsensitive(caseless);
        ASSERT_NO_THROW(CompileMask(expression, mask.Mask)) << mask.Mask;
        const PcreReference reference(mask.Pcre, caseless);
        ASSERT_TRUE(reference.IsValid()) << mask.Pcre;
        for (int textIndex = 0; textIndex < 6; ++textIndex) {
            const std::string text = GuidedText(expression, generator);
            expression.Reset();
            bool viable = true;
            for (std::size_t length = 0; length <= text.size(); ++length) {
                if (length > 0) {
                    char c = text[length - 1];
                    viable = viable && expression.Next(c);
                }
                const std::string_view prefix(text.data(), length);
                const bool final = viable && expression.IsFinal();
                const int pcreViable = length == 0 ? 1 : reference.CanComplete(prefix);
                const int pcreFinal = reference.Matches(prefix);
                if (pcreViable < 0 || pcreFinal < 0) {
                    ++pcreGaveUp;
                    break;
                }
                ASSERT_EQ(viable, pcreViable == 1) << "mask " << mask.Mask << "  pcre " << mask.Pcre
                                                   << "  caseless " << caseless << "  prefix '" << prefix << "'";
                ASSERT_EQ(final, pcreFinal == 1) << "mask " << mask.Mask << "  pcre " << mask.Pcre
                                                 << "  caseless " << caseless << "  text '" << prefix << "'";
                ++compared;
                fullMatches += final;
            }
        }
    }
    RecordProperty("compared", compared);
    RecordProperty("fullMatches", fullMatches);
    RecordProperty("pcreGaveUp", pcreGaveUp);
    // The generated cases must exercise both answers, and PCRE2 must rarely give up.
    EXPECT_GT(compared, 30000);
    EXPECT_GT(fullMatches, 3000);
    EXPECT_LT(pcreGaveUp, kMasks / 100);
}
