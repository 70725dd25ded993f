#include "controls/editors/mask_automaton.h"

TcxRegExprAutomat::TcxRegExprAutomat(TcxRegExprParseResult tree) : FTree(std::move(tree))
{
    LinkAlternatives(FTree.Alternatives, nullptr);
    SetFinalStates(FTree.Alternatives);
    for (TcxRegExprState* first : FirstStates(FTree.Alternatives))
        FStart.AddTransition(first);
    if (HasEmptyAlternative(FTree.Alternatives))
        FStart.SetFinal();
    FStateCount = 1 + StateCount(FTree.Alternatives);
    Reset();
}

void TcxRegExprAutomat::Advance(TcxRegExprStates next)
{
    FHistory.push_back(std::move(FCurrent));
    FCurrent = std::move(next);
}

bool TcxRegExprAutomat::Next(char& c, bool caseInsensitive)
{
    const char typed = c;
    TcxRegExprStates next = FWalker.Next(FCurrent, c, caseInsensitive);
    if (next.empty()) {
        c = typed;  // a test that failed may have changed the case; a refused character stays as typed
        return false;
    }
    Advance(std::move(next));
    return true;
}

bool TcxRegExprAutomat::Back()
{
    if (FHistory.empty())
        return false;
    FCurrent = std::move(FHistory.back());
    FHistory.pop_back();
    return true;
}

void TcxRegExprAutomat::Reset()
{
    FHistory.clear();
    FCurrent.assign(1, &FStart);
}

void TcxRegExprAutomat::CompleteLiterals(const TDelegate<void(char)>& literalAdded)
{
    // Every state leads to a final one, so a run of forced characters ends within the state count;
    // the bound only guards against a broken automaton.
    for (int step = 0; step < FStateCount && !IsFinal(); ++step) {
        TcxRegExprStates next = GetNextPossibleStates();
        char literal = 0;
        if (!GetSingleLiteral(next, literal))
            return;
        if (literalAdded.IsAssigned())
            literalAdded(literal);
        Advance(std::move(next));
    }
}

void TcxRegExprAutomat::BackOverLiterals(const TDelegate<void()>& literalRemoved)
{
    char literal = 0;
    while (GetSingleLiteral(FCurrent, literal) && !FHistory.empty()) {
        const TcxRegExprStates& previous = FHistory.back();
        TcxRegExprStates followers = FWalker.NextSimpleStates(previous);
        // A character that could also have been something else, or after which the text could
        // already end, was typed by choice: it stays.
        if (!GetSingleLiteral(followers, literal) || HasFinal(previous))
            return;
        if (literalRemoved.IsAssigned())
            literalRemoved();
        Back();
    }
}
