# What `cmake --install` puts where, and the Debian package made from it.

install(TARGETS VESKA2 TIRMOL RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Started from the menu, VESKA2 runs in the player's own folder so that its
# records are kept from one launch to the next: the menu entry runs this
# launcher, which finds the game next to it.
# The launcher is written when installing, with the way from its folder to
# the game's (the folders may be given then).
file(RELATIVE_PATH MENU_TO_BIN /prefix/${CMAKE_INSTALL_LIBEXECDIR}/veska2 /prefix/${CMAKE_INSTALL_BINDIR})
configure_file(packaging/veska2-menu.in ${CMAKE_BINARY_DIR}/install-time/veska2-menu @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install-time/veska2-menu DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/veska2)

# The menu entries name the launcher by its full installed path, known only
# when installing (the prefix may be given then).
set(VESKA_DESKTOP_TEMPLATES ${CMAKE_SOURCE_DIR}/packaging/veska2.desktop.in ${CMAKE_SOURCE_DIR}/packaging/tirmol.desktop.in)
install(CODE "
  set(VESKA2_TITLE \"${VESKA2_TITLE}\")
  set(TIRMOL_TITLE \"${TIRMOL_TITLE}\")
  set(LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/veska2/veska2-menu\")
  set(TIRMOL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/TIRMOL\")
  foreach(template ${VESKA_DESKTOP_TEMPLATES})
    get_filename_component(name \${template} NAME_WE)
    configure_file(\${template} \"${CMAKE_BINARY_DIR}/install-time/net.veska.\${name}.desktop\" @ONLY)
  endforeach()
  file(INSTALL \"${CMAKE_BINARY_DIR}/install-time/net.veska.veska2.desktop\"
                \"${CMAKE_BINARY_DIR}/install-time/net.veska.tirmol.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

foreach(size ${ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/veska2.png ${CMAKE_BINARY_DIR}/icons/${size}/tirmol.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages and the package's changelog, compressed as Debian wants them.
foreach(page VESKA2 TIRMOL)
  configure_file(packaging/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
  execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${page}.6)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

foreach(app veska2 tirmol)
  configure_file(packaging/net.veska.${app}.metainfo.xml.in ${CMAKE_BINARY_DIR}/metainfo/net.veska.${app}.metainfo.xml
                 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/metainfo/net.veska.${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# make deb: the same tree as a Debian package, its library dependencies
# worked out by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veska2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VESKA2 developers <veska2@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mine-clearing game with Portuguese texts, and a worm demo")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VESKA2 is a mouse-played mine-clearing game on its own little\n windowed desktop; TIRMOL is a worm of coloured boxes on a 256-colour screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
