# SPDX-License-Identifier: GPL-3.0-or-later
# The warnings every target of the project is built with; the code is clean
# under them. STUNDENWANDLER_WERROR, which CI turns on, makes them errors.
# Included before any target is made, so that each one gets them.
option(STUNDENWANDLER_WERROR "Treat compiler warnings as errors" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion)
if(STUNDENWANDLER_WERROR)
    add_compile_options(-Werror)
endif()
