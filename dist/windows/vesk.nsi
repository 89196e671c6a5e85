; The Windows installer: for every user of the machine, into Program Files, with a Start-menu
; shortcut and an entry in Add/Remove Programs. /S installs and uninstalls without questions.
; scripts/package-windows.sh passes in what changes from build to build:
;   VERSION     the game's version (1.2.3)
;   STAGE       the folder holding the game as the zip holds it
;   FILES       a script of its own defining the macros InstallFiles and UninstallFiles, which
;               name every file and folder of STAGE; the uninstaller removes exactly those
;   SIZE_KB     the installed size in KiB, for Add/Remove Programs
;   ICON        the program's icon file
;   SIDE        the picture beside the last page (164 × 314, drawn by the data generator)
;   LICENCE     the text of the licence page: the game's licence and its libraries'
;   OUTFILE     the installer to write
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesk"
!define PUBLISHER "The Vesk developers"

Name "Vesk"
Caption "Vesk ${VERSION} Setup"
OutFile "${OUTFILE}"
BrandingText "Vesk ${VERSION}"
InstallDir "$PROGRAMFILES64\Vesk"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Vesk"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Vesk ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Vesk developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"

; The licences ask for nothing to be agreed to: the page informs, and Next goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "Vesk and the libraries it comes with are free software."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may play, copy and share Vesk under these terms."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Vesk"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Vesk will be removed from the folder below. Your scores in %APPDATA%\Vesk are kept."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; A 64-bit program: its key belongs in the 64-bit registry view, and the Start menu and the
; program's folder are the machine's, not the installing user's.
!macro MachineWide
    SetRegView 64
    SetShellVarContext all
!macroend

Function .onInit
    !insertmacro MachineWide
FunctionEnd

Function un.onInit
    !insertmacro MachineWide
FunctionEnd

; The installer runs with the administrator's rights, which the game must not inherit: Explorer
; starts it as the user who is signed in, so that the scores go to that user's %APPDATA%\Vesk.
Function StartGame
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\vesk.exe"'
FunctionEnd

Section "Vesk"
    !insertmacro InstallFiles
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Vesk.lnk" "$INSTDIR\vesk.exe" "" "$INSTDIR\vesk.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vesk"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vesk.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: the player's scores live in %APPDATA%\Vesk and stay,
; and a folder the player filled is left with what they put in it.
Section "Uninstall"
    Delete "$SMPROGRAMS\Vesk.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro UninstallFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
