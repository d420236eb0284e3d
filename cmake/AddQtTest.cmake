# SPDX-License-Identifier: GPL-3.0-or-later
# add_qt_test(NAME <name> SOURCES <files...> LIBRARIES <targets...> [GUI])
#
# Builds one QtTest executable and registers it with CTest. GUI tests run on
# Qt's offscreen platform so that they need no display.
function(add_qt_test)
    cmake_parse_arguments(ARG "GUI" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    qt_add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    if(ARG_GUI)
        set_tests_properties(${ARG_NAME} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8")
    endif()
endfunction()
