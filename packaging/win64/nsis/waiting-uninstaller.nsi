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

  !include "${__FILEDIR__}\version-record.nsh"
  !insertmacro VERSION_RECORD "${DESCRIPTION}" "${UNINSTALLER}"
  !finalize '"${SIGN_SCRIPT}" "%1"'

  !include FileFunc.nsh
  !include LogicLib.nsh

; EXIT_FAILED when the uninstaller cannot be started at all.
!include "${__FILEDIR__}\exit-codes.nsh"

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
