# Cross-compiles for 64-bit Windows with Debian's MinGW-w64, and runs the
# test programs under Wine (build-windows/wine-step.sh). Every program is
# linked statically, with the MinGW runtime and Qt inside: no DLL is looked
# for on Wine's search path.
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

include(${CMAKE_CURRENT_LIST_DIR}/host-boost.cmake)

# The tests run their programs under Wine, in the build's own prefix
# unless WINEPREFIX names another; every program links Qt and the
# compiler's runtime statically, and loads Windows' DLLs alone.
# build-windows/wine-step.sh takes tools/wine-step.sh's steps (start, run,
# end) there.
get_filename_component(wine_step_script ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-step.sh ABSOLUTE)
set(MORVANE_WINE_STEP ${CMAKE_BINARY_DIR}/wine-step.sh)
file(WRITE ${MORVANE_WINE_STEP} "#!/bin/sh
export WINEPREFIX=\"\${WINEPREFIX:-${CMAKE_BINARY_DIR}/wine}\"
exec bash '${wine_step_script}' \"$@\"
")
file(CHMOD ${MORVANE_WINE_STEP} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVANE_WINE_STEP} run)
