; The installer's switches: how it reads its command line, how it ends with
; an exit code (exit-codes.nsh), and what /? shows of both, as
; docs/windows-install.md tells them (check-exit-codes.sh compares the two).
;
; Takes from the installer's script: PRODUCT, VERSION, and its variables
; $Parameters and $GivenFolder.

!include "${__FILEDIR__}\exit-codes.nsh"

; Ends the program with an exit code, saying why first unless silent.
!macro FAIL CODE MESSAGE
  ${IfNot} ${Silent}
    MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}"
  ${EndIf}
  SetErrorLevel ${CODE}
  Quit
!macroend

; Whether the command line has a switch, in any case and alone (/S, not
; /Sx): 1 or 0 into OUT.
!macro HAS_SWITCH SWITCH OUT
  ClearErrors
  ${GetOptions} $Parameters "${SWITCH}" ${OUT}
  ${If} ${Errors}
    StrCpy ${OUT} 0
  ${Else}
    ${If} ${OUT} == ""
      StrCpy ${OUT} 1
    ${Else}
      StrCpy ${OUT} 0
    ${EndIf}
  ${EndIf}
!macroend

; With /S in any case, silent: NSIS itself reads /S only as a capital.
!macro SILENT_ON_REQUEST
  !insertmacro HAS_SWITCH "/S" $0
  ${If} $0 == 1
    SetSilent silent
  ${EndIf}
!macroend

; The folder /D= gives, into $GivenFolder and $INSTDIR: from the process's
; own command line, as NSIS takes it off $CMDLINE and puts its default in
; place of a folder on a drive that does not exist, which must fail instead.
; NSIS reads only " /D=" and the rest of the line; this also reads a
; lower-case /d= and the quoted form that PowerShell and deployment tools
; write ("/D=C:\My Apps"), up to its closing quote.
!macro READ_GIVEN_FOLDER
  StrCpy $GivenFolder ""
  System::Call 'kernel32::GetCommandLineW() w .r0'
  ClearErrors
  ${WordFind} "$0" ' "/D=' "E+1}" $1
  ${IfNot} ${Errors}
    ${WordFind} "$1" '"' "+1{" $GivenFolder
  ${Else}
    ClearErrors
    ${WordFind} "$0" " /D=" "E+1}" $1
    ${IfNot} ${Errors}
      StrCpy $GivenFolder $1
    ${EndIf}
  ${EndIf}
  ${If} $GivenFolder != ""
    StrCpy $INSTDIR $GivenFolder
  ${EndIf}
  ; The other switches are read from what comes before it.
  StrCpy $0 " $Parameters"
  ClearErrors
  ${WordFind} "$0" ' "/D=' "E+1{" $1
  ${IfNot} ${Errors}
    StrCpy $0 $1
  ${EndIf}
  ClearErrors
  ${WordFind} "$0" " /D=" "E+1{" $1
  ${IfNot} ${Errors}
    StrCpy $0 $1
  ${EndIf}
  StrCpy $Parameters $0
!macroend

; With /?: shows the switches and the exit codes, and ends with 0. Short
; lines, so that the box breaks none.
!define HELP_INDENT "      "  ; no-break spaces, which the box keeps
!macro SHOW_HELP_ON_REQUEST
  !insertmacro HAS_SWITCH "/?" $0
  ${If} $0 == 1
    MessageBox MB_OK|MB_ICONINFORMATION "${PRODUCT} ${VERSION} Setup$\r$\n$\r$\n\
      setup.exe [/S] [/AllUsers | /CurrentUser]$\r$\n\
      ${HELP_INDENT}[/D=folder]$\r$\n$\r$\n\
      /S: install without asking, for everyone$\r$\n\
      ${HELP_INDENT}unless /CurrentUser is given$\r$\n\
      /AllUsers: for everyone, in Program Files$\r$\n\
      /CurrentUser: just for you, in your own$\r$\n\
      ${HELP_INDENT}programs folder$\r$\n\
      /D=folder: the folder, given last: a new$\r$\n\
      ${HELP_INDENT}or empty one, or the one installed$\r$\n$\r$\n\
      Exit codes:$\r$\n\
      0: installed$\r$\n\
      1: cancelled$\r$\n\
      ${EXIT_FAILED}: not installed; what was there is as it was$\r$\n\
      ${EXIT_OTHER_KIND}: installed for the other kind of user, or by the MSI$\r$\n\
      ${EXIT_NOT_ELEVATED}: an administrator's rights refused$\r$\n\
      ${EXIT_BAD_SWITCH}: a switch or folder that cannot be used$\r$\n\
      ${EXIT_FOLDER_NOT_EMPTY}: the folder holds other files$\r$\n\
      ${EXIT_NEWER_INSTALLED}: a newer version is installed$\r$\n$\r$\n\
      To uninstall quietly, run Uninstall.exe /S$\r$\n\
      in the folder; it returns when all is gone."
    SetErrorLevel 0
    Quit
  ${EndIf}
!macroend
