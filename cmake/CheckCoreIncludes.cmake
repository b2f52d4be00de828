# Keeps the core library free of the windows: no core file may include a header of Qt Widgets
# or Qt Print Support, nor a header of the windows library. Run as a build step of the core
# (before its files compile, again whenever one of them changes); a forbidden include fails
# the build and names the file, the line and the header.
#
# Included from the top CMakeLists.txt, it defines lorvex_check_core_includes(core windows).
# Run with cmake -P, it does the check itself from the list file written at configure time.

if(NOT CMAKE_SCRIPT_MODE_FILE)
    function(lorvex_check_core_includes core windows)
        get_target_property(core_sources ${core} SOURCES)
        get_target_property(window_sources ${windows} SOURCES)

        # The windows' own headers, by the name an #include uses ("app/Controls.h").
        set(window_headers "")
        foreach(source IN LISTS window_sources)
            if(source MATCHES "\\.h$")
                file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
                list(APPEND window_headers ${name})
            endif()
        endforeach()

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
             "set(core_sources \"${core_sources}\")\n"
             "set(window_headers \"${window_headers}\")\n"
             "set(qt_headers \"${qt_headers}\")\n")
        set(stamp ${CMAKE_BINARY_DIR}/${core}_includes.stamp)
        add_custom_command(
            OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DSTAMP=${stamp}
                    -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            DEPENDS ${core_sources} ${list_file} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            COMMENT "Checking that ${core} includes nothing of the windows"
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
    return()
endif()

cmake_minimum_required(VERSION 3.25)
include(${LIST_FILE})
set(found "")
foreach(source IN LISTS core_sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            continue()
        endif()
        set(header ${CMAKE_MATCH_1})
        if(header IN_LIST qt_headers OR header IN_LIST window_headers)
            string(APPEND found "\n  ${source}: #include ${header}")
        endif()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "A core file includes a header of the windows, of Qt Widgets or of "
                        "Qt Print Support; move the code that needs it to the windows library:"
                        "${found}")
endif()
file(TOUCH ${STAMP})
