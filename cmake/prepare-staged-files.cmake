# Run by CPack before each Windows package is made, on the files as they lie
# in the staging folder: signs the program, so that the zip and the installer
# hold it signed, and dates every file at the source's date
# (SOURCE_DATE_EPOCH), so that both packages are the same bytes from the same
# source.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*Morvane.exe")
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_MORVANE_SIGN_SCRIPT}" "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec
                            touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
