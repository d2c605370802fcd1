; The Windows installer: one program for both Windows builds, which installs the x86-64 pair
; (vantrel.exe where the build has it, and vantrel-batch.exe) on 64-bit Windows and the i686
; pair elsewhere, with the README, the examples, a Start-menu folder and an uninstaller.
; makensis -DVERSION=0.1.0 -DSTAGE64=build-win64/stage -DSTAGE32=build-win32/stage
;          -DOUTFILE=vantrel-setup.exe installer/vantrel.nsi
; (each stage folder is what `cmake --install` wrote for that build).

Unicode true
!include LogicLib.nsh
!include x64.nsh

!ifndef VERSION | STAGE64 | STAGE32 | OUTFILE
  !error "Define VERSION, STAGE64, STAGE32 and OUTFILE"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"

Name "Vantrel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Vantrel"
RequestExecutionLevel admin
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
    StrCpy $INSTDIR "$PROGRAMFILES64\Vantrel"
  ${EndIf}
FunctionEnd

Section "Vantrel"
  SetOutPath "$INSTDIR"
  ${If} ${RunningX64}
    File /r "${STAGE64}/*"
  ${Else}
    File /r "${STAGE32}/*"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Vantrel"
  ; The window is there once the build makes it; the README and the uninstaller always are.
  ${If} ${FileExists} "$INSTDIR\vantrel.exe"
    CreateShortcut "$SMPROGRAMS\Vantrel\Vantrel.lnk" "$INSTDIR\vantrel.exe"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\Vantrel\README.lnk" "$INSTDIR\README.md"
  CreateShortcut "$SMPROGRAMS\Vantrel\Uninstall Vantrel.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vantrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vantrel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

; Only what the installer put there goes, so a folder the user chose keeps the rest.
Section "Uninstall"
  Delete "$INSTDIR\vantrel.exe"
  Delete "$INSTDIR\vantrel-batch.exe"
  Delete "$INSTDIR\README.md"
  RMDir /r "$INSTDIR\examples"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  SetShellVarContext all
  RMDir /r "$SMPROGRAMS\Vantrel"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
