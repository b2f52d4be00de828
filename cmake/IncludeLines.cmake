# The include lines of the project's sources, as the checks of what each folder includes read
# them (CheckCoreIncludes.cmake, CheckLayerOrder.cmake).

# lorvex_include_lines(source source_dir out): one element per include line of `source`,
# "number|name|header": the line's number (from 1), the name as written, and the header it
# names as a path from `source_dir`, resolved as the compiler resolves it: a quoted name beside
# the including file first, then from the source folder.
function(lorvex_include_lines source source_dir out)
    get_filename_component(folder ${source} DIRECTORY)
    # One list element a line; the characters that a CMake list treats specially are taken out
    # first (no include line needs them).
    file(READ ${source} text)
    string(REGEX REPLACE "[][;\\|]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(found "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(name ${CMAKE_MATCH_2})
        if(CMAKE_MATCH_1 STREQUAL "\"" AND EXISTS ${folder}/${name})
            cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE full)
            cmake_path(RELATIVE_PATH full BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE header)
        else()
            cmake_path(NORMAL_PATH name OUTPUT_VARIABLE header)
        endif()
        list(APPEND found "${number}|${name}|${header}")
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Splits one element of lorvex_include_lines into the variables number, name and header of the
# caller, and sets `shown` to the failure's line: "  file:line: #include name", the resolved
# header after it where it differs from the name.
macro(lorvex_include_line entry file)
    string(REPLACE "|" ";" _lorvex_parts "${entry}")
    list(GET _lorvex_parts 0 number)
    list(GET _lorvex_parts 1 name)
    list(GET _lorvex_parts 2 header)
    if(header STREQUAL name)
        set(shown "\n  ${file}:${number}: #include ${name}")
    else()
        set(shown "\n  ${file}:${number}: #include ${name} (${header})")
    endif()
endmacro()
