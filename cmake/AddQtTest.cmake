# SPDX-License-Identifier: GPL-3.0-or-later
# add_qt_test(NAME <name> SOURCES <files...> LIBRARIES <targets...> [GUI|DESKTOP])
#
# Builds one QtTest executable and registers it with CTest. GUI tests run on
# Qt's offscreen platform so that they need no display. DESKTOP tests run on
# a private X display with a D-Bus session and the accessibility bus, which
# Qt talks to (tools/test_desktop.py).
function(add_qt_test)
    cmake_parse_arguments(ARG "GUI;DESKTOP" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    qt_add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
    if(ARG_DESKTOP)
        add_test(NAME ${ARG_NAME}
            COMMAND /usr/bin/python3 -B "${PROJECT_SOURCE_DIR}/tools/test_desktop.py"
                    --accessibility-bus -- $<TARGET_FILE:${ARG_NAME}>)
        set_tests_properties(${ARG_NAME} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1;LANG=C.UTF-8;LC_ALL=C.UTF-8"
            TIMEOUT 120
            RESOURCE_LOCK xserver)
        return()
    endif()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    if(ARG_GUI)
        set_tests_properties(${ARG_NAME} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8")
    endif()
endfunction()
