# What the packages hold beside the program, and how CPack makes them: a
# .deb on Linux; on Windows a folder that runs as it is, zipped, and an
# installer of the same folder.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Convert decimal values to integer fractions")
set(CPACK_PACKAGE_CONTACT "Morvane developers <maintainers@morvane.invalid>")
set(CPACK_STRIP_FILES ON)
# Settings that differ between the generators of one build.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake)
# What the smoke tests check the downloads against.
configure_file(${CMAKE_CURRENT_LIST_DIR}/release-facts.sh.in ${PROJECT_BINARY_DIR}/release-facts.sh @ONLY)

if(WIN32)
    # What Morvane.exe loads, laid out as windeployqt lays it out: Qt and its
    # plugins beside the program, and the compiler's runtime.
    set(shipped_dlls)
    foreach(module Core Gui Widgets)
        install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
        list(APPEND shipped_dlls Qt6${module}.dll)
    endforeach()
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    list(APPEND shipped_dlls platforms/qwindows.dll)
    # Qt 6.7 joined the windowsvista style and the windows11 one in one plugin.
    if(TARGET Qt6::QModernWindowsStylePlugin)
        set(style_plugin QModernWindowsStylePlugin)
    else()
        set(style_plugin QWindowsVistaStylePlugin)
    endif()
    install(FILES $<TARGET_FILE:Qt6::${style_plugin}> DESTINATION styles)
    list(APPEND shipped_dlls styles/$<TARGET_FILE_NAME:Qt6::${style_plugin}>)
    if(MINGW)
        foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
            install(FILES ${dll_path} DESTINATION .)
            list(APPEND shipped_dlls ${dll})
        endforeach()
    endif()
    # Stripped as the program is (cmake --install --strip, CPACK_STRIP_FILES),
    # which CMake does for targets only.
    if(CMAKE_STRIP)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                foreach(dll ${shipped_dlls})
                    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
                endforeach()
            endif()")
    endif()

    # The licences of what is shipped: Qt's from the Qt that was built
    # (scripts/windows-qt.sh puts them there, with where its source is), and
    # on Debian those of the MinGW-w64 runtime.
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    if(EXISTS ${QT6_INSTALL_PREFIX}/licenses)
        install(DIRECTORY ${QT6_INSTALL_PREFIX}/licenses/ DESTINATION licenses/Qt)
    endif()
    foreach(package gcc-mingw-w64-base mingw-w64-common)
        if(MINGW AND EXISTS /usr/share/doc/${package}/copyright)
            install(FILES /usr/share/doc/${package}/copyright
                DESTINATION licenses/MinGW-w64 RENAME ${package}.txt)
        endif()
    endforeach()

    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY Morvane)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Morvane)
    set(CPACK_NSIS_PACKAGE_NAME Morvane)
    set(CPACK_NSIS_INSTALLED_ICON_NAME Morvane.exe)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/window/icons/morvane.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/window/icons/morvane.ico)
    set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
    # The installer's own script (cmake/nsis/NSIS.template.in), and what it
    # says of itself.
    list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
    set(CPACK_MORVANE_VERSION_QUAD ${PROJECT_VERSION}.0)
    set(CPACK_MORVANE_PUBLISHER "${MORVANE_PUBLISHER}")
    set(CPACK_MORVANE_COPYRIGHT "${MORVANE_COPYRIGHT}")
    # NSIS gives the uninstaller the installer's record; its description is
    # then rewritten in place, so the two are of the same length.
    set(CPACK_MORVANE_INSTALLER_DESCRIPTION "Sets up Morvane")
    set(CPACK_MORVANE_UNINSTALLER_DESCRIPTION "Removes Morvane")
    set(CPACK_MORVANE_UNINSTALLER_RECORD ${PROJECT_SOURCE_DIR}/scripts/uninstaller-record.py)
    # Signs Morvane.exe before it is packed, and the installer and its
    # uninstaller as NSIS writes them, when a certificate is given.
    set(CPACK_MORVANE_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh)
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepare-staged-files.cmake)
    if(CMAKE_HOST_UNIX)
        set(CPACK_NSIS_EXECUTABLE ${CMAKE_CURRENT_LIST_DIR}/makensis-amd64.sh)
    endif()
else()
    # The package's version is the changelog's (upstream version and
    # revision), built for one Debian release: 1.0.0-1~deb12u1 on Debian 12,
    # 1.0.0-1~deb13u1 on 13. Each sorts below the next release's and below a
    # package of the same revision made for Debian itself, so a move to the
    # next release upgrades it. Elsewhere (unstable has no number) the
    # version is the changelog's alone.
    file(READ docs/changelog changelog_entries)
    string(REGEX MATCH "^[^ ]+ \\([^)-]+-([^)]+)\\)" top_version "${changelog_entries}")
    set(debian_revision ${CMAKE_MATCH_1})
    string(REGEX MATCH "\n( -- [^\n]*)" signature_line "${changelog_entries}")
    set(changelog_signature ${CMAKE_MATCH_1})
    foreach(field ID VERSION_ID VERSION_CODENAME)
        set(os_${field})
        if(EXISTS /etc/os-release)
            file(STRINGS /etc/os-release line REGEX "^${field}=")
            string(REGEX REPLACE "^[^=]+=\"?([^\"]*)\"?$" "\\1" os_${field} "${line}")
        endif()
    endforeach()
    if(os_ID STREQUAL "debian" AND os_VERSION_ID)
        set(debian_revision "${debian_revision}~deb${os_VERSION_ID}u1")
        # The build's own entry above the changelog's, as Debian's backports
        # record theirs, dated when it is built (SOURCE_DATE_EPOCH, where
        # given).
        string(TIMESTAMP built "%a, %d %b %Y %H:%M:%S +0000" UTC)
        string(REGEX REPLACE "  .*$" "  ${built}" changelog_signature "${changelog_signature}")
        file(WRITE ${PROJECT_BINARY_DIR}/changelog.new "${CPACK_PACKAGE_NAME} (${PROJECT_VERSION}-${debian_revision}) ${os_VERSION_CODENAME}; urgency=medium

  * Built for Debian ${os_VERSION_ID} (${os_VERSION_CODENAME}).

${changelog_signature}

${changelog_entries}")
    else()
        file(WRITE ${PROJECT_BINARY_DIR}/changelog.new "${changelog_entries}")
    endif()
    # Rewritten only when it changes.
    set(changelog ${PROJECT_BINARY_DIR}/changelog.Debian)
    configure_file(${PROJECT_BINARY_DIR}/changelog.new ${changelog} COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/changelog)
    set(CPACK_DEBIAN_PACKAGE_RELEASE ${debian_revision})

    # Debian's documentation of a package: its copyright, and the changelog
    # and the manual page compressed as policy asks (gzip -9, no timestamp).
    set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
    set(compressed)
    configure_file(docs/Morvane.1.in ${PROJECT_BINARY_DIR}/Morvane.1 @ONLY)
    foreach(source ${changelog} ${PROJECT_BINARY_DIR}/Morvane.1)
        cmake_path(GET source FILENAME name)
        set(output ${PROJECT_BINARY_DIR}/${name}.gz)
        add_custom_command(OUTPUT ${output}
            COMMAND gzip -9nc ${source} > ${output}
            DEPENDS ${source} VERBATIM)
        list(APPEND compressed ${output})
    endforeach()
    add_custom_target(compressed_docs ALL DEPENDS ${compressed})
    install(FILES docs/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${package_doc_dir})
    install(FILES ${PROJECT_BINARY_DIR}/Morvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # A stripped program keeps the compilers' notes (.comment), which Debian
    # strips as well.
    if(CMAKE_OBJCOPY AND TARGET Morvane)
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Morvane\" COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endif()

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_DESCRIPTION [[
Morvane turns a decimal number into a fraction of two whole numbers: type
a value and an accuracy into its one window, press Convert, and read a
numerator and a denominator whose quotient lies within the accuracy.

The answer is exact and comes at once for every double, the smallest and
the largest included; results of any size are written in full. Numbers
are read leniently: blanks are dropped, the point is the decimal point and
exponents such as 1e-6 are understood.]])
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    if(MORVANE_HOMEPAGE)
        set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MORVANE_HOMEPAGE}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The labels are laid out for Liberation Sans; other faces cut them.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
endif()

include(CPack)
