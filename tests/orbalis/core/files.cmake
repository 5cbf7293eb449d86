suite_add_test(orbalis_files_tests
  SOURCES options_test.cpp input_files_test.cpp scheme_files_test.cpp
  LIBS Orbalis::Core)
