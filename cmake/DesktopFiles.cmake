# What the desktop needs besides the program: the launcher, icons, AppStream
# metadata and the manual page; and the Debian package that holds them.
set(ZELVO_APP_ID org.zelvo.Zelvo)
set(ZELVO_RELEASE_DATE 2026-12-13)
set(desktop_out ${CMAKE_BINARY_DIR}/generated/desktop)

configure_file(${CMAKE_SOURCE_DIR}/data/desktop/${ZELVO_APP_ID}.metainfo.xml.in
               ${desktop_out}/${ZELVO_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/zelvo.1.in ${desktop_out}/zelvo.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/changelog.in ${desktop_out}/changelog @ONLY)

find_program(GZIP gzip REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)  # Debian: librsvg2-bin
set(ZELVO_ICON_SIZES 16 24 32 48 64 128 256)
set(desktop_outputs ${desktop_out}/zelvo.1.gz ${desktop_out}/changelog.gz)
# gzip -n: no name or time stamp inside, so the package is the same on every build.
add_custom_command(
  OUTPUT ${desktop_out}/zelvo.1.gz
  COMMAND ${GZIP} -9nc ${desktop_out}/zelvo.1 > ${desktop_out}/zelvo.1.gz
  DEPENDS ${desktop_out}/zelvo.1 VERBATIM)
add_custom_command(
  OUTPUT ${desktop_out}/changelog.gz
  COMMAND ${GZIP} -9nc ${desktop_out}/changelog > ${desktop_out}/changelog.gz
  DEPENDS ${desktop_out}/changelog VERBATIM)
foreach(size IN LISTS ZELVO_ICON_SIZES)
  set(png ${desktop_out}/icons/${size}x${size}/${ZELVO_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/data/icons/zelvo.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/zelvo.svg VERBATIM)
  list(APPEND desktop_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zelvo_desktop_files ALL DEPENDS ${desktop_outputs})

install(TARGETS zelvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/desktop/${ZELVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_out}/${ZELVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/zelvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ZELVO_APP_ID}.svg)
install(FILES ${desktop_out}/zelvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${desktop_out}/changelog.gz data/desktop/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelvo)

# cpack -G DEB  ->  zelvo_<version>_amd64.deb
set(CPACK_PACKAGE_NAME zelvo)
set(CPACK_PACKAGE_VENDOR "Velmarch Software")
set(CPACK_PACKAGE_CONTACT "Zelvo developers <zelvo@velmarch.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web browser with two panes, bookmark bars and a news sidebar")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Zelvo shows two web pages at once, one above the other, each with its\n"
       "own address box, toolbar and bookmark bar. A sidebar keeps Magic\n"
       "Bookmarks, a news reader, a web search box, the clock, a memory meter,\n"
       "a photo of the day and notes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.velmarch.example/zelvo")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
