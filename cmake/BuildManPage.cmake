# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds one manual page: cmake -DSOURCE=<page.scd.in> -DOUTPUT=<page.1.gz>
#   -DVERSION=<version> -DEPOCH=<release time> -DSCDOC=<scdoc> -DGZIP=<gzip>
#   -P BuildManPage.cmake

foreach(argument SOURCE OUTPUT VERSION EPOCH SCDOC GZIP)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "BuildManPage.cmake needs -D${argument}=...")
    endif()
endforeach()

get_filename_component(folder "${OUTPUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" roff "${OUTPUT}")
set(PROJECT_VERSION "${VERSION}")
configure_file("${SOURCE}" "${roff}.scd" @ONLY)

# scdoc dates the page by SOURCE_DATE_EPOCH: the release date, not the day
# of the build.
set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
execute_process(COMMAND "${SCDOC}"
    INPUT_FILE "${roff}.scd"
    OUTPUT_VARIABLE page
    ERROR_VARIABLE error
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}: ${error}")
endif()

# scdoc turns hyphenation off before .TH, which switches it on again;
# English hyphenation patterns would break German words wrongly.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" page "${page}")
file(WRITE "${roff}" "${page}")

execute_process(COMMAND "${GZIP}" -9 -n -c
    INPUT_FILE "${roff}"
    OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${roff}")
endif()
