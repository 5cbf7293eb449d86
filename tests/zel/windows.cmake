suite_add_test(zel_description_tests
  SOURCES formula_description_test.cpp
  LIBS Zel::Description)

if(NOT SUITE_QT)
  return()
endif()
suite_add_test(zel_windows_tests
  SOURCES
    zel_windows_test.cpp
  LIBS Zel::Windows zel_arguments Qt6::Test Tests::QtApplication)
target_compile_definitions(zel_windows_tests PRIVATE ZEL_TABLE_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(zel_windows_tests zel_tables_data)
