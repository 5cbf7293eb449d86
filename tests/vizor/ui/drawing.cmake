suite_add_test(vizor_viewport_tests
  SOURCES viewport_test.cpp axis_test.cpp format_fixed_test.cpp
  LIBS Vizor::Viewport)
if(NOT SUITE_QT)
  return()
endif()
suite_add_test(vizor_drawing_tests
  SOURCES picture_test.cpp
  LIBS Vizor::Drawing)
if(TARGET vizor-render)
  suite_add_test(vizor_render_tests
    SOURCES render_test.cpp
    LIBS Vizor::Drawing Signal::Files)
  target_compile_definitions(vizor_render_tests PRIVATE VIZOR_RENDER="$<TARGET_FILE:vizor-render>")
  add_dependencies(vizor_render_tests vizor-render)
endif()
