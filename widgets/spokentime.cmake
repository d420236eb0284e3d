# The spoken form of a time for screen readers: a pure function on QString,
# kept in its own small library so that the field and the window can use it
# and its table test links nothing else.
include_guard(GLOBAL)

add_library(spokentime STATIC
    "${CMAKE_CURRENT_LIST_DIR}/spokentime.h"
    "${CMAKE_CURRENT_LIST_DIR}/spokentime.cpp")
target_include_directories(spokentime PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(spokentime PUBLIC Qt6::Core)
