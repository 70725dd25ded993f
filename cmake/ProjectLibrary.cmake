# project_library(<target> [DEPENDS <targets...>])
# Builds every .cpp of the calling folder (not its subfolders) into one static library.
# Files are globbed so that adding a source never means editing a shared list.
function(project_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    project_precompiled_headers(${target})
    set_property(GLOBAL APPEND PROPERTY PROJECT_LIBRARIES ${target})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL PROPERTY PROJECT_LIBRARY_FOLDER_${target} ${folder})
endfunction()
