# What scripts/run.sh builds (the target palvento_application): the application with everything
# it runs with, and none of the test programs or developer tools, which a user starting the
# application has not asked for. Reads Ninja's plan for the target without building anything.
# Run as: cmake -DSOURCE_DIR=<project folder> -DBUILD_DIR=<build folder> -DNINJA=<ninja>
#         -P check_run_target.cmake

execute_process(COMMAND ${NINJA} -C "${BUILD_DIR}" -t commands palvento_application
  RESULT_VARIABLE result OUTPUT_VARIABLE commands ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "no plan for palvento_application (${result}):\n${errors}")
endif()

# The commands name sources and many outputs by absolute path. Where the project and the build
# folder lie is not part of what is built (a clone in ~/tests/palvento or ~/workbench/palvento is
# fine): both folders become markers, and paths are matched from there. The longer folder first,
# as one may lie inside the other.
set(folders "${BUILD_DIR}|<build>" "${SOURCE_DIR}|<source>")
string(LENGTH "${BUILD_DIR}" build_length)
string(LENGTH "${SOURCE_DIR}" source_length)
if(source_length GREATER build_length)
  list(REVERSE folders)
endif()
foreach(folder IN LISTS folders)
  string(REPLACE "|" ";" folder "${folder}")
  list(GET folder 0 path)
  list(GET folder 1 marker)
  if(path STREQUAL "")
    message(FATAL_ERROR "run as: cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DNINJA=... -P check_run_target.cmake")
  endif()
  string(REPLACE "${path}" "${marker}" commands "${commands}")
endforeach()

# Every part of the application tree.
foreach(needed
    "Palvento/bin/palvento " "Palvento/bin/palvento-autostart " "Palvento/bin/palvento-image-decoder "
    "Palvento/lib/libpalvento-detection-baseline.so" "Palvento/lib/libpalvento-detection-avx2.so"
    "Palvento/Resources/model/main.dat" "Palvento/Resources/translations/Palvento_de.qm"
    "Palvento/Resources/sounds/")
  string(FIND "${commands}" "${needed}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "palvento_application does not build ${needed}")
  endif()
endforeach()

# Nothing from the test or benchmark folders, whether named in the project, in the build folder
# or relative to the build folder (where Ninja runs), and no developer tool.
set(commands "\n${commands}")
string(REGEX MATCH "(<source>/|<build>/|[ \t\n=,;:\"'(])(tests|bench)/" unwanted "${commands}")
if(unwanted STREQUAL "")
  foreach(tool "palvento-replay" "palvento-make-history" "palvento_face_video")
    string(FIND "${commands}" "${tool}" found)
    if(NOT found EQUAL -1)
      set(unwanted "${tool}")
      break()
    endif()
  endforeach()
endif()
if(NOT unwanted STREQUAL "")
  string(FIND "${commands}" "${unwanted}" found)
  string(SUBSTRING "${commands}" ${found} 200 context)
  message(FATAL_ERROR "palvento_application builds '${unwanted}': ${context}")
endif()
