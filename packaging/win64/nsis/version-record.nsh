; The version record Windows shows of an installer's program (Properties >
; Details): the product, its version and publisher, and what the program
; is, under the name it is shipped as.
;
; Takes from the script that includes it: PRODUCT, VERSION, VERSION_QUAD,
; PUBLISHER and COPYRIGHT.

!macro VERSION_RECORD DESCRIPTION ORIGINAL_NAME
  VIProductVersion "${VERSION_QUAD}"
  VIFileVersion "${VERSION_QUAD}"
  VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
  VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
  VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=1033 "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=1033 "OriginalFilename" "${ORIGINAL_NAME}"
  VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
!macroend
