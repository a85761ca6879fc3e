# The build keeps the layering: a source compiled as part of a module sees
# only the headers that module may include. Each case compiles one include
# with the module's own include path and checks that it is found or refused.
#
#   module  header  expected ("found" or "refused")
set(layering_cases
  "hf_platform_core|platform/core/Math.h|found"
  "hf_platform_core|platform/services/PreferencesStore.h|refused"
  "hf_platform_core|platform/input/Input.h|refused"
  "hf_platform_core|<SDL.h>|refused"
  "hf_platform_input|platform/input/Input.h|found"
  "hf_platform_input|platform/ui/UiService.h|refused"
  "hf_platform_input|platform/render/Draw2D.h|refused"
  "hf_platform_ui|platform/input/Input.h|found"
  "hf_platform_render|platform/input/Input.h|refused"
  "hf_platform_render|level/SharedState.h|refused"
  "hf_platform_services|framework/core/Entity.h|refused"
  "hf_platform_services|app/App.h|refused"
  "hf_game|platform/ui/Label.h|found"
  "hf_game|framework/core/Entity.h|refused"
  "hf_game|content/Content.h|refused"
  "hf_framework|framework/items/Item.h|found"
  "hf_framework|level/GameManager.h|refused"
  "hf_content|level/GameManager.h|found"
  "hf_content|framework/core/Entity.h|found"
  "hf_content|app/App.h|refused"
)

set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/layering)
file(MAKE_DIRECTORY ${probe_dir})
set(index 0)
foreach(case ${layering_cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 module)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  if(header MATCHES "^<")
    set(line "#include ${header}")
  else()
    set(line "#include \"${header}\"")
  endif()
  set(probe ${probe_dir}/probe_${index}.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "${line}\n")
  string(REGEX REPLACE "[<>/.]" "_" label "${module}_${header}")
  # The system directory stays implicit: naming it breaks the C++ headers.
  set(dirs "$<FILTER:$<TARGET_PROPERTY:${module},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include$>")
  set(test layering.${label})
  add_test(NAME ${test}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "$<$<BOOL:${dirs}>:-I$<JOIN:${dirs},;-I>>" ${probe}
    COMMAND_EXPAND_LISTS)
  if(expected STREQUAL "refused")
    # Refused for the right reason: the header is not on the path, rather
    # than the probe failing some other way.
    string(REGEX REPLACE "[<>]" "" name "${header}")
    string(REGEX REPLACE "([.+])" "\\\\\\1" name "${name}")
    set_tests_properties(${test} PROPERTIES
      PASS_REGULAR_EXPRESSION "${name}: No such file or directory|'${name}' file not found")
  endif()
endforeach()
