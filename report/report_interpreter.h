#pragma once

#include "report/report_script.h"

// The engine's interpreter: names and functions go to the report being built; assignments go to
// a global variable, a dictionary variable, MODALRESULT, CURY, PROGRESS, an object's property by
// name, or else a new global variable.
class TInterpretator : public TfrInterpretator
{
public:
    void GetValue(const AnsiString& name, Variant& value) override;
    void SetValue(const AnsiString& name, const Variant& value) override;
    void DoFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                    Variant& value) override;
};
