# Read by CPack for each generator in turn.
if(CPACK_GENERATOR STREQUAL "ZIP")
    # One folder, Morvane/, that runs where it is unpacked.
    set(CPACK_PACKAGE_FILE_NAME "Morvane-${CPACK_PACKAGE_VERSION}-win64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /Morvane)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "Morvane-${CPACK_PACKAGE_VERSION}-win64-setup")
elseif(CPACK_GENERATOR STREQUAL "External")
    # Its files as they lie in the install folder (msi/build-msi.cmake).
    set(CPACK_PACKAGE_FILE_NAME "Morvane-${CPACK_PACKAGE_VERSION}-win64")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
