#pragma once

// A broken invariant is a bug, not bad input: Verify stops the program with the place it failed,
// in every build. The place comes from the builtins (clang 14 over libstdc++ lacks
// std::source_location).
void Verify(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
            const char* function = __builtin_FUNCTION());
