# The Qt workbench: the Qt platform implementations (layer qt), the views and dialogs
# (layer ui), and the application with its frames, commands and start-up (layer app,
# executable varnel).
find_package(Qt6 REQUIRED COMPONENTS Widgets Multimedia PrintSupport)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

varnel_sources(qt_sources platform/qt/*.cpp platform/qt/*.h)
varnel_layer(qt platform/qt SOURCES ${qt_sources} BELOW varnel_platform Qt6::Widgets Qt6::Multimedia)
varnel_sources(ui_sources ui/*.cpp ui/*.h)
varnel_layer(ui ui SOURCES ${ui_sources} BELOW varnel_render varnel_ops varnel_qt)
# Everything of the workbench but main() lives in a library, so that the GUI tests
# drive the real frames, views and dialogs.
varnel_sources(app_sources app/*.cpp app/*.h resources/*.qrc)
list(FILTER app_sources EXCLUDE REGEX "/app/main\\.cpp$")
varnel_layer(app app SOURCES ${app_sources} BELOW varnel_ui varnel_io varnel_qt Qt6::PrintSupport)
# Help > Varnel Help finds the guide in the build tree too (./build.sh run).
target_compile_definitions(varnel_app PRIVATE VARNEL_BUILD_DOCS="${CMAKE_BINARY_DIR}/docs")
# Pictures built into the program (":/splash.png").
qt_add_resources(varnel_app varnel_pictures PREFIX "/" BASE resources FILES resources/splash.png)

add_executable(varnel app/main.cpp)
target_compile_options(varnel PRIVATE ${VARNEL_WARNINGS})
target_link_libraries(varnel PRIVATE varnel_app varnel_version)

# The start-up picture (resources/splash.png) is drawn by this tool with the engine:
# cmake --build BUILD --target make-splash && BUILD/make-splash resources/splash.png
add_executable(make-splash EXCLUDE_FROM_ALL resources/splash/MakeSplash.cpp)
target_link_libraries(make-splash PRIVATE varnel_engine varnel_qt)
varnel_folder_includes(make-splash PRIVATE resources)

# The application icon (SVG and PNG in the sizes of the icon theme) is drawn at build
# time by this tool with the engine's smoothing.
set(VARNEL_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(make-icons resources/icon/MakeIcons.cpp)
target_link_libraries(make-icons PRIVATE varnel_engine Qt6::Gui)
varnel_folder_includes(make-icons PRIVATE resources)
set(icon_files ${CMAKE_BINARY_DIR}/icons/varnel.svg)
foreach(size ${VARNEL_ICON_SIZES})
  list(APPEND icon_files ${CMAKE_BINARY_DIR}/icons/varnel-${size}.png)
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${icon_files}
  COMMAND make-icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS make-icons VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_files})

# The pages of docs/ as web pages (build/docs/*.html beside a copy of the pictures),
# which Help > Varnel Help opens in the desktop's browser.
add_executable(make-guide-html resources/guide/MakeGuideHtml.cpp)
target_link_libraries(make-guide-html PRIVATE Qt6::Gui)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/docs)
file(GLOB guide_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
file(GLOB guide_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/pictures/*)
set(guide_outputs)
foreach(page ${guide_pages})
  get_filename_component(name ${page} NAME_WE)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/docs/${name}.html
    COMMAND make-guide-html ${page} ${CMAKE_BINARY_DIR}/docs/${name}.html
    DEPENDS make-guide-html ${page} VERBATIM)
  list(APPEND guide_outputs ${CMAKE_BINARY_DIR}/docs/${name}.html)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/docs/pictures.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/docs/pictures ${CMAKE_BINARY_DIR}/docs/pictures
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/docs/pictures.stamp
  DEPENDS ${guide_pictures} VERBATIM)
add_custom_target(guide-html ALL DEPENDS ${guide_outputs} ${CMAKE_BINARY_DIR}/docs/pictures.stamp)
