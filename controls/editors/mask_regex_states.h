#pragma once

#include "controls/editors/mask_regex_items.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TcxRegExprSimpleState;

// A state of the mask automaton. Transitions keep the order in which they were added; the states
// they point to are owned elsewhere (by the parse-tree items that made them).
class TcxRegExprState
{
public:
    virtual ~TcxRegExprState() = default;
    void AddTransition(TcxRegExprState* state) { FTransitions.push_back(state); }
    const std::vector<TcxRegExprState*>& Transitions() const { return FTransitions; }
    // A simple state consumes one character; a block state consumes nothing and only leads on.
    virtual TcxRegExprSimpleState* AsSimple() { return nullptr; }

private:
    friend class TcxRegExprWalker;
    std::vector<TcxRegExprState*> FTransitions;
    std::uint64_t FWalkMark = 0;  // the last walk that reached this state
};

class TcxRegExprSimpleState : public TcxRegExprState
{
public:
    // Without a test: the automaton's start state, which no character reaches.
    explicit TcxRegExprSimpleState(std::unique_ptr<TcxRegExprItem> test) : FTest(std::move(test)) {}
    TcxRegExprSimpleState* AsSimple() override { return this; }
    const TcxRegExprItem* Test() const { return FTest.get(); }
    bool IsFinal() const { return FFinal; }
    void SetFinal() { FFinal = true; }
    // The same test, not final, without transitions.
    std::unique_ptr<TcxRegExprSimpleState> Clone() const
    {
        return std::make_unique<TcxRegExprSimpleState>(FTest ? FTest->Clone() : nullptr);
    }

private:
    std::unique_ptr<TcxRegExprItem> FTest;
    bool FFinal = false;
};

class TcxRegExprBlockState : public TcxRegExprState
{
};

// A set of consuming states: no state twice, in the order each was first reached. Keeping it free
// of duplicates is what keeps "(a|a)+" linear in the length of the text.
using TcxRegExprStates = std::vector<TcxRegExprSimpleState*>;
using TcxRegExprStateSpan = std::span<TcxRegExprSimpleState* const>;

bool HasFinal(TcxRegExprStateSpan states);

// True when the states are not empty and all pass exactly one and the same character (symbols
// and the separators, by their current locale value): the expression forces that character next.
bool GetSingleLiteral(TcxRegExprStateSpan states, char& c);

// Walks from a set of states through their transitions, descending through block states, to the
// consuming states behind them. Each walk visits every state at most once, so cycles of block
// states (a repeated block whose content may be empty) end, and the walk is linear in the size of
// the automaton. One walker serves one automaton and reuses its work stack.
class TcxRegExprWalker
{
public:
    // The consuming states one character further on, whatever the character, into result.
    void NextSimpleStates(TcxRegExprStateSpan current, TcxRegExprStates& result);
    // The consuming states one character further on that take c, tested in walk order, into
    // result; a test may replace c (case-insensitive letters), and later tests see the replaced
    // character.
    void Next(TcxRegExprStateSpan current, char& c, bool caseInsensitive, TcxRegExprStates& result);

private:
    template <typename Visit>
    void Walk(TcxRegExprStateSpan current, Visit visit);
    std::uint64_t FWalk = 0;
    std::vector<TcxRegExprState*> FStack;
};
