suite_add_test(orbalis_canvas_test SOURCES scheme_canvas_test.cpp LIBS Orbalis::Canvas)
