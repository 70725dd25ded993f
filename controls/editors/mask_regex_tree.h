#pragma once

#include "controls/editors/mask_regex_states.h"
#include "platform/rtl/ansi_string.h"

#include <memory>
#include <vector>

class TcxRegExprParserItem;

// An alternative: items in order. A list of alternatives: the choices of a block or of the whole
// expression.
using TcxRegExprParserAlt = std::vector<std::unique_ptr<TcxRegExprParserItem>>;
using TcxRegExprParserAlts = std::vector<TcxRegExprParserAlt>;

// One item of the parse tree, with its quantifier. An item owns the states it makes; linking adds
// the transitions between them.
class TcxRegExprParserItem
{
public:
    TcxRegExprParserItem() : FQuantifier(TcxRegExprFixedQuantifier::Simple()) {}
    virtual ~TcxRegExprParserItem() = default;

    const TcxRegExprQuantifier& Quantifier() const { return *FQuantifier; }
    void SetQuantifier(std::unique_ptr<TcxRegExprQuantifier> quantifier) { FQuantifier = std::move(quantifier); }
    bool IsOptional() const { return FQuantifier->CanMissing(); }

    // The item can match the empty text: by its quantifier, or (a block) by its content.
    virtual bool CanBeEmpty() const = 0;
    // A deep copy: a new quantifier, new states, no transitions.
    virtual std::unique_ptr<TcxRegExprParserItem> Clone() const = 0;
    // A diagnostic outline of the tree, one line per item, block and alternative.
    virtual AnsiString GetDump() const = 0;
    // Marks the states at which a text may end when this item ends the expression.
    virtual void SetFinalStates() = 0;
    // The number of states the item owns, nested items included.
    virtual int StateCount() const = 0;

    // The state a transition into this item goes to.
    virtual TcxRegExprState* EntryState() = 0;
    // The junction after the item: reached when the item is done (or skipped, when it can be
    // empty), and leading on to what follows. Junctions keep the transitions of an alternative
    // linear in its length, however many of its items may be skipped.
    TcxRegExprState* AfterState() { return &FAfter; }
    // Adds the transitions inside the item and from its end to its junction.
    virtual void Link() = 0;

protected:
    std::unique_ptr<TcxRegExprQuantifier> CloneQuantifier() const { return FQuantifier->Clone(); }

private:
    std::unique_ptr<TcxRegExprQuantifier> FQuantifier;
    TcxRegExprBlockState FAfter;
};

// One character test.
class TcxRegExprParserSimpleItem : public TcxRegExprParserItem
{
public:
    explicit TcxRegExprParserSimpleItem(std::unique_ptr<TcxRegExprItem> test)
        : FState(std::make_unique<TcxRegExprSimpleState>(std::move(test))) {}
    bool CanBeEmpty() const override { return IsOptional(); }
    std::unique_ptr<TcxRegExprParserItem> Clone() const override;
    AnsiString GetDump() const override;
    void SetFinalStates() override { FState->SetFinal(); }
    int StateCount() const override { return 2; }
    TcxRegExprState* EntryState() override { return FState.get(); }
    void Link() override;

private:
    std::unique_ptr<TcxRegExprSimpleState> FState;
};

// A block of alternatives between an entry and an exit state that consume nothing.
class TcxRegExprParserBlockItem : public TcxRegExprParserItem
{
public:
    TcxRegExprParserAlts& Alternatives() { return FAlternatives; }
    bool CanBeEmpty() const override;
    std::unique_ptr<TcxRegExprParserItem> Clone() const override;
    AnsiString GetDump() const override;
    void SetFinalStates() override;
    int StateCount() const override;
    TcxRegExprState* EntryState() override { return &FEntry; }
    void Link() override;

private:
    TcxRegExprParserAlts FAlternatives;
    TcxRegExprBlockState FEntry;
    TcxRegExprBlockState FExit;
};

// Tree-wide steps over a list of alternatives: the whole expression or a block's content.
bool HasEmptyAlternative(const TcxRegExprParserAlts& alternatives);
// Links every alternative; end (may be nullptr) is where each of them leads when it is done.
void LinkAlternatives(TcxRegExprParserAlts& alternatives, TcxRegExprState* end);
void SetFinalStates(TcxRegExprParserAlts& alternatives);
// The states a text of any of the alternatives begins from.
std::vector<TcxRegExprState*> FirstStates(TcxRegExprParserAlts& alternatives);
AnsiString DumpAlternatives(const TcxRegExprParserAlts& alternatives);
int StateCount(const TcxRegExprParserAlts& alternatives);
