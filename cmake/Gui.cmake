# The Qt workbench: application, frames, views, dialogs, sound commands and the Qt
# platform implementations (target varnel_gui, executable varnel).
find_package(Qt6 REQUIRED COMPONENTS Widgets Multimedia PrintSupport)
set(CMAKE_AUTOMOC ON)
