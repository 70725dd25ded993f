#pragma once

#include "controls/editors/mask_regex_parser.h"
#include "platform/rtl/delegate.h"

#include <vector>

// The automaton of a compiled mask, matched one character at a time. It keeps the set of states
// the characters consumed so far lead to, and the sets before each of them, so that deleting a
// character is one step back. There is no search and no backtracking over the text.
class TcxRegExprAutomat
{
public:
    // Links the tree into an automaton; it owns the tree from then on.
    explicit TcxRegExprAutomat(TcxRegExprParseResult tree);
    TcxRegExprAutomat(const TcxRegExprAutomat&) = delete;
    TcxRegExprAutomat& operator=(const TcxRegExprAutomat&) = delete;

    // Consumes c; false (and nothing changes) when no state takes it. A case-insensitive letter may
    // come back in the case the mask writes it.
    bool Next(char& c, bool caseInsensitive);
    // Steps back over the last consumed character; false when nothing is left to step back over.
    bool Back();
    void Reset();
    bool IsFinal() const { return HasFinal(Current()); }
    // Nothing consumed, or everything stepped back.
    bool IsStart() const { return Current().front() == &FStart; }
    // The states that could take the next character.
    TcxRegExprStates GetNextPossibleStates();
    // Consumes the characters the mask forces next, while the text could not end here, reporting
    // each to literalAdded.
    void CompleteLiterals(const TDelegate<void(char)>& literalAdded);
    // Steps back over the forced characters consumed last (not over one typed by choice), reporting
    // each to literalRemoved.
    void BackOverLiterals(const TDelegate<void()>& literalRemoved);
    int HistoryCount() const { return int(FSetStarts.size()) - 1; }
    AnsiString GetDump() const { return DumpAlternatives(FTree.Alternatives); }

private:
    // The current set: the last of the sets kept.
    TcxRegExprStateSpan Current() const { return TcxRegExprStateSpan(FSets).subspan(FSetStarts.back()); }
    TcxRegExprStateSpan Previous() const;
    void Advance(const TcxRegExprStates& next);

    TcxRegExprParseResult FTree;
    TcxRegExprSimpleState FStart{nullptr};
    // The set at the start and after each consumed character, one after another in one buffer,
    // so that a step costs no allocation once the buffer has grown; FSetStarts marks where each
    // set begins.
    TcxRegExprStates FSets;
    std::vector<std::size_t> FSetStarts;
    TcxRegExprStates FScratch;
    TcxRegExprWalker FWalker;
    int FStateCount = 0;
};
