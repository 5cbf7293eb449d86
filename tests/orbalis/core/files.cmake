suite_add_test(orbalis_files_tests
  SOURCES options_test.cpp input_files_test.cpp scheme_files_test.cpp
  LIBS Orbalis::Core)

# orbalis-run, driven as a separate process on schemes the test writes.
suite_add_test(orbalis_run_tests
  SOURCES orbalis_run_test.cpp
  LIBS Orbalis::Core)
add_dependencies(orbalis_run_tests orbalis-run)
target_compile_definitions(orbalis_run_tests PRIVATE
  ORBALIS_RUN_PATH="$<TARGET_FILE:orbalis-run>")
