; The Apps entry (Settings > Apps, Programs and Features), in the registry
; of the kind (SHCTX): what it shows, how it uninstalls, where the install is.

; The folder of an install of the given kind, "" when there is none.
!macro INSTALLED_FOLDER ROOT OUT
  ReadRegStr ${OUT} ${ROOT} "${UNINSTALL_KEY}" "InstallLocation"
!macroend

; Writes the entry of the install in $INSTDIR.
!macro WRITE_APPS_ENTRY
  ; The quiet uninstall runs a copy of the uninstaller from %TEMP%, so that
  ; it can remove the whole folder, waits for it, removes the copy, and
  ; exits 0 only when all went well.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  StrCpy $0 '"%TEMP%\${UNINSTALL_COPY}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$SYSDIR\cmd.exe" /d /v:off /s /c "copy /y "$INSTDIR\Uninstall.exe" $0 >nul & if errorlevel 1 (exit 1) else start "" /wait $0 /S /$Kind _?=%TEMP%& if errorlevel 1 (del $0 & exit 1) else del $0"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
!macroend
