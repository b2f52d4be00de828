# Keeps the folders depending one way. The folders are layers in this order:
#
#   app < settings < print < invoice < records
#
# A file includes only headers of its own folder or of a folder before it, and within a folder
# a core file includes nothing under ui/ (a ui/ file may include its folder's core). The
# composition root, which opens every window, may include every folder: app/main.cpp, the forms
# registry app/ui/Forms, the start-up app/ui/Startup and the main menu app/ui/frmSplash. An
# include is resolved as the compiler resolves it, beside the including file first, then from
# the source folder; headers outside the five folders (Qt, the standard library) do not count.
#
# Included from the top CMakeLists.txt, it defines lorvex_check_layer_order(targets...), which
# checks every source of those targets at configure time (failing the configuration and naming
# file:line and the header) and again as a build step whenever one of them changes, and
# lorvex_test_layer_order(), the CTest probes of cmake/probe/layers. Run with cmake -P, it does
# the check itself from a list file.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/IncludeLines.cmake)

set(LORVEX_LAYERS app settings print invoice records)
set(LORVEX_COMPOSITION_ROOT
    app/main.cpp app/ui/Forms.cpp app/ui/Forms.h app/ui/Startup.cpp app/ui/Startup.h
    app/ui/frmSplash.cpp app/ui/frmSplash.h)
# Includes that run against the order on purpose, as "file>header"; docs/architecture.md says
# why each stays ("Layers").
set(LORVEX_LAYER_EXCEPTIONS
    # The counter never hands out a number that the kept invoices already hold.
    "invoice/InvoiceCounter.cpp>records/InvoiceJournal.h"
    # The customer window offers the customers remembered from earlier prints.
    "invoice/ui/frmShell.h>records/CustomerRecords.h")

# The layer of a path from the source folder: its folder's place in LORVEX_LAYERS times two, plus
# one under ui/; -1 outside the five folders.
function(lorvex_layer_of path out)
    set(rank -1)
    if(path MATCHES "^([^/]+)/")
        list(FIND LORVEX_LAYERS ${CMAKE_MATCH_1} folder)
        if(folder GREATER_EQUAL 0)
            math(EXPR rank "${folder} * 2")
            if(path MATCHES "^[^/]+/ui/")
                math(EXPR rank "${rank} + 1")
            endif()
        endif()
    endif()
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Every include of `sources` (absolute paths below source_dir) that runs against the order, one
# "  file:line: #include name (header)" line each.
function(lorvex_layer_order_violations source_dir sources root exceptions out)
    set(found "")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH file ${source_dir} ${source})
        if(file IN_LIST root)
            continue()
        endif()
        lorvex_layer_of(${file} own)
        if(own LESS 0)
            continue()
        endif()
        lorvex_include_lines(${source} ${source_dir} includes)
        foreach(entry IN LISTS includes)
            lorvex_include_line("${entry}" ${file})
            lorvex_layer_of(${header} theirs)
            # A later folder, or the windows of the own folder from its core.
            math(EXPR own_folder "${own} / 2")
            math(EXPR their_folder "${theirs} / 2")
            math(EXPR own_core "${own_folder} * 2")
            if(theirs GREATER own AND (their_folder GREATER own_folder OR own EQUAL own_core)
               AND NOT "${file}>${header}" IN_LIST exceptions)
                string(APPEND found "${shown}")
            endif()
        endforeach()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(lorvex_layer_order_fail found)
    string(REPLACE ";" " < " order "${LORVEX_LAYERS}")
    message(FATAL_ERROR "A file includes only its own folder or folders before it (${order}), "
                        "and a core file nothing under ui/; move the code that crosses into the "
                        "folder where it belongs:"
                        "${found}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    include(${LIST_FILE})
    lorvex_layer_order_violations(${source_dir} "${sources}" "${root}" "${exceptions}" found)
    if(found)
        lorvex_layer_order_fail("${found}")
    endif()
    if(STAMP)
        file(TOUCH ${STAMP})
    endif()
    return()
endif()

function(lorvex_check_layer_order)
    set(sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
    foreach(target IN LISTS ARGN)
        get_target_property(target_sources ${target} SOURCES)
        list(APPEND sources ${target_sources})
    endforeach()
    list(REMOVE_DUPLICATES sources)
    lorvex_layer_order_violations(${CMAKE_SOURCE_DIR} "${sources}" "${LORVEX_COMPOSITION_ROOT}"
                                  "${LORVEX_LAYER_EXCEPTIONS}" found)
    if(found)
        lorvex_layer_order_fail("${found}")
    endif()
    # Again with every build, so that an include added after the configuration is caught too.
    set(list_file ${CMAKE_BINARY_DIR}/layer_order.cmake)
    file(WRITE ${list_file}
         "set(source_dir \"${CMAKE_SOURCE_DIR}\")\n"
         "set(sources \"${sources}\")\n"
         "set(root \"${LORVEX_COMPOSITION_ROOT}\")\n"
         "set(exceptions \"${LORVEX_LAYER_EXCEPTIONS}\")\n")
    set(stamp ${CMAKE_BINARY_DIR}/layer_order.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DSTAMP=${stamp}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        DEPENDS ${sources} ${list_file} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        COMMENT "Checking that every folder includes only itself and the folders before it"
        VERBATIM)
    add_custom_target(lorvex_layer_order DEPENDS ${stamp})
    foreach(target IN LISTS ARGN)
        add_dependencies(${target} lorvex_layer_order)
    endforeach()
endfunction()

# Tests of the check itself on the probe in cmake/probe/layers: includes of a later folder (by
# its name from the source folder and by a path beside the file) and of the own folder's ui/
# from its core each fail with the file and the line; includes of earlier folders, of the own
# folder's core from its ui/, and anything from the composition root pass.
function(lorvex_test_layer_order)
    set(probe ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/probe/layers)
    foreach(case Against Clean)
        set(list_file ${CMAKE_BINARY_DIR}/layer_order_probe_${case}.cmake)
        if(case STREQUAL Against)
            set(sources "${probe}/settings/Against.cpp;${probe}/print/Beside.cpp;${probe}/records/Core.cpp")
        else()
            set(sources "${probe}/records/Clean.cpp;${probe}/records/ui/Window.h;${probe}/app/main.cpp")
        endif()
        file(WRITE ${list_file}
             "set(source_dir \"${probe}\")\n"
             "set(sources \"${sources}\")\n"
             "set(root \"app/main.cpp\")\n"
             "set(exceptions \"\")\n")
        add_test(NAME layer_order_${case}
                 COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file}
                         -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    endforeach()
    set_tests_properties(layer_order_Against PROPERTIES PASS_REGULAR_EXPRESSION
        "settings/Against.cpp:3: #include invoice/Later.h\n +print/Beside.cpp:4: #include ../records/Last.h \\(records/Last.h\\)\n +records/Core.cpp:3: #include ui/Window.h \\(records/ui/Window.h\\)\n")
endfunction()
