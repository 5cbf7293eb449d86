suite_add_test(orbalis_canvas_test SOURCES scheme_canvas_test.cpp LIBS Orbalis::Canvas)
suite_add_test(orbalis_window_test
  SOURCES main_window_test.cpp qt_dialogs_test.cpp scheme_argument_test.cpp
  LIBS Orbalis::Ui orbalis_arguments Qt6::Test Tests::QtApplication)
