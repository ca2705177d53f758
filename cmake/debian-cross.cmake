# Cross-compiles the numeric core and its tests for another of Debian's
# architectures, named by MORVANE_CROSS_ARCH (i386, arm64, s390x, ...), with
# Debian's cross compiler for it (g++-<GNU triplet>), and runs the test
# programs under qemu-user. They are linked statically, so the emulator needs
# no root of the architecture's libraries, and i386 runs on an amd64 machine
# as it is.
if(NOT MORVANE_CROSS_ARCH)
    message(FATAL_ERROR "MORVANE_CROSS_ARCH names no Debian architecture")
endif()
# CMake's own test projects are cross-compiled alike.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE_CROSS_ARCH)
foreach(variable GNU_TYPE GNU_CPU)
    execute_process(COMMAND dpkg-architecture -a${MORVANE_CROSS_ARCH} -qDEB_HOST_${variable}
        OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${GNU_CPU})
set(CMAKE_C_COMPILER ${GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER ${GNU_TYPE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${GNU_TYPE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

include(${CMAKE_CURRENT_LIST_DIR}/host-boost.cmake)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE host_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT (MORVANE_CROSS_ARCH STREQUAL "i386" AND host_arch STREQUAL "amd64"))
    # qemu-user names the CPUs as the kernel does.
    string(REGEX REPLACE "^i.86$" "i386" qemu_cpu ${GNU_CPU})
    string(REPLACE "powerpc64le" "ppc64le" qemu_cpu ${qemu_cpu})
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_cpu})
endif()
