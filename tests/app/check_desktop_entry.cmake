# The desktop entry as `cmake --install` puts it under a prefix with a space in it: valid for
# desktops (desktop-file-validate, warnings and hints included), its Exec line naming the
# installed program, its icon in the hicolor theme.
# Run as: cmake -DBUILD_DIR=<build folder> -DWORK_DIR=<scratch folder> -P check_desktop_entry.cmake

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/install prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component desktop-entry --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result)
  message(FATAL_ERROR "install failed:\n${output}")
endif()

set(entry "${prefix}/share/applications/com.wdx.Palvento.desktop")
execute_process(COMMAND desktop-file-validate "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result OR NOT output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate (${result}):\n${output}")
endif()

file(STRINGS "${entry}" lines)
foreach(expected "Exec=\"${prefix}/Palvento/bin/palvento\"" "Icon=com.wdx.Palvento" "Name=Palvento")
  list(FIND lines "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "no line '${expected}' in the entry:\n${lines}")
  endif()
endforeach()

foreach(icon scalable/apps/com.wdx.Palvento.svg 256x256/apps/com.wdx.Palvento.png)
  if(NOT EXISTS "${prefix}/share/icons/hicolor/${icon}")
    message(FATAL_ERROR "icon missing: ${icon}")
  endif()
endforeach()
