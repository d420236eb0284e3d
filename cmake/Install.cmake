# Install layout for a Linux desktop: the program, its desktop entry, its
# icon in the hicolor theme and its AppStream metainfo, all named after the
# application id so that desktops and software centres find them.

include(GNUInstallDirs)

set(STUNDENWANDLER_APP_ID "io.github.stundenwandler.Stundenwandler")
set(_data "${PROJECT_SOURCE_DIR}/data")

if(TARGET stundenwandler)
    # Every library the program needs lives in the system's own folders.
    set_target_properties(stundenwandler PROPERTIES INSTALL_RPATH "")
    install(TARGETS stundenwandler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES "${_data}/${STUNDENWANDLER_APP_ID}.desktop"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${_data}/icons/32x32/stundenwandler.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME ${STUNDENWANDLER_APP_ID}.png)
install(FILES "${_data}/icons/stundenwandler.svg"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${STUNDENWANDLER_APP_ID}.svg)
install(FILES "${_data}/${STUNDENWANDLER_APP_ID}.metainfo.xml"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
