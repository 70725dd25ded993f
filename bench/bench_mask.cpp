// Typing into a regular-expression mask: our matcher takes one character at a time and keeps its
// state, where a backtracking matcher asked the same question after each keystroke must match the
// whole growing prefix again (PCRE2 with hard partial matching, interpreted and JIT-compiled).
// "(a|a)+" shows that the matcher's state sets stay small: the cost per character does not grow
// with the length of the text.
#include "controls/editors/mask_regex.h"

#include <benchmark/benchmark.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

namespace
{
struct MaskCase
{
    const char* Mask;
    const char* Pcre;  // the same language, anchored at both ends
    std::string Text;
};

std::string Words(std::size_t length)
{
    static const std::string sample = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do ";
    std::string text;
    while (text.size() < length)
        text += sample;
    text.resize(length);
    if (text.back() == ' ')
        text.back() = 'x';
    return text;
}

std::string DigitGroups(std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += (i % 4 == 3) ? '-' : char('0' + i % 10);
    text.resize(length);
    return text;
}

MaskCase CaseFor(int index)
{
    if (index == 0)
        return {"(\\w+\\s)*\\w+", "(?:[A-Za-z_0-9]+[ \\x00\\t\\n\\f\\r])*[A-Za-z_0-9]+\\z", Words(200)};
    return {"(\\d\\d\\d'-')*\\d{0,3}", "(?:[0-9]{3}-)*[0-9]{0,3}\\z", DigitGroups(200)};
}

void BM_MaskTypeIncremental(benchmark::State& state)
{
    const MaskCase mask = CaseFor(int(state.range(0)));
    TcxRegExpr expression;
    TStringStream source{std::string_view(mask.Mask)};
    expression.Compile(&source);
    for (auto _ : state) {
        expression.Reset();
        bool viable = true;
        for (char c : mask.Text) {
            viable = expression.Next(c) && viable;
            benchmark::DoNotOptimize(viable);
        }
        if (!viable || !expression.IsFinal())
            state.SkipWithError("the text does not match the mask");
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(mask.Text.size()));
}

void PcrePartialPrefixes(benchmark::State& state, bool jit)
{
    const MaskCase mask = CaseFor(int(state.range(0)));
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(mask.Pcre), PCRE2_ZERO_TERMINATED,
                                     PCRE2_ANCHORED, &error, &offset, nullptr);
    if (jit && pcre2_jit_compile(code, PCRE2_JIT_PARTIAL_HARD) != 0) {
        state.SkipWithError("PCRE2 JIT is not available");
        pcre2_code_free(code);
        return;
    }
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(mask.Text.data());
    for (auto _ : state) {
        bool viable = true;
        for (std::size_t length = 1; length <= mask.Text.size(); ++length) {
            const int rc = pcre2_match(code, subject, length, 0, PCRE2_PARTIAL_HARD, data, nullptr);
            viable = (rc >= 0 || rc == PCRE2_ERROR_PARTIAL) && viable;
            benchmark::DoNotOptimize(viable);
        }
        if (!viable)
            state.SkipWithError("PCRE2 refuses a prefix of the text");
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(mask.Text.size()));
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

void BM_PcrePartialPrefixes(benchmark::State& state)
{
    PcrePartialPrefixes(state, /*jit=*/false);
}

void BM_PcreJitPartialPrefixes(benchmark::State& state)
{
    PcrePartialPrefixes(state, /*jit=*/true);
}

void BM_MaskDuplicateAlternatives(benchmark::State& state)
{
    TcxRegExpr expression;
    TStringStream source{std::string_view("(a|a)+")};
    expression.Compile(&source);
    const std::string text(std::size_t(state.range(0)), 'a');
    for (auto _ : state) {
        expression.Reset();
        for (char c : text) {
            const bool taken = expression.Next(c);
            benchmark::DoNotOptimize(taken);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
}

// Argument: 0 words "(\w+\s)*\w+", 1 digit groups "(\d\d\d'-')*\d{0,3}"; 200 characters each.
BENCHMARK(BM_MaskTypeIncremental)->Arg(0)->Arg(1);
BENCHMARK(BM_PcrePartialPrefixes)->Arg(0)->Arg(1);
BENCHMARK(BM_PcreJitPartialPrefixes)->Arg(0)->Arg(1);
BENCHMARK(BM_MaskDuplicateAlternatives)->Arg(1000)->Arg(10000);
