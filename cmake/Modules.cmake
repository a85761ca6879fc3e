# Modules and their layering.
#
# Every module is a static library built from every source under its folders
# (CONFIGURE_DEPENDS: adding a file needs no edit here). Its include path is
# not src/ but a folder of its own under the build tree holding links to
# exactly its folders; a module sees another's headers only by linking it.
# So "#include "level/GameManager.h"" in the framework fails to compile, as
# does any include against the arrows below.

set(HF_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

# Makes ${HF_LAYER_ROOT}/<name>/<dir> a link to src/<dir> for each dir, and
# drops links left over from an earlier configuration.
function(hf_layer_links name)
  set(root ${HF_LAYER_ROOT}/${name})
  set(wanted)
  foreach(dir ${ARGN})
    set(link ${root}/${dir})
    set(target ${CMAKE_SOURCE_DIR}/src/${dir})
    list(APPEND wanted ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(current STREQUAL target)
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
  endforeach()
  file(GLOB_RECURSE existing LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${existing})
    if(IS_SYMLINK ${entry} AND NOT entry IN_LIST wanted)
      file(REMOVE ${entry}) # removes the link, never what it points at
    endif()
  endforeach()
  set(HF_LAYER_DIR ${root} PARENT_SCOPE)
endfunction()

# hf_module(<target> DIRS <src folders> [DEPS <public>] [PRIVATE_DEPS <private>])
# DEPS are what the module's headers expose (other modules); PRIVATE_DEPS the
# third-party libraries its sources use.
function(hf_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stub_${name}.cpp)
    file(WRITE ${stub} "// empty module\n")
    set(sources ${stub})
  endif()
  hf_layer_links(${name} ${M_DIRS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${HF_LAYER_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# The engine, one target per facility. core knows no other facility and no
# library but the JSON of its state dumps.
hf_module(hf_platform_core DIRS platform/core DEPS hf_dep_json)
hf_module(hf_platform_animation DIRS platform/animation DEPS hf_platform_core)
hf_module(hf_platform_physics DIRS platform/physics DEPS hf_platform_core PRIVATE_DEPS hf_dep_bullet)
hf_module(hf_platform_navigation DIRS platform/navigation
  DEPS hf_platform_physics PRIVATE_DEPS hf_dep_recast hf_dep_bullet)
hf_module(hf_platform_audio DIRS platform/audio DEPS hf_platform_core PRIVATE_DEPS hf_dep_sdl)
hf_module(hf_platform_input DIRS platform/input DEPS hf_platform_core PRIVATE_DEPS hf_dep_sdl)
hf_module(hf_platform_render DIRS platform/render
  DEPS hf_platform_animation PRIVATE_DEPS hf_dep_sdl hf_dep_gl hf_dep_stb hf_dep_x11)
hf_module(hf_platform_ui DIRS platform/ui DEPS hf_platform_render hf_platform_input)
hf_module(hf_platform_services DIRS platform/services DEPS hf_platform_ui PRIVATE_DEPS hf_dep_sdl)

add_library(hf_platform INTERFACE)
target_link_libraries(hf_platform INTERFACE
  hf_platform_core hf_platform_animation hf_platform_physics hf_platform_navigation hf_platform_audio
  hf_platform_input hf_platform_render hf_platform_ui hf_platform_services)

# The game and the framework each see the engine, never each other.
hf_module(hf_game DIRS level player enemy generation cards frontend DEPS hf_platform)
hf_module(hf_framework DIRS framework DEPS hf_platform)
hf_module(hf_content DIRS content DEPS hf_game hf_framework)

file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER app_sources EXCLUDE REGEX "/main\\.cpp$")
hf_layer_links(hf_app app)
add_library(hf_app STATIC ${app_sources})
target_include_directories(hf_app PUBLIC ${HF_LAYER_DIR})
target_link_libraries(hf_app PUBLIC hf_content PRIVATE hf_dep_sdl)
