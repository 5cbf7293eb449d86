# The Windows build's own settings (MinGW-w64): how the C and C++ runtime is linked, the wine that
# runs the tests and the build-time generators, and the programs' resources (icon, version).
if(NOT MINGW)
  # Elsewhere the programs need nothing of this.
  function(suite_windows_program)
  endfunction()
  return()
endif()
enable_language(RC)

# The compiler's runtime DLLs, found beside the compiler.
set(SUITE_RUNTIME_DLLS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The compiler's ${dll} was not found (${CMAKE_CXX_COMPILER})")
  endif()
  list(APPEND SUITE_RUNTIME_DLLS ${found})
endforeach()

if(SUITE_QT)
  # Qt's DLLs link the runtime DLLs; the programs link the same ones, so that a process holds one
  # C++ runtime (one heap, one set of exceptions and locales), never a copy of its own beside Qt's.
  set(SUITE_WINDOWS_DLL_FOLDERS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
  foreach(dll ${SUITE_RUNTIME_DLLS})
    get_filename_component(folder ${dll} DIRECTORY)
    get_filename_component(folder ${folder} REALPATH)
    list(APPEND SUITE_WINDOWS_DLL_FOLDERS ${folder})
  endforeach()
  list(REMOVE_DUPLICATES SUITE_WINDOWS_DLL_FOLDERS)
  # Under wine, the tests and generators find those DLLs through WINEPATH.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(TRANSFORM SUITE_WINDOWS_DLL_FOLDERS PREPEND "Z:" OUTPUT_VARIABLE wine_folders)
    list(JOIN wine_folders ";" wine_path)
    set(SUITE_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
    file(CONFIGURE OUTPUT ${SUITE_WINE_RUN} @ONLY CONTENT
"#!/bin/sh
# Runs a Windows program of this build under wine, with Qt's and the runtime's DLLs on its path.
# Qt's offscreen platform reads its fonts from QT_QPA_FONTDIR: Debian's DejaVu fonts, the ones
# the Linux build's tests draw with, so that texts measure and draw the same on both.
if [ -z \"\${QT_QPA_FONTDIR:-}\" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
  export QT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu
fi
# Wine keeps QT_* variables from Windows programs unless they are given as WINEQT_*.
for variable in $(env | sed -n 's/^\\(QT_[A-Za-z0-9_]*\\)=.*/\\1/p'); do
  eval \"export WINE$variable=\\\"\\$$variable\\\"\"
done
WINEPATH=\"@wine_path@\${WINEPATH:+;\$WINEPATH}\" exec \"@CMAKE_CROSSCOMPILING_EMULATOR@\" \"\$@\"
")
    file(CHMOD ${SUITE_WINE_RUN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_WINE_RUN})
  endif()
else()
  # Without Qt each program carries its runtime inside it: an .exe runs without any DLL beside it.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# suite_windows_program(TARGET DESCRIPTION text [ICON name] [WINDOW])
# Gives a program its version information and, with ICON, the icon that tools/suite_icons draws
# (org.analogsuite.NAME.ico). WINDOW: a program of the window subsystem, without a console window
# (it still prints --help, --version and usage errors to the console it was started from).
set(SUITE_WINDOWS_RC_TEMPLATE ${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in)
function(suite_windows_program target)
  cmake_parse_arguments(ARG "WINDOW" "DESCRIPTION;ICON" "" ${ARGN})
  set(SUITE_RC_NAME ${target})
  set(SUITE_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  set(SUITE_RC_ICON_LINE "")
  if(ARG_ICON)
    if(NOT TARGET suite_icons_data)
      message(FATAL_ERROR "${target}: the icon ${ARG_ICON} needs tools/suite_icons")
    endif()
    set(ico ${CMAKE_BINARY_DIR}/icons/windows/${ARG_ICON}.ico)
    set(SUITE_RC_ICON_LINE "1 ICON \"${ico}\"")
    add_dependencies(${target} suite_icons_data)
  endif()
  string(REPLACE "." "," SUITE_RC_VERSION "${PROJECT_VERSION}.0.0")
  string(REGEX MATCH "^[0-9]+,[0-9]+,[0-9]+,[0-9]+" SUITE_RC_VERSION "${SUITE_RC_VERSION}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${SUITE_WINDOWS_RC_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(ARG_ICON)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  endif()
  if(ARG_WINDOW)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endfunction()
