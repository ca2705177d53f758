# Run by CPack after each Windows package is made: packs the zip's entries
# again with 7-Zip's deflate encoder (advzip), which holds the same files in
# the same standard zip some 4 % smaller than CPack's zlib does. Its entries,
# their order and their dates stay as they were, so the zip is still the
# same bytes from the same source.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        find_program(advzip advzip REQUIRED)
        execute_process(COMMAND "${advzip}" --quiet --recompress -2 "${package}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
