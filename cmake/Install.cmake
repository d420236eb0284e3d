# SPDX-License-Identifier: GPL-3.0-or-later
#
# Install layout for a Linux desktop: the program, its desktop entry, its
# icon in the hicolor theme and its AppStream metainfo, all named after the
# application id so that desktops and software centres find them; the
# manual pages; and the copyright file and changelog that Debian asks of a
# package.

include(GNUInstallDirs)
include(ManPages)

set(STUNDENWANDLER_APP_ID "io.github.stundenwandler.Stundenwandler")
set(_data "${PROJECT_SOURCE_DIR}/data")

if(TARGET stundenwandler)
    # Every library the program needs lives in the system's own folders.
    set_target_properties(stundenwandler PROPERTIES INSTALL_RPATH "")
    install(TARGETS stundenwandler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES "${_data}/${STUNDENWANDLER_APP_ID}.desktop"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${_data}/icons/32x32/stundenwandler.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME ${STUNDENWANDLER_APP_ID}.png)
install(FILES "${_data}/icons/stundenwandler.svg"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${STUNDENWANDLER_APP_ID}.svg)
configure_file("${_data}/${STUNDENWANDLER_APP_ID}.metainfo.xml.in"
    "${PROJECT_BINARY_DIR}/data/${STUNDENWANDLER_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/data/${STUNDENWANDLER_APP_ID}.metainfo.xml"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Named after the package, not the project: GNUInstallDirs' DOCDIR would be
# share/doc/Stundenwandler.
set(_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/stundenwandler")
set(_changelog_gz "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/packaging")
# Compressed as Debian wants it: at most, and without name or time stamp.
# The changelog is a configure dependency (Release), so this runs again
# whenever it changes.
execute_process(COMMAND gzip -9 -n -c
    INPUT_FILE "${STUNDENWANDLER_CHANGELOG}"
    OUTPUT_FILE "${_changelog_gz}"
    RESULT_VARIABLE _gzip_status)
if(NOT _gzip_status EQUAL 0)
    message(FATAL_ERROR "Cannot compress ${STUNDENWANDLER_CHANGELOG}")
endif()
install(FILES "${_changelog_gz}" "${PROJECT_SOURCE_DIR}/packaging/copyright"
    DESTINATION "${_doc_dir}")
