; Administrator's rights: asked for only when installing or removing for
; everyone, by running this program again with them.
;
; Takes from the installer's script: its variables $Elevated and $Kind, and
; from switches.nsh FAIL and the exit codes.

!macro RIGHTS_FUNCTIONS UN
; The rights this process has: Admin only when it can write for everyone.
Function ${UN}IsAdmin
  UserInfo::GetAccountType
  Exch $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Exch $0
FunctionEnd

; Takes the kind, its shell folders and its registry (SHCTX) for what follows.
Function ${UN}UseKind
  ${If} $Kind == "AllUsers"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Runs this program again with an administrator's rights and the given
; parameters, and waits for it: pushes its exit code, or
; ${EXIT_NOT_ELEVATED} when the rights were refused or it did not start.
; ExecShellWait would not give the exit code.
Function ${UN}RunElevated
  Exch $1
  Push $2
  Push $3
  ; SHELLEXECUTEINFOW, 64-bit layout: mask NOCLOSEPROCESS | NOASYNC.
  System::Call '*(i 112, i 0x140, p $HWNDPARENT, w "runas", w "$EXEPATH", w r1, w "$EXEDIR", i 1, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0) p .r2'
  System::Call 'shell32::ShellExecuteExW(p r2) i .r3'
  ${If} $3 != 0
    System::Call '*$2(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r3)'
    System::Call 'kernel32::WaitForSingleObject(p r3, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r3, *i .r1)'
    System::Call 'kernel32::CloseHandle(p r3)'
  ${Else}
    StrCpy $1 ${EXIT_NOT_ELEVATED}
  ${EndIf}
  System::Free $2
  Pop $3
  Pop $2
  Exch $1
FunctionEnd

!macroend
!insertmacro RIGHTS_FUNCTIONS ""
!insertmacro RIGHTS_FUNCTIONS "un."

; For everyone, this copy needs an administrator's rights. Without them it
; runs itself again with them (and the switches given, last) and ends with
; that run's exit code; a run so started that still lacks them fails.
!macro RIGHTS_FOR_KIND UN SWITCHES MESSAGE
  Call ${UN}IsAdmin
  Pop $0
  ${If} $Kind == "AllUsers"
  ${AndIf} $0 == 0
    ${If} $Elevated == 1
      !insertmacro FAIL ${EXIT_NOT_ELEVATED} "${MESSAGE}"
    ${EndIf}
    HideWindow
    ${If} ${Silent}
      Push "/S /AllUsers /Elevated ${SWITCHES}"
    ${Else}
      Push "/AllUsers /Elevated ${SWITCHES}"
    ${EndIf}
    Call ${UN}RunElevated
    Pop $0
    SetErrorLevel $0
    Quit
  ${EndIf}
!macroend

