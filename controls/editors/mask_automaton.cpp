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

TcxRegExprStateSpan TcxRegExprAutomat::Previous() const
{
    const std::size_t count = FSetStarts.size();
    return TcxRegExprStateSpan(FSets).subspan(FSetStarts[count - 2], FSetStarts[count - 1] - FSetStarts[count - 2]);
}

void TcxRegExprAutomat::Advance(const TcxRegExprStates& next)
{
    FSetStarts.push_back(FSets.size());
    FSets.insert(FSets.end(), next.begin(), next.end());
}

TcxRegExprStates TcxRegExprAutomat::GetNextPossibleStates()
{
    TcxRegExprStates states;
    FWalker.NextSimpleStates(Current(), states);
    return states;
}

bool TcxRegExprAutomat::Next(char& c, bool caseInsensitive)
{
    const char typed = c;
    FWalker.Next(Current(), c, caseInsensitive, FScratch);
    if (FScratch.empty()) {
        c = typed;  // a test that failed may have changed the case; a refused character stays as typed
        return false;
    }
    Advance(FScratch);
    return true;
}

bool TcxRegExprAutomat::Back()
{
    if (FSetStarts.size() < 2)
        return false;
    FSets.resize(FSetStarts.back());
    FSetStarts.pop_back();
    return true;
}

void TcxRegExprAutomat::Reset()
{
    FSets.assign(1, &FStart);
    FSetStarts.assign(1, 0);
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
        Advance(next);
    }
}

void TcxRegExprAutomat::BackOverLiterals(const TDelegate<void()>& literalRemoved)
{
    char literal = 0;
    while (GetSingleLiteral(Current(), literal) && FSetStarts.size() > 1) {
        const TcxRegExprStateSpan previous = Previous();
        FWalker.NextSimpleStates(previous, FScratch);
        const TcxRegExprStates& followers = FScratch;
        // A character that could also have been something else, or after which the text could
        // already end, was typed by choice: it stays.
        if (!GetSingleLiteral(followers, literal) || HasFinal(previous))
            return;
        if (literalRemoved.IsAssigned())
            literalRemoved();
        Back();
    }
}
