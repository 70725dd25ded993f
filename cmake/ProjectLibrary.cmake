# project_library(<target> [DEPENDS <targets...>])
# Builds every .cpp of the calling folder (not its subfolders) into one library: static, or shared
# in the sanitized build (PROJECT_LIBRARY_TYPE).
# Files are globbed so that adding a source never means editing a shared list.
function(project_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} ${PROJECT_LIBRARY_TYPE} ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    if(PROJECT_LIBRARY_TYPE STREQUAL "SHARED")
        # Programs on a shared library link its private dependencies too, as they would on a static
        # one: tests and benchmarks call X11, Cairo or zlib themselves to check what it did.
        foreach(dependency IN LISTS ARG_PRIVATE_DEPENDS)
            target_link_libraries(${target} INTERFACE "$<LINK_ONLY:${dependency}>")
        endforeach()
    endif()
    target_compile_options(${target} PRIVATE ${PROJECT_FUZZ_INSTRUMENTATION})
    project_precompiled_headers(${target})
    project_unity_build(${target})
    set_property(GLOBAL APPEND PROPERTY PROJECT_LIBRARIES ${target})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL PROPERTY PROJECT_LIBRARY_FOLDER_${target} ${folder})
endfunction()
