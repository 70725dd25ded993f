/*
 * Steps a mask's automaton by sets of states. From the states that took the last character, a walk
 * passes through block states to the consuming states behind them, and the two public steps keep
 * either all of these or just those whose test takes a character. The marks live in the states but
 * the walk number lives in the walker: a second walker on the same states would count from zero
 * again and take old marks for its own.
 */
#include "controls/editors/mask_regex_states.h"

bool HasFinal(TcxRegExprStateSpan states)
{
    for (const TcxRegExprSimpleState* state : states)
        if (state->IsFinal())
            return true;
    return false;
}

bool GetSingleLiteral(TcxRegExprStateSpan states, char& c)
{
    if (states.empty())
        return false;
    char literal = 0;
    // For "a|a" both states give 'a' and c becomes 'a'; for "a|b" the second state differs, and c
    // is left untouched.
    for (std::size_t i = 0; i < states.size(); ++i) {
        char own = 0;
        const TcxRegExprItem* test = states[i]->Test();
        if (test == nullptr || !test->GetLiteral(own) || (i > 0 && own != literal))
            return false;
        literal = own;
    }
    c = literal;
    return true;
}

template <typename Visit>
void TcxRegExprWalker::Walk(TcxRegExprStateSpan current, Visit visit)
{
    ++FWalk;
    for (const TcxRegExprSimpleState* from : current) {
        const auto& transitions = from->Transitions();
        // Pushed in reverse, so that the transition added first is popped first.
        for (auto it = transitions.rbegin(); it != transitions.rend(); ++it)
            FStack.push_back(*it);
        // Depth first, in transition order: a state's followers are all handled before the next
        // transition of the state that led to it.
        while (!FStack.empty()) {
            TcxRegExprState* state = FStack.back();
            FStack.pop_back();
            // A state can be pushed twice before it is first popped, so this test is the one that
            // counts; the test before pushing only keeps the stack short.
            if (state->FWalkMark == FWalk)
                continue;
            state->FWalkMark = FWalk;
            if (TcxRegExprSimpleState* simple = state->AsSimple()) {
                visit(simple);
                continue;
            }
            const auto& next = state->Transitions();
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                if ((*it)->FWalkMark != FWalk)
                    FStack.push_back(*it);
        }
    }
}

void TcxRegExprWalker::NextSimpleStates(TcxRegExprStateSpan current, TcxRegExprStates& result)
{
    result.clear();
    Walk(current, [&](TcxRegExprSimpleState* state) { result.push_back(state); });
}

void TcxRegExprWalker::Next(TcxRegExprStateSpan current, char& c, bool caseInsensitive, TcxRegExprStates& result)
{
    // current must not be a view of result, whose elements are gone before the walk reads them.
    result.clear();
    Walk(current, [&](TcxRegExprSimpleState* state) {
        if (state->Test() != nullptr && state->Test()->Check(c, caseInsensitive))
            result.push_back(state);
    });
}
