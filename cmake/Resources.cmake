# Resources built into the program (the assets and the QML module) and files beside the program in the
# bundle's Resources folder.
include(${CMAKE_CURRENT_LIST_DIR}/QmlResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Translations.cmake)

# The 68-point landmark model comes from Debian's libdlib-data and is copied, not committed.
set(PALVENTO_LANDMARK_MODEL "/usr/share/dlib/shape_predictor_68_face_landmarks.dat"
    CACHE FILEPATH "dlib 68-point landmark model shipped as Resources/model/main.dat")
if(NOT EXISTS ${PALVENTO_LANDMARK_MODEL})
  message(FATAL_ERROR "Landmark model not found at ${PALVENTO_LANDMARK_MODEL} (Debian package libdlib-data)")
endif()
add_custom_command(
  OUTPUT ${PALVENTO_RESOURCES_DIR}/model/main.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PALVENTO_RESOURCES_DIR}/model
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PALVENTO_LANDMARK_MODEL} ${PALVENTO_RESOURCES_DIR}/model/main.dat
  DEPENDS ${PALVENTO_LANDMARK_MODEL}
  COMMENT "Placing the landmark model in the bundle")

# The bundle's information file, logged at start-up.
configure_file(${CMAKE_SOURCE_DIR}/cmake/Info.plist.in ${PALVENTO_BUNDLE_DIR}/Info.plist @ONLY)

# The alert sounds (made by scripts/make-sounds.sh) go to Resources/sounds.
file(GLOB palvento_sound_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.wav)
set(palvento_bundle_sounds)
foreach(sound IN LISTS palvento_sound_files)
  get_filename_component(sound_name ${sound} NAME)
  set(target_file ${PALVENTO_RESOURCES_DIR}/sounds/${sound_name})
  add_custom_command(
    OUTPUT ${target_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PALVENTO_RESOURCES_DIR}/sounds
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${sound} ${target_file}
    DEPENDS ${sound}
    COMMENT "Placing ${sound_name} in the bundle")
  list(APPEND palvento_bundle_sounds ${target_file})
endforeach()

add_custom_target(palvento_resources ALL DEPENDS ${PALVENTO_RESOURCES_DIR}/model/main.dat ${palvento_bundle_sounds})
