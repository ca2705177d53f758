# Run by CPack before each Windows package is made: signs the program as it
# lies in the staging folder, so that the zip and the installer hold it
# signed.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*Morvane.exe")
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_MORVANE_SIGN_SCRIPT}" "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
