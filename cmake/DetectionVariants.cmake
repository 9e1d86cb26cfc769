# The face detector and the landmark predictor are dlib templates compiled in our own code, so
# our compiler flags decide whether they use SIMD. They are built once per processor variant,
# each into a shared library of its own in the bundle's lib folder, and the tracker loads the
# one that fits the processor at run time (tracking/DetectionVariant):
# - hidden visibility and -Bsymbolic: every template instantiated in a library is bound inside
#   it, so an AVX2 build never stands in for a baseline copy in the program, in libdlib or in
#   the other library, and no AVX2 instruction reaches a processor without it;
# - a module, not linked: the program loads it on demand.
set(PALVENTO_LIB_DIR ${PALVENTO_BUNDLE_DIR}/lib)

function(palvento_add_detection_variant variant)
  set(target palvento-detection-${variant})
  add_library(${target} MODULE tracking/kernels/DetectionKernelsLibrary.cpp tracking/DetectionKernels.h)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${ARGN})
  target_link_libraries(${target} PRIVATE dlib::dlib palvento_warnings)
  target_link_options(${target} PRIVATE LINKER:-Bsymbolic LINKER:--no-undefined)
  set_target_properties(${target} PROPERTIES
    PREFIX lib
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${PALVENTO_LIB_DIR})
  # Everything that links the core library can load the variants once it is built.
  add_dependencies(palvento_core ${target})
  install(TARGETS ${target} LIBRARY DESTINATION Palvento/lib)
endfunction()

palvento_add_detection_variant(baseline)
palvento_add_detection_variant(avx2 -mavx2 -mfma)

# Programs that run where they were built (the tests, the tools) find the libraries here; an
# installed bundle finds its own first.
set_property(SOURCE tracking/DetectionVariant.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "PALVENTO_DETECTION_BUILD_DIR=\"${PALVENTO_LIB_DIR}\"")
