# What `cmake --install` (and scripts/install) puts where, following the freedesktop layout:
#   bin/plakora                 the launcher: starts the designer in $XDG_CONFIG_HOME/plakora
#   libexec/plakora/plakora     the designer itself
#   bin/plakora-cli, bin/plakora-cli-render (plakora-cli runs the latter from its own folder)
#   share/plakora/examples/     the example projects
#   share/plakora/adpresets.ini the ad rule sets (found from bin/ and libexec/plakora/)
#   share/applications, share/metainfo, share/mime/packages, share/icons/hicolor: the desktop entry,
#                               its AppStream description, the project file type and the icon
#   share/fontconfig/conf.avail/60-plakora-fonts.conf: the banner font families and their stand-ins
# The files themselves are in desktop/; the checks of them are CTest tests added here.
if(PLAKORA_CORE_ONLY)
  return()
endif()

include(GNUInstallDirs)
set(PLAKORA_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/desktop)
set(PLAKORA_DESKTOP_BINARY ${PROJECT_BINARY_DIR}/desktop)
set(PLAKORA_APP_ID org.plakora.Plakora)
set(PLAKORA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/plakora)

if(TARGET plakora)
  install(TARGETS plakora RUNTIME DESTINATION ${PLAKORA_PROGRAM_DIR})
  # The launcher finds the designer relative to itself, so a staged or packaged tree works too.
  file(RELATIVE_PATH PLAKORA_LAUNCHER_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${PLAKORA_PROGRAM_DIR}/plakora)
  configure_file(${PLAKORA_DESKTOP_SOURCE}/plakora-launcher.sh.in ${PLAKORA_DESKTOP_BINARY}/plakora @ONLY)
  install(PROGRAMS ${PLAKORA_DESKTOP_BINARY}/plakora DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(program plakora-cli plakora-cli-render tagsmith)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/plakora/examples)
install(FILES ${PROJECT_SOURCE_DIR}/adcheck/adpresets.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/plakora)
install(FILES ${PLAKORA_DESKTOP_SOURCE}/plakora-fonts.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fontconfig/conf.avail RENAME 60-plakora-fonts.conf)
install(FILES ${PLAKORA_DESKTOP_SOURCE}/${PLAKORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PLAKORA_DESKTOP_SOURCE}/${PLAKORA_APP_ID}.metainfo.xml ${PLAKORA_DESKTOP_BINARY}/${PLAKORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PLAKORA_DESKTOP_BINARY}/${PLAKORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PLAKORA_DESKTOP_SOURCE}/plakora-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME plakora.xml)

# The icon: the SVG as drawn, and PNGs rendered from it at build time for the sizes desktops look up.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
install(FILES ${PLAKORA_DESKTOP_SOURCE}/plakora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PLAKORA_APP_ID}.svg)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${PLAKORA_DESKTOP_BINARY}/icons/${size}/${PLAKORA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PLAKORA_DESKTOP_BINARY}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PLAKORA_DESKTOP_SOURCE}/plakora.svg
    DEPENDS ${PLAKORA_DESKTOP_SOURCE}/plakora.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(plakora_icons ALL DEPENDS ${icon_pngs})

# Checks: the validators on the desktop entry and the metainfo, and an install into a scratch
# folder whose file list, file type and launcher are then examined.
add_test(NAME desktop_files_validate
  COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/validate.sh
          ${PLAKORA_DESKTOP_SOURCE}/${PLAKORA_APP_ID}.desktop ${PLAKORA_DESKTOP_BINARY}/${PLAKORA_APP_ID}.metainfo.xml)
add_test(NAME desktop_install
  COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/install.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(desktop_install PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Manual pages, written at build time from the programs' own help.
if(TARGET plakora AND TARGET plakora-cli)
  set(man_pages ${PLAKORA_DESKTOP_BINARY}/man/plakora.1 ${PLAKORA_DESKTOP_BINARY}/man/plakora-cli.1)
  add_custom_command(OUTPUT ${man_pages}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${PLAKORA_DESKTOP_SOURCE}/make-man.sh $<TARGET_FILE:plakora> $<TARGET_FILE:plakora-cli>
            ${PROJECT_VERSION} ${PLAKORA_DESKTOP_BINARY}/man
    DEPENDS plakora plakora-cli plakora-cli-render ${PLAKORA_DESKTOP_SOURCE}/make-man.sh
    COMMENT "Writing the manual pages")
  add_custom_target(plakora_man ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  add_test(NAME desktop_man_pages
    COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/man.sh ${man_pages})
endif()

# The Debian package (scripts/package): what is installed above, under /usr. The libraries the
# programs link decide most dependencies (dpkg-shlibdeps); the fonts the banners are drawn with
# are named here, since nothing links them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plakora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Design animated GIF banners with scripted frames")
set(CPACK_PACKAGE_CONTACT "Plakora developers <plakora-dev@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
add_test(NAME desktop_package COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/package.sh ${PROJECT_BINARY_DIR})
