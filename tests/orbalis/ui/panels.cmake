suite_add_test(orbalis_panels_tests
  SOURCES
    block_panel_test.cpp
    calculate_panel_test.cpp
    input_panel_test.cpp
    settings_dialog_test.cpp
    small_windows_test.cpp
    tools_test.cpp
  LIBS Orbalis::Panels Qt6::Test Tests::QtApplication)
