# Where the game's files go. The program finds its content relative to itself (src/scenes/GameContent):
# installed, <prefix>/bin/torchtomb reads <prefix>/share/torchtomb; in the build folder it reads
# content/ beside itself, a link to the source tree's. So the build folder and an installed prefix can
# both move.
#
#   cmake --install build/default --prefix DIR    bin/torchtomb, share/torchtomb/{levels,scenarios},
#                                                 share/applications/torchtomb.desktop and the icon in
#                                                 share/icons/hicolor/<size>/apps/torchtomb.png
#   cd build/default && cpack -G DEB              the same under /usr, as torchtomb_<version>_<arch>.deb
include(GNUInstallDirs)

file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)

install(TARGETS torchtomb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/levels content/scenarios DESTINATION ${CMAKE_INSTALL_DATADIR}/torchtomb)

# The launcher's entry and the icon, drawn at build time by our own small program (the same picture as
# the browser's icons, scripts/web/icon.mjs, which needs node).
set(TT_ICON_SIZES 48 64 128 256)
if(TARGET tt_desktop)
  add_executable(torchtomb_icon src/frontends/desktop/tools/DrawIcon.cpp)
  target_link_libraries(torchtomb_icon PRIVATE PkgConfig::STB tt_warnings)
  set(TT_ICONS)
  foreach(size IN LISTS TT_ICON_SIZES)
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/torchtomb.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND torchtomb_icon ${icon} ${size}
      DEPENDS torchtomb_icon
      COMMENT "Drawing the ${size} x ${size} icon"
      VERBATIM)
    list(APPEND TT_ICONS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(torchtomb_icons ALL DEPENDS ${TT_ICONS})
  install(FILES cmake/torchtomb.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# The .deb: the game under /usr, depending on the Debian packages of the libraries it is linked with
# (SDL2, epoxy, stb, the C and C++ runtimes; with their least versions where dpkg-shlibdeps, of
# dpkg-dev, can tell them) and of the font it draws its text with.
set(CPACK_PACKAGE_NAME torchtomb)
set(CPACK_PACKAGE_VENDOR "The torchtomb developers")
set(CPACK_PACKAGE_CONTACT "The torchtomb developers <torchtomb@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player third-person action game in an Egyptian tomb")
set(CPACK_PACKAGE_DESCRIPTION "Two explorers, thirty levels, a torch that burns down, combos against \
mummies, witches and creatures, a chest, a store, a fortune wheel and a home scene.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
find_program(TT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libgcc-s1, libstdc++6, libsdl2-2.0-0, libepoxy0, libstb0 | libstb0t64, fonts-dejavu-core")
endif()
include(CPack)

# The installed game, run from another folder, finds its content (cmake/InstallTest.cmake).
if(TT_TESTS)
  add_test(NAME install.InstalledGameFindsItsContent
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/install-test
                   -P ${CMAKE_SOURCE_DIR}/cmake/InstallTest.cmake)
endif()
