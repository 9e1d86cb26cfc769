# Interface translations: assets/translations/Palvento_<locale>.ts are compiled by lrelease into
# Resources/translations/Palvento_<locale>.qm beside the program, where App's translator looks.
# The build never runs lupdate; `cmake --build <dir> --target palvento_lupdate` refreshes the
# .ts files from the sources by hand.

file(GLOB palvento_ts_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/translations/Palvento_*.ts)
set(palvento_qm_files)
foreach(ts IN LISTS palvento_ts_files)
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${PALVENTO_RESOURCES_DIR}/translations/${name}.qm)
  add_custom_command(
    OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PALVENTO_RESOURCES_DIR}/translations
    COMMAND Qt6::lrelease -silent ${ts} -qm ${qm}
    DEPENDS ${ts} Qt6::lrelease
    COMMENT "Compiling translation ${name}")
  list(APPEND palvento_qm_files ${qm})
endforeach()
add_custom_target(palvento_translations ALL DEPENDS ${palvento_qm_files})

# Manual refresh of the translation sources (keeps every existing translation).
set(palvento_lupdate_dirs)
foreach(dir IN ITEMS qml app config blinklog tracking alerts report)
  list(APPEND palvento_lupdate_dirs ${CMAKE_SOURCE_DIR}/${dir})
endforeach()
add_custom_target(palvento_lupdate
  COMMAND Qt6::lupdate -locations none -no-ui-lines ${palvento_lupdate_dirs}
          -ts ${palvento_ts_files}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  VERBATIM
  COMMENT "Refreshing the translation sources from the code")
