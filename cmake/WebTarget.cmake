# The browser build of hushfall: a page (index.html with its script and
# style), the emscripten loader hushfall.js, the module hushfall.wasm and the
# packed assets hushfall.data, all in the build folder, served as they are.
add_executable(hushfall ${CMAKE_SOURCE_DIR}/web/WebMain.cpp ${CMAKE_SOURCE_DIR}/web/WebSystem.cpp)
target_link_libraries(hushfall PRIVATE hf_app)
set_target_properties(hushfall PROPERTIES SUFFIX ".js")

# Only the files that catch exceptions are compiled to catch them; a throw
# passes through the others to its catch.
file(GLOB_RECURSE hf_all_sources ${CMAKE_SOURCE_DIR}/src/*.cpp)
foreach(source ${hf_all_sources})
  file(STRINGS ${source} catches REGEX "catch \\(")
  if(catches)
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS -fexceptions)
  endif()
endforeach()

# The assets at /assets and the UI font where the desktop finds it.
set(hf_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(hf_font_bold /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# (SHELL: keeps CMake from merging the repeated --preload-file flags.)
set(hf_web_files
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${hf_font}@${hf_font}")
if(EXISTS ${hf_font_bold})
  list(APPEND hf_web_files "SHELL:--preload-file ${hf_font_bold}@${hf_font_bold}")
endif()

target_link_options(hushfall PRIVATE
  ${hf_web_files}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_hf_web_dump','_htons','_ntohs']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']")
# Relinks when the assets, the font or the loader script change.
file(GLOB_RECURSE hf_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET hushfall APPEND PROPERTY LINK_DEPENDS ${hf_asset_files} ${CMAKE_SOURCE_DIR}/web/pre.js)

# The page around it.
foreach(file index.html page.js page.css manifest.webmanifest)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
