# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, and runs the
# test programs under Wine, with the MinGW runtime's DLLs and Qt's on
# Wine's search path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX-threads variant: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# A Qt for Windows built with this toolchain (tools/windows-qt.sh), if any.
if(MORVANE_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH "${MORVANE_WINDOWS_QT}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Boost is header-only: the cross compiler takes Debian's headers from a
# folder that holds them alone (-I/usr/include would bring in the host's C
# library), found as Boost's CMake package by CMake 3.25 and 3.31 alike.
set(host_boost ${CMAKE_BINARY_DIR}/host-boost)
if(EXISTS /usr/include/boost/version.hpp AND NOT EXISTS ${host_boost}/BoostConfig.cmake)
    file(STRINGS /usr/include/boost/version.hpp boost_version REGEX "^#define BOOST_VERSION [0-9]+$")
    string(REGEX REPLACE "^.* ([0-9]+)$" "\\1" boost_version "${boost_version}")
    math(EXPR major "${boost_version} / 100000")
    math(EXPR minor "${boost_version} / 100 % 1000")
    math(EXPR patch "${boost_version} % 100")
    file(MAKE_DIRECTORY ${host_boost}/include)
    file(CREATE_LINK /usr/include/boost ${host_boost}/include/boost SYMBOLIC)
    file(WRITE ${host_boost}/BoostConfigVersion.cmake "set(PACKAGE_VERSION ${major}.${minor}.${patch})
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
    if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
        set(PACKAGE_VERSION_EXACT TRUE)
    endif()
endif()
")
    file(WRITE ${host_boost}/BoostConfig.cmake "if(NOT TARGET Boost::headers)
    add_library(Boost::headers INTERFACE IMPORTED)
    set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_boost}/include)
endif()
set(Boost_INCLUDE_DIRS ${host_boost}/include)
")
endif()
set(Boost_DIR ${host_boost} CACHE PATH "Boost's headers for the cross compiler")

# The tests run their programs under Wine (tools/wine-prefix.sh), in the
# build's own prefix unless WINEPREFIX names another, with the DLLs they load
# on WINEPATH: the compiler's runtime, MinGW-w64's own libraries and Qt's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(runtime "${runtime}" DIRECTORY)
set(wine_path "Z:${MORVANE_WINDOWS_QT}/bin;Z:${runtime};Z:/usr/x86_64-w64-mingw32/lib")
string(REPLACE "/" "\\" wine_path "${wine_path}")
get_filename_component(run_under_wine ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-prefix.sh ABSOLUTE)
file(WRITE ${CMAKE_BINARY_DIR}/run-under-wine.sh "#!/bin/sh
export WINEPATH='${wine_path}' WINEPREFIX=\"\${WINEPREFIX:-${CMAKE_BINARY_DIR}/wine}\"
exec bash '${run_under_wine}' run \"$@\"
")
file(CHMOD ${CMAKE_BINARY_DIR}/run-under-wine.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/run-under-wine.sh)
