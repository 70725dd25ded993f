#pragma once

#include <utility>

// Runs a function when the scope ends, on every path out: the editor's "also when a step raised"
// steps (unlocks, restored flags). The function may raise only when no exception is under way.
template <typename F>
class TcxEditScopeExit
{
public:
    explicit TcxEditScopeExit(F function) : FFunction(std::move(function)) {}
    ~TcxEditScopeExit() noexcept(false) { FFunction(); }
    TcxEditScopeExit(const TcxEditScopeExit&) = delete;
    TcxEditScopeExit& operator=(const TcxEditScopeExit&) = delete;

private:
    F FFunction;
};
