# What `cmake --install` puts where, and the Debian package CPack makes of it. The game looks for its archives
# in ../share/velmora from its own folder, so an install or an unpacked package runs wherever its prefix lies.

include(GNUInstallDirs)

set(VZ_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/velmora)
set(VZ_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmora)
set(VZ_APPSTREAM_ID invalid.velmora.game)

install(TARGETS velmora velmora-harness vzarc vzstage vzdic vzart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VZ_CONTENT)
    install(FILES ${VZ_BIN_DIR}/data1.dat ${VZ_BIN_DIR}/data0.dat DESTINATION ${VZ_DATA_INSTALL_DIR})
endif()

# The desktop entry, its AppStream metadata and the manual page, versioned at configure time.
set(VZ_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/content/desktop)
configure_file(${VZ_DESKTOP_DIR}/velmora.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${VZ_APPSTREAM_ID}.metainfo.xml
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/velmora.6 ${CMAKE_BINARY_DIR}/desktop/velmora.6 @ONLY)
# Debian wants manual pages and changelogs compressed, reproducibly (no name or time in the gzip header).
find_program(VZ_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/velmora.6.gz
    COMMAND ${VZ_GZIP} -9nc ${CMAKE_BINARY_DIR}/desktop/velmora.6 > ${CMAKE_BINARY_DIR}/desktop/velmora.6.gz
    DEPENDS ${CMAKE_BINARY_DIR}/desktop/velmora.6 VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/changelog.gz
    COMMAND ${VZ_GZIP} -9nc ${VZ_DESKTOP_DIR}/changelog > ${CMAKE_BINARY_DIR}/desktop/changelog.gz
    DEPENDS ${VZ_DESKTOP_DIR}/changelog VERBATIM)
# A short page for each tool installed beside the game.
set(VZ_TOOL_PAGES)
foreach(tool velmora-harness vzarc vzstage vzdic vzart vzpxml)
    configure_file(${CMAKE_SOURCE_DIR}/docs/man/${tool}.1 ${CMAKE_BINARY_DIR}/desktop/${tool}.1 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/${tool}.1.gz
        COMMAND ${VZ_GZIP} -9nc ${CMAKE_BINARY_DIR}/desktop/${tool}.1 > ${CMAKE_BINARY_DIR}/desktop/${tool}.1.gz
        DEPENDS ${CMAKE_BINARY_DIR}/desktop/${tool}.1 VERBATIM)
    list(APPEND VZ_TOOL_PAGES ${CMAKE_BINARY_DIR}/desktop/${tool}.1.gz)
endforeach()
add_custom_target(desktop-files ALL
    DEPENDS ${CMAKE_BINARY_DIR}/desktop/velmora.6.gz ${CMAKE_BINARY_DIR}/desktop/changelog.gz ${VZ_TOOL_PAGES})

install(FILES ${VZ_DESKTOP_DIR}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VZ_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VZ_TOOL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VZ_DESKTOP_DIR}/copyright ${CMAKE_BINARY_DIR}/desktop/changelog.gz
              ${CMAKE_SOURCE_DIR}/content/credits/CREDITS.txt
        DESTINATION ${VZ_DOC_INSTALL_DIR})
# Pictures of the game as the harness takes them, for software centres and for a player deciding to try it.
# They are the reviewed reference pictures of the harness tests, so they always show the game as it is.
foreach(shot "Sequence/references/title-menu.png:1-title.png" "Sequence/references/card-grid.png:2-free-mode.png"
             "Sequence/Harness/fixtures/game/word.png:3-word.png"
             "Sequence/Harness/fixtures/game/chain.png:4-chain.png"
             "Sequence/Harness/fixtures/game/clear.png:5-clear.png")
    string(REPLACE ":" ";" shot ${shot})
    list(GET shot 0 source)
    list(GET shot 1 name)
    install(FILES ${CMAKE_SOURCE_DIR}/tests/${source} DESTINATION ${VZ_DOC_INSTALL_DIR}/screenshots RENAME ${name})
endforeach()
if(TARGET icons)
    foreach(size 48 64 128 256)
        install(FILES ${CMAKE_BINARY_DIR}/icons/velmora-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
    endforeach()
    install(FILES ${CMAKE_BINARY_DIR}/icons/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese word puzzle with kana pieces")
set(CPACK_PACKAGE_DESCRIPTION
    "Drop kana pieces on the board: a drop counts only if it completes a Japanese\nword read down or across. Found words chain and score; a story mode, a free\nmode, a tutorial and a save file stand around it.")
# The project has no public address yet: the reserved .invalid domain says so instead of inventing one.
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@velmora.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the games of section "games" in /usr/games; this package keeps the layout of every other
# install (bin/ beside share/velmora), so it files itself under misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from the shared libraries the programs link (dpkg-shlibdeps), and a Japanese face for the text,
# which fontconfig finds at run time and no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-ipaexfont-gothic | fonts-vlgothic | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
