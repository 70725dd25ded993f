#pragma once

#include "controls/editors/edit_errors.h"
#include "platform/rtl/ansi_string.h"

#include <vector>

// One compile error of a regular-expression mask. Line 0 means the error has no place (it concerns
// the whole source); Position 0 on a line means the line alone is known.
struct TcxRegExprError
{
    int Line = 0;
    int Position = 0;
    AnsiString Message;

    // "Line2, Char5: message", "Line2: message" or the message alone.
    AnsiString Text() const;
};

// Every error one compile found, in the order found.
class TcxRegExprErrors
{
public:
    void Add(int line, int position, std::string_view message);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    const TcxRegExprError& Item(int index) const { return FItems.at(std::size_t(index)); }

private:
    std::vector<TcxRegExprError> FItems;
};

// Raised by a failed compile. It carries a copy of the error list, so the list stays readable
// even when the expression is compiled again or freed; its own message is empty, the caller
// formats the list (RegExprErrorsText).
class EcxRegExprError : public EcxEditError
{
public:
    explicit EcxRegExprError(const TcxRegExprErrors& errors) : EcxEditError(""), FErrors(errors) {}
    const TcxRegExprErrors& Errors() const { return FErrors; }

private:
    TcxRegExprErrors FErrors;
};

// "Regular expression errors:" followed by one CR LF and error text per error: the message a
// masked editor shows for a mask it cannot compile.
AnsiString RegExprErrorsText(const TcxRegExprErrors& errors);
