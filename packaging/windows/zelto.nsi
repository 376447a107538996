; The Windows installer: per user, without administrator rights. Made by
; scripts/package-windows with Debian's makensis from the folder that
; scripts/build-windows makes; the defines come from there:
;   VERSION   the program's version, as 1.0
;   SOURCE    the folder with zelto.exe and everything it needs
;   FILES     an include file that deletes exactly those files (the uninstaller)
;   LICENCE   the licence text shown on the first page
;   ICON      the programs' icon
;   OUTFILE   the installer to write
;
;   setup.exe                  the usual pages: licence, folder, options, install
;   setup.exe /S               installs with the defaults, without a window
;   setup.exe /S /STUDY=FILE   also puts a team's study file into Documents\ZELTO,
;                              checked first: a broken file stops the install
;   setup.exe /S /NOAUTOSTART  does not start the program at login
;
; It installs into %LOCALAPPDATA%\Programs\ZELTO and writes only under
; HKEY_CURRENT_USER: the uninstall entry, and the start at login (through
; zelto-autostart.exe, the same value its enable writes). The Start menu
; entry and the start at login run the program in Documents\ZELTO, made
; when missing, so the data land in Documents\ZELTO\DATA; the uninstaller
; never touches that folder.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include nsDialogs.nsh

!define PRODUCT "ZELTO Research Tool"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZELTO"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ZELTO"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "See the licence"

Var StudyFile      ; a team's study file to put into Documents\ZELTO, or empty
Var StartAtLogin   ; 1 or 0
Var StudyField
Var StartAtLoginBox

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
Page custom OptionsPage OptionsPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Writes a line on the standard error of the program that started the
; installer, where there is one: a silent install has no window to tell a
; mistake in.
!macro TellOnStandardError text
    System::Call 'kernel32::AttachConsole(i -1)'
    System::Call 'kernel32::GetStdHandle(i -12) p .r9'
    ${If} $9 P<> 0
    ${AndIf} $9 P<> -1
        FileWrite $9 "${text}$\r$\n"
    ${EndIf}
!macroend

; Checks the study file with the program's own check before anything is
; installed: the program is unpacked for that into the installer's own
; temporary folder. Leaves in $0 the mistake to tell, or nothing.
Function CheckStudyFile
    StrCpy $0 ""
    ${If} $StudyFile == ""
        Return
    ${EndIf}
    ${IfNot} ${FileExists} "$StudyFile"
        StrCpy $0 "The study file $StudyFile does not exist."
        Return
    ${EndIf}
    InitPluginsDir
    SetOutPath "$PLUGINSDIR\check"
    File "${SOURCE}/zelto.exe"
    File "${SOURCE}/*.dll"
    File "${SOURCE}/qt.conf"
    ; The check measures the button texts with the program's fonts on the
    ; offscreen platform.
    File /r "${SOURCE}/platforms"
    File /r "${SOURCE}/fonts"
    nsExec::ExecToStack '"$PLUGINSDIR\check\zelto.exe" --check-study "$StudyFile"'
    Pop $1 ; the status, or "error" when it could not run
    Pop $2 ; what it wrote
    SetOutPath "$TEMP"
    RMDir /r "$PLUGINSDIR\check"
    ${If} $1 != "0"
        StrCpy $0 "$2"
    ${EndIf}
FunctionEnd

Function .onInit
    SetShellVarContext current
    StrCpy $StartAtLogin 1
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/STUDY=" $StudyFile
    ${If} ${Errors}
        StrCpy $StudyFile ""
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/NOAUTOSTART" $R1
    ${IfNot} ${Errors}
        StrCpy $StartAtLogin 0
    ${EndIf}
    ${If} ${Silent}
        Call CheckStudyFile
        ${If} $0 != ""
            ; Nothing is installed; the assistant's script sees status 2.
            !insertmacro TellOnStandardError "$0$\r$\nNothing was installed."
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; The page of the choices besides the folder: start at login, and a team's
; study file.
Function OptionsPage
    !insertmacro MUI_HEADER_TEXT "Options" "How the program starts, and the study it runs"
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateCheckbox} 0 0 100% 12u "Start the program when I log in (the reminders come only while it runs)"
    Pop $StartAtLoginBox
    ${If} $StartAtLogin == 1
        ${NSD_Check} $StartAtLoginBox
    ${EndIf}
    ${NSD_CreateLabel} 0 24u 100% 24u "A research team's study file (study.json), put into Documents\ZELTO; leave empty for the built-in study:"
    Pop $0
    ${NSD_CreateFileRequest} 0 50u 80% 12u "$StudyFile"
    Pop $StudyField
    ${NSD_CreateBrowseButton} 82% 49u 18% 14u "Browse..."
    Pop $0
    ${NSD_OnClick} $0 BrowseForStudyFile
    nsDialogs::Show
FunctionEnd

Function BrowseForStudyFile
    nsDialogs::SelectFileDialog open "" "Study files (*.json)|*.json|All files|*.*"
    Pop $0
    ${If} $0 != ""
        ${NSD_SetText} $StudyField $0
    ${EndIf}
FunctionEnd

Function OptionsPageLeave
    ${NSD_GetState} $StartAtLoginBox $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $StartAtLogin 1
    ${Else}
        StrCpy $StartAtLogin 0
    ${EndIf}
    ${NSD_GetText} $StudyField $StudyFile
    Call CheckStudyFile
    ${If} $0 != ""
        MessageBox MB_OK|MB_ICONSTOP "$0"
        Abort ; stays on the page, to choose another file or none
    ${EndIf}
FunctionEnd

Section "-Program"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}/*.*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; Where the program runs, and its data land.
    CreateDirectory "$DOCUMENTS\ZELTO"
    ${If} $StudyFile != ""
        CopyFiles /SILENT "$StudyFile" "$DOCUMENTS\ZELTO\study.json"
        ${IfNot} ${FileExists} "$DOCUMENTS\ZELTO\study.json"
            !insertmacro TellOnStandardError "The study file could not be copied into $DOCUMENTS\ZELTO."
            MessageBox MB_OK|MB_ICONSTOP "The study file could not be copied into $DOCUMENTS\ZELTO." /SD IDOK
            SetErrorLevel 1
        ${EndIf}
    ${EndIf}

    ; The shortcut's own folder is the working folder too, for a start
    ; from it that ignores the arguments.
    SetOutPath "$DOCUMENTS\ZELTO"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zelto.exe" \
        '--start-in "$DOCUMENTS\ZELTO"' "$INSTDIR\zelto.exe" 0
    SetOutPath "$INSTDIR"

    ${If} $StartAtLogin == 1
        nsExec::ExecToLog '"$INSTDIR\zelto-autostart.exe" enable'
        Pop $0
        ${If} $0 != "0"
            DetailPrint "The start at login could not be set up (status $0)."
            SetErrorLevel 1
        ${EndIf}
    ${EndIf}

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "ZELTO"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelto.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

; Removes what the installer put there, file by file, and nothing else: not
; Documents\ZELTO (the study's data and its study file), nor anything else
; a person may have put into the program's folder.
Section "Uninstall"
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "${FILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
