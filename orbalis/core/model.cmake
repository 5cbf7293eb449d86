add_library(orbalis_core
  block.cpp
  operation_result.cpp
  scheme.cpp
  simulation_run.cpp
)
add_library(Orbalis::Core ALIAS orbalis_core)
target_include_directories(orbalis_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orbalis_core PUBLIC Signal::Files)
