; The suite's setup program for Windows (64-bit), made by scripts/package-windows.sh with NSIS:
;   makensis -DSOURCE=folder -DVERSION=x.y -DSIZE_KB=n -DFILE_LIST=list.nsh -DICON=x.ico
;            -DOUTFILE=setup.exe setup.nsi
; SOURCE is the folder of the zip (programs, DLLs, plugins, tables, labs, documents, licences).
; It installs for all users into Program Files, puts the three windows into the Start menu under
; their Russian names, opens .dbn and .dxt in vizor, .skm in orbalis and .zel in zel, and enters
; the suite into the list of installed programs. "setup.exe /S" installs without a question (for
; deployment by script); "uninstall.exe /S" removes it the same way.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "Аналоговые вычисления"
!define PUBLISHER "Analog suite developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\AnalogSuite"
!define CLASSES "Software\Classes"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Analog Suite"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка: ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "MIT License"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

; A file type: its extension, class, description, the program that opens it and whose icon it shows.
!macro FileType EXTENSION CLASS DESCRIPTION PROGRAM
  WriteRegStr HKLM "${CLASSES}\${EXTENSION}" "" "${CLASS}"
  WriteRegStr HKLM "${CLASSES}\${EXTENSION}\OpenWithProgids" "${CLASS}" ""
  WriteRegStr HKLM "${CLASSES}\${CLASS}" "" "${DESCRIPTION}"
  WriteRegStr HKLM "${CLASSES}\${CLASS}\DefaultIcon" "" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKLM "${CLASSES}\${CLASS}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
!macroend
; Removes a file type; the extension only where it still names the suite's class.
!macro RemoveFileType EXTENSION CLASS
  DeleteRegKey HKLM "${CLASSES}\${CLASS}"
  DeleteRegValue HKLM "${CLASSES}\${EXTENSION}\OpenWithProgids" "${CLASS}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKLM "${CLASSES}\${EXTENSION}" ""
  StrCmp $0 "${CLASS}" 0 +2
    DeleteRegValue HKLM "${CLASSES}\${EXTENSION}" ""
  DeleteRegKey /ifempty HKLM "${CLASSES}\${EXTENSION}"
!macroend

; A Start-menu entry that starts its program in the user's documents folder (expanded by Windows
; when the entry is opened), so that settings and files never go to Program Files.
!macro Shortcut TITLE PROGRAM
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${TITLE}.lnk" "$INSTDIR\${PROGRAM}" "" \
    "$INSTDIR\${PROGRAM}" 0
  Push "$SMPROGRAMS\${PRODUCT}\${TITLE}.lnk"
  Call SetShortcutFolder
!macroend

; Gives the shortcut on the stack the working folder "%USERPROFILE%\Documents", through the
; shell's IShellLinkW and IPersistFile.
Function SetShortcutFolder
  Exch $0
  Push $1
  Push $2
  System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, \
    i 1, g '{000214F9-0000-0000-C000-000000000046}', *p .r1) i.r2"
  IntCmp $2 0 0 done done
  System::Call "$1->0(g '{0000010B-0000-0000-C000-000000000046}', *p .r2)"  ; IPersistFile
  System::Call "$2->5(w r0, i 2)"                                          ; Load
  System::Call "$1->9(w '%USERPROFILE%\Documents')"                        ; SetWorkingDirectory
  System::Call "$2->6(w r0, i 1)"                                          ; Save
  System::Call "$2->2()"
  System::Call "$1->2()"
done:
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Программы работают только в 64-разрядной Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Программы"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  !insertmacro Shortcut "Аналоговый вычислитель Orbalis" "orbalis.exe"
  !insertmacro Shortcut "Генератор функций Zel" "zel.exe"
  !insertmacro Shortcut "Осциллограф Vizor" "vizor.exe"

  !insertmacro FileType ".dbn" "AnalogSuite.Signal" "Двоичный файл сигнала" "vizor.exe"
  !insertmacro FileType ".dxt" "AnalogSuite.TextSignal" "Текстовый файл сигнала" "vizor.exe"
  !insertmacro FileType ".skm" "AnalogSuite.Scheme" "Схема аналогового вычислителя" "orbalis.exe"
  !insertmacro FileType ".zel" "AnalogSuite.Formula" "Описание функции генератора" "zel.exe"
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"  ; SHCNE_ASSOCCHANGED

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orbalis.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}\Аналоговый вычислитель Orbalis.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Генератор функций Zel.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Осциллограф Vizor.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  !insertmacro RemoveFileType ".dbn" "AnalogSuite.Signal"
  !insertmacro RemoveFileType ".dxt" "AnalogSuite.TextSignal"
  !insertmacro RemoveFileType ".skm" "AnalogSuite.Scheme"
  !insertmacro RemoveFileType ".zel" "AnalogSuite.Formula"
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; Only what the setup program put there (the list comes from the package's folder).
  !include "${FILE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
