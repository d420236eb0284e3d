# SPDX-License-Identifier: GPL-3.0-or-later
#
# The manual pages. Their sources are scdoc(5) files in docs/man; the build
# fills in the version, turns them into roff with scdoc and compresses them
# as Debian wants them. The English page goes to man1, the German one to
# de/man1, where man finds it for German users.

find_program(SCDOC_EXECUTABLE scdoc REQUIRED)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

set(_man_sources "${PROJECT_SOURCE_DIR}/docs/man")
set(_man_build "${PROJECT_BINARY_DIR}/man")

# stundenwandler_man_page(<source> <folder under share/man>)
function(stundenwandler_man_page source folder)
    set(output "${_man_build}/${folder}/stundenwandler.1.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}"
            "-DSOURCE=${_man_sources}/${source}"
            "-DOUTPUT=${output}"
            "-DVERSION=${PROJECT_VERSION}"
            "-DEPOCH=${STUNDENWANDLER_RELEASE_EPOCH}"
            "-DSCDOC=${SCDOC_EXECUTABLE}"
            "-DGZIP=${GZIP_EXECUTABLE}"
            -P "${PROJECT_SOURCE_DIR}/cmake/BuildManPage.cmake"
        DEPENDS "${_man_sources}/${source}" "${PROJECT_SOURCE_DIR}/cmake/BuildManPage.cmake"
        COMMENT "Manual page ${folder}/stundenwandler.1"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY STUNDENWANDLER_MAN_PAGES "${output}")
    install(FILES "${output}" DESTINATION "${CMAKE_INSTALL_MANDIR}/${folder}")
endfunction()

stundenwandler_man_page(stundenwandler.1.scd.in man1)
stundenwandler_man_page(stundenwandler.de.1.scd.in de/man1)

get_property(_man_pages GLOBAL PROPERTY STUNDENWANDLER_MAN_PAGES)
add_custom_target(man_pages ALL DEPENDS ${_man_pages})
