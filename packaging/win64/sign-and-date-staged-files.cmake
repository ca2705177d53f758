# Run by CPack before each Windows package is made, on the files as they lie
# in the staging folder: signs every program and library, so that the zip
# and the installer hold them signed (those who allow software by publisher
# then need no list of hashes), and dates every file at the source's date
# (SOURCE_DATE_EPOCH), so that both packages are the same bytes from the same
# source.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll")
list(SORT programs)
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_MORVANE_SIGN_SCRIPT}" "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec
                            touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
