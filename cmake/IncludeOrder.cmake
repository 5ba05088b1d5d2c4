# The include rule of src/: every include runs down the order of the layers, and no two
# modules include each other, however far round. Configuring fails on a file that breaks it.
#
# quartzmoth_check_include_order(SOURCE_DIR)
#   reads every #include "LAYER/NAME.h" in the files of SOURCE_DIR/src/LAYER/, and every
#   #include "NAME.h" of a header that lies in a subfolder of a layer (one of the folders the
#   build picks for the include path, as src/gl11/desktop/ or src/gl11/layer/ for show_gl.h).
#   A module is LAYER/NAME: NAME.h with NAME.cpp and its per-OS files NAME_posix.cpp,
#   NAME_windows.cpp, NAME_web.cpp, and the headers NAME.h in the layer's subfolders. A file
#   may include its own layer's headers and those of any layer further down
#   QUARTZMOTH_LAYER_ORDER; an include of a layer further up, or of anything that is no header
#   of a layer, fails, and so does a circle of modules. tools/ and tests/ may include anything.
#   Also runs as a script: cmake -DSOURCE_DIR=DIR -P cmake/IncludeOrder.cmake.

# The layers from the top down; the layers of one entry (separated by spaces) are side by side
# and may include each other's headers. A new layer is one more entry where it belongs.
set(QUARTZMOTH_LAYER_ORDER
  "shell"                  # entry point, options, live play
  "offline"                # the offline modes and their sinks
  "director"               # the timeline, directorFrame, seek, start-up and shut-down
  "scenes overlays sound"  # the scenes, the captions, the music
  "gfx"                    # meshes, pixels, images, text, screen passes
  "platform"               # window, GL context, files, processes, signals, per OS
  "gl11")                  # the show's GL header, and our OpenGL 1.1 layer on OpenGL ES 3

# The module of a source file: LAYER/NAME, its subfolder and per-OS ending dropped.
function(quartzmoth_module_of var source_dir file)
  file(RELATIVE_PATH relative ${source_dir}/src ${file})
  string(REGEX REPLACE "^([^/]+)/(.+/)?([^/]+)$" "\\1/\\3" module ${relative})
  string(REGEX REPLACE "(_posix|_windows|_web)?\\.(cpp|h)$" "" module ${module})
  set(${var} ${module} PARENT_SCOPE)
endfunction()

# Depth-first through the modules' includes; a module met again while still open closes a
# circle.
function(quartzmoth_visit_module module path)
  string(MAKE_C_IDENTIFIER ${module} key)
  get_property(state GLOBAL PROPERTY quartzmoth_include_state_${key})
  if(state STREQUAL "done")
    return()
  endif()
  if(state STREQUAL "open")
    list(FIND path ${module} start)
    list(SUBLIST path ${start} -1 circle)
    list(APPEND circle ${module})
    list(JOIN circle " -> " circle_text)
    message(FATAL_ERROR "src/ has a circle of includes between modules: ${circle_text}. "
      "A module may not reach itself through the headers it includes.")
  endif()
  set_property(GLOBAL PROPERTY quartzmoth_include_state_${key} open)
  get_property(includes GLOBAL PROPERTY quartzmoth_include_edges_${key})
  list(APPEND path ${module})
  foreach(included ${includes})
    quartzmoth_visit_module(${included} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY quartzmoth_include_state_${key} done)
endfunction()

function(quartzmoth_check_include_order source_dir)
  # Each layer's rank: its entry's place in the order.
  set(rank 0)
  set(layers "")
  foreach(entry ${QUARTZMOTH_LAYER_ORDER})
    string(REPLACE " " ";" entry_layers "${entry}")
    foreach(layer ${entry_layers})
      set(rank_${layer} ${rank})
      list(APPEND layers ${layer})
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  list(JOIN QUARTZMOTH_LAYER_ORDER " -> " order_text)

  file(GLOB_RECURSE sources ${source_dir}/src/*.cpp ${source_dir}/src/*.h)
  # The headers included by their name alone: those in a layer's subfolders.
  file(GLOB subfolder_headers ${source_dir}/src/*/*/*.h)
  foreach(header ${subfolder_headers})
    get_filename_component(name ${header} NAME)
    quartzmoth_module_of(module ${source_dir} ${header})
    set(bare_${name} ${module})
  endforeach()
  set(modules "")
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${source_dir} ${source})
    quartzmoth_module_of(module ${source_dir} ${source})
    string(REGEX MATCH "^[^/]+" layer ${module})
    if(NOT DEFINED rank_${layer} OR NOT module MATCHES "^[^/]+/[^/]+$")
      message(FATAL_ERROR "${relative} lies outside the layers of src/ (${layers}): each "
        "source file sits in the folder of its layer, listed in cmake/IncludeOrder.cmake.")
    endif()
    list(APPEND modules ${module})
    string(MAKE_C_IDENTIFIER ${module} key)
    file(STRINGS ${source} include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${include_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(DEFINED bare_${header})
        set(header ${bare_${header}}.h)
      endif()
      string(REGEX MATCH "^([^/]+)/([^/]+)\\.h$" matched "${header}")
      if(NOT matched OR NOT DEFINED rank_${CMAKE_MATCH_1})
        message(FATAL_ERROR "${relative} includes \"${header}\", which is no header of a "
          "layer of src/ (${layers}).")
      endif()
      set(included_layer ${CMAKE_MATCH_1})
      if(rank_${included_layer} LESS rank_${layer})
        message(FATAL_ERROR "${relative} includes ${header}, up the order of the layers "
          "(${order_text}): every include runs down it, never back up.")
      endif()
      set(included ${included_layer}/${CMAKE_MATCH_2})
      if(NOT included STREQUAL module)
        set_property(GLOBAL APPEND PROPERTY quartzmoth_include_edges_${key} ${included})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES modules)
  foreach(module ${modules})
    quartzmoth_visit_module(${module} "")
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  quartzmoth_check_include_order(${SOURCE_DIR})
endif()
