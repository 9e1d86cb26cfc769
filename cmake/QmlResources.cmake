# The built-in resources: the assets under /assets in the resource set "assets", and the
# interface as the QML module "com.palvento.gui" (below), both compiled into palvento_core.
# Resources of a static library are built as object libraries that every executable linking
# palvento_core links in whole, so their static initialisers always run before main.

# Pictures drawn as SVG and needed as PNG are rendered at build time by a small Qt tool.
add_executable(palvento-svgtopng ${CMAKE_SOURCE_DIR}/cmake/tools/SvgToPng.cpp)
target_link_libraries(palvento-svgtopng PRIVATE Qt6::Gui Qt6::Svg palvento_warnings)
set_target_properties(palvento-svgtopng PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(palvento_rendered_dir ${CMAKE_BINARY_DIR}/generated/rendered)
set(palvento_rendered_files)
# palvento_render_png(<source svg> <resource path> <size | width>x<height>)
function(palvento_render_png source resource_path size)
  set(output ${palvento_rendered_dir}/${resource_path})
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND palvento-svgtopng ${CMAKE_SOURCE_DIR}/${source} ${output} ${size}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} palvento-svgtopng
    COMMENT "Rendering ${resource_path}")
  set_source_files_properties(${output} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS ${resource_path})
  set(palvento_rendered_files ${palvento_rendered_files} ${output} PARENT_SCOPE)
endfunction()

palvento_render_png(assets/artwork/trayicon.svg assets/icons/trayicon.png 64)
palvento_render_png(assets/icons/appicon.svg assets/icons/appicon.png 256)
# The live chart's eye icons, tinted when they are drawn.
palvento_render_png(assets/artwork/icon_eyeopen.svg assets/icons/icon_eyeopen.png 24x15)
palvento_render_png(assets/artwork/icon_eyeclosed.svg assets/icons/icon_eyeclosed.png 24x15)
# The report's logo, at print resolution for its 2.4em height.
palvento_render_png(assets/artwork/reportlogo.svg assets/LogoUrl.png 640x144)

# The frames of the blink alert's animated eye are drawn at build time by a small Qt tool and
# served under /animations/blink/assets/icons/blinkanimation.
add_executable(palvento-blinkframes ${CMAKE_SOURCE_DIR}/cmake/tools/BlinkFrames.cpp)
target_link_libraries(palvento-blinkframes PRIVATE Qt6::Gui palvento_warnings)
set_target_properties(palvento-blinkframes PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(palvento_blink_frames_dir ${palvento_rendered_dir}/blinkanimation)
set(palvento_blink_frames)
foreach(i RANGE 0 23)
  string(LENGTH "${i}" digits)
  math(EXPR zeros "4 - ${digits}")
  string(REPEAT "0" ${zeros} padding)
  set(frame ${palvento_blink_frames_dir}/frame${padding}${i}.png)
  set_source_files_properties(${frame} PROPERTIES GENERATED TRUE
    QT_RESOURCE_ALIAS animations/blink/assets/icons/blinkanimation/frame${padding}${i}.png)
  list(APPEND palvento_blink_frames ${frame})
endforeach()
add_custom_command(
  OUTPUT ${palvento_blink_frames}
  COMMAND palvento-blinkframes ${palvento_blink_frames_dir}
  DEPENDS palvento-blinkframes
  COMMENT "Drawing the blink animation frames")
list(APPEND palvento_rendered_files ${palvento_blink_frames})

# Everything under assets/ is built in, except the translation sources (compiled to .qm files
# beside the program), the drawings that are only rendered into other files and the alert
# sounds (files beside the program, so users can add their own).
file(GLOB_RECURSE palvento_asset_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/assets/*)
list(FILTER palvento_asset_files EXCLUDE REGEX "^assets/(translations|artwork|sounds)/")

qt_add_resources(palvento_core "assets"
  PREFIX "/"
  FILES ${palvento_asset_files} ${palvento_rendered_files})

# The interface: the QML module "com.palvento.gui" in palvento_core. The build compiles its files
# (qmlcachegen), the test ui_qml_lint checks them with qmllint (settings in qml/.qmllint.ini),
# and the module registers the C++ types marked QML_ELEMENT in palvento_core (BPMChart,
# ReportSetting). Its files are served from qrc:/qt/qml/com/palvento/gui/: every .qml and .js
# file of qml/.
file(GLOB palvento_qml_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/qml/*.qml ${CMAKE_SOURCE_DIR}/qml/*.js)
foreach(file IN LISTS palvento_qml_files)
  get_filename_component(name ${file} NAME)
  set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
endforeach()

# The module is part of the static library and has no plugin: App registers its types by
# calling the generated registration function.
qt_add_qml_module(palvento_core
  URI com.palvento.gui
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  # Where qmllint finds the module's qmldir and type description.
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/com/palvento/gui
  NO_PLUGIN
  # The C++ items derive from QtQuick's types.
  DEPENDENCIES QtQuick
  QML_FILES ${palvento_qml_files})

# The generated type registration names each type's header by its file name alone.
set_source_files_properties(${CMAKE_BINARY_DIR}/palvento_core_qmltyperegistrations.cpp PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/tracking;${CMAKE_SOURCE_DIR}/report")
# The compiled interface is generated code: our warning set is not for it.
foreach(file IN LISTS palvento_qml_files)
  get_filename_component(name ${file} NAME)
  string(REPLACE "." "_" name ${name})
  set_source_files_properties(${CMAKE_BINARY_DIR}/.rcc/qmlcache/palvento_core_qml/${name}.cpp PROPERTIES
    COMPILE_OPTIONS -Wno-shadow=local)
endforeach()
