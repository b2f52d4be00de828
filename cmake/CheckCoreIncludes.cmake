# Keeps the core library free of the windows. Each subsystem folder keeps its core files and
# puts its window files in a ui/ subfolder (app/ui/, settings/ui/, print/ui/, invoice/ui/,
# records/ui/), and the rule is: a core file never includes anything under ui/, nor a header of
# Qt Widgets or of Qt Print Support. An include is resolved as the compiler resolves it, beside
# the including file first ("ui/frmInvoice.h" in invoice/), then from the source folder
# ("invoice/ui/frmInvoice.h").
# At configure time every file of the windows library must lie under a ui/ folder and no core
# file may; then, as a build step of the core (before its files compile, again whenever one of
# them changes), a forbidden include fails the build and names the file, the line and the
# header.
#
# Included from the top CMakeLists.txt, it defines lorvex_check_core_includes(core windows).
# Run with cmake -P, it does the check itself from the list file written at configure time.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    function(lorvex_check_core_includes core windows)
        get_target_property(core_sources ${core} SOURCES)
        get_target_property(window_sources ${windows} SOURCES)

        # The layer shows in the tree: window files under ui/, core files outside it.
        set(misplaced "")
        foreach(source IN LISTS window_sources)
            file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
            if(NOT name MATCHES "(^|/)ui/")
                string(APPEND misplaced "\n  ${name} (of ${windows}) belongs under a ui/ folder")
            endif()
        endforeach()
        foreach(source IN LISTS core_sources)
            file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
            if(name MATCHES "(^|/)ui/")
                string(APPEND misplaced "\n  ${name} (of ${core}) must not lie under a ui/ folder")
            endif()
        endforeach()
        if(misplaced)
            message(FATAL_ERROR "Window files live in a ui/ folder, core files outside one:"
                                "${misplaced}")
        endif()

        # Every header of the two Qt modules, by its own name ("QWidget", "qprinter.h") and
        # with its module ("QtWidgets/QWidget"); a name that Qt Core or Qt Gui also has
        # (Qt 6 keeps forwarding headers such as qaction.h in QtWidgets) is allowed.
        set(qt_headers "")
        foreach(module Widgets PrintSupport)
            get_target_property(module_dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
            foreach(dir IN LISTS module_dirs)
                if(NOT dir MATCHES "/Qt${module}$")
                    continue()
                endif()
                get_filename_component(root ${dir} DIRECTORY)
                file(GLOB headers RELATIVE ${dir} ${dir}/*)
                foreach(header IN LISTS headers)
                    if(IS_DIRECTORY ${dir}/${header} OR EXISTS ${root}/QtGui/${header}
                       OR EXISTS ${root}/QtCore/${header})
                        continue()
                    endif()
                    list(APPEND qt_headers ${header} Qt${module}/${header})
                endforeach()
                list(APPEND qt_headers Qt${module})
            endforeach()
        endforeach()
        if(NOT qt_headers)
            message(FATAL_ERROR "The headers of Qt Widgets and Qt Print Support were not found")
        endif()

        set(list_file ${CMAKE_BINARY_DIR}/${core}_includes.cmake)
        file(WRITE ${list_file}
             "set(source_dir \"${CMAKE_SOURCE_DIR}\")\n"
             "set(core_sources \"${core_sources}\")\n"
             "set(qt_headers \"${qt_headers}\")\n")
        set(stamp ${CMAKE_BINARY_DIR}/${core}_includes.stamp)
        add_custom_command(
            OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DSTAMP=${stamp}
                    -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            DEPENDS ${core_sources} ${list_file} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            COMMENT "Checking that ${core} includes nothing under ui/ and no header of the windows' Qt modules"
            VERBATIM)
        add_custom_target(${core}_includes DEPENDS ${stamp})
        add_dependencies(${core} ${core}_includes)
        # The core links neither module itself.
        get_target_property(core_links ${core} LINK_LIBRARIES)
        foreach(forbidden Qt6::Widgets Qt6::PrintSupport ${windows})
            if(forbidden IN_LIST core_links)
                message(FATAL_ERROR "${core} must not link ${forbidden}")
            endif()
        endforeach()
    endfunction()

    # Tests of the check itself on the probe in cmake/probe: a header under ui/ included from
    # beside the core file, one named from the source folder and a Qt Widgets header each fail
    # with the file and the line; a clean file passes.
    function(lorvex_test_core_includes)
        set(probe ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/probe)
        foreach(case Beside Named Clean)
            set(list_file ${CMAKE_BINARY_DIR}/core_includes_probe_${case}.cmake)
            file(WRITE ${list_file}
                 "set(source_dir \"${probe}\")\n"
                 "set(core_sources \"${probe}/invoice/${case}.cpp;${probe}/invoice/Core.h\")\n"
                 "set(qt_headers \"QWidget;QtWidgets/QWidget\")\n")
            add_test(NAME core_includes_${case}
                     COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file}
                             -DSTAMP=${CMAKE_BINARY_DIR}/core_includes_probe_${case}.stamp
                             -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
        endforeach()
        set_tests_properties(core_includes_Beside PROPERTIES PASS_REGULAR_EXPRESSION
            "invoice/Beside.cpp:5: #include ui/Window.h \\(invoice/ui/Window.h\\)")
        set_tests_properties(core_includes_Named PROPERTIES PASS_REGULAR_EXPRESSION
            "invoice/Named.cpp:2: #include invoice/ui/Window.h\n +invoice/Named.cpp:3: #include QWidget")
    endfunction()
    return()
endif()

cmake_minimum_required(VERSION 3.25)
include(${LIST_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/IncludeLines.cmake)

set(found "")
foreach(source IN LISTS core_sources)
    file(RELATIVE_PATH file ${source_dir} ${source})
    lorvex_include_lines(${source} ${source_dir} includes)
    foreach(entry IN LISTS includes)
        lorvex_include_line("${entry}" ${file})
        if(name IN_LIST qt_headers OR header MATCHES "(^|/)ui/")
            string(APPEND found "${shown}")
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "A core file never includes anything under ui/ (the windows), nor a header "
                        "of Qt Widgets or of Qt Print Support; move the code that needs it into "
                        "a ui/ folder:"
                        "${found}")
endif()
file(TOUCH ${STAMP})
