#pragma once

// Calls Begin on an object now and End when the scope ends, also when an exception passes: the
// bracket of BeginUpdate/EndUpdate, Lock/Unlock or Open/Close that a throw must not leave open.
//
//     PairedCalls<TStrings, &TStrings::BeginUpdate, &TStrings::EndUpdate> update(strings);
template <typename T, void (T::*Begin)(), void (T::*End)()>
class PairedCalls
{
public:
    explicit PairedCalls(T& object) : FObject(object) { (FObject.*Begin)(); }
    ~PairedCalls() { (FObject.*End)(); }
    PairedCalls(const PairedCalls&) = delete;
    PairedCalls& operator=(const PairedCalls&) = delete;

private:
    T& FObject;
};
