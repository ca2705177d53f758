# Run by CPack before each Windows package is made, on the files as they lie
# in the staging folder: signs every program and library, so that the zip
# and the installer hold them signed (those who allow software by publisher
# then need no list of hashes), and dates every file at the source's date
# (SOURCE_DATE_EPOCH), so that both packages are the same bytes from the same
# source. For the installer it then lists them (staged-files.nsh beside its
# script): what it writes, checks, sets aside and removes is exactly these.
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

if(CPACK_GENERATOR STREQUAL "NSIS")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
         "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
         "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
    set(paths_FILE ${files})
    set(paths_FOLDER ${entries})
    list(REMOVE_ITEM paths_FOLDER ${files})
    list(SORT paths_FILE)
    # Deepest first, so that each is empty by the time it is removed.
    list(SORT paths_FOLDER ORDER DESCENDING)
    set(text "; Morvane's files and folders as the installer holds them, each\n; relative to the install folder (written when the installer is made).\n")
    foreach(kind FILE FOLDER)
        string(APPEND text "!macro FOR_EACH_STAGED_${kind} MACRO\n")
        foreach(path IN LISTS paths_${kind})
            string(REPLACE "/" "\\" path "${path}")
            string(APPEND text "  !insertmacro \${MACRO} \"${path}\"\n")
        endforeach()
        string(APPEND text "!macroend\n")
    endforeach()
    file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/staged-files.nsh" "${text}")
endif()
