// Compiles a script and runs it over a small table of variables; functions answer their first
// argument's text.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "report/report_script.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace
{
class FuzzInterpreter : public TfrInterpretator
{
public:
    void GetValue(const AnsiString& name, Variant& value) override
    {
        auto it = FVars.find(name);
        value = it != FVars.end() ? it->second : Variant(0);
    }
    void SetValue(const AnsiString& name, const Variant& value) override
    {
        if (FVars.size() < 64 || FVars.contains(name))
            FVars[name] = value;
    }
    void DoFunction(const AnsiString&, const Variant& p1, const Variant&, const Variant&, Variant& value) override
    {
        value = p1;
    }

private:
    std::map<AnsiString, Variant> FVars;
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInterpreter interpreter;
    // An endless loop is stopped after this many lines, so that it costs milliseconds, not seconds.
    interpreter.MaxSteps = 20000;
    TStringList source;
    TStringList script;
    TStringList errors;
    try {
        source.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
        interpreter.PrepareScript(source, script, errors);
        if (errors.Count() == 0)
            interpreter.DoScript(script);
    } catch (const Exception&) {
        // Runtime errors of a script are the parser's own exceptions.
    }
    return 0;
}
