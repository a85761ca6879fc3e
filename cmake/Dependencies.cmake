# Every third-party library the engine wraps, gathered into one interface
# target so that modules link a single name.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
find_package(nlohmann_json 3 REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIB DetourTileCache REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(hf_deps INTERFACE)
target_include_directories(hf_deps SYSTEM INTERFACE ${RECAST_INCLUDE_DIR} ${STB_INCLUDE_DIR})
target_link_libraries(hf_deps INTERFACE
  SDL2::SDL2 PkgConfig::BULLET PkgConfig::EPOXY PkgConfig::EGL
  ${DETOUR_CROWD_LIB} ${DETOUR_TILECACHE_LIB} ${DETOUR_LIB} ${RECAST_LIB}
  nlohmann_json::nlohmann_json Threads::Threads)
