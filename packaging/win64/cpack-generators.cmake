# Read by CPack for each generator in turn: the file name of the download
# it makes (MORVANE_WINDOWS_DOWNLOADS), without the extension the generator
# adds (.tar.xz a tar's), of the version CPack is given.
foreach(download IN LISTS CPACK_MORVANE_WINDOWS_DOWNLOADS)
    string(REPLACE "|" ";" fields "${download}")
    list(GET fields 1 generator)
    list(GET fields 2 file)
    if(generator STREQUAL CPACK_GENERATOR)
        string(REPLACE "<version>" "${CPACK_PACKAGE_VERSION}" file "${file}")
        string(REGEX REPLACE "\\.(tar\\.)?[^.]+$" "" CPACK_PACKAGE_FILE_NAME "${file}")
    endif()
endforeach()
if(CPACK_GENERATOR STREQUAL "ZIP")
    # One folder, Morvane/, that runs where it is unpacked.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /Morvane)
elseif(CPACK_GENERATOR STREQUAL "External")
    # Its files as they lie in the install folder (msi/build-msi.cmake).
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
