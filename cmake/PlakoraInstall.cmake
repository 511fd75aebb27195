# What `cmake --install` (and scripts/install) puts where, following the freedesktop layout:
#   bin/plakora                 the launcher: starts the designer in $XDG_CONFIG_HOME/plakora
#   bin/plakora-cli, bin/plakora-cli-render (plakora-cli runs the latter from its own folder),
#   bin/tagsmith
#   libexec/plakora/            the designer, the script hosts (which plakora-cli-render finds
#                               there from bin), the ad library the designer links, and the
#                               installation's settings file (plakora.ini)
#   share/plakora/ads/          the house ads (the settings file names them relative to the designer)
#   share/plakora/examples/     the example projects
#   share/plakora/adpresets.ini the ad rule sets (found from bin/ and libexec/plakora/)
#   share/applications, share/metainfo, share/mime/packages, share/icons/hicolor: the desktop
#                               entries, the AppStream description, the project file type, the icons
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

# The designer and the script hosts; the designer finds the ad library beside itself.
foreach(program plakora plakora-script-host plakora-script-host-js plakora-script-host-perl)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${PLAKORA_PROGRAM_DIR})
  endif()
endforeach()
# The library search path of an installed program is exactly the one given here, in the build
# tree too: a build path that the installation rewrites would carry an empty entry (the current
# folder, searched for every library) to leave room for the rewrite.
if(TARGET plakora AND TARGET tsad)
  # The ad library is built beside the designer (adlib/), as it is installed.
  set_target_properties(plakora PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  install(TARGETS tsad LIBRARY DESTINATION ${PLAKORA_PROGRAM_DIR})
endif()
# plakora-cli-render links no library of ours (the ad places stay in the designer).
if(TARGET plakora-cli-render)
  set_target_properties(plakora-cli-render PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endif()
if(TARGET plakora)
  # The launcher finds the designer relative to itself, so a staged or packaged tree works too.
  file(RELATIVE_PATH PLAKORA_LAUNCHER_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${PLAKORA_PROGRAM_DIR}/plakora)
  configure_file(${PLAKORA_DESKTOP_SOURCE}/plakora-launcher.sh.in ${PLAKORA_DESKTOP_BINARY}/plakora @ONLY)
  install(PROGRAMS ${PLAKORA_DESKTOP_BINARY}/plakora DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The installation's settings: those of the source tree, with the ad folder where the house ads
  # are installed, named relative to the designer so a packaged tree works wherever it lands.
  file(RELATIVE_PATH ads_from_program /${PLAKORA_PROGRAM_DIR} /${CMAKE_INSTALL_DATADIR}/plakora/ads)
  file(READ ${PROJECT_SOURCE_DIR}/app/plakora.ini settings)
  string(REGEX REPLACE "\nFolder=[^\n]*" "\nFolder=${ads_from_program}" settings "${settings}")
  file(GENERATE OUTPUT ${PLAKORA_DESKTOP_BINARY}/plakora.ini CONTENT "${settings}")
  install(FILES ${PLAKORA_DESKTOP_BINARY}/plakora.ini DESTINATION ${PLAKORA_PROGRAM_DIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/adlib/ads/ DESTINATION ${CMAKE_INSTALL_DATADIR}/plakora/ads
          FILES_MATCHING PATTERN "*.png" PATTERN "ads.manifest" PATTERN "source" EXCLUDE)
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
# Each desktop application: its entry, its AppStream description and its icon (the SVG as drawn,
# and PNGs rendered from it at build time for the sizes desktops look up).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
set(desktop_checked)
foreach(app "${PLAKORA_APP_ID}:plakora.svg" "org.plakora.Tagsmith:tagsmith.svg")
  string(REPLACE ":" ";" app "${app}")
  list(GET app 0 id)
  list(GET app 1 svg)
  install(FILES ${PLAKORA_DESKTOP_SOURCE}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${PLAKORA_DESKTOP_SOURCE}/${id}.metainfo.xml ${PLAKORA_DESKTOP_BINARY}/${id}.metainfo.xml @ONLY)
  install(FILES ${PLAKORA_DESKTOP_BINARY}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  list(APPEND desktop_checked ${PLAKORA_DESKTOP_SOURCE}/${id}.desktop ${PLAKORA_DESKTOP_BINARY}/${id}.metainfo.xml)
  install(FILES ${PLAKORA_DESKTOP_SOURCE}/${svg}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${id}.svg)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${PLAKORA_DESKTOP_BINARY}/icons/${size}/${id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PLAKORA_DESKTOP_BINARY}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PLAKORA_DESKTOP_SOURCE}/${svg}
      DEPENDS ${PLAKORA_DESKTOP_SOURCE}/${svg}
      COMMENT "Rendering the ${size}x${size} icon of ${id}")
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
add_custom_target(plakora_icons ALL DEPENDS ${icon_pngs})
install(FILES ${PLAKORA_DESKTOP_SOURCE}/plakora-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME plakora.xml)

# Checks: the validators on the desktop entry and the metainfo, and an install into a scratch
# folder whose file list, file type and launcher are then examined.
add_test(NAME desktop_files_validate COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/validate.sh ${desktop_checked})
add_test(NAME desktop_install
  COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/install.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(desktop_install PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Manual pages, written at build time from the programs' own help.
if(TARGET plakora AND TARGET plakora-cli AND TARGET tagsmith)
  set(man_pages ${PLAKORA_DESKTOP_BINARY}/man/plakora.1 ${PLAKORA_DESKTOP_BINARY}/man/plakora-cli.1
                ${PLAKORA_DESKTOP_BINARY}/man/tagsmith.1)
  add_custom_command(OUTPUT ${man_pages}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${PLAKORA_DESKTOP_SOURCE}/make-man.sh $<TARGET_FILE:plakora> $<TARGET_FILE:plakora-cli>
            $<TARGET_FILE:tagsmith> ${PROJECT_VERSION} ${PLAKORA_DESKTOP_BINARY}/man
    DEPENDS plakora plakora-cli plakora-cli-render tagsmith ${PLAKORA_DESKTOP_SOURCE}/make-man.sh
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
# The build keeps its debugging information; the package does not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# PerlScript's compartment is a module of perl's own (Safe.pm), which no library link names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-liberation2, fonts-dejavu-core, perl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
add_test(NAME desktop_package COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/package.sh ${PROJECT_BINARY_DIR})
