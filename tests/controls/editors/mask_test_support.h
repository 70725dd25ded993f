#pragma once

#include "controls/editors/mask_regex.h"

#include <string_view>
#include <vector>

// Compiles mask into expression; a failing compile raises as Compile does.
inline void CompileMask(TcxRegExpr& expression, std::string_view mask)
{
    TStringStream source{mask};
    expression.Compile(&source);
}

// The error texts a mask compiles to; empty when it compiles.
inline std::vector<AnsiString> CompileErrors(std::string_view mask)
{
    TcxRegExpr expression;
    std::vector<AnsiString> texts;
    try {
        CompileMask(expression, mask);
    } catch (const EcxRegExprError& error) {
        for (int i = 0; i < error.Errors().Count(); ++i)
            texts.push_back(error.Errors().Item(i).Text());
    }
    return texts;
}

// Feeds text; true when every character was taken and the match is complete.
inline bool MatchesWhole(TcxRegExpr& expression, std::string_view text)
{
    expression.Reset();
    for (char c : text)
        if (!expression.Next(c))
            return false;
    return expression.IsFinal();
}

inline bool MaskMatches(std::string_view mask, std::string_view text)
{
    TcxRegExpr expression;
    CompileMask(expression, mask);
    return MatchesWhole(expression, text);
}
