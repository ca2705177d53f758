# Run by CPack's External generator on the staged files (the same the zip
# and the installer hold, signed and dated by sign-date-and-list-staged-
# files.cmake): Morvane-<version>-win64.msi, a per-machine Windows Installer
# package made by wixl, with no custom action.
#
# Its codes: the UpgradeCode is Morvane's for good; the ProductCode is
# derived from it and the version, so each version has its own and the
# same version the same; the package code (the summary's revision number)
# from the version and what the package holds. Its dates are the source's
# (SOURCE_DATE_EPOCH), so the same source gives the same bytes.
find_program(wixl wixl REQUIRED)
find_program(msibuild msibuild REQUIRED)
find_program(faketime faketime REQUIRED)

set(upgrade_code "${CPACK_MORVANE_MSI_UPGRADE_CODE}")
string(UUID product_code NAMESPACE "${upgrade_code}" NAME "ProductCode ${CPACK_PACKAGE_VERSION}" TYPE SHA1 UPPER)
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/msi")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# A WiX id of a path: letters, digits, dots and underscores.
function(wix_id path out)
    string(MAKE_C_IDENTIFIER "${path}" id)
    set(${out} "f_${id}" PARENT_SCOPE)
endfunction()
function(xml_escaped text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The folder tree of the staged files, each file a component of its own
# with the file as its key path (wixl derives each component's code from
# its path, the same in every build).
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
list(SORT files)
set(components "")
function(folder_xml folder indent out)
    set(xml "")
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${staged}/${folder}" "${staged}/${folder}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(folder STREQUAL "")
            set(path "${child}")
        else()
            set(path "${folder}/${child}")
        endif()
        wix_id("${path}" id)
        if(IS_DIRECTORY "${staged}/${path}")
            folder_xml("${path}" "${indent}  " inner)
            string(APPEND xml "${indent}<Directory Id=\"d${id}\" Name=\"${child}\">\n${inner}${indent}</Directory>\n")
        else()
            # wixl reads files by paths relative to its folder alone.
            file(RELATIVE_PATH source "${work}" "${staged}/${path}")
            string(APPEND xml "${indent}<Component Id=\"c${id}\" Guid=\"*\" Win64=\"yes\">\n"
                              "${indent}  <File Id=\"${id}\" Name=\"${child}\" Source=\"${source}\" KeyPath=\"yes\"/>\n"
                              "${indent}</Component>\n")
            set_property(GLOBAL APPEND PROPERTY morvane_msi_components "c${id}")
        endif()
    endforeach()
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
folder_xml("" "          " tree)
get_property(components GLOBAL PROPERTY morvane_msi_components)
set(component_refs "")
foreach(component IN LISTS components ITEMS install_folder shortcut)
    string(APPEND component_refs "      <ComponentRef Id=\"${component}\"/>\n")
endforeach()

file(COPY_FILE "${CPACK_MORVANE_ICON}" "${work}/morvane.ico")
set(setup_entry "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
xml_escaped("${CPACK_MORVANE_PUBLISHER}" publisher)
xml_escaped("${CPACK_MORVANE_COMMENT}" comment)
set(help_link "")
if(CPACK_MORVANE_HOMEPAGE)
    xml_escaped("${CPACK_MORVANE_HOMEPAGE}" homepage)
    set(help_link "    <Property Id=\"ARPHELPLINK\" Value=\"${homepage}\"/>\n")
endif()
file(WRITE "${work}/morvane.wxs" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"{${product_code}}\" Name=\"Morvane\" Language=\"1033\" Version=\"${CPACK_PACKAGE_VERSION}\"
           Manufacturer=\"${publisher}\" UpgradeCode=\"{${upgrade_code}}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Description=\"Morvane ${CPACK_PACKAGE_VERSION}\" Comments=\"${comment}\"/>
    <Media Id=\"1\" Cabinet=\"morvane.cab\" EmbedCab=\"yes\"/>
    <MajorUpgrade DowngradeErrorMessage=\"A newer version of Morvane is installed already. Uninstall it first to install this one.\"/>
    <Icon Id=\"morvane.ico\" SourceFile=\"morvane.ico\"/>
    <Property Id=\"ARPPRODUCTICON\" Value=\"morvane.ico\"/>
    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>
    <Property Id=\"WINDOWS_MAJOR_VERSION\">
      <RegistrySearch Id=\"WindowsMajorVersion\" Root=\"HKLM\" Key=\"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\"
                      Name=\"CurrentMajorVersionNumber\" Type=\"raw\" Win64=\"yes\"/>
    </Property>
${help_link}    <!-- An install by the setup program, for everyone or for the user who
         runs this: its Apps entry (one install of Morvane to a machine). -->
    <Property Id=\"SETUP_FOR_EVERYONE\">
      <RegistrySearch Id=\"SetupForEveryone\" Root=\"HKLM\" Key=\"${setup_entry}\" Name=\"UninstallString\"
                      Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <Property Id=\"SETUP_FOR_USER\">
      <RegistrySearch Id=\"SetupForUser\" Root=\"HKCU\" Key=\"${setup_entry}\" Name=\"UninstallString\"
                      Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <!-- The folder it was installed in, once it is: its upgrade, repair
         and removal take it from there, whatever INSTALLDIR is given. -->
    <Property Id=\"INSTALLDIR\">
      <RegistrySearch Id=\"InstalledFolder\" Root=\"HKLM\" Key=\"Software\\Morvane\\MSI\" Name=\"InstallDir\"
                      Type=\"raw\" Win64=\"yes\"/>
    </Property>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"ProgramFiles64Folder\">
        <Directory Id=\"INSTALLDIR\" Name=\"Morvane\">
${tree}          <Component Id=\"install_folder\" Guid=\"*\" Win64=\"yes\">
            <RegistryValue Root=\"HKLM\" Key=\"Software\\Morvane\\MSI\" Name=\"InstallDir\" Type=\"string\"
                           Value=\"[INSTALLDIR]\" KeyPath=\"yes\"/>
          </Component>
        </Directory>
      </Directory>
      <Directory Id=\"ProgramMenuFolder\">
        <!-- A shortcut's component has a key of the user's as its key path,
             as Windows' validation asks (ICE38, ICE43). -->
        <Component Id=\"shortcut\" Guid=\"*\" Win64=\"yes\">
          <Shortcut Id=\"MorvaneShortcut\" Name=\"Morvane\" Description=\"${comment}\"
                    Target=\"[INSTALLDIR]Morvane.exe\" WorkingDirectory=\"INSTALLDIR\"/>
          <RegistryValue Root=\"HKCU\" Key=\"Software\\Morvane\\MSI\" Name=\"Shortcut\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>
        </Component>
      </Directory>
    </Directory>
    <Feature Id=\"Morvane\" Title=\"Morvane\" Level=\"1\" Absent=\"disallow\">
${component_refs}    </Feature>
  </Product>
</Wix>
")

set(msi "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
file(REMOVE "${msi}")
# wixl dates the summary with the clock: the source's date, held still.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(epoch 0)
endif()
execute_process(COMMAND date -u -d "@${epoch}" "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE frozen
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(at_source_date "${faketime}" -f "${frozen}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${at_source_date} "${wixl}" --arch x64 -o "${msi}" "${work}/morvane.wxs"
                WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)

# What wixl does not write: the launch conditions (no install by the setup
# program; 64-bit Windows 10 or later: Windows Installer tells Windows 10 and 11 the VersionNT and build
# of 8.1, 603 and 9600; their registry has a major version number, 10, which
# 8.1's lacks), and the package code.
file(SHA256 "${work}/morvane.wxs" described)
set(held "")
foreach(file IN LISTS files)
    file(SHA256 "${staged}/${file}" sum)
    string(APPEND held "${file} ${sum}\n")
endforeach()
string(SHA256 held "${held}")
string(UUID package_code NAMESPACE "${upgrade_code}" NAME "Package ${CPACK_PACKAGE_VERSION} ${described} ${held}" TYPE SHA1 UPPER)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${at_source_date} "${msibuild}" "${msi}"
                        -q "INSERT INTO `LaunchCondition` (`Condition`, `Description`) VALUES ('Installed OR (VersionNT64 >= 603 AND WINDOWS_MAJOR_VERSION >= \"#10\")', 'Morvane needs 64-bit Windows 10 or later.')"
                        -q "INSERT INTO `LaunchCondition` (`Condition`, `Description`) VALUES ('Installed OR NOT (SETUP_FOR_EVERYONE OR SETUP_FOR_USER)', 'Morvane is installed already by its setup program. Uninstall it in Settings, Apps first, then install this package.')"
                        -s "Morvane ${CPACK_PACKAGE_VERSION}" "${CPACK_MORVANE_PUBLISHER}" "x64;1033" "{${package_code}}"
                COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND "${CPACK_MORVANE_SIGN_SCRIPT}" "${msi}" COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
