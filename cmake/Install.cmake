# cmake --install BUILD --prefix P: the programs, their manual pages, the desktop entry,
# the AppStream metainfo, the icons, the demo signal and the documentation, in the
# places a Linux desktop looks for them. cpack -G DEB packs the same tree as a Debian
# package whose library dependencies dpkg-shlibdeps reads from the programs.
include(GNUInstallDirs)
# The documentation folder carries the package's name, not the project's.
set(VARNEL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/varnel)

set(VARNEL_MAINTAINER "The Varnel developers <varnel@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

install(TARGETS varnel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES examples/demo.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/varnel)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# The licence text reaches the package as its copyright file (Debian keeps GPL-3 in
# /usr/share/common-licenses).
install(FILES README.md DESTINATION ${VARNEL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${VARNEL_DOCDIR})  # the guide, its pictures, the format pages
install(FILES resources/package/copyright DESTINATION ${VARNEL_DOCDIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/resources/package/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  DEPENDS resources/package/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${VARNEL_DOCDIR})

# Manual pages are installed compressed, as Debian wants them.
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_pages varnel-cli)
if(VARNEL_GUI)
  configure_file(resources/package/varnel.1.in ${man_dir}/varnel.1 @ONLY)
  list(APPEND man_pages varnel)
endif()
foreach(page ${man_pages})
  add_custom_command(OUTPUT ${man_dir}/${page}.1.gz
    COMMAND gzip -9nc ${man_dir}/${page}.1 > ${man_dir}/${page}.1.gz
    DEPENDS ${man_dir}/${page}.1 VERBATIM)
  list(APPEND compressed_pages ${man_dir}/${page}.1.gz)
endforeach()
add_custom_target(compressed-manpages ALL DEPENDS ${compressed_pages})
add_dependencies(compressed-manpages manpages)
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where bash-completion loads a command's completion from when it is first completed.
install(FILES ${CMAKE_BINARY_DIR}/completion/varnel-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(VARNEL_GUI)
  install(TARGETS varnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${guide_outputs} DESTINATION ${VARNEL_DOCDIR})  # made in cmake/Gui.cmake
  install(FILES resources/package/org.varnel.Varnel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(resources/package/org.varnel.Varnel.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/package/org.varnel.Varnel.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/package/org.varnel.Varnel.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_BINARY_DIR}/icons/varnel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${VARNEL_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/varnel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME varnel.png)
  endforeach()
endif()

set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VENDOR "The Varnel developers")
set(CPACK_PACKAGE_CONTACT "${VARNEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for the multi-level analysis of one-dimensional signals")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python package's extension is built for one Python version (python/CMakeLists.txt
# says which); varnel.dask wants Dask.
if(TARGET varnel_python)
  get_property(CPACK_DEBIAN_PACKAGE_DEPENDS GLOBAL PROPERTY VARNEL_PYTHON_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
endif()
# CPack puts the summary first and indents these lines; an empty line parts paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Varnel shows sound from WAV files, the sound card or EEG recordings as
waveforms and applies smoothing, spectra, resampling, histograms and channel
correlation to them. Its multi-level analyses follow a signal's maxima and
minima across many smoothing levels: maxima tree and skeleton, full tree,
tree histogram and full histogram.

The package holds the workbench (varnel), varnel-cli, which runs every
operation without a window, on one file or on a batch, and the varnel Python
package, which offers every operation to numpy and runs corpora on Dask.")
include(CPack)
