# Test programs that need a real X server and window manager (focus that moves a moment after a
# window maps, activation, minimising, covering). Each run gets a private Xvfb and openbox from
# run_with_wm.sh; the programs use Qt's xcb platform. Labelled "x11".
set(TIRROWAN_X11_DIR ${CMAKE_CURRENT_LIST_DIR})

# tirrowan_add_x11_program(target source... LINK lib...)
function(tirrowan_add_x11_program target)
  cmake_parse_arguments(X "" "" "SOURCES;LINK" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
  add_executable(${target} ${TIRROWAN_X11_DIR}/main.cpp ${X_SOURCES})
  target_link_libraries(${target} PRIVATE ${X_LINK} Qt6::Test GTest::gtest)
endfunction()

# tirrowan_add_x11_test(name target [ARGS arg...] [ENV var=value...]): one run of the program on its
# own display. A machine without Xvfb or openbox skips it (exit 77).
function(tirrowan_add_x11_test name target)
  cmake_parse_arguments(X "" "" "ARGS;ENV" ${ARGN})
  add_test(NAME ${name} COMMAND ${TIRROWAN_X11_DIR}/run_with_wm.sh $<TARGET_FILE:${target}> ${X_ARGS})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS x11)
  if(X_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${X_ENV}")
  endif()
endfunction()
