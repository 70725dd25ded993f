#include "controls/editors/mask_regex_tree.h"

// Throughout, an item that can match the empty text may be passed over: what follows it is
// reachable past it, and the text may end before it. Asking the item (not only its own
// quantifier) keeps "a(b?)" final after "a" and "(a?)" final at once.

namespace
{
bool AllCanBeEmpty(const TcxRegExprParserAlt& alternative)
{
    for (const auto& item : alternative)
        if (!item->CanBeEmpty())
            return false;
    return true;
}

// Where a walk may go to reach the item at index: into it, and past it when it can be empty.
void AppendWaysInto(TcxRegExprParserAlt& alternative, std::size_t index, std::vector<TcxRegExprState*>& states)
{
    states.push_back(alternative[index]->EntryState());
    if (alternative[index]->CanBeEmpty())
        states.push_back(alternative[index]->AfterState());
}

void LinkAlternative(TcxRegExprParserAlt& alternative, TcxRegExprState* end)
{
    std::vector<TcxRegExprState*> ways;
    for (std::size_t i = 0; i < alternative.size(); ++i) {
        alternative[i]->Link();
        TcxRegExprState* after = alternative[i]->AfterState();
        if (i + 1 < alternative.size()) {
            ways.clear();
            AppendWaysInto(alternative, i + 1, ways);
            for (TcxRegExprState* way : ways)
                after->AddTransition(way);
        } else if (end != nullptr) {
            after->AddTransition(end);
        }
    }
}

// Calls action on the last item, and on each item before it while the item after can be empty:
// the items a text of this alternative can end with.
template <typename Action>
void ForEachEndingItem(TcxRegExprParserAlt& alternative, Action action)
{
    for (std::size_t i = alternative.size(); i-- > 0;) {
        action(*alternative[i]);
        if (!alternative[i]->CanBeEmpty())
            return;
    }
}

AnsiString QuantifierDump(const TcxRegExprQuantifier& quantifier)
{
    return AnsiString(" --> ") + quantifier.GetText() + "\r\n";
}
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserSimpleItem::Clone() const
{
    auto copy = std::make_unique<TcxRegExprParserSimpleItem>(nullptr);
    copy->FState = FState->Clone();
    copy->SetQuantifier(CloneQuantifier());
    return copy;
}

AnsiString TcxRegExprParserSimpleItem::GetDump() const
{
    return "item" + QuantifierDump(Quantifier());
}

void TcxRegExprParserSimpleItem::Link()
{
    FState->AddTransition(AfterState());
    if (Quantifier().CanRepeat())
        FState->AddTransition(FState.get());
}

bool TcxRegExprParserBlockItem::CanBeEmpty() const
{
    return IsOptional() || HasEmptyAlternative(FAlternatives);
}

std::unique_ptr<TcxRegExprParserItem> TcxRegExprParserBlockItem::Clone() const
{
    auto copy = std::make_unique<TcxRegExprParserBlockItem>();
    copy->SetQuantifier(CloneQuantifier());
    for (const auto& alternative : FAlternatives) {
        TcxRegExprParserAlt& copied = copy->FAlternatives.emplace_back();
        for (const auto& item : alternative)
            copied.push_back(item->Clone());
    }
    return copy;
}

AnsiString TcxRegExprParserBlockItem::GetDump() const
{
    return "<Start_Block>\r\n" + DumpAlternatives(FAlternatives) + "<Finish_Block>" + QuantifierDump(Quantifier());
}

void TcxRegExprParserBlockItem::SetFinalStates()
{
    ::SetFinalStates(FAlternatives);
}

int TcxRegExprParserBlockItem::StateCount() const
{
    return 3 + ::StateCount(FAlternatives);
}

void TcxRegExprParserBlockItem::Link()
{
    FExit.AddTransition(AfterState());
    if (Quantifier().CanRepeat())
        FExit.AddTransition(&FEntry);
    for (TcxRegExprState* first : FirstStates(FAlternatives))
        FEntry.AddTransition(first);
    if (HasEmptyAlternative(FAlternatives))
        FEntry.AddTransition(&FExit);
    LinkAlternatives(FAlternatives, &FExit);
}

bool HasEmptyAlternative(const TcxRegExprParserAlts& alternatives)
{
    for (const auto& alternative : alternatives)
        if (AllCanBeEmpty(alternative))
            return true;
    return false;
}

void LinkAlternatives(TcxRegExprParserAlts& alternatives, TcxRegExprState* end)
{
    for (auto& alternative : alternatives)
        LinkAlternative(alternative, end);
}

void SetFinalStates(TcxRegExprParserAlts& alternatives)
{
    for (auto& alternative : alternatives)
        ForEachEndingItem(alternative, [](TcxRegExprParserItem& item) { item.SetFinalStates(); });
}

std::vector<TcxRegExprState*> FirstStates(TcxRegExprParserAlts& alternatives)
{
    std::vector<TcxRegExprState*> states;
    for (auto& alternative : alternatives)
        if (!alternative.empty())
            AppendWaysInto(alternative, 0, states);
    return states;
}

AnsiString DumpAlternatives(const TcxRegExprParserAlts& alternatives)
{
    AnsiString dump;
    for (const auto& alternative : alternatives) {
        dump += "<Start_Alt>\r\n";
        for (const auto& item : alternative)
            dump += item->GetDump();
        dump += "<Finish_Alt>\r\n";
    }
    return dump;
}

int StateCount(const TcxRegExprParserAlts& alternatives)
{
    int count = 0;
    for (const auto& alternative : alternatives)
        for (const auto& item : alternative)
            count += item->StateCount();
    return count;
}
