# What `cmake --install` puts where, and the Debian package made from it.
# The folders may be relative to the prefix or absolute (-DCMAKE_INSTALL_BINDIR=/usr/games),
# and the prefix may be given only when installing (cmake --install --prefix DIR).

# First, the folders this install makes, for make uninstall to remove.
set(folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_LIBEXECDIR}/veska2 ${CMAKE_INSTALL_MANDIR}/man6
            ${CMAKE_INSTALL_DOCDIR} ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${ICON_SIZES})
  list(APPEND folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "
  set(FOLDERS \"${folders}\")
  set(LIST \"${CMAKE_BINARY_DIR}/install_folders.txt\")
  include(\"${CMAKE_SOURCE_DIR}/packaging/install-folders.cmake\")
")

# The headless runners too: they replay recordings and best games, and
# export a game in RawVF.
install(TARGETS VESKA2 TIRMOL veska2-headless tirmol-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS veska2-message RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/veska2)

# A stripped install (cmake --install --strip, and the package) leaves out
# the compiler's notes too, as Debian's own tools do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP AND EXISTS \"${CMAKE_OBJCOPY}\")
    foreach(program \"${CMAKE_INSTALL_BINDIR}/VESKA2\" \"${CMAKE_INSTALL_BINDIR}/TIRMOL\"
                    \"${CMAKE_INSTALL_BINDIR}/veska2-headless\" \"${CMAKE_INSTALL_BINDIR}/tirmol-headless\"
                    \"${CMAKE_INSTALL_LIBEXECDIR}/veska2/veska2-message\")
      if(NOT IS_ABSOLUTE \"\${program}\")
        set(program \"\${CMAKE_INSTALL_PREFIX}/\${program}\")
      endif()
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${program}\")
    endforeach()
  endif()
")

# Everything that names an installed file by its full path (the launcher,
# the menu entries) and the lowercase names are made when installing, when
# the prefix is known: packaging/install-time.cmake.
install(CODE "
  set(VESKA2_TITLE \"${VESKA2_TITLE}\")
  set(TIRMOL_TITLE \"${TIRMOL_TITLE}\")
  set(BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(LIBEXECDIR \"${CMAKE_INSTALL_LIBEXECDIR}\")
  set(DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(SOURCE \"${CMAKE_SOURCE_DIR}\")
  set(OUT \"${CMAKE_BINARY_DIR}/install-time\")
  include(\"${CMAKE_SOURCE_DIR}/packaging/install-time.cmake\")
")

foreach(size ${ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/veska2.png ${CMAKE_BINARY_DIR}/icons/${size}/tirmol.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages and the package's changelog, compressed as Debian wants them
# (no name or time in the gzip header: the same bytes every time).
foreach(page VESKA2 TIRMOL veska2-headless)
  configure_file(packaging/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
  execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${page}.6)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/debian/changelog OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Screenshots for the metainfo, made by the headless runners (make
# screenshots, in build/screenshots/). A software centre fetches them from
# where they are published, VESKA_SCREENSHOTS_URL; without that address the
# metainfo names none.
set(VESKA_SCREENSHOTS_URL "" CACHE STRING "The web address the screenshots are published at (empty: none named)")
set(SHOTS ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${SHOTS})
set(SHOT_FILES)
foreach(shot "veska2-game;veska2-headless" "veska2-settings;veska2-headless" "tirmol;tirmol-headless")
  list(GET shot 0 name)
  list(GET shot 1 runner)
  list(APPEND SHOT_FILES ${SHOTS}/${name}.png)
  # The game runs in a folder of its own; TIRMOL keeps no files.
  set(folder)
  if(runner STREQUAL veska2-headless)
    set(folder --dir ${SHOTS}/${name}.dir)
  endif()
  add_custom_command(OUTPUT ${SHOTS}/${name}.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${SHOTS}/${name}.dir
                     COMMAND ${runner} ${folder} --time 12:00:00
                             ${CMAKE_SOURCE_DIR}/packaging/screenshots/${name}.txt
                     DEPENDS ${runner} ${CMAKE_SOURCE_DIR}/packaging/screenshots/${name}.txt
                     WORKING_DIRECTORY ${SHOTS} COMMENT "Screenshot ${name}")
endforeach()
if(VESKA_SCREENSHOTS_URL)
  add_custom_target(screenshots ALL DEPENDS ${SHOT_FILES})
  set(VESKA2_SCREENSHOTS "<screenshots>
    <screenshot type=\"default\">
      <caption>A game under way</caption>
      <image>${VESKA_SCREENSHOTS_URL}/veska2-game.png</image>
    </screenshot>
    <screenshot>
      <caption>The settings: the board's size and its mines</caption>
      <image>${VESKA_SCREENSHOTS_URL}/veska2-settings.png</image>
    </screenshot>
  </screenshots>")
  set(TIRMOL_SCREENSHOTS "<screenshots>
    <screenshot type=\"default\">
      <caption>The worm</caption>
      <image>${VESKA_SCREENSHOTS_URL}/tirmol.png</image>
    </screenshot>
  </screenshots>")
else()
  add_custom_target(screenshots DEPENDS ${SHOT_FILES})
  set(VESKA2_SCREENSHOTS "")
  set(TIRMOL_SCREENSHOTS "")
endif()

foreach(app veska2 tirmol)
  configure_file(packaging/net.veska.${app}.metainfo.xml.in ${CMAKE_BINARY_DIR}/metainfo/net.veska.${app}.metainfo.xml
                 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/metainfo/net.veska.${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# make deb: the same tree as a Debian package, its library dependencies
# worked out by dpkg-shlibdeps. debian/ builds the same package with
# dpkg-buildpackage.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veska2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VESKA2 maintainers <maintainers@veska2.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mine-clearing game with Portuguese texts, and a worm demo")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VESKA2 is a mouse-played mine-clearing game on its own little\n windowed desktop; TIRMOL is a worm of coloured boxes on a 256-colour screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/deb-installed-size.cmake)
# make package_source: the sources as one .tar.xz, without the build
# folders, git's files or what a package build leaves in debian/.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME veska2-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git$" "/\\\\.git/" "/build[^/]*/" "/obj-[^/]*/" "/node_modules/" "/debian/veska2/"
    "/debian/\\\\.debhelper/" "/debian/files$" "/debian/[^/]*\\\\.substvars$" "/debian/[^/]*\\\\.log$"
    "/debian/debhelper-build-stamp$")
include(CPack)
