# `cmake --install` produces the same tree as the build: <prefix>/Palvento/bin beside
# <prefix>/Palvento/Resources.
install(TARGETS palvento palvento-autostart RUNTIME DESTINATION Palvento/bin)
install(FILES ${PALVENTO_BUNDLE_DIR}/Info.plist DESTINATION Palvento)
install(DIRECTORY ${PALVENTO_RESOURCES_DIR}/ DESTINATION Palvento/Resources)
