# Nine tenths of what a translation unit here parses are standard headers. With clang each target
# compiles the common ones once into a precompiled header instead of once per source file, which
# takes about two fifths off the sanitized build CI runs. GCC's precompiled headers cost about as
# much to load as they save, so they are off by default there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(precompiled_headers_default ON)
else()
    set(precompiled_headers_default OFF)
endif()
option(PRECOMPILED_HEADERS "Precompile the common standard headers of every target" ${precompiled_headers_default})

set(PROJECT_PRECOMPILED_STD_HEADERS
    <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
    <initializer_list> <iterator> <limits> <map> <memory> <optional> <span> <string>
    <string_view> <type_traits> <utility> <vector>)

# project_precompiled_headers(<target> [more headers...]): the common standard headers and any
# named here (a test program adds the test framework's).
function(project_precompiled_headers target)
    if(PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${PROJECT_PRECOMPILED_STD_HEADERS} ${ARGN})
        # Without its time stamp a precompiled header can be taken from the compiler cache.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
        endif()
    endif()
endfunction()
