/*
 * Builds the parse tree of a mask from its lexemes by recursive descent: alternatives hold items,
 * and a block item holds alternatives again. All methods move one shared index forward, and a
 * quantifier acts on the last item already added. Counted repeats and references are expanded into
 * copies, so the tree needs only the simple quantifiers. A running count of automaton states is
 * checked before such copies are made, because they can multiply quickly. Syntax errors are
 * recorded and parsing goes on, while a broken limit moves the index to the end.
 */
#include "controls/editors/mask_regex_parser.h"

#include "controls/editors/editors_strings.h"
#include "platform/rtl/format.h"

#include <cstdint>

namespace
{
// What ended an alternative. The '|' or ')' has been consumed by then.
enum class AlternativeEnd { Bar, Close, End };

// An empty block's states: entry, exit and the junction after it.
constexpr int kBlockStates = 3;

// The code is tested first, because a quoted '(' is an lcSymbol with the same Value and must not
// act as structure.
bool IsSpecial(const TcxLexem& lexem, char c)
{
    return lexem.Code == lcSpecial && lexem.Value[0] == c;
}

bool HasSimpleQuantifier(const TcxRegExprParserItem& item)
{
    return !item.Quantifier().CanMissing() && !item.Quantifier().CanRepeat();
}

// The negated codes share a class with their plain partners and differ in the inverse flag. Codes
// not listed test for the first character of Value, so "[\1]" passes '1'.
std::unique_ptr<TcxRegExprItem> ClassTest(const TcxLexem& lexem)
{
    switch (lexem.Code) {
    case lcAll: return std::make_unique<TcxRegExprAll>();
    case lcIdLetter: case lcNotIdLetter: return std::make_unique<TcxRegExprIdLetter>(lexem.Code == lcNotIdLetter);
    case lcDigit: case lcNotDigit: return std::make_unique<TcxRegExprDigit>(lexem.Code == lcNotDigit);
    case lcSpace: case lcNotSpace: return std::make_unique<TcxRegExprSpace>(lexem.Code == lcNotSpace);
    case lcDateSeparator: return std::make_unique<TcxRegExprDateSeparator>();
    case lcTimeSeparator: return std::make_unique<TcxRegExprTimeSeparator>();
    default: return std::make_unique<TcxRegExprSymbol>(lexem.Value[0]);
    }
}

// The repeat counts of a parameter quantifier; Maximum -1 means no maximum.
struct RepeatCounts
{
    int Minimum = 0;
    int Maximum = 0;
};

class RegExprParser
{
public:
    RegExprParser(const TcxLexems& lexems, TcxRegExprErrors& errors) : FLexems(lexems), FErrors(errors) {}

    TcxRegExprParseResult Run()
    {
        // An alternative is filled in while it already sits in the result, so after errors the
        // tree holds whatever was parsed. The retired items go to the caller along with it.
        TcxRegExprParseResult result;
        ParseAlternatives(result.Alternatives, /*inBlock=*/false);
        result.Retired = std::move(FRetired);
        return result;
    }

private:
    bool AtEnd() const { return FIndex >= FLexems.size(); }
    const TcxLexem& Current() const { return FLexems[FIndex]; }

    void Error(const TcxLexem& at, std::string_view message) { FErrors.Add(at.Line, at.Position, message); }

    // A broken limit ends the parse: the rest of the lexemes is skipped.
    void LimitError(const TcxLexem& at, std::string_view message, int limit)
    {
        Error(at, Format(message, {limit}));
        // With the index at the end, each enclosing loop sees AtEnd and returns, so the limit is
        // not followed by a trail of further errors.
        FIndex = FLexems.size();
    }

    // Fills alternatives in place, so that a reference to a block still open copies what it holds so far.
    void ParseAlternatives(TcxRegExprParserAlts& alternatives, bool inBlock)
    {
        for (;;) {
            // Reached at the start or after a '|', with nothing left for the next alternative: an
            // empty source or "a|" gives this error, without a place.
            if (AtEnd()) {
                FErrors.Add(0, 0, SRegExprEmptyAlternative);
                return;
            }
            // In "a||b" the second bar is reported and skipped, and b still becomes an
            // alternative.
            if (IsSpecial(Current(), '|')) {
                Error(Current(), SRegExprEmptyAlternative);
                ++FIndex;
                continue;
            }
            // Catches "()" and also "(a|)". The ')' is consumed here, since no ParseAlternative
            // call will see it.
            if (inBlock && IsSpecial(Current(), ')')) {
                Error(Current(), SRegExprEmptyBlock);
                ++FIndex;
                return;
            }
            TcxRegExprParserAlt& alternative = alternatives.emplace_back();
            if (ParseAlternative(alternative, inBlock) != AlternativeEnd::Bar)
                return;
        }
    }

    AlternativeEnd ParseAlternative(TcxRegExprParserAlt& alternative, bool inBlock)
    {
        while (!AtEnd()) {
            const TcxLexem& lexem = FLexems[FIndex++];
            switch (lexem.Code) {
            case lcSymbol: case lcAll: case lcIdLetter: case lcNotIdLetter: case lcDigit: case lcNotDigit:
            case lcSpace: case lcNotSpace: case lcDateSeparator: case lcTimeSeparator:
                AddSimple(alternative, ClassTest(lexem));
                break;
            case lcReference: AddReference(alternative, lexem); break;
            // The lexer makes integers only inside braces, so one arrives here after a brace group
            // was given up early: in "a{,3}" the comma is refused, then 3 is met here and '}' in
            // ParseSpecial.
            case lcInteger: Error(lexem, SRegExprIllegalInteger); break;
            case lcSpecial:
                if (IsSpecial(lexem, '|'))
                    return AlternativeEnd::Bar;
                // Outside a block a ')' falls through to ParseSpecial, which reports it as
                // illegal.
                if (IsSpecial(lexem, ')') && inBlock)
                    return AlternativeEnd::Close;
                ParseSpecial(alternative, lexem);
                break;
            }
        }
        return AlternativeEnd::End;
    }

    void ParseSpecial(TcxRegExprParserAlt& alternative, const TcxLexem& lexem)
    {
        switch (lexem.Value[0]) {
        case '(': ParseBlock(alternative, lexem); break;
        case '[': ParseEnumeration(alternative); break;
        case '*': case '+': case '?': ApplySimpleQuantifier(alternative, lexem); break;
        case '{': ApplyParameterQuantifier(alternative, lexem); break;
        default: Error(lexem, Format(SRegExprIllegal, {lexem.Value})); break;
        }
    }

    void AddSimple(TcxRegExprParserAlt& alternative, std::unique_ptr<TcxRegExprItem> test)
    {
        // The count is raised for each item as it is added, since Reserve measures new copies
        // against the total so far.
        alternative.push_back(std::make_unique<TcxRegExprParserSimpleItem>(std::move(test)));
        FStates += alternative.back()->StateCount();
    }

    void ParseBlock(TcxRegExprParserAlt& alternative, const TcxLexem& lexem)
    {
        if (FNesting >= kMaxBlockNesting)
            return LimitError(lexem, SRegExprNestedTooDeep, kMaxBlockNesting);
        auto block = std::make_unique<TcxRegExprParserBlockItem>();
        // Registered before its content is parsed, so numbers follow the opening parentheses: in
        // "((a)b)" the outer block is 1 and the inner 2. The raw pointer stays good when the
        // unique_ptr moves, because the block itself does not.
        FBlocks.push_back(block.get());
        // Counted while the block is still empty; its content adds its own states as it is parsed.
        // Counting afterwards would take the content twice.
        FStates += block->StateCount();
        ++FNesting;
        ParseAlternatives(block->Alternatives(), /*inBlock=*/true);
        --FNesting;
        alternative.push_back(std::move(block));
    }

    // True when count more states fit in the automaton; otherwise reports the limit.
    bool Reserve(std::int64_t count, const TcxLexem& at)
    {
        // count is 64 bits wide, so a large product from a repeat is compared without overflow.
        // Once it has passed, it is small enough for the cast to int.
        if (FStates + count > kMaxAutomatonStates) {
            LimitError(at, SRegExprTooManyStates, kMaxAutomatonStates);
            return false;
        }
        FStates += int(count);
        return true;
    }

    void AddReference(TcxRegExprParserAlt& alternative, const TcxLexem& lexem)
    {
        const std::size_t number = std::size_t(lexem.Value[0] - '0');
        // Only blocks already opened can be named, so "\1(a)" is refused. Copies are not
        // registered and take no number: in "(a)\1(b)\2" the last reference means (b).
        if (number > FBlocks.size())
            return Error(lexem, SRegExprTooBigReference);
        const TcxRegExprParserBlockItem& block = *FBlocks[number - 1];
        // Checked before cloning, so an oversized copy is never built. References to references
        // grow fast: in "(a)(\1\1)(\2\2)" the third block already holds four a's.
        if (Reserve(block.StateCount(), lexem))
            alternative.push_back(block.Clone());
    }

    void ParseEnumeration(TcxRegExprParserAlt& alternative)
    {
        bool inverse = false;
        if (!AtEnd() && IsSpecial(Current(), '^')) {
            inverse = true;
            ++FIndex;
        }
        if (!AtEnd() && IsSpecial(Current(), ']')) {
            Error(Current(), SRegExprEmptyEnumeration);
            ++FIndex;
            return;
        }
        auto enumeration = std::make_unique<TcxRegExprUserEnumeration>(inverse);
        while (!AtEnd() && !IsSpecial(Current(), ']')) {
            const TcxLexem& lexem = FLexems[FIndex++];
            // A dash that no range has used up: in "[a-c-e]" the range a-c takes the first dash,
            // the second is reported and e is added alone.
            if (IsSpecial(lexem, '-')) {
                Error(lexem, Format(SRegExprIllegal, {"-"}));
                continue;
            }
            // Needs a dash and an upper end behind it. The test for ']' matters for "[a-'']",
            // where the empty quotes give no lexeme and the dash stands right before the bracket.
            const bool isRange = FIndex + 1 < FLexems.size() && IsSpecial(Current(), '-') &&
                                 !IsSpecial(FLexems[FIndex + 1], ']');
            if (!isRange) {
                enumeration->Add(ClassTest(lexem));
                continue;
            }
            const TcxLexem& last = FLexems[FIndex + 1];
            // Steps over the dash and the upper end, before the order is checked, so that a bad
            // range leaves nothing behind to be read again.
            FIndex += 2;
            const char first = lexem.Value[0];
            const char final = last.Value[0];
            // Compared as bytes, in the same order TcxRegExprSubrange tests. The ends must differ:
            // "[a-a]" is refused just like "[z-a]", with the error at the upper end.
            if (static_cast<unsigned char>(first) < static_cast<unsigned char>(final))
                enumeration->Add(std::make_unique<TcxRegExprSubrange>(first, final));
            else
                Error(last, SRegExprSubrangeOrder);
        }
        // At the end of the lexemes the ']' is missing, which the lexer has already reported.
        if (!AtEnd())
            ++FIndex;  // the closing ']'
        AddSimple(alternative, std::move(enumeration));
    }

    // The item takes a new quantifier; an item that has one already is wrapped into a block that
    // carries the new one, so "a+*" is "(a+)*".
    void ApplyQuantifier(std::unique_ptr<TcxRegExprParserItem>& slot, std::unique_ptr<TcxRegExprQuantifier> quantifier)
    {
        if (HasSimpleQuantifier(*slot)) {
            slot->SetQuantifier(std::move(quantifier));
            return;
        }
        // The wrapper is not added to FBlocks, so block numbers stay as written in the mask.
        // Moving the item into it leaves the item's address alone, which keeps pointers in FBlocks
        // usable.
        auto block = std::make_unique<TcxRegExprParserBlockItem>();
        block->Alternatives().emplace_back().push_back(std::move(slot));
        block->SetQuantifier(std::move(quantifier));
        // Only the wrapper is new; the states of the wrapped item were counted when it was added.
        FStates += kBlockStates;
        slot = std::move(block);
    }

    void ApplySimpleQuantifier(TcxRegExprParserAlt& alternative, const TcxLexem& lexem)
    {
        const char c = lexem.Value[0];
        if (alternative.empty())
            return Error(lexem, Format(SRegExprIllegalQuantifier, {lexem.Value}));
        // Repeating an item that can match nothing would allow a loop that consumes no character.
        // A '?' adds no loop and is let through.
        if (c != '?' && alternative.back()->CanBeEmpty())
            return Error(lexem, c == '*' ? SRegExprCantApplyStar : SRegExprCantApplyPlus);
        ApplyQuantifier(alternative.back(), c == '?'   ? TcxRegExprFixedQuantifier::Question()
                                            : c == '*' ? TcxRegExprFixedQuantifier::Star()
                                                       : TcxRegExprFixedQuantifier::Plus());
    }

    // Reads one repeat count; false (with the error at that lexeme) when it is not an integer.
    bool ReadCount(int& count)
    {
        // No message here: when the lexemes run out inside braces, the lexer has already reported
        // the missing '}'.
        if (AtEnd())
            return false;
        const TcxLexem& lexem = FLexems[FIndex++];
        if (lexem.Code != lcInteger) {
            Error(lexem, SRegExprIncorrectParameterQuantifier);
            return false;
        }
        // The length is tested first, so stoi gets at most four digits and cannot overflow.
        if (lexem.Value.size() > 4 || std::stoi(lexem.Value) > kMaxRepeatCount) {
            LimitError(lexem, SRegExprRepeatTooBig, kMaxRepeatCount);
            return false;
        }
        count = std::stoi(lexem.Value);
        return true;
    }

    // Reads a special lexeme c; false (with the error at that lexeme) otherwise.
    bool ReadSpecial(char c)
    {
        if (AtEnd())
            return false;
        const TcxLexem& lexem = FLexems[FIndex++];
        if (IsSpecial(lexem, c))
            return true;
        Error(lexem, SRegExprIncorrectParameterQuantifier);
        return false;
    }

    // After '{': "n}", "n,}" or "n,m}" with m >= n.
    bool ParseRepeatCounts(RepeatCounts& counts)
    {
        if (!ReadCount(counts.Minimum) || AtEnd())
            return false;
        const TcxLexem& lexem = FLexems[FIndex++];
        if (IsSpecial(lexem, '}')) {
            // "{3}" is treated as "{3,3}", which leaves no optional copies.
            counts.Maximum = counts.Minimum;
            return true;
        }
        if (!IsSpecial(lexem, ',')) {
            Error(lexem, SRegExprIncorrectParameterQuantifier);
            return false;
        }
        if (!AtEnd() && IsSpecial(Current(), '}')) {
            ++FIndex;
            counts.Maximum = -1;
            return true;
        }
        if (!ReadCount(counts.Maximum))
            return false;
        if (counts.Maximum < counts.Minimum) {
            // ReadCount has just stepped past the maximum, so FIndex - 1 points the error at it:
            // at the 2 in "{3,2}".
            Error(FLexems[FIndex - 1], SRegExprIncorrectParameterQuantifier);
            return false;
        }
        return ReadSpecial('}');
    }

    // Replaces the last item by a block of copies: "a{2,4}" becomes "(aa(aa?)?)" and "a{2,}"
    // becomes "(aaa*)". With "a{0}" the block has one alternative without items.
    void ApplyParameterQuantifier(TcxRegExprParserAlt& alternative, const TcxLexem& brace)
    {
        if (alternative.empty())
            return Error(brace, SRegExprIncorrectParameterQuantifier);
        RepeatCounts counts;
        // The counts are read before the item is judged, so the braces are consumed even when the
        // item is then refused.
        if (!ParseRepeatCounts(counts))
            return;
        std::unique_ptr<TcxRegExprParserItem>& slot = alternative.back();
        if (slot->IsOptional())
            return Error(brace, SRegExprCantApplyParameterQuantifier);
        // An open maximum needs one more copy, the starred one; "{2,4}" needs 4 - 2 = 2 optional
        // ones.
        const std::int64_t optionalCopies = counts.Maximum < 0 ? 1 : counts.Maximum - counts.Minimum;
        // An upper bound: each copy is charged with a block of its own, which covers the blocks
        // OptionalChain nests, and the last kBlockStates is for the expansion. For "{2,4}" that is
        // 4 * (states + 3) + 3.
        if (!Reserve((counts.Minimum + optionalCopies) * (slot->StateCount() + kBlockStates) + kBlockStates, brace))
            return;
        auto expansion = std::make_unique<TcxRegExprParserBlockItem>();
        TcxRegExprParserAlt& copies = expansion->Alternatives().emplace_back();
        for (int i = 0; i < counts.Minimum; ++i)
            copies.push_back(slot->Clone());
        if (counts.Maximum < 0)
            copies.push_back(CopyWith(*slot, TcxRegExprFixedQuantifier::Star()));
        else if (counts.Maximum > counts.Minimum)
            copies.push_back(OptionalChain(*slot, counts.Maximum - counts.Minimum));
        // FBlocks may point at this item or into it, and a later reference copies from there, as
        // in "(a){2}\1". It is therefore kept alive, and moved away only after the last copy has
        // been taken from it.
        FRetired.push_back(std::move(slot));
        slot = std::move(expansion);
    }

    static std::unique_ptr<TcxRegExprParserItem> CopyWith(const TcxRegExprParserItem& item,
                                                          std::unique_ptr<TcxRegExprQuantifier> quantifier)
    {
        // The new quantifier replaces the copied one, so "x+" with a star becomes "x*"; the source
        // item keeps its own.
        auto copy = item.Clone();
        copy->SetQuantifier(std::move(quantifier));
        return copy;
    }

    // count optional copies, each nested in the one before: "(x(xx?)?)?" for three, so that the
    // copies are taken from the left. A repeated item stays repeated in the innermost copy ("x+"
    // becomes "x*", not "x?"), or "x+{0,1}" would lose its repetition.
    static std::unique_ptr<TcxRegExprParserItem> OptionalChain(const TcxRegExprParserItem& item, int count)
    {
        // Built from the innermost copy outwards. count must be at least 1; for 1 the loop does
        // not run and the single optional copy is returned without a block.
        std::unique_ptr<TcxRegExprParserItem> chain = CopyWith(
            item, item.Quantifier().CanRepeat() ? TcxRegExprFixedQuantifier::Star() : TcxRegExprFixedQuantifier::Question());
        for (int level = 1; level < count; ++level) {
            auto block = std::make_unique<TcxRegExprParserBlockItem>();
            block->SetQuantifier(TcxRegExprFixedQuantifier::Question());
            TcxRegExprParserAlt& content = block->Alternatives().emplace_back();
            // This copy keeps the item's own quantifier, because the '?' of the surrounding block
            // already makes it optional.
            content.push_back(item.Clone());
            content.push_back(std::move(chain));
            chain = std::move(block);
        }
        return chain;
    }

    const TcxLexems& FLexems;
    TcxRegExprErrors& FErrors;
    std::size_t FIndex = 0;
    // These pointers do not own the blocks, which live in the tree or in FRetired.
    std::vector<const TcxRegExprParserBlockItem*> FBlocks;  // numbered blocks, in the order of their '('
    std::vector<std::unique_ptr<TcxRegExprParserItem>> FRetired;
    // A running total that never goes down: retired items stay counted.
    std::int64_t FStates = 0;
    // The number of blocks now open. Its limit also bounds the recursion between ParseBlock and
    // ParseAlternatives.
    int FNesting = 0;
};
}

// A tree comes back even when errors were found, so the caller has to look at errors before using
// it.
TcxRegExprParseResult ParseRegExpr(const TcxLexems& lexems, TcxRegExprErrors& errors)
{
    return RegExprParser(lexems, errors).Run();
}
