# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files, after its own
# strip: removes the compiler's version notes (.comment) from the programs,
# as Debian's dh_strip does and plain strip does not.

set(_bin "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin")
file(GLOB _programs "${_bin}/*")
if(NOT _programs)
    message(FATAL_ERROR "No programs staged in ${_bin}")
endif()
foreach(_program IN LISTS _programs)
    execute_process(
        COMMAND "${CPACK_OBJCOPY_EXECUTABLE}" --remove-section=.comment "${_program}"
        RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "Cannot remove .comment from ${_program}")
    endif()
endforeach()
