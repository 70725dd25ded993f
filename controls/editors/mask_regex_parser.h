#pragma once

#include "controls/editors/mask_regex_lexer.h"
#include "controls/editors/mask_regex_tree.h"

// Bounds that keep any mask, however hostile, to a small automaton built in little time. Masks
// typed by people stay far below them.
inline constexpr int kMaxMaskLength = 4096;          // bytes of source
inline constexpr int kMaxAutomatonStates = 10000;    // states of the whole tree, copies included
inline constexpr int kMaxRepeatCount = 1000;         // n and m of {n,m}
inline constexpr int kMaxBlockNesting = 100;         // parentheses open at once

// The parse tree of a mask. Retired holds items that a parameter quantifier replaced by its copies:
// a later \N must still be able to copy such a block.
struct TcxRegExprParseResult
{
    TcxRegExprParserAlts Alternatives;
    std::vector<std::unique_ptr<TcxRegExprParserItem>> Retired;
};

// Parses the lexemes of a mask into its top-level alternatives. Every error goes into errors and
// parsing goes on past it (except past a broken limit, which ends it).
TcxRegExprParseResult ParseRegExpr(const TcxLexems& lexems, TcxRegExprErrors& errors);
