suite_add_test(orbalis_model_tests
  SOURCES scheme_test.cpp simulation_run_test.cpp
  LIBS Orbalis::Core)
