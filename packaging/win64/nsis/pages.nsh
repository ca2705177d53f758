; The wizard's pages: welcome, licence, for whom, folder, progress and
; finish, the last offering to start Morvane; the uninstaller's confirmation.
; The copy started with an administrator's rights shows only what follows
; the choice of whom.
;
; Takes from the installer's script: PRODUCT, VERSION, PROGRAM, ICON,
; LICENSE_FILE, UNINSTALL_KEY, its variables $Elevated, $Kind,
; $KindAllUsers, $KindCurrentUser and $Welcome, its functions CheckFolder
; and SettleKind, and IsAdmin from rights.nsh.

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunProgram

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!define MUI_WELCOMEPAGE_TEXT "$Welcome"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
Page custom KindPage KindPageLeave
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; What the welcome page says: what Setup installs, and what it replaces.
Function WelcomeText
  StrCpy $Welcome "Setup will install ${PRODUCT} ${VERSION}, which turns decimal values into fractions of two whole numbers."
  !insertmacro INSTALLED_FOLDER HKCU $0
  StrCpy $1 "just for you"
  ${If} $0 == ""
    !insertmacro INSTALLED_FOLDER HKLM $0
    StrCpy $1 "for everyone"
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${Else}
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${EndIf}
  ${If} $0 != ""
    ${VersionCompare} "${VERSION}" "$2" $3
    ${If} $3 == 2
      StrCpy $3 "Installing ${VERSION} replaces it with an older version."
    ${ElseIf} $3 == 0
      StrCpy $3 "Installing it again repairs it: its files are written anew."
    ${Else}
      StrCpy $3 "Setup replaces it with ${VERSION}, in the same folder unless you choose another."
    ${EndIf}
    StrCpy $Welcome "$Welcome$\r$\n$\r$\n${PRODUCT} $2 is installed $1, in $0. $3"
  ${EndIf}
  StrCpy $Welcome "$Welcome$\r$\n$\r$\nClick Next to continue."
FunctionEnd

Function SkipWhenElevated
  ${If} $Elevated == 1
    Abort
  ${EndIf}
FunctionEnd

; The kind page: for everyone (with the shield on Next where that needs an
; administrator's rights) or just for the user.
Function KindPage
  ${If} $Elevated == 1
    Call SettleKind
    Pop $0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for which users you want to install ${PRODUCT}."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 24u "Install ${PRODUCT} for everyone who uses this computer, or just for you."
  Pop $0
  ${NSD_CreateRadioButton} 10u 30u -10u 12u "Install for &everyone (needs an administrator's rights)"
  Pop $KindAllUsers
  ${NSD_OnClick} $KindAllUsers KindPageShield
  ${NSD_CreateRadioButton} 10u 46u -10u 12u "Install just for &me"
  Pop $KindCurrentUser
  ${NSD_OnClick} $KindCurrentUser KindPageShield
  ${If} $Kind == "AllUsers"
    ${NSD_Check} $KindAllUsers
  ${Else}
    ${NSD_Check} $KindCurrentUser
  ${EndIf}
  Call KindPageShield
  nsDialogs::Show
FunctionEnd

Function KindPageShield
  ${NSD_GetState} $KindAllUsers $0
  Call IsAdmin
  Pop $1
  GetDlgItem $2 $HWNDPARENT 1
  ${If} $0 == ${BST_CHECKED}
  ${AndIf} $1 == 0
    SendMessage $2 0x160C 0 1   ; BCM_SETSHIELD
  ${Else}
    SendMessage $2 0x160C 0 0
  ${EndIf}
FunctionEnd

Function KindPageLeave
  ${NSD_GetState} $KindAllUsers $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Kind "AllUsers"
  ${Else}
    StrCpy $Kind "CurrentUser"
  ${EndIf}
  Call SettleKind
  Pop $0
  ${If} $0 == 0
    Abort
  ${EndIf}
FunctionEnd

Function FolderPageLeave
  Call CheckFolder
  Pop $0
  Pop $1
  ${If} $0 != 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "$1"
    Abort
  ${EndIf}
FunctionEnd

; Starts the program with the user's own rights: through the shell when
; this installer has an administrator's.
Function RunProgram
  Call IsAdmin
  Pop $0
  ${If} $0 == 1
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\${PROGRAM}"'
  ${Else}
    Exec '"$INSTDIR\${PROGRAM}"'
  ${EndIf}
FunctionEnd

