; Uninstall.exe, the program the Apps entry names: runs Morvane's
; uninstaller (kept beside it as UNINSTALLER_DATA) from a copy in a folder
; of its own under %TEMP%, so that the whole install folder can go, waits
; for it, and ends with its exit code. An uninstaller as NSIS writes it
; starts such a copy and ends at once, before anything is removed, so that
; whoever runs it and waits learns nothing.
;
; Made by the installer's script (its !system line), which gives PRODUCT,
; VERSION, VERSION_QUAD, PUBLISHER, COPYRIGHT, DESCRIPTION, ICON, OUT,
; SIGN_SCRIPT, UNINSTALLER and UNINSTALLER_DATA.

  Unicode true
  SilentInstall silent
  RequestExecutionLevel user
  ManifestDPIAware true
  SetCompressor zlib

  Name "${PRODUCT}"
  Icon "${ICON}"
  OutFile "${OUT}"

  VIProductVersion "${VERSION_QUAD}"
  VIFileVersion "${VERSION_QUAD}"
  VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
  VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
  VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=1033 "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=1033 "OriginalFilename" "${UNINSTALLER}"
  VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
  !finalize '"${SIGN_SCRIPT}" "%1"'

  !include FileFunc.nsh
  !include LogicLib.nsh

; What the uninstaller ends with when it cannot be started at all.
!define EXIT_FAILED 2

Section
  ${GetParameters} $R0
  StrCpy $R1 "$EXEDIR"
  InitPluginsDir
  ClearErrors
  CopyFiles /SILENT "$R1\${UNINSTALLER_DATA}" "$PLUGINSDIR\${UNINSTALLER}"
  ${If} ${Errors}
    SetErrorLevel ${EXIT_FAILED}
    Quit
  ${EndIf}

  ; _?= last, unquoted, as NSIS reads it: the install folder.
  ClearErrors
  ExecWait '"$PLUGINSDIR\${UNINSTALLER}" $R0 _?=$R1' $R4
  ${If} ${Errors}
    StrCpy $R4 ${EXIT_FAILED}
  ${EndIf}
  SetErrorLevel $R4
SectionEnd
