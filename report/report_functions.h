#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"

// A library of functions that expressions call by name; the report asks every installed library
// in turn. Arguments arrive as their unevaluated texts; a function evaluates those it needs.
class TfrFunctionLibrary
{
public:
    virtual ~TfrFunctionLibrary() = default;
    virtual AnsiString ClassName() const = 0;

    // Computes the function when the library knows the name; false otherwise.
    bool OnFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3, Variant& val);

protected:
    virtual void DoFunction(Integer index, const Variant& p1, const Variant& p2, const Variant& p3,
                            Variant& val) = 0;
    TStringList FList;
};

// The engine's standard library: text, date and number functions, two dialog functions and the
// aggregate functions of bands.
class TfrStdFunctionLibrary : public TfrFunctionLibrary
{
public:
    TfrStdFunctionLibrary();
    AnsiString ClassName() const override { return "TfrStdFunctionLibrary"; }

protected:
    void DoFunction(Integer index, const Variant& p1, const Variant& p2, const Variant& p3, Variant& val) override;

private:
    void Aggregate(char code, const AnsiString& expression, const AnsiString& bandText, const AnsiString& flags,
                   Variant& val);
};
