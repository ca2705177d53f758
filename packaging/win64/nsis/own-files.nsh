; Morvane's own files: exactly those the installer holds, with the
; uninstaller and the install's record; nothing else in a folder is touched.
; Whether they are free, why not, removing them, their size and their
; longest path, each a loop over the staged files.
;
; The install's record (INSTALL_RECORD in its folder) names what it holds,
; a line each: "file <path>", "folder <path>" (deepest first), relative to
; its folder, and "shortcut <path>". An upgrade takes the install it
; replaces as that install recorded it (its files checked, moved aside and
; back, removed), whatever this version lays out. A folder that holds
; files but no record is no install of Morvane's: it is refused.
;
; Takes from the installer's script: the staged files' macros
; (FOR_EACH_STAGED_FILE, FOR_EACH_STAGED_FOLDER), PRODUCT, PROGRAM,
; UNINSTALLER, UNINSTALLER_DATA, INSTALL_RECORD, SHORTCUT,
; UNINSTALL_KEY, and its variables $OldFolder, $Aside and $MadeFolder. Its
; macros and functions use $R0 to $R9 freely.

!macro FOR_EACH_OWN_FILE MACRO
  !insertmacro FOR_EACH_STAGED_FILE ${MACRO}
  !insertmacro ${MACRO} "${UNINSTALLER}"
  !insertmacro ${MACRO} "${UNINSTALLER_DATA}"
  !insertmacro ${MACRO} "${INSTALL_RECORD}"
!macroend

; The replaced install's record, into $Record: a copy of the one in
; $OldFolder (its files may be moved aside), or no file where it kept none.
Var Record
Function FindRecord
  InitPluginsDir
  StrCpy $Record "$PLUGINSDIR\replaced.record"
  Delete $Record
  ${If} ${FileExists} "$OldFolder\${INSTALL_RECORD}"
    CopyFiles /SILENT "$OldFolder\${INSTALL_RECORD}" $Record
  ${EndIf}
FunctionEnd

; Whether the folder pushed holds any file or folder: pushes 1 or 0.
Function HoldsAnything
  Exch $0
  Push $1
  Push $2
  StrCpy $2 0
  ClearErrors
  FindFirst $1 $R0 "$0\*"
  ${DoUntil} ${Errors}
    ${If} $R0 != "."
    ${AndIf} $R0 != ".."
      StrCpy $2 1
      ${ExitDo}
    ${EndIf}
    FindNext $1 $R0
  ${Loop}
  FindClose $1
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Calls FUNCTION with each path of KIND in $Record, pushed.
Var RecordCall
Var RecordFile
Var RecordLine
!macro FOR_EACH_RECORDED KIND FUNCTION
  GetFunctionAddress $RecordCall ${FUNCTION}
  Push "${KIND} "
  Call ForEachRecorded
!macroend
Function ForEachRecorded
  Exch $0
  Push $1
  Push $2
  StrLen $1 $0
  ClearErrors
  FileOpen $RecordFile $Record r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileRead $RecordFile $RecordLine
      ${If} ${Errors}
        ${ExitDo}
      ${EndIf}
      ${TrimNewLines} $RecordLine $RecordLine
      StrCpy $2 $RecordLine $1
      ${If} $2 == $0
        StrCpy $2 $RecordLine "" $1
        Push $2
        Call $RecordCall
      ${EndIf}
    ${Loop}
    FileClose $RecordFile
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd


!macro FILE_FUNCTIONS UN
; Whether a file can be replaced or removed now: pushes 0 while a program
; runs it or holds it open without letting others write or delete it.
Function ${UN}IsFree
  Exch $0
  Push $1
  ${If} ${FileExists} $0
    ; GENERIC_WRITE | DELETE, shared in every way, OPEN_EXISTING
    System::Call 'kernel32::CreateFileW(w r0, i 0x40010000, i 7, p 0, i 3, i 0, p 0) p .r1'
    ${If} $1 == -1
      StrCpy $0 0
    ${Else}
      System::Call 'kernel32::CloseHandle(p r1)'
      StrCpy $0 1
    ${EndIf}
  ${Else}
    StrCpy $0 1
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro FILE_FUNCTIONS ""
!insertmacro FILE_FUNCTIONS "un."

; The first of Morvane's files in FOLDER that is in use, into OUT ("" for
; none).
!macro OWN_FILE_IN_USE_STEP FILE
  ; The uninstaller's own waiting program runs while it removes the rest.
  !if "${__OWN_UN}${FILE}" != "un.${UNINSTALLER}"
  ${If} $R1 == ""
    Push "$R0\${FILE}"
    Call ${__OWN_UN}IsFree
    Pop $R2
    ${If} $R2 == 0
      StrCpy $R1 "$R0\${FILE}"
    ${EndIf}
  ${EndIf}
  !endif
!macroend
!macro OWN_FILE_IN_USE UN FOLDER OUT
  StrCpy $R0 "${FOLDER}"
  StrCpy $R1 ""
  !define __OWN_UN "${UN}"
  !insertmacro FOR_EACH_OWN_FILE OWN_FILE_IN_USE_STEP
  !undef __OWN_UN
  StrCpy ${OUT} $R1
!macroend

; Why Morvane's files in FOLDER cannot all be replaced or removed now, into
; OUT, "" when they can: Morvane runs from it, or another program holds one.
!macro WHY_IN_USE UN FOLDER OUT
  !insertmacro OWN_FILE_IN_USE "${UN}" "${FOLDER}" ${OUT}
  !insertmacro IN_USE_REASON "${UN}" "${FOLDER}" ${OUT}
!macroend
; The same of the replaced install in $OldFolder, by its record.
!macro WHY_REPLACED_IN_USE OUT
  StrCpy $R1 ""
  !insertmacro FOR_EACH_RECORDED file RecordedInUseStep
  StrCpy ${OUT} $R1
  !insertmacro IN_USE_REASON "" "$OldFolder" ${OUT}
!macroend
Function RecordedInUseStep
  Pop $R3
  ${If} $R1 == ""
    Push "$OldFolder\$R3"
    Call IsFree
    Pop $R2
    ${If} $R2 == 0
      StrCpy $R1 "$OldFolder\$R3"
    ${EndIf}
  ${EndIf}
FunctionEnd
; OUT, the first file found in use in FOLDER, made the reason.
!macro IN_USE_REASON UN FOLDER OUT
  ${If} ${OUT} != ""
    Push "${FOLDER}\${PROGRAM}"
    Call ${UN}IsFree
    Pop $R2
    ${If} $R2 == 0
      StrCpy ${OUT} "${PRODUCT} is running from ${FOLDER}."
    ${Else}
      StrCpy ${OUT} "${OUT} is in use by another program."
    ${EndIf}
  ${EndIf}
!macroend

; The first of Morvane's files still in $INSTDIR, into OUT ("" for none),
; but for the waiting uninstaller.
!macro OWN_FILE_LEFT_STEP FILE
  !if "${FILE}" != "${UNINSTALLER}"
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    StrCpy $R1 "$INSTDIR\${FILE}"
  ${EndIf}
  !endif
!macroend
!macro OWN_FILE_LEFT OUT
  StrCpy $R1 ""
  !insertmacro FOR_EACH_OWN_FILE OWN_FILE_LEFT_STEP
  StrCpy ${OUT} $R1
!macroend

; Removes Morvane's files from $INSTDIR, and its folders and $INSTDIR itself
; when they are then empty.
!macro DELETE_OWN_FILE FILE
  Delete "$INSTDIR\${FILE}"
!macroend
!macro REMOVE_OWN_FOLDER FOLDER
  RMDir "$INSTDIR\${FOLDER}"
!macroend
!macro REMOVE_FILES
  !insertmacro FOR_EACH_OWN_FILE DELETE_OWN_FILE
  !insertmacro FOR_EACH_STAGED_FOLDER REMOVE_OWN_FOLDER
  RMDir "$INSTDIR"
!macroend

; Removes everything of the kind: files, shortcut and Apps entry.
!macro REMOVE_ALL
  !insertmacro REMOVE_FILES
  Delete "${SHORTCUT}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
!macroend

; The replaced install's files moved aside ($INSTDIR to $Aside) and back;
; $R9 counts those that did not move.
!macro MOVE_OWN_FILE FROM TO FILE
  ${If} ${FileExists} "${FROM}\${FILE}"
    ${GetParent} "${TO}\${FILE}" $R8
    CreateDirectory $R8
    ClearErrors
    Rename "${FROM}\${FILE}" "${TO}\${FILE}"
    ${If} ${Errors}
      IntOp $R9 $R9 + 1
    ${EndIf}
  ${EndIf}
!macroend
Function SetAsideStep
  Pop $R3
  !insertmacro MOVE_OWN_FILE "$INSTDIR" "$Aside" "$R3"
FunctionEnd
Function PutBackStep
  Pop $R3
  !insertmacro MOVE_OWN_FILE "$Aside" "$INSTDIR" "$R3"
FunctionEnd
Function SetAside
  StrCpy $R9 0
  !insertmacro FOR_EACH_RECORDED file SetAsideStep
  Push $R9
FunctionEnd
Function PutBack
  StrCpy $R9 0
  !insertmacro FOR_EACH_RECORDED file PutBackStep
  ${If} $R9 == 0
    RMDir /r "$Aside"
  ${EndIf}
  StrCpy $Aside ""
FunctionEnd

; The replaced install, wherever it was, once this one is complete: its
; files (in place, already moved aside) and its folders while empty, and a
; shortcut of another name than this one's.
Function RemoveReplacedStep
  Pop $R3
  Delete "$OldFolder\$R3"
FunctionEnd
Function RemoveReplacedFolderStep
  Pop $R3
  RMDir "$OldFolder\$R3"
FunctionEnd
Function RemoveReplacedShortcutStep
  Pop $R3
  ${If} $R3 != "${SHORTCUT}"
    Delete "$R3"
  ${EndIf}
FunctionEnd
Function RemoveReplaced
  ${If} $Aside != ""
    RMDir /r "$Aside"
  ${Else}
    !insertmacro FOR_EACH_RECORDED file RemoveReplacedStep
  ${EndIf}
  !insertmacro FOR_EACH_RECORDED folder RemoveReplacedFolderStep
  ${If} $INSTDIR != $OldFolder
    RMDir "$OldFolder"
  ${EndIf}
  !insertmacro FOR_EACH_RECORDED shortcut RemoveReplacedShortcutStep
FunctionEnd

; Removes the folders this install made, innermost first, while empty.
Function RemoveMadeFolders
  ${If} $MadeFolder != ""
    StrCpy $R0 "$INSTDIR"
    ${Do}
      RMDir "$R0"
      ${If} $R0 == $MadeFolder
        ${ExitDo}
      ${EndIf}
      ${GetParent} "$R0" $R0
    ${LoopUntil} $R0 == ""
  ${EndIf}
FunctionEnd

; The size of Morvane's own files, in KB, into $R7.
!macro ADD_OWN_SIZE FILE
  ClearErrors
  FileOpen $R8 "$INSTDIR\${FILE}" r
  ${IfNot} ${Errors}
    FileSeek $R8 0 END $R6
    FileClose $R8
    IntOp $R7 $R7 + $R6
  ${EndIf}
!macroend
Function OwnSize
  StrCpy $R7 0
  !insertmacro FOR_EACH_OWN_FILE ADD_OWN_SIZE
  IntOp $R7 $R7 + 1023
  IntOp $R7 $R7 / 1024
FunctionEnd

; The longest path of Morvane's files under $INSTDIR, into $R7.
!macro LONGEST_OWN_PATH FILE
  StrLen $R6 "$INSTDIR\${FILE}"
  ${If} $R6 > $R7
    StrCpy $R7 $R6
  ${EndIf}
!macroend

; This install's record, written last, from what the installer holds.
!macro RECORD_FILE FILE
  FileWrite $R0 "file ${FILE}$\r$\n"
!macroend
!macro RECORD_FOLDER FOLDER
  FileWrite $R0 "folder ${FOLDER}$\r$\n"
!macroend
!macro WRITE_RECORD
  ClearErrors
  FileOpen $R0 "$INSTDIR\${INSTALL_RECORD}" w
  !insertmacro FOR_EACH_OWN_FILE RECORD_FILE
  !insertmacro FOR_EACH_STAGED_FOLDER RECORD_FOLDER
  FileWrite $R0 "shortcut ${SHORTCUT}$\r$\n"
  FileClose $R0
!macroend
