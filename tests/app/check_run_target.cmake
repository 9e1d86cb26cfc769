# What scripts/run.sh builds (the target palvento_application): the application with everything
# it runs with, and none of the test programs or developer tools, which a user starting the
# application has not asked for. Reads Ninja's plan for the target without building anything.
# Run as: cmake -DBUILD_DIR=<build folder> -DNINJA=<ninja> -P check_run_target.cmake

execute_process(COMMAND ${NINJA} -C "${BUILD_DIR}" -t commands palvento_application
  RESULT_VARIABLE result OUTPUT_VARIABLE commands ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "no plan for palvento_application (${result}):\n${errors}")
endif()

# Every part of the application tree.
foreach(needed
    "Palvento/bin/palvento " "Palvento/bin/palvento-autostart "
    "Palvento/lib/libpalvento-detection-baseline.so" "Palvento/lib/libpalvento-detection-avx2.so"
    "Palvento/Resources/model/main.dat" "Palvento/Resources/translations/Palvento_de.qm"
    "Palvento/Resources/sounds/")
  string(FIND "${commands}" "${needed}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "palvento_application does not build ${needed}")
  endif()
endforeach()

# Nothing from the test folder, no benchmark or developer tool.
foreach(unwanted "/tests/" "tests/CMakeFiles" "bench/" "palvento-replay" "palvento-make-history" "palvento_face_video")
  string(FIND "${commands}" "${unwanted}" found)
  if(NOT found EQUAL -1)
    string(SUBSTRING "${commands}" ${found} 200 context)
    message(FATAL_ERROR "palvento_application builds '${unwanted}': ${context}")
  endif()
endforeach()
