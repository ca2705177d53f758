; The Apps entry (Settings > Apps, Programs and Features), in the registry
; of the kind (SHCTX): what it shows, how it uninstalls, where the install is.
;
; Takes from the installer's script: PRODUCT, VERSION, PROGRAM, PUBLISHER,
; SHORTCUT, UNINSTALLER, UNINSTALL_KEY, its variable $Kind, and OwnSize from
; own-files.nsh.

; The folder of an install of the given kind, "" when there is none, or
; when its folder is gone (the entry is then stale, and written over).
!macro INSTALLED_FOLDER ROOT OUT
  ReadRegStr ${OUT} ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
  ${If} ${OUT} != ""
  ${AndIfNot} ${FileExists} "${OUT}\*"
    StrCpy ${OUT} ""
  ${EndIf}
!macroend

; Writes the entry of the install in $INSTDIR.
!macro WRITE_APPS_ENTRY
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  ; The quiet uninstall runs the uninstaller, which waits; where the folder
  ; is gone already, it removes the shortcut and the entry itself.
  ${If} $Kind == "AllUsers"
    StrCpy $0 "HKLM"
  ${Else}
    StrCpy $0 "HKCU"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$SYSDIR\cmd.exe" /d /v:off /s /c "if exist "$INSTDIR\*" ("$INSTDIR\${UNINSTALLER}" /S /$Kind) else (del "${SHORTCUT}" 2>nul & "$SYSDIR\reg.exe" delete "$0\${UNINSTALL_KEY}" /f >nul)"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Morvane's own files, whatever else the folder holds.
  Call OwnSize
  IntFmt $0 "0x%08X" $R7
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
!macroend
