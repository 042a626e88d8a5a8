# Where `cmake --install` puts the game, and the Debian package made from the same layout.
#
# On a desktop, a normal Unix game (GNUInstallDirs): bin/penga-gallery, its pictures and
# sounds in share/penga-gallery/media, a desktop entry, icons in the hicolor theme, AppStream
# metainfo, a manual page, and the documents in share/doc/penga-gallery. Installed, the game
# finds its data from its own executable and keeps its high-score table in the player's own
# folder (src/system/desktop/desktop_folders.cpp), so the same tree works under /usr, /usr/local, a
# home prefix or an unpacked package.
#
# For the console, the folder to copy to its card: the game as penga.gpe beside media/, the
# way the console's menu lists and starts games.
set(GALLERY_PACKAGE penga-gallery)
set(GALLERY_APP_ID studio.tinytop.PengaGallery)
set(GALLERY_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# Installs the game program as NAME in DESTINATION, stripped when the install is asked to
# strip (--strip, or a package), as install(TARGETS) would do it.
function(gallery_install_game destination name)
  install(PROGRAMS $<TARGET_FILE:gallery> DESTINATION ${destination} RENAME ${name})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\")
    endif()")
endfunction()

if(GALLERY_CONSOLE)
  gallery_install_game(. penga.gpe)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/media DESTINATION .)
  return()
endif()

set(GALLERY_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${GALLERY_PACKAGE})

gallery_install_game(${CMAKE_INSTALL_BINDIR} ${GALLERY_PACKAGE})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/media DESTINATION ${CMAKE_INSTALL_DATADIR}/${GALLERY_PACKAGE})
install(FILES ${GALLERY_PACKAGING_DIR}/${GALLERY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${GALLERY_PACKAGING_DIR}/${GALLERY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${GALLERY_PACKAGING_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${GALLERY_PACKAGING_DIR}/copyright DESTINATION ${GALLERY_DOC_DIR})

# The manual page, the change log and the README go compressed, as Debian keeps them
# (gzip -n: no name or time stamp, so the same bytes on every build).
set(GALLERY_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/packaging)
set(GALLERY_COMPRESSED)
foreach(pair "penga-gallery.6;${GALLERY_PACKAGING_DIR}/penga-gallery.6"
             "changelog;${GALLERY_PACKAGING_DIR}/changelog"
             "README.md;${CMAKE_SOURCE_DIR}/README.md")
  list(GET pair 0 name)
  list(GET pair 1 source)
  add_custom_command(OUTPUT ${GALLERY_COMPRESSED_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GALLERY_COMPRESSED_DIR}
    COMMAND gzip -9 -n -c ${source} > ${GALLERY_COMPRESSED_DIR}/${name}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND GALLERY_COMPRESSED ${GALLERY_COMPRESSED_DIR}/${name}.gz)
endforeach()
add_custom_target(gallery_compressed_docs ALL DEPENDS ${GALLERY_COMPRESSED})
install(FILES ${GALLERY_COMPRESSED_DIR}/penga-gallery.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${GALLERY_COMPRESSED_DIR}/changelog.gz ${GALLERY_COMPRESSED_DIR}/README.md.gz
  DESTINATION ${GALLERY_DOC_DIR})

# cpack -G DEB in a Release build (tools/make-deb.sh) makes the package: the layout above
# under /usr, its dependencies worked out from the binary by dpkg-shlibdeps. Debian keeps
# games in /usr/games and their data in /usr/share/games: the script sets
# CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR to those.
set(CPACK_PACKAGE_NAME ${GALLERY_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tiny Top Studio")
set(CPACK_PACKAGE_CONTACT "Tiny Top Studio <games@tinytop.studio>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tinytop.studio/penga-gallery/")
# (CPack indents the lines and turns the empty one into the " ." the format asks for.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "fairground shooting gallery with pop-up penguins
Penga Shooting Gallery is a small arcade game made for a handheld console.
Nine pop-up penguin figures take turns rising in a three-row booth: aim at
one of the nine slots with the arrow keys, the numeric keypad or a gamepad
and fire. Sixty shots a game; a hit is a point, a miss costs one, and the
three best scores are kept.

It draws at the console's 320x240, in a window or on the whole screen.")
# Directories the package creates get the usual modes, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
