# Debian's small OpenCV packages ship no CMake config (that comes with libopencv-dev, which
# pulls in about a gigabyte), so the headers and the three libraries we use are found by hand.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
set(palvento_opencv_libs)
foreach(module core imgproc videoio)
  find_library(OPENCV_${module}_LIBRARY NAMES opencv_${module} REQUIRED)
  list(APPEND palvento_opencv_libs ${OPENCV_${module}_LIBRARY})
endforeach()
add_library(palvento_opencv INTERFACE)
target_include_directories(palvento_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(palvento_opencv INTERFACE ${palvento_opencv_libs})
