# The browser build's third-party libraries: the same hf_dep_* targets as
# Dependencies.cmake, from what tools/setup-web.sh compiled to WebAssembly
# (SDL2, Bullet, Recast/Detour), emscripten's own GL/EGL/OpenAL, and the
# machine's header-only libraries seen through a folder of links, so that
# no host system header enters a WebAssembly compile.
# Tail calls: the timed sequences hand over from one coroutine to the next.
add_compile_options(-mtail-call)
# Exceptions are caught in a handful of places (WebTarget.cmake compiles
# those files to catch them): emscripten's catching wraps every call that
# may throw in a call out to JavaScript, which costs the frame dearly if
# every file has it.
add_link_options(-fexceptions -mtail-call)
# What emscripten's older C++ library lacks of C++20 (web/compat); the
# compiler takes its coroutines from std::experimental, with a warning each.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(HF_WEB_DEPS_PREFIX "" CACHE PATH "Where tools/setup-web.sh installed the WebAssembly libraries")
if(NOT HF_WEB_DEPS_PREFIX)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion OUTPUT_VARIABLE emcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(DEFINED ENV{HF_WEB_DEPS})
    set(deps_root $ENV{HF_WEB_DEPS})
  else()
    set(deps_root $ENV{HOME}/.cache/hushfall/web-deps)
  endif()
  set(HF_WEB_DEPS_PREFIX ${deps_root}/emscripten-${emcc_version})
endif()
foreach(lib SDL2 BulletDynamics Recast)
  if(NOT EXISTS ${HF_WEB_DEPS_PREFIX}/lib/lib${lib}.a)
    message(FATAL_ERROR "${HF_WEB_DEPS_PREFIX}/lib/lib${lib}.a is missing: run tools/setup-web.sh first")
  endif()
endforeach()

set(hf_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${hf_host_headers})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${hf_host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${hf_host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
set(STB_INCLUDE_DIR ${hf_host_headers}/stb)
set(lib ${HF_WEB_DEPS_PREFIX}/lib)

add_library(hf_dep_json INTERFACE)
target_include_directories(hf_dep_json SYSTEM INTERFACE ${hf_host_headers})

add_library(hf_dep_sdl INTERFACE)
target_include_directories(hf_dep_sdl SYSTEM INTERFACE ${HF_WEB_DEPS_PREFIX}/include/SDL2)
target_link_libraries(hf_dep_sdl INTERFACE ${lib}/libSDL2.a)

add_library(hf_dep_bullet INTERFACE)
target_include_directories(hf_dep_bullet SYSTEM INTERFACE ${HF_WEB_DEPS_PREFIX}/include/bullet)
target_link_libraries(hf_dep_bullet INTERFACE
  ${lib}/libBulletSoftBody.a ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)

add_library(hf_dep_recast INTERFACE)
target_include_directories(hf_dep_recast SYSTEM INTERFACE ${HF_WEB_DEPS_PREFIX}/include/recastnavigation)
target_link_libraries(hf_dep_recast INTERFACE
  ${lib}/libDetourCrowd.a ${lib}/libDetourTileCache.a ${lib}/libDetour.a ${lib}/libRecast.a)

# WebGL 2 through emscripten's GLES3 and EGL; web/include holds the two
# loader headers the renderer includes on the desktop.
add_library(hf_dep_gl INTERFACE)
target_include_directories(hf_dep_gl SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/include)
target_link_options(hf_dep_gl INTERFACE -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lEGL)

add_library(hf_dep_x11 INTERFACE)

add_library(hf_dep_stb INTERFACE)
target_include_directories(hf_dep_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

add_library(hf_deps INTERFACE)
target_link_libraries(hf_deps INTERFACE
  hf_dep_json hf_dep_sdl hf_dep_bullet hf_dep_recast hf_dep_gl hf_dep_stb hf_dep_x11)
