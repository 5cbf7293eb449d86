# The translator and the generation run: plain C++ on the signal files.
add_library(zel_core
  translator.cpp
  formula_program.cpp
  generation_run.cpp
)
add_library(Zel::Core ALIAS zel_core)
target_include_directories(zel_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zel_core PUBLIC Signal::Files)
