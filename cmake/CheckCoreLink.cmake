# Keeps the core library whole on its own: every object file of the core, linked into a program
# with Qt Core, Qt Gui, Qt SQL and libqrencode and nothing else, must find every symbol it uses. A core file that
# calls into the windows library (or anything else the core does not link) fails the build
# here, with the linker's undefined references and a line that says what they mean.
#
# Included from the top CMakeLists.txt, it defines lorvex_check_core_link(core).

function(lorvex_check_core_link core)
    # The core's own link libraries are these and no others: Qt SQL, libqrencode (the payment
    # code's modules) and libqpdf (the e-invoice's PDF finishing) need no widget.
    set(allowed Qt6::Core Qt6::Gui Qt6::Sql PkgConfig::QRENCODE PkgConfig::QPDF)
    get_target_property(libraries ${core} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
        if(NOT library IN_LIST allowed)
            message(FATAL_ERROR "${core} links ${library}; the core may link only ${allowed}")
        endif()
    endforeach()
    set(main ${CMAKE_BINARY_DIR}/${core}_link_check.cpp)
    file(CONFIGURE OUTPUT ${main}
         CONTENT "// Linked with the whole of ${core}, so that each of its symbols is resolved.\n\
int main() { return 0; }\n")
    set(check ${core}_link_check)
    add_executable(${check} ${main})
    # Every object of the archive, not only those that main() needs; the core's own link
    # libraries (Qt Core, Qt Gui, Qt SQL and libqrencode) come with it.
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${core}>")
    set_target_properties(${check} PROPERTIES AUTOMOC OFF
        RULE_LAUNCH_LINK "/bin/sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CoreLinkCheck.sh ${core}")
endfunction()
