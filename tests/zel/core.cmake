# Tests of the translator, the generation run and zel-gen; they read the tables the build made.
suite_add_test(zel_core_test
  SOURCES translator_test.cpp formula_program_test.cpp generation_run_test.cpp zel_gen_test.cpp
  LIBS Zel::Core)
target_compile_definitions(zel_core_test PRIVATE ZEL_TABLE_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(zel_core_test zel_tables_data)
target_compile_definitions(zel_core_test PRIVATE ZEL_GEN_PATH="$<TARGET_FILE:zel-gen>")
add_dependencies(zel_core_test zel-gen)
