#pragma once

#include <string_view>

// Class, component and property names compare as the streaming system always has: ASCII letters
// without regard to case, every other byte exactly, whatever the user's locale.
bool SameIdentifier(std::string_view a, std::string_view b);
