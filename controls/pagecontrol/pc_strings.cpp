/*
 * Puts the text of a page-control error together from its parts and throws it as an Exception.
 */
#include "controls/pagecontrol/pc_strings.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include <vector>

void RaisePCError(std::string_view className, std::string_view operation, std::string_view reason,
                  std::initializer_list<int> args)
{
    AnsiString text;
    // Without arguments the reason skips Format and is used verbatim; arguments past the second
    // are ignored.
    if (args.size() == 0)
        text = AnsiString(reason);
    else if (args.size() == 1)
        text = Format(reason, {*args.begin()});
    else
        text = Format(reason, {*args.begin(), *(args.begin() + 1)});
    throw Exception(AnsiString(className) + "." + AnsiString(operation) + ": " + text);
}
