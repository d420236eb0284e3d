# SPDX-License-Identifier: GPL-3.0-or-later
#
# The release that this tree builds. Its version is the project's VERSION;
# packaging/changelog records every release in Debian's format, and its
# newest entry must name that version, so that a new version cannot go out
# without its entry. The date of that entry is the release date, written into
# the AppStream metainfo and the manual pages.
#
# Sets STUNDENWANDLER_RELEASE_EPOCH (seconds since 1970, UTC) and
# STUNDENWANDLER_RELEASE_DATE (YYYY-MM-DD).

find_program(DPKG_PARSECHANGELOG_EXECUTABLE dpkg-parsechangelog REQUIRED)

set(STUNDENWANDLER_CHANGELOG "${PROJECT_SOURCE_DIR}/packaging/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${STUNDENWANDLER_CHANGELOG}")

function(_stundenwandler_changelog_field field out)
    execute_process(
        COMMAND "${DPKG_PARSECHANGELOG_EXECUTABLE}" -l "${STUNDENWANDLER_CHANGELOG}" -S ${field}
        OUTPUT_VARIABLE value
        ERROR_VARIABLE error
        RESULT_VARIABLE status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR value STREQUAL "")
        message(FATAL_ERROR "Cannot read ${field} from ${STUNDENWANDLER_CHANGELOG}: ${error}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

_stundenwandler_changelog_field(Version _changelog_version)
if(NOT _changelog_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR
        "The newest entry of ${STUNDENWANDLER_CHANGELOG} is for ${_changelog_version}, "
        "the project is version ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} "
        "(dch -v ${PROJECT_VERSION} -c packaging/changelog).")
endif()

_stundenwandler_changelog_field(Timestamp STUNDENWANDLER_RELEASE_EPOCH)

# string(TIMESTAMP) gives the time in SOURCE_DATE_EPOCH when it is set.
set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${STUNDENWANDLER_RELEASE_EPOCH}")
string(TIMESTAMP STUNDENWANDLER_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
