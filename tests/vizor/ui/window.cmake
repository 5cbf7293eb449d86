suite_add_test(vizor_window_tests
  SOURCES
    picture_tools_test.cpp
    tform1_test.cpp
    dialogs_test.cpp
    file_arguments_test.cpp
  LIBS Vizor::Window vizor_arguments Qt6::Test Tests::QtApplication)
target_compile_definitions(vizor_window_tests PRIVATE VIZOR_RENDER="$<TARGET_FILE:vizor-render>")
add_dependencies(vizor_window_tests vizor-render)
