/*
 * Fills message patterns from left to right, treating %s and %d alike because the arguments
 * already arrive as text.
 */
#include "platform/classes/classes_errors.h"

AnsiString FormatMessage(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    AnsiString result;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            // With no argument left the specifier vanishes from the result; surplus arguments are
            // ignored.
            if (next != args.end())
                result += *next++;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}
