suite_add_test(vizor_viewport_tests
  SOURCES viewport_test.cpp axis_test.cpp format_fixed_test.cpp
  LIBS Vizor::Viewport)
suite_add_test(vizor_drawing_tests
  SOURCES picture_test.cpp
  LIBS Vizor::Drawing)
