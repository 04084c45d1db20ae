# The layers of the program, each a static library linked only to the layers below it:
#
#   platform  core  dsp  analysis  ops  render   the engine (no Qt); ops and render
#                                                 both stand on analysis
#   headless (platform/headless)  qt (platform/qt)   the platform implementations
#   io  ui  app  cli  (vamp)                        above the engine
#
# A layer's headers are reachable only from the layers that link it: the include path
# of a target holds one folder per layer it links (BUILD/layers/<layer>/), where the
# layer's source folder appears through a symbolic link, and never the source tree's
# root. An include that points up therefore names a file the compiler cannot find.
# Each layer is also linked on its own with every one of its objects (layer-<name>),
# so a call into a layer above, which would leave a symbol undefined there, fails the
# build as well (in the plain build; see below). scripts/check-layers.sh prints the same rule from the sources.

# varnel_folder_includes(TARGET SCOPE FOLDER...): `#include "FOLDER/Name.h"` finds the
# files of FOLDER (a folder of the source tree) from TARGET, and from whatever links it
# when SCOPE is PUBLIC. The folder `platform` shows its own files only, not those of
# its implementations platform/headless and platform/qt, which are layers of their own.
function(varnel_folder_includes target scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(folder ${ARGN})
    set(link ${root}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE_RECURSE ${link})
    if(folder STREQUAL "platform")
      file(MAKE_DIRECTORY ${link})
      file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/*.h)
      foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${link}/${name} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# varnel_layer(NAME FOLDER SOURCES... [BELOW layers and libraries...] [ENGINE]):
# the library varnel_NAME of the sources, which sees the headers of FOLDER and of the
# layers it is linked to (BELOW) and nothing else of the source tree. ENGINE builds it
# as the engine is built: numbers must not depend on the compiler fusing operations.
function(varnel_layer name folder)
  cmake_parse_arguments(LAYER "ENGINE" "" "SOURCES;BELOW" ${ARGN})
  set(target varnel_${name})
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_compile_options(${target} PRIVATE ${VARNEL_WARNINGS})
  if(LAYER_ENGINE)
    target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
  endif()
  varnel_folder_includes(${target} PUBLIC ${folder})
  target_link_libraries(${target} PUBLIC ${LAYER_BELOW})
  # Every object of the layer linked against the layers below it alone. Not in the
  # sanitizer and fuzzer builds: their checks of the dynamic type make every layer that
  # touches the record name its type information, which stands beside its table of
  # operations in analysis/; the plain build checks the layers.
  if(NOT VARNEL_SANITIZE AND NOT VARNEL_FUZZ)
    add_executable(layer-${name} ${PROJECT_SOURCE_DIR}/cmake/LayerLink.cpp)
    set_target_properties(layer-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
    target_link_libraries(layer-${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  endif()
endfunction()
