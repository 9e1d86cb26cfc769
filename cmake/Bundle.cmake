# `cmake --install` lays the application out as the build does, <prefix>/Palvento/bin beside
# <prefix>/Palvento/lib and <prefix>/Palvento/Resources, without the developer tools that the
# build also places in Palvento/bin. The application runs the image decoder program from its
# own folder.
install(TARGETS palvento palvento-autostart palvento-image-decoder RUNTIME DESTINATION Palvento/bin)
install(FILES ${PALVENTO_BUNDLE_DIR}/Info.plist DESTINATION Palvento)
install(DIRECTORY ${PALVENTO_RESOURCES_DIR}/ DESTINATION Palvento/Resources)

# The application's desktop entry and its icon in the hicolor theme, so menus and docks show
# its name and icon (a Wayland compositor takes the window's icon from the entry the program
# names with setDesktopFileName). Also installed alone: `--component desktop-entry`.
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/appicon.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME com.wdx.Palvento.svg COMPONENT desktop-entry)
install(FILES ${palvento_rendered_dir}/assets/icons/appicon.png DESTINATION share/icons/hicolor/256x256/apps
  RENAME com.wdx.Palvento.png COMPONENT desktop-entry)
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake COMPONENT desktop-entry)
