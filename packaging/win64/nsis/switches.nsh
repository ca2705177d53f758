; The installer's switches and exit codes: what it ends with, how it reads
; its command line, and what /? shows of both (the README has the same).

; Exit codes, beside NSIS's own 1 (cancelled by the user).
!define EXIT_FAILED 2          ; the folder cannot be written, a file not copied or removed
!define EXIT_OTHER_KIND 3      ; installed for the other kind of user already
!define EXIT_NOT_ELEVATED 4    ; administrator rights refused or not to be had
!define EXIT_BAD_SWITCH 5      ; a switch or folder that cannot be used

; Ends the program with an exit code, saying why first unless silent.
!macro FAIL CODE MESSAGE
  ${IfNot} ${Silent}
    MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}"
  ${EndIf}
  SetErrorLevel ${CODE}
  Quit
!macroend

; Whether the command line has a switch: 1 or 0 into OUT.
!macro HAS_SWITCH SWITCH OUT
  ClearErrors
  ${GetOptions} $Parameters "${SWITCH}" ${OUT}
  ${If} ${Errors}
    StrCpy ${OUT} 0
  ${Else}
    StrCpy ${OUT} 1
  ${EndIf}
!macroend

; With /?: shows the switches and the exit codes, and ends with 0.
!macro SHOW_HELP_ON_REQUEST
  !insertmacro HAS_SWITCH "/?" $0
  ${If} $0 == 1
    MessageBox MB_OK|MB_ICONINFORMATION "${PRODUCT} ${VERSION} Setup$\r$\n$\r$\n\
      setup.exe [/S] [/AllUsers | /CurrentUser] [/D=folder]$\r$\n$\r$\n\
      /S - install without asking, for everyone unless /CurrentUser$\r$\n\
      /AllUsers - for everyone, in Program Files$\r$\n\
      /CurrentUser - just for you, in your own programs folder$\r$\n\
      /D=folder - the folder; last, and not in quotes$\r$\n$\r$\n\
      Exit codes:$\r$\n\
      0 - installed$\r$\n\
      1 - cancelled$\r$\n\
      ${EXIT_FAILED} - the folder or a file could not be written; nothing is left installed$\r$\n\
      ${EXIT_OTHER_KIND} - installed for the other kind of user already$\r$\n\
      ${EXIT_NOT_ELEVATED} - an administrator's rights were refused$\r$\n\
      ${EXIT_BAD_SWITCH} - a switch or folder that cannot be used$\r$\n$\r$\n\
      To uninstall quietly, run the QuietUninstallString of the Apps entry; it returns when all is removed."
    SetErrorLevel 0
    Quit
  ${EndIf}
!macroend
