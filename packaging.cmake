# One Debian package of the whole suite: `cpack -G DEB` in a build folder. The dependencies are
# computed from the installed programs by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME analog-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Analog suite developers")
set(CPACK_PACKAGE_CONTACT "Analog suite developers <developers@analogsuite.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching programs for analog computation and sampled signals")
set(CPACK_PACKAGE_DESCRIPTION
    "Three desktop programs with Russian user interfaces that work together through files: \
orbalis, an analog-computer workbench; zel, a function generator; vizor, an oscilloscope. \
With them come the command-line companions orbalis-run, zel-gen and vizor-render.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Russian buttons in the standard dialogs; the pictures' labels need a sans-serif font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_GENERATOR DEB)
include(CPack)
