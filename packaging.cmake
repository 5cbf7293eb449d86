# The suite's packages, made by CPack in a build folder with the same files: `cpack -G DEB` for
# Debian and its kin, `cpack -G RPM` for the distributions that use RPM. Their dependencies are
# computed from the installed programs (dpkg-shlibdeps; rpmbuild's own dependency finder).
set(CPACK_PACKAGE_NAME analog-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Analog Suite developers")
set(CPACK_PACKAGE_CONTACT "The Analog Suite developers <developers@analogsuite.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching programs for analog computation and sampled signals")
# Lines of at most 72 columns; those beginning with a space are shown as they are.
set(CPACK_PACKAGE_DESCRIPTION "\
Three desktop programs with Russian user interfaces for lessons on
analog computation, which work together through signal files:
 - orbalis, an analog-computer workbench: a scheme of integrators and
   other blocks joined by weighted lines, run with a fixed step;
 - zel, a function generator: a formula of time sampled into a signal
   file;
 - vizor, an oscilloscope: up to eight signal files drawn as traces.
With them come the command-line companions orbalis-run, zel-gen,
vizor-render and vizor-calc, six ready labs and the programs' manual
pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs without their symbols (a Release build has no debug information to keep apart).
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Russian buttons in the standard dialogs; the pictures' labels need a sans-serif font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Education")
set(CPACK_RPM_PACKAGE_SUMMARY "Teaching programs for analog computation and sampled signals")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_RELOCATABLE OFF)
# No links from /usr/lib/.build-id: without a debug package they would only be more files than the
# Debian package has.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define _build_id_links none")
# The RPM owns only its own folders; those that the system's packages hold stay theirs.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/applications /usr/share/icons /usr/share/icons/hicolor /usr/share/licenses
  /usr/share/man /usr/share/man/man1 /usr/share/metainfo /usr/share/mime
  /usr/share/mime/packages)
foreach(size 16 22 24 32 48 64 128 256 scalable)
  set(folder /usr/share/icons/hicolor/${size})
  if(NOT size STREQUAL scalable)
    set(folder ${folder}x${size})
  endif()
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION ${folder} ${folder}/apps)
endforeach()
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/analog-suite/LICENSE")

# suite_rpm_changelog(DEBIAN_CHANGELOG OUTPUT): writes the entries of a changelog in Debian's
# layout as RPM's %changelog: "* Tue Dec 22 2026 NAME <MAIL> - VERSION-RELEASE", then "- item".
function(suite_rpm_changelog debian output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian})
  file(READ ${debian} changelog)
  string(REPLACE ";" "<semicolon>" changelog "${changelog}")
  string(REPLACE "%" "%%" changelog "${changelog}")
  string(REGEX MATCHALL "[^\n]+ \\([^)\n]+\\)[^\n]*\n(\n|  [^\n]*\n)+ -- [^\n]+" entries
         "${changelog}")
  set(header "^[^ ]+ \\(([^)]+)\\)[^\n]*\n\n?")  # NAME (VERSION) DISTRIBUTION; urgency=...
  set(items "(.*[^\n])\n+")
  set(trailer " -- ([^\n]+>)  ([A-Z][a-z][a-z]), 0?([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  set(rpm "")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "${header}${items}${trailer}[^\n]+$")
      message(FATAL_ERROR "${debian}: an entry without a version or a trailer line:\n${entry}")
    endif()
    string(APPEND rpm "* ${CMAKE_MATCH_4} ${CMAKE_MATCH_6} ${CMAKE_MATCH_5} ${CMAKE_MATCH_7} "
           "${CMAKE_MATCH_3} - ${CMAKE_MATCH_1}-${CPACK_RPM_PACKAGE_RELEASE}\n")
    string(REPLACE "\n  * " "\n- " entry_items "\n${CMAKE_MATCH_2}")
    string(REPLACE "\n    " "\n  " entry_items "${entry_items}")
    string(STRIP "${entry_items}" entry_items)
    string(APPEND rpm "${entry_items}\n\n")
  endforeach()
  string(REPLACE "<semicolon>" ";" rpm "${rpm}")
  file(WRITE ${output} "${rpm}")
endfunction()

if(NOT WIN32)
  # The licence where each kind of package keeps it: Debian's machine-readable copyright file,
  # made from LICENSE, and the text itself in share/licenses, where RPM distributions look.
  file(READ ${CMAKE_CURRENT_LIST_DIR}/LICENSE licence)
  if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "LICENSE: no copyright line followed by the licence's terms")
  endif()
  set(SUITE_COPYRIGHT ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " SUITE_LICENSE_PARAGRAPH " ${terms}")
  set(packaging ${CMAKE_BINARY_DIR}/packaging)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/data/copyright.in ${packaging}/copyright @ONLY)
  install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/analog-suite)

  # The changelog in Debian's layout, compressed as Debian keeps it; the same entries are the
  # RPM's %changelog.
  find_program(SUITE_GZIP gzip REQUIRED)
  add_custom_command(OUTPUT ${packaging}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/data/changelog ${packaging}/changelog
    COMMAND ${SUITE_GZIP} -9nf ${packaging}/changelog
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data/changelog
    VERBATIM)
  add_custom_target(suite_changelog ALL DEPENDS ${packaging}/changelog.gz)
  install(FILES ${packaging}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

  suite_rpm_changelog(${CMAKE_CURRENT_LIST_DIR}/data/changelog ${packaging}/rpm-changelog)
  set(CPACK_RPM_CHANGELOG_FILE ${packaging}/rpm-changelog)
endif()

set(CPACK_GENERATOR DEB)
include(CPack)
