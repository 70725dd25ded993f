# Unity builds compile a target's sources in combined units of a few each, so that the headers
# every source includes are parsed, and their inline code compiled, once per unit instead of once
# per source: about half of a control source's compile. CI's sanitized build turns it on
# (scripts/test.sh); working builds keep one object per source, so that an edit recompiles one
# file. Names in anonymous namespaces must therefore be unique within a target.
option(UNITY_BUILD "Compile each library and test program in combined units" OFF)
set(UNITY_BUILD_BATCH_SIZE 10 CACHE STRING "Sources per combined unit of a unity build")

# project_unity_build(<target>): combines the target's sources when UNITY_BUILD is on. A source
# that includes Xlib compiles on its own: Xlib's macros (KeyPress, Status, None ...) would break
# the sources after it in a unit.
function(project_unity_build target)
    if(NOT UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${UNITY_BUILD_BATCH_SIZE})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
        if(path MATCHES "\\.cpp$" AND EXISTS ${path})
            file(STRINGS ${path} xlib_includes REGEX "#include [<\"](X11/|platform/user/x11_private\\.h|tests/support/x11_outside\\.h)")
            if(xlib_includes)
                set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endif()
    endforeach()
endfunction()
