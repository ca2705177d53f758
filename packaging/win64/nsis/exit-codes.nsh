; The exit codes of the installer and its uninstallers, beside NSIS's own 1
; (cancelled by the user). docs/windows-install.md tells them to
; administrators; setup.exe /? shows them (switches.nsh).

!define EXIT_FAILED 2           ; not written or removed; the machine is as it was
!define EXIT_OTHER_KIND 3       ; installed for the other kind of user, or by the MSI, already
!define EXIT_NOT_ELEVATED 4     ; administrator rights refused or not to be had
!define EXIT_BAD_SWITCH 5       ; a switch or folder that cannot be used
!define EXIT_FOLDER_NOT_EMPTY 6 ; the folder holds other files already
!define EXIT_NEWER_INSTALLED 7  ; a newer version is installed
