# embed_resources(<target> <folder>)
#
# Compiles every file under <folder>/<TYPE>/ into <target> as a resource of that type, named by
# the file's name without its extension (upper case; a name of digits only is an integer id).
# TYPE is one of the standard folder names below or any other name (a named type):
#   CURSOR 1, BITMAP 2, ICON 3, STRING 6 (string tables), RCDATA 10 (form descriptions by class
#   name, PNG atlases), GROUP_CURSOR 12, GROUP_ICON 14, HTML 23
# The generated source defines `void RegisterEmbeddedResources_<target>()`, which the library's
# start-up function calls; nothing is registered before main.
#
# The same file runs as the generator script (cmake -P) at build time, so a changed or added
# resource file regenerates the table.

if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*/*)
    list(SORT files)
    set(arrays "")
    set(calls "")
    set(index 0)
    foreach(relative IN LISTS files)
        string(REGEX MATCH "^([^/]+)/([^/]+)$" matched ${relative})
        if(NOT matched)
            continue()  # deeper folders are not resources
        endif()
        set(type ${CMAKE_MATCH_1})
        get_filename_component(name ${CMAKE_MATCH_2} NAME_WE)
        string(TOUPPER ${name} name)
        set(type_ids_CURSOR 1)
        set(type_ids_BITMAP 2)
        set(type_ids_ICON 3)
        set(type_ids_STRING 6)
        set(type_ids_RCDATA 10)
        set(type_ids_GROUP_CURSOR 12)
        set(type_ids_GROUP_ICON 14)
        set(type_ids_HTML 23)
        string(TOUPPER ${type} type_upper)
        if(DEFINED type_ids_${type_upper})
            set(type_arg "IntResource{${type_ids_${type_upper}}}")
        else()
            set(type_arg "\"${type_upper}\"")
        endif()
        if(name MATCHES "^[0-9]+$")
            set(name_arg "IntResource{${name}}")
        else()
            set(name_arg "\"${name}\"")
        endif()
        file(READ ${FOLDER}/${relative} hex HEX)
        string(LENGTH "${hex}" hex_length)
        math(EXPR size "${hex_length} / 2")
        if(size EQUAL 0)
            set(bytes "0")
        else()
            string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
        endif()
        string(APPEND arrays "// ${relative}\nconst std::uint8_t kResource${index}[] = {${bytes}};\n")
        string(APPEND calls "    RegisterResource(${type_arg}, ${name_arg}, std::span<const std::uint8_t>(kResource${index}, ${size}));\n")
        math(EXPR index "${index} + 1")
    endforeach()
    file(WRITE ${OUT}.new
        "// Generated from ${FOLDER} by cmake/EmbedResources.cmake; do not edit.\n"
        "#include \"platform/classes/resources.h\"\n\n#include <cstdint>\n#include <span>\n\n"
        "namespace\n{\n${arrays}}  // namespace\n\n"
        "void RegisterEmbeddedResources_${TARGET_NAME}()\n{\n${calls}}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
    file(REMOVE ${OUT}.new)
    return()
endif()

set(EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(embed_resources target folder)
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${folder}/*)
    set(output ${CMAKE_BINARY_DIR}/embedded_resources/${target}_resources.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DOUT=${output} -DTARGET_NAME=${target}
                -P ${EMBED_RESOURCES_SCRIPT}
        DEPENDS ${inputs} ${EMBED_RESOURCES_SCRIPT}
        COMMENT "Embedding the resources of ${target}"
        VERBATIM)
    # The custom target carries the rule to targets defined in other folders.
    add_custom_target(${target}_embedded_resources DEPENDS ${output})
    add_dependencies(${target} ${target}_embedded_resources)
    target_sources(${target} PRIVATE ${output})
    target_link_libraries(${target} PRIVATE platform_classes)
endfunction()
