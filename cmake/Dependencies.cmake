# Third-party libraries, one interface target each, so that a module links
# only the ones it wraps and its include path holds no others.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
find_package(nlohmann_json 3 REQUIRED)
find_package(X11) # the window notices being destroyed by another client

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIB DetourTileCache REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(hf_dep_json INTERFACE)
target_link_libraries(hf_dep_json INTERFACE nlohmann_json::nlohmann_json)

add_library(hf_dep_sdl INTERFACE)
target_link_libraries(hf_dep_sdl INTERFACE SDL2::SDL2 Threads::Threads)

add_library(hf_dep_bullet INTERFACE)
target_link_libraries(hf_dep_bullet INTERFACE PkgConfig::BULLET)

add_library(hf_dep_recast INTERFACE)
target_include_directories(hf_dep_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(hf_dep_recast INTERFACE
  ${DETOUR_CROWD_LIB} ${DETOUR_TILECACHE_LIB} ${DETOUR_LIB} ${RECAST_LIB} Threads::Threads)

add_library(hf_dep_gl INTERFACE)
target_link_libraries(hf_dep_gl INTERFACE PkgConfig::EPOXY PkgConfig::EGL)

add_library(hf_dep_x11 INTERFACE)
if(X11_FOUND)
  target_link_libraries(hf_dep_x11 INTERFACE X11::X11)
  target_compile_definitions(hf_dep_x11 INTERFACE HF_HAVE_X11)
endif()

add_library(hf_dep_stb INTERFACE)
target_include_directories(hf_dep_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# Everything at once, for white-box tests and benchmarks of the wrappers.
add_library(hf_deps INTERFACE)
target_link_libraries(hf_deps INTERFACE
  hf_dep_json hf_dep_sdl hf_dep_bullet hf_dep_recast hf_dep_gl hf_dep_stb hf_dep_x11)
